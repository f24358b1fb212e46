#pragma once
// Ladefenster: the frame the three display loaders share (frmLoadTexte,
// M_Hybridmodul_LoadDisplay, M_KopfSTM32_LoadDisplay). It holds their controls, the opening and
// its choice wait, the display-text mode request and wait, the language loop of a text run with
// the restart after a given-up block, the block wait, the graphics run over the group packer, the
// status panels, the message panel, Abbruch and closing. A loader gives its lists, its text
// variant and file paths.
//
// The run state lives in the window (the stop request of the waits, whether a block went out).
// Every wait ends when the window closes as well, so a hidden window never keeps waiting. Every
// way out of a run leaves Beschaeftigt 0 and the poll tick at 500 ms. While the window is open
// the machine stays in display-text mode; Abbruch while idle and closing leave it (230).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "displaytext/graphic_groups.h"
#include "displaytext/text_run_rules.h"
#include "state/unfinished_runs.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}
namespace shell {
class Anwendung;
}

namespace displaytext {

class Ladefenster : public ui::Form {
public:
    ui::Label LabelMaschinentyp{*this, "LabelMaschinentyp"};
    ui::ComboBox Maschinentyp{*this, "Maschinentyp"};
    ui::Label LabelSprache1{*this, "LabelSprache1"};
    ui::ComboBox Sprache1{*this, "Sprache1"};
    ui::Image ImageFlagge1{*this, "ImageFlagge1"};
    ui::CheckBox RestoreSprache{*this, "RestoreSprache"};
    ui::CommandButton Start{*this, "Start"};
    ui::CommandButton Fertig{*this, "Fertig"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::Frame Meldungsrahmen{*this, "Meldungsrahmen"};
    ui::Label Meldungsfenster{*this, "Meldungsfenster", &Meldungsrahmen};
    ui::CommandButton MeldungOkButton{*this, "MeldungOkButton", &Meldungsrahmen};
    ui::StatusBar StatusBar1{*this, "StatusBar1"};
    ui::PictureBox DisplayMaschine{*this, "DisplayMaschine"};
    ui::ControlArray<ui::PictureBox> PictureMaschine{*this, "PictureMaschine"};
    ui::PictureBox DisplayLogo{*this, "DisplayLogo"};
    ui::ControlArray<ui::PictureBox> PictureLogo{*this, "PictureLogo"};
    ui::Line RahmenlinieOben{*this, "RahmenlinieOben"};
    ui::Line RahmenlinieUnten{*this, "RahmenlinieUnten"};
    ui::Line RahmenlinieLinks{*this, "RahmenlinieLinks"};
    ui::Line RahmenlinieRechts{*this, "RahmenlinieRechts"};

    // Asks for the display-text mode: clears the mode flags; offline sets the mode at once,
    // otherwise posts 232. The caller waits for DisplaytextModus.
    void DisplaytextmodeOn();
    void Start_Click();
    void Abbruch_Click();
    void Fertig_Click();
    void MeldungOkButton_Click();

    bool Aktiviert = false;
    bool BlockGesendet = false;  // a block of the current run was posted

protected:
    Ladefenster(ui::App& app, shell::Anwendung& anwendung, const char* name);

    // --- what a loader gives ---
    // Fills Maschinentyp; the entry of the connected machine, or -1.
    virtual int ModelleFuellen() = 0;
    virtual void Maschinentyp_Click() = 0;
    // The first entry of Sprache1 selects all languages (else it loads nothing into its slot).
    virtual bool AlleSprachenEintrag() const { return true; }
    // After the lists are filled, before the choice wait (the second list of a two-slot head).
    virtual void WeitereListenFuellen() {}
    // The run once the display-text mode is on.
    virtual void Lauf() = 0;
    // The table of language `sprachindex` (a program path).
    virtual std::string Tabellenpfad(int sprachindex) const = 0;
    virtual std::uint8_t Textkommando() const;
    // The two-slot head's second list; nothing elsewhere.
    virtual ui::ComboBox* ZweiteListe() { return nullptr; }
    virtual bool ZweiSlots() const { return false; }
    // Layout of what the loader adds (after the frame's).
    virtual void WeitereAnordnen(ui::Twips /*breite*/, ui::Twips /*hoehe*/) {}
    // The graphic loaders' layout: the language list moved up, their choice frame `auswahl` at
    // the right edge above RestoreSprache.
    void AuswahlrahmenAnordnen(ui::Frame& auswahl, ui::Twips breite);
    // On activation, before the choice is prepared (an option selected again).
    virtual void VorAuswahl() {}
    // The lists and boxes a run disables and a normal end enables again.
    virtual void ListenSchalten(bool an);

    // --- the shared runs ---
    void TexteLaden(const Textvariante& v);
    void GrafikLaden(const Grafikform& form, Paarregel regel, Itemsuche suche);

    void Design() override;
    void OnActivate() override;
    void OnResize() override { FensterAnordnen(); }
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

    void FensterAnordnen();
    void AuswahlVorbereiten();
    void Sprache1_Click();
    void FlaggeZeigen(int sprachindex);  // -1: "uniflagge.jpg"; -2: none
    void MaschineZeigen(const std::string& bild);
    bool MaschineDa() const;
    // The message panel: shows the text on the colour and waits for its acknowledgement.
    void MeldungAbwarten(const std::string& text, ui::Color farbe);
    bool Gestoppt() const;
    std::string T(int index, int gruppe) const;
    void PanelSetzen(const char* schluessel, const std::string& text);
    void PanelsLeeren();

    shell::Anwendung& a_;
    state::Programm& p_;

private:
    enum class Blockausgang { Quittiert, Aufgegeben, Gestoppt };
    // Posts one block (offline or stopped: acknowledged at once) and waits for it.
    Blockausgang BlockSenden(std::uint8_t code, int blockNr,
                             const std::array<std::uint8_t, 66>& daten,
                             const std::function<void()>& panels);
    // After a given-up block: one status poll, waited for.
    void StatusAbfragen();
    void LaufBeginnen();
    // A run's end: the line free, the display mode left if its leave was owed, the tick at rest;
    // stopped with a table or picture `halbGeschrieben`, told (HalbGeschriebenAbgebrochen).
    void LaufBeenden(bool halbGeschrieben);
    // A run of `bloecke` blocks into the machine, as the record of runs keeps it
    // (shell/unfinished_runs.h).
    state::Schreiblauf Textlauf(int bloecke) const;
    // The run the technician stopped (Abbruch, the window closed) with a table or picture set
    // half written, the link standing: recorded as the display's incomplete tables and told
    // now, in the notice that stays until its OK (this window has no output lines), and again
    // at the next connect. A run the line cut is told by the record itself.
    void HalbGeschriebenAbgebrochen();
    // The leave of the display mode (to normal operation) of Abbruch and closing, when the link
    // stands and the mode is on.
    void DisplaymodusVerlassen();
    void Balken(double prozent);
    // A short file: (4,7) on yellow, then Abbruch with the tick at 500 ms, which closes.
    void KurzeDatei();

    bool stopp_ = false;  // the stop request of the waits: Abbruch and closing set it
    bool quittiert_ = true;
    bool verlassenNachholen_ = false;  // the leave was refused in the run's wait: owed at its end
    std::string balken_ = std::string(50, ' ');
};

}  // namespace displaytext
