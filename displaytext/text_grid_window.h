#pragma once
// Textrasterfenster: the grid window of the display-text editors (frmEdit1Texte and
// DravlonEdit1Texte). It loads the chosen table into EditTabelle and its reference into
// QuellTabelle, shows both side by side (edited left, bold; reference right, blue), lets the
// user type over characters through the German key map, colours the cells by the table policy
// and saves in place or under a new name. It never talks to the machine.
//
// Saving writes the whole file at once (platform::WriteFileAtomic) and shows (16,10) only after
// it worked; on a failure the file stays as it was, the status line shows (5,9) on light red
// and the buttons are enabled again. "speichern" keeps the file's length rules (the kind's
// length at least, bytes beyond it unchanged; a Dravlon file keeps its length); the file chosen
// with "speichern_unter" holds exactly the table and becomes the edited file. The reference is
// never written. A missing or empty table or reference shows (3,9) and leaves saving disabled.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "displaytext/table_files.h"
#include "displaytext/table_paths.h"
#include "displaytext/table_policies.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace displaytext {

class Textrasterfenster : public ui::Form {
public:
    ui::FlexGrid msflexNeuTexte{*this, "msflexNeuTexte"};
    ui::FlexGrid msflexQuellTexte{*this, "msflexQuellTexte"};
    ui::Label LabelDatei1{*this, "LabelDatei1"};
    ui::Label LabelDatei2{*this, "LabelDatei2"};
    ui::Label Meldung1{*this, "Meldung1"};
    ui::Label Meldung2{*this, "Meldung2"};
    ui::Label Statuszeile{*this, "Statuszeile"};
    ui::CommandButton speichern{*this, "speichern"};
    ui::CommandButton speichern_unter{*this, "speichern_unter"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::CommonDialog CommonDialog1{*this, "CommonDialog1"};

    // The key handler of the edited grid: a virtual-key code with its shift state (0, Shift,
    // AltGr = Ctrl+Alt) as the German key map reads it. Typed characters reach it through
    // the reverse map; Backspace and Delete as keys.
    void TasteGedrueckt(int taste, int umschalt);
    void speichern_Click();
    void speichern_unter_Click();
    void Abbruch_Click();

    bool Aktiviert = false;
    // Times a grid's drawing was switched back on after it was filled (one per grid and
    // activation); the benchmark reads it.
    std::int64_t Neuzeichnungen = 0;
    // The edited file's program path ("" before a table was loaded).
    const std::string& BearbeiteteDatei() const { return datei_; }
    const Tabellenpolitik* Politik() const { return politik_.get(); }

protected:
    Textrasterfenster(ui::App& app, shell::Anwendung& anwendung, const char* name);

    // The table the start window chose, or nothing.
    virtual std::optional<Tabellenwahl> Wahl() const = 0;
    virtual std::unique_ptr<Tabellenpolitik> PolitikFuer(const Tabellenwahl& wahl) const = 0;
    // Captions the language file does not set.
    virtual void EigeneBeschriftung() {}

    void Design() override;
    void OnLoad() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

    shell::Anwendung& a_;
    state::Programm& p_;

private:
    void FensterAnordnen();
    void TabelleLesen();
    void Fehlt(ui::Label& meldung, Tabellenlage lage);
    void RasterAufbauen(ui::FlexGrid& raster, ui::Twips zeichenbreite, ui::Twips links,
                        ui::Twips breite);
    void Fuellen(ui::FlexGrid& raster, const state::Anzeigetabelle& t, bool neu);
    void Faerben(ui::FlexGrid& raster, const state::Anzeigetabelle& t);
    void RasterzeileFaerben(ui::FlexGrid& raster, const state::Anzeigetabelle& t, int zeile);
    void ZeileFaerben(int zeile);
    void Zeilenwechsel();
    void Gleichlauf(ui::FlexGrid& von, ui::FlexGrid& nach);
    void Knoepfe(bool an);
    void StatusLeeren();
    bool Schreiben(const std::string& pfad, bool genau);
    std::string Text(int index, int gruppe) const;

    std::unique_ptr<Tabellenpolitik> politik_;
    Bytes inhalt_;      // the edited file as loaded or last written
    std::string datei_;
    bool tippen_ = false;
    bool faerben_ = false;
    bool gleichlauf_ = false;
    int bearbeiteteZeile_ = 0;
};

}  // namespace displaytext
