#pragma once
// Einzeleditor: the parameter editor of a single controller (hybrid, compact, Dravlon, STM32
// compact). The table, the keys, the value check, the six buttons and the value files are the
// same for all four; what differs is each controller's policy, given by the window classes
// that derive from this one: the image (bytes of KompaktWerte, or the words of HybridWerte
// seen as bytes, low byte first), its list, model folder and files, the pieces read and the
// pieces written, and the service mode around a write.
//
// Rules every controller keeps:
// - The machine copy follows the machine: a piece written is taken into it only when its write
//   was acknowledged; a file or the defaults make it unknown, so the next write sends it all.
// - A write shows (21, 6) only when every piece it had to send was acknowledged; a lost link or
//   command, or Abbruch before the last piece, shows (29, 6).
// - A row the write never sends takes no entry.
// - A value is shown as (x - offset) x factor, x signed for the signed types, so what was typed
//   comes back as typed; a value that does not fit its row is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parameter/parameter_list_reader.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace parameter {

class Einzeleditor : public ui::Form {
public:
    Einzeleditor(ui::App& app, shell::Anwendung& anwendung, const char* name);

    ui::FlexGrid Tabelle{*this, "Tabelle"};
    ui::CommandButton ReadMaschine{*this, "ReadMaschine"};
    ui::CommandButton ReadDatei{*this, "ReadDatei"};
    ui::CommandButton ReadStandard{*this, "ReadStandard"};
    ui::CommandButton WriteMaschine{*this, "WriteMaschine"};
    ui::CommandButton WriteDatei{*this, "WriteDatei"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::Label Statuszeile{*this, "Statuszeile"};
    ui::Label Info{*this, "Info"};
    ui::Label headline{*this, "headline"};

    // --- public members ---
    void ObjektePositionieren();
    // The checksum byte of the block: Checksumme of KompaktWerte 0 .. CrcAnzahl - 1.
    std::uint8_t CrcParameter() const;
    // Loads the model's default file into the image; true when it was taken over.
    bool StandardLoad();

    void Tabelle_Vorbereiten();
    void Tabellenkopf();
    void TabelleFuellen();

    void ReadMaschine_Click();
    void ReadDatei_Click();
    void ReadStandard_Click();
    void WriteMaschine_Click();
    void WriteDatei_Click();
    void Abbruch_Click();

    // --- window state (read by tests) ---
    bool Aktiviert = false;
    bool Positioniert = false;
    bool Schliessen = false;
    bool Abgebrochen = false;
    bool VorgangLaeuft = false;
    bool WartetAufServicemodus = false;
    bool HinweisOffen = false;  // a service-mode prompt of a write is shown
    std::string Dateiendung;
    std::string Rootpfad;
    int ListenZeilen = 0;
    int SichtbareZeilen = 0;
    ui::Twips ZeilenHoehe = 0;
    std::string GesicherterText;

    void Status(const std::string& text, ui::Color farbe);
    static constexpr ui::Color kGrau = ui::Rgb(192, 192, 192);
    static constexpr ui::Color kGelb = ui::Rgb(255, 255, 0);
    static constexpr ui::Color kHellgruen = ui::Rgb(128, 255, 128);
    static constexpr ui::Color kHellrot = ui::Rgb(255, 144, 128);

protected:
    // A stretch of the image exchanged with the machine in one request: image bytes
    // von .. von + anzahl - 1 at controller address `adresse`, with command `code`.
    struct Stueck {
        int von = 0;
        int anzahl = 0;
        std::int32_t adresse = 0;
        std::uint8_t code = 0;
    };
    // How a missing or short default file is answered.
    enum class Standardfehlt {
        Anlegen,  // (16, 6), then the built-in defaults go into the image and the file
        Leeren,   // (15, 6), the image and its validity cleared, the file left alone
    };

    // --- the controller's policy ---
    virtual int HilfeKontext() const = 0;
    // Activation: the machine type's settings (CrcAnzahl, lengths) before anything is loaded.
    virtual void TypEinrichten() {}
    // Per machine type: model folder (below "maschinendaten\") and extension; "" for none.
    virtual std::string Modellordner() const = 0;
    virtual std::string Endung() const = 0;
    // The list: its system path and the reader's call.
    virtual std::string Listendatei() = 0;
    virtual Leseauftrag Listenauftrag() const = 0;
    // A good list was read (the CAN library gets it).
    virtual void ListeGelesen() {}
    virtual bool Woerter() const { return false; }        // the word image HybridWerte
    virtual bool Mit32Bit() const { return false; }       // types 5 and 6 are 32-bit rows
    virtual int Pruefsummenzeile() const { return -1; }   // CrcAnzahl; -1: no checksum row
    virtual int LetzteZeile() const = 0;                  // rows 0..LetzteZeile are built
    virtual int Gitterzeilen() const = 0;                 // grid rows
    virtual ui::Twips Gitterrand() const { return 100; }  // grid height beyond 33 rows
    virtual int Dateilaenge() const = 0;                  // bytes of a value or default file
    virtual int Speicheranzahl() const = 0;               // the count handed to the chooser
    virtual Standardfehlt BeiFehlendemStandard() const = 0;
    virtual void StandardwerteAnlegen() {}  // the built-in defaults into the image
    virtual int Leerlaenge() const { return Dateilaenge(); }  // bytes cleared by Leeren
    virtual std::vector<Stueck> Lesestuecke() const = 0;
    virtual std::vector<Stueck> Schreibstuecke() const = 0;
    // Every piece goes out once anything changed (else only the pieces that differ).
    virtual bool AlleStueckeSenden() const { return false; }
    // The block read is sound (compact: its checksum byte).
    virtual bool GelesenStimmt() const { return true; }
    // Rows scaled by word 30 (hybrid).
    virtual bool Skaliert(int /*zeile*/) const { return false; }
    virtual std::string Einheit(int zeile) const;
    // Service mode: before the questions (STM32 compact; false: the write stops with
    // (29, 6)); before the comparison (hybrid, compact); before the first piece sent (Dravlon:
    // service mode, compact: the technician's prompt); after a write that went through; after
    // a write that was acknowledged (compact's second prompt).
    virtual bool ServiceVorFragen(std::uint64_t /*start*/) { return true; }
    virtual void ServiceVorVergleich() {}
    virtual void VorErstemStueck() {}
    virtual void ServiceNachSchreiben() {}
    virtual void NachErfolg() {}
    // Closing: after the main window's frames (STM32 compact leaves service mode).
    virtual void BeimSchliessen() {}
    // A prompt to the technician that only OK ends (HinweisOffen while it shows).
    void Hinweis(const std::string& text);

    // --- for the policies ---
    std::string Text(int index, int gruppe) const;
    bool PortOffen();
    bool Beendet(std::uint64_t start) const {
        return Abgebrochen || Schliessen || schliessungen_ != start;
    }
    std::uint64_t Schliessungen() const { return schliessungen_; }
    std::uint8_t Byte(int i) const;
    void ByteSetzen(int i, std::uint8_t wert);
    std::uint8_t Maschinenbyte(int i) const;
    void MaschinenbyteSetzen(int i, std::uint8_t wert);
    shell::Anwendung& a_;
    state::Programm& p_;

    void Design() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    // --- editing (single_editor_edit.cpp) ---
    void Tabelle_RowColChange();
    void Tabelle_KeyDown(int& keyCode, int shift);
    void Tabelle_MouseDown(int button, int shift, ui::Twips x, ui::Twips y);
    void Tabelle_MouseMove(int button, int shift, ui::Twips x, ui::Twips y);
    void Eingabe_Pruefen();
    bool Waehlbar(int zeile) const;
    bool EntryOffenUebernehmen();

    // --- values (single_editor_values.cpp) ---
    int Breite(int typ) const;  // bits of a row's value
    std::uint32_t Rohwert(int zeile) const;
    void RohwertSetzen(int zeile, std::uint32_t wert);
    std::optional<double> Anzeigewert(int zeile) const;
    // The row lies in a piece that the write sends.
    bool Schreibbar(int zeile) const;
    void RohSpalteSchreiben(int zeile);
    int Bildlaenge() const;  // image bytes

    // --- transfers (single_editor_transfer.cpp) ---
    bool Lesen(const Stueck& s);
    bool Schreiben(const Stueck& s);
    bool Nachfragen(std::uint64_t start);

    // --- files (single_editor_files.cpp) ---
    void Uebernehmen(const std::vector<std::uint8_t>& bytes);

    void AktionenSperren();
    void AktionenFreigeben();
    void WieAbbruch();

    ui::Twips letzteMausY_ = 0;
    bool maschinenVorgang_ = false;
    bool dateiGesperrt_ = false;
    std::uint64_t schliessungen_ = 0;
};

}  // namespace parameter
