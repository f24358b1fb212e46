#pragma once
// The module-boot-loader downloads of the hybrid and compact controllers: one step machine for
// firmware and display texts, driven by the window's row (module_download_rows.h).
//
// A start tests everything before it asks the machine anything: the compact gate (type and head
// version), the boot loader and the image by their lengths. Only then it requests download mode,
// so a refused start leaves the controller as it was. The refusal count in a row starts afresh
// with every start; closing the window still reads it. A run that took a block but not the end
// block of its last stage says that the controller holds no complete image, and does not claim
// normal operation.
#include <cstdint>
#include <string>

#include "firmware/frame/download_frame.h"
#include "firmware/single_controller/module_download_rows.h"
#include "platform/host_files.h"

namespace firmware {

class Modulladefenster : public Downloadrahmen {
public:
    ui::ComboBox Maschinentyp{*this, "Maschinentyp"};

    // Refused blocks in a row (0 at every acknowledged block and at every start) and of the run.
    int AblehnungenInFolge = 0;
    int AblehnungenGesamt = 0;
    // The first image block was acknowledged and the controller erases its flash.
    bool ErstblockWarten = false;

    void Maschinentyp_Click();
    const Ladeart& Art() const { return art_; }
    // The step the transfer stands at (the numbers of the hybrid firmware's table).
    int Schritt() const { return schritt_; }

protected:
    Modulladefenster(ui::App& app, shell::Anwendung& anwendung, const Ladeart& art);
    void Design() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void FensterInit() override;
    ui::Control& Zielliste() override { return Maschinentyp; }

    // The frame's layout with the machine picture above the list's label.
    void Ladelayout();
    void Ladeinit();
    // Click of start: the gate, the files, download mode, the transfer and its end.
    void Starten();
    // The transfer after download mode was reached (preparation and step loop).
    void Uebertragen();

private:
    enum class Antwort { Offen, Weiter, Stufenende };

    bool Freigegeben();
    bool DateienPruefen();
    void Ablehnen(int text);
    void Sperrhinweis();
    bool DownloadmodusAnfordern();
    void SchrittAusfuehren();
    Antwort Auswerten(bool bildstufe);
    void AnzeigeNachSchritt();
    void Anzeige(int block, int gesamt);
    void BalkenZeigen(double prozent);
    void Beenden();
    void Ende254Posten();
    void ModusAnfrage(std::uint8_t wert);
    void KopfSchreiben();
    void BlockSenden(const platform::Bytes& datei);
    void Posten(std::uint8_t code);
    void Verbinden();
    void OfflineUmschalten();
    bool SekundeGewechselt();
    // Closing after more than two refusals in a row makes the engine drop the link.
    void AblehnungsregelAnwenden();
    int BildGesamt() const;

    const Ladeart& art_;
    platform::Bytes bootloader_;
    platform::Bytes bild_;
    int schritt_ = 0;
    int blockindex_ = 0;
    std::uint16_t blockadresse_ = 0;
    bool endblockGesendet_ = false;
    std::int16_t notiert_ = 0;  // Sekunden2 as last seen
    int wechsel_ = 0;           // its changes since
    bool nullErneut_ = false;   // the request with 0 goes again
    bool unvollstaendig_ = false;
};

}  // namespace firmware
