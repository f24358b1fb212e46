#pragma once
// Anbausatzfenster: the one frame of every add-on window. A headline, a head row, up to four
// kit rows (a framed picture over its mask, a name and a choice list), a status line and two
// buttons; the flow of activation, layout, reading, choosing, writing and closing. A family
// window gives its rows, its table step, its reading, its enabling and its write step.
//
// Rules the frame keeps for every family:
// - Each activation reads the machine again and selects again, except the one that follows
//   the message box being hidden. While the window is locked (a prompt waits for OK)
//   activations do nothing and closing is refused.
// - Rows are preselected only from reads completed in this activation (ZustandGelesen);
//   otherwise a row has no selection.
// - The outcome of a write: (3,15) on grey only when every write the activation posted was
//   acknowledged in this activation, or in offline test mode; else (5,15) on light red.
// - Closing sets the stop flag, which ends the window's waits, and then waits while a request
//   of the window is still in flight (ending also on KommAbbruch and offline).
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shell/picture_over_mask.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}
namespace shell {
class Anwendung;
}

namespace addons {

inline constexpr ui::Color kAddonGrau = ui::Rgb(192, 192, 192);
inline constexpr ui::Color kAddonHellgruen = ui::Rgb(128, 255, 128);
inline constexpr ui::Color kAddonHellrot = ui::Rgb(255, 144, 128);
inline constexpr ui::Color kAddonRot = ui::Rgb(255, 0, 0);
inline constexpr ui::Color kAddonKopfGrau = ui::Rgb(128, 128, 128);
inline constexpr ui::Color kAddonGelb = ui::Rgb(255, 255, 0);
inline constexpr int kAddonZeilen = 4;
inline constexpr int kAddonTextgruppe = 15;

class Anbausatzfenster : public ui::Form {
public:
    ui::Label LabelHeadline{*this, "LabelHeadline"};
    ui::Frame FrameKopf{*this, "FrameKopf"};
    ui::Label LabelKopfAddon{*this, "LabelKopfAddon", &FrameKopf};
    ui::Label LabelKopfCombo{*this, "LabelKopfCombo", &FrameKopf};
    ui::ControlArray<ui::Frame> Frameaddon{*this, "Frameaddon"};
    ui::ControlArray<ui::PictureBox> PictureAddon{*this, "PictureAddon"};
    ui::ControlArray<ui::PictureBox> PictureMask{*this, "PictureMask"};
    ui::ControlArray<ui::PictureBox> DisplayAddon{*this, "DisplayAddon"};
    ui::ControlArray<ui::Label> LabelAddon{*this, "LabelAddon"};
    ui::ControlArray<ui::ComboBox> ComboAddon{*this, "ComboAddon"};
    ui::ControlArray<ui::CheckBox> AuswahlAddon{*this, "AuswahlAddon"};  // families with ticks
    ui::Label LabelStatus{*this, "LabelStatus"};
    ui::CommandButton CommandAktivieren{*this, "CommandAktivieren"};
    ui::CommandButton CommandAbbruch{*this, "CommandAbbruch"};
    ui::VScrollBar AddonVScroll{*this, "AddonVScroll"};

    // --- window state (read by tests) ---
    bool Aktiviert = false;   // first activation after showing; cleared by closing
    bool Ausgelegt = false;   // layout, table and rows built; cleared by closing
    bool Stopp = false;       // cleared at activation, set by closing
    bool Gesperrt = false;    // a prompt waits for OK
    int Zeilenanzahl = 0;     // rows that need a choice before writing (row-count rule)
    bool ZustandGelesen = false;  // this activation's reads all completed

    void CommandAktivieren_Click();
    void CommandAbbruch_Click() { Unload(); }
    void ComboAddon_Click(int zeile);
    void AuswahlAddon_Click(int zeile);

protected:
    Anbausatzfenster(ui::App& app, shell::Anwendung& anwendung, const char* name);

    // How CommandAktivieren follows a choice.
    enum class Freigaberegel {
        Zeilenanzahl,  // enabled when each of the first Zeilenanzahl lists has a selection
        Immer,         // enabled (compact)
        Haken,         // enabled unless a ticked row with an enabled list has no selection;
                       // a tick change also needs one ticked row with an enabled list
    };
    struct Zeilenmasse {
        ui::Twips hoehe = 2000;
        ui::Twips abstand = 400;
        ui::Twips oben = 300;  // below the head row
    };

    // --- the family's steps ---
    virtual int Hilfekontext() const = 0;
    virtual Freigaberegel Regel() const { return Freigaberegel::Zeilenanzahl; }
    // A list click enables the write only while row 0 is ticked (the one-row windows).
    virtual bool WahlVerlangtHaken() const { return false; }
    virtual Zeilenmasse Masse() const { return {}; }
    virtual bool NutztAddonsAbbruch() const { return true; }
    // The rows carry a tick (AuswahlAddon) that takes them into the write.
    virtual bool MitAuswahl() const { return false; }
    // Rows of height the window loses at layout for `sichtbar` filled rows.
    virtual int SchrumpfZeilen(int sichtbar) const { return 3 - std::min(sichtbar, 3); }
    // The table step of the first activation; false keeps the window closed ((3,9) shown).
    virtual bool TabelleLesen() { return true; }
    virtual void ZeilenFuellen() = 0;
    virtual void ZustandLesen() = 0;
    virtual void AuswahlFreigeben() = 0;
    // After (1,15) and CommandAktivieren disabled: service mode, writing, outcome, leaving.
    virtual void AnbausatzSchreiben() = 0;
    // A choice of a row (by the user or by the window), before the enable rule.
    virtual void ZeileGewaehlt(int /*zeile*/) {}
    // How a row's picture fills its box: own size, or stretched over it.
    virtual shell::Bildgroesse Bildmass() const { return shell::Bildgroesse::Eigen; }

    // --- for the families ---
    shell::Anwendung& A() { return a_; }
    state::Programm& P() { return p_; }
    const state::Programm& P() const { return p_; }
    std::string Text(int index, int gruppe) const;
    void Status(const std::string& text, ui::Color farbe);
    // Fills row `zeile` (step 3): visible, caption (c,15), the choices, no selection, picture.
    void ZeileFuellen(int zeile, int beschriftung, const std::vector<std::string>& auswahl,
                      const std::string& bild, const std::string& maske = "");
    // Loads `bild` (".jpg") and its mask (`maske`, else the picture's name with "_mask") from
    // the program folder `ordner`, and redraws the row.
    void ZeilenbildLaden(int zeile, const std::string& ordner, const std::string& bild,
                         const std::string& maske = "");
    // Selects entry `eintrag` of a row as the user would (-1: none).
    void Waehlen(int zeile, int eintrag);
    // The Haken rule for CommandAktivieren; `haken`: after a tick change.
    bool HakenregelFrei(bool haken) const;
    bool Angehakt(int zeile) const { return AuswahlAddon[zeile].Value() == 1; }
    // The window's stop: its own flag, and AddonsAbbruch where the family shares it.
    bool Gestoppt() const;
    // A read of the window: posted, waited for; true when it completed. The close waits for it.
    bool Lesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse, std::int32_t anzahl,
               bool zusatzAddonsAbbruch = false);
    // A write of the window: posted, waited for (Beschaeftigt meanwhile); true when it was
    // acknowledged, or in offline test mode (nothing posted).
    bool Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                   std::span<const std::uint8_t> daten);
    // The outcome line of a write; `alleQuittiert` by the frame's rule.
    void Ergebnis(bool alleQuittiert);
    // Shows `text` with OK in yellow, locked, until OK is clicked.
    void Hinweis(const std::string& text);

    void Design() override;
    void OnActivate() override;
    void OnClick() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void Auslegen();
    void UntenAuslegen();
    void Schrumpfen();
    void FreigabeSetzen(int zeile);

    shell::Anwendung& a_;
    state::Programm& p_;
    bool auslegen_ = false;  // the window sets rows itself (layout, clearing): no click handling
};

}  // namespace addons
