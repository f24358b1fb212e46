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

#include "comm/mailbox_posting.h"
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
    // The highest count in a row of this run (the rows that step back only once).
    int AblehnungenMaximum = 0;
    // The first image block was acknowledged and the controller erases its flash.
    bool ErstblockWarten = false;
    // On the library route: which call gave the last result (1, 2 start; 3, 4 poll), and it.
    int AufrufNr = 0;
    std::int32_t CanRetval = 0;

    void Maschinentyp_Click();
    const Ladeart& Art() const { return *art_; }
    // The step the transfer stands at (the numbers of the hybrid firmware's table), the address
    // of the block it sends, and whether it waits while the boot loader erases the flash.
    int Schritt() const { return schritt_; }
    std::uint16_t Blockadresse() const { return blockadresse_; }
    bool PauseNachBootloader() const {
        return (schritt_ == 16 || schritt_ == 17) && pauseZiel_ == 4;
    }

protected:
    // Mode value, header and block command, and the first block address of the image.
    struct Ladeziel {
        std::uint8_t modus = 2;
        std::uint8_t befehl = 212;
        std::uint16_t start = 1024;
        int blockNummer = 0;  // the library's number of a block download (0: firmware download)
        // The mode is reached when ModulStatusHigh & modusMaske == modusBits.
        std::uint8_t modusMaske = 4;
        std::uint8_t modusBits = 4;
    };
    // One file of a run that sends several: no mode request after it, no end texts; the closing
    // run has no file and only returns the controller to normal operation.
    enum class Laufform { Einzeln, Zwischendatei, Abschluss };
    virtual Ladeziel Ziel() const { return {2, 212, art_->bild.start, 0}; }
    // A window with several kinds of target chooses the row before a start.
    void ArtWaehlen(const Ladeart& art) { art_ = &art; }
    // The image's folder below the machine-data folder.
    virtual std::string Bildordner() const;
    // The controller answered only from its boot loader: the program ends after a run.
    virtual bool BootloaderModus() const { return false; }
    // The run goes through the CAN library.
    bool Bibliotheksweg() const;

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
    // Reads and tests the chosen files before the controller is asked anything.
    virtual bool DateienPruefen();
    // Download mode, the transfer and the end of the run (after the files passed).
    virtual void Laden();
    bool DownloadmodusAnfordern();
    void Beenden();
    void Ablehnen(int text);
    // The image of the next transfer, its name for the output line, and how the run treats it.
    void BildSetzen(platform::Bytes bild, std::string name, Laufform form);
    // One file through the library (see BibliothekStufe) with `nummer` and poll call number 3.
    bool BibliothekBlockdownload(const std::string& datei, int nummer);
    // The return to normal operation after a library transfer (steps from 11 on).
    void Zuruecksetzen();
    // The boot loader of the next run, read by the caller (DateienPruefen reads it otherwise).
    void BootloaderSetzen(platform::Bytes bootloader) { bootloader_ = std::move(bootloader); }
    // A file that follows the image in the same run, from the row's folgeStart (empty: none).
    void FolgebildSetzen(platform::Bytes bild) { folgebild_ = std::move(bild); }
    // After every step of the loop: a window that shows the steps itself.
    virtual void SchrittGemacht() {}
    // A run of several files stopped at a refused one: the closing run still returns the
    // controller to normal operation, and the end reports the abort.
    bool laufGestoppt_ = false;

private:
    enum class Antwort { Offen, Weiter, Stufenende };

    bool Freigegeben();
    void Sperrhinweis();
    void SchrittAusfuehren();
    Antwort Auswerten(bool bildstufe);
    void AnzeigeNachSchritt();
    void Anzeige(int block, int gesamt);
    void BalkenZeigen(double prozent);
    void Schrittschleife();
    // Posts 254 where the link stands; true when it went.
    bool Ende254Posten();
    // After an aborted run's 254: its answer resets the link (the single controllers' command
    // set). True when the link has gone with it.
    bool LinkendeNach254();
    void ModusAnfrage(std::uint8_t wert);
    void KopfSchreiben();
    // Block `blockindex_` of `datei`, a stage of `gesamt` blocks as the display counts them.
    void BlockSenden(const platform::Bytes& datei, int gesamt);
    void Posten(std::uint8_t code);
    // An aborted or refused post ends the run.
    void Gepostet(comm::Postergebnis r);
    void Verbinden();
    void OfflineUmschalten();
    bool SekundeGewechselt();
    // Closing after more than two refusals in a row makes the engine drop the link.
    void AblehnungsregelAnwenden();
    int BildGesamt() const;
    int BootloaderGesamt() const;
    // The library route: start, progress loop; false when it aborted.
    bool BibliothekUebertragen();
    // One file through the library: started as a firmware download (number 0) or a block
    // download, polled until 100 % (and, `nachlauf`, until the library's non-zero end).
    bool BibliothekStufe(const std::string& datei, int nummer, int pollNr, bool nachlauf);
    // After a boot-loader-mode run: (18, 7), then the program ends.
    void BootloaderEnde();

    const Ladeart* art_;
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
    int weitesteAblehnung_ = 0;     // the farthest refused block index of the run
    bool zurueckGegangen_ = false;  // stepped back since the last acknowledgement
    Ladeziel ziel_;                 // of the running start
    int pauseZiel_ = 7;             // the step after the pause before a header
    int pauseLaenge_ = 2;           // changes of Sekunden2 that pause lasts
    bool nullPauseVorbei_ = false;  // the pause before the request with 0 is over
    platform::Bytes folgebild_;     // the file after the image (FolgebildSetzen)
    std::string bildName_;          // the file's name for the header line
    Laufform laufform_ = Laufform::Einzeln;
    // Give-ups by the engine of the block at blockindex_ since it last moved on.
    int aufgegeben_ = 0;
    bool ueberBibliothek_ = false;  // the run's transfer went through the library
};

}  // namespace firmware
