#pragma once
// frmparameter_modul: the parameter editor of the standard family. It shows one module's block
// as an 11-column table from the module's list and the value image, checks typed values against
// their limits, reads and writes the block through the mailbox, reads and writes value files
// through the chooser and takes over the module kind's defaults.
//
// The selection (frmparameter_auswahl) has read the list and chosen ModulTyp; it shows this
// window and each opening creates it afresh (closing unloads it).
//
// Transfers: a wait on the machine ends only when the transfer ends (done flag, KommAbbruch, a
// lost request); Abbruch and closing meanwhile only mark the operation cancelled, and the
// routine that posted clears Beschaeftigt and gives the buttons back. The wait for service
// mode ends at once on Abbruch or closing.
//
// The editors of the other module families (STM32 head, hybrid module) are this window with
// their own policies: they override the virtual members below, the table, keys, cursor, value
// check, buttons and files stay this window's.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace parameter {

class frmparameter_modul : public ui::Form {
public:
    frmparameter_modul(ui::App& app, shell::Anwendung& anwendung);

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
    std::uint8_t CrcParameter(std::uint8_t modulTyp) const;
    // Loads the module kind's default file (writing the built-in defaults into a short or
    // missing one first); sets ModellOrdner, Rootpfad and Dateiendung.
    virtual void StandardLoad();
    // Dateiendung from ModulTyp, and Rootpfad from ModellOrdner.
    virtual void ModultypDefine();

    // --- the table ---
    void Tabelle_Vorbereiten();
    void Tabellenkopf();
    void TabelleFuellen();

    // --- button clicks ---
    virtual void ReadMaschine_Click();
    void ReadDatei_Click();
    void ReadStandard_Click();
    virtual void WriteMaschine_Click();
    virtual void WriteDatei_Click();
    void Abbruch_Click();

    // --- window state (read by tests) ---
    bool Aktiviert = false;
    bool Positioniert = false;
    bool Schliessen = false;
    bool Abgebrochen = false;
    bool VorgangLaeuft = false;
    bool WartetAufServicemodus = false;
    std::string Dateiendung;
    std::string Rootpfad;
    std::int16_t LetzteZeile = 32;
    std::int16_t SichtbareZeilen = 0;
    std::int16_t ZeilenHoehe = 0;
    std::string GesicherterText;
    // Grid repaints: each switch of the grid's drawing from off to on (the benchmark reads it).
    std::int64_t Neuzeichnungen = 0;

    // Status line: text and colour.
    void Status(const std::string& text, ui::Color farbe);

    static constexpr ui::Color kGrau = ui::Rgb(192, 192, 192);
    static constexpr ui::Color kGelb = ui::Rgb(255, 255, 0);
    static constexpr ui::Color kHellgruen = ui::Rgb(128, 255, 128);
    static constexpr ui::Color kHellrot = ui::Rgb(255, 144, 128);

protected:
    // For the editors built on this one: their own form name.
    frmparameter_modul(ui::App& app, shell::Anwendung& anwendung, const char* formName);

    // --- policies of the module families ---
    // LetzteZeile at the first activation.
    virtual std::int16_t ZeilenBestimmen() const;
    // The last grid row the cursor may reach after an entry.
    virtual int CursorGrenze() const { return 32; }
    // The module kind has no parameters: machine transfers are refused with (45, 6).
    virtual bool OhneParameter() const;
    // Asks the machine for service mode (no waiting).
    virtual void ServiceModusAnfordern();
    // Shows the selection again when the editor closes.
    virtual void AuswahlZeigen();
    // Rows 0, 1, 2, 27 and 28 of the asynchronous drive: in the value check and in the fill.
    virtual bool Sonderzeilen() const;
    virtual bool SonderAnzeige() const { return Sonderzeilen(); }
    // The image row of the block's checksum byte; -1 for a block without one.
    virtual int PruefsummenZeile() const;
    virtual std::uint8_t BlockPruefsumme() const;
    // The shown value of a row (not a special row) from the image.
    virtual double AnzeigeWert(int zeile) const;
    // The raw value of a row from the image, signed for types 2 and 4 (a word over two rows).
    double VorzeichenRohwert(int zeile) const;
    // The shown limit of a row from a raw limit.
    virtual double GrenzeAnzeige(int zeile, double roh) const;
    // The raw value of a typed number (not a special row), before rounding.
    virtual double RohAusEingabe(int zeile, double eingabe) const;
    // A write sends the bytes of this row; rows no write sends take no entry.
    virtual bool Beschreibbar(int /*zeile*/) const { return true; }
    // Column 8 of a row.
    virtual std::string RohText(int zeile) const;
    // After an accepted entry of a row.
    virtual void Angenommen(int zeile);
    // The parameter count handed to the chooser when a value file is saved.
    virtual int Dateianzahl() const { return 32; }

    // --- shared steps for the editors built on this one ---
    // Steps of a write before anything is sent: an open entry taken over, the questions (41, 6)
    // and (42, 6). False when nothing is to be written (the window already says why).
    bool SchreibenFreigegeben(std::uint64_t start);
    // Posts a write and waits for its end; true when it was acknowledged.
    bool Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                   std::span<const std::uint8_t> daten);
    // The end of a machine transfer: the buttons as after a read.
    void VorgangBeenden();
    // The end of a machine read: (17, 6) in the status line and a box when the checksum the
    // machine sent differs, else (18, 6) and the values count as valid.
    void LeseergebnisMelden(bool pruefsummeFalsch, std::uint64_t start);
    // A machine read ended without its result (cancelled, closed or the link lost): the
    // buttons come back; true then.
    bool LesenGescheitert(bool fertig, std::uint64_t start);
    // A value file chosen from the chooser replaces the image; false ends the operation where
    // it stands (the window closed or Abbruch came during a message).
    virtual bool WertdateiUebernehmen(const std::string& pfad, std::uint64_t start);
    // The start and end of ReadDatei and WriteDatei: the chooser's answer, the buttons back.
    std::string DateiVorgangBeginnen(const char* modus, int anzahl);
    void DateiVorgangBeenden();
    // StandardLoad took defaults into the image (ReadStandard then reports them).
    bool StandardUebernommen = true;

    void Design() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

protected:
    // --- editing (frm_parameter_modul_edit.cpp) ---
    void Tabelle_RowColChange();
    void Tabelle_KeyDown(int& keyCode, int shift);
    void Tabelle_MouseDown(int button, int shift, ui::Twips x, ui::Twips y);
    void Tabelle_MouseMove(int button, int shift, ui::Twips x, ui::Twips y);
    void Eingabe_Pruefen();
    void Kopf_Flagbits(int zeile);
    bool Waehlbar(int parameterZeile) const;
    // Column 8 of grid row `gridZeile` from the byte of parameter row gridZeile - 1.
    void RohSpalteSchreiben(int gridZeile);

    // --- the fill's pieces (frm_parameter_modul_table.cpp) ---
    double Faktor(int zeile) const;
    std::string Regional(double wert) const;
    void ZeichnenAus();
    void ZeichnenEin();

    // --- transfers (frm_parameter_modul_transfer.cpp) ---
    // Steps 1..3 of a machine transfer; false when it is not to go on (nothing or cancelled).
    bool ServicemodusHolen(std::uint64_t start);
    // The common start of a machine read or write: nothing while one runs, in the offline test
    // mode or for the service module; else the close count it began at, once service mode is on.
    std::optional<std::uint64_t> MaschinenvorgangBeginnen();
    // Posts a read and waits for its end; true when the answer arrived.
    bool Lesen(std::uint8_t code, std::int32_t adresse, std::int32_t anzahl);
    // The operation begun at close count `start` was cancelled or its window closed.
    bool Beendet(std::uint64_t start) const {
        return Abgebrochen || Schliessen || schliessungen_ != start;
    }
    // A machine transfer's wait ended without its result: the buttons come back as on Abbruch.
    void WieAbbruch();

    // --- buttons ---
    void AktionenSperren();
    // Enables the buttons as after a read: ReadMaschine and WriteMaschine while the port is
    // open; WriteDatei unless the last read's checksum differed.
    void AktionenFreigeben();
    bool PortOffen();
    std::string Text(int index, int gruppe) const;
    std::uint8_t ModulTyp() const;

    shell::Anwendung& a_;
    state::Programm& p_;
    ui::Twips letzteMausY_ = 0;
    bool maschinenVorgang_ = false;  // a read or write waits on the machine
    bool dateiGesperrt_ = false;     // the last read's checksum differed: no saving
    // Closings of the window; not reset by unloading, so a wait still on the stack sees them.
    std::uint64_t schliessungen_ = 0;
};

}  // namespace parameter
