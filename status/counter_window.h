#pragma once
// What the three operating-hour counter windows share: the headline, the rows of hours and
// minutes boxes in their frames, the choice frame, the status line and the two buttons, the
// activation that sets the window up once per opening, and the closing that only hides it.
#include <memory>
#include <string>

#include "shell/window_services.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace status {

inline constexpr ui::Color kStatusGrau = 0xC0C0C0;
inline constexpr ui::Color kStatusGruen = 0x00FF00;
inline constexpr ui::Color kStatusHellgruen = 0x80FF80;
inline constexpr ui::Color kStatusHellrot = 0x8090FF;
inline constexpr ui::Color kUeberschriftGelb = 0x00FFFF;

class Zaehlerfenster : public ui::Form {
public:
    ui::Label LabelHeadline{*this, "LabelHeadline"};
    ui::Frame FrameAuswahl{*this, "FrameAuswahl"};
    ui::ControlArray<ui::Frame> FrameBS{*this, "FrameBS"};
    ui::ControlArray<ui::Label> LabelBS{*this, "LabelBS"};
    ui::ControlArray<ui::TextBox> TextBoxStunden{*this, "TextBoxStunden"};
    ui::ControlArray<ui::Label> LabelStd{*this, "LabelStd"};
    ui::ControlArray<ui::TextBox> TextBoxMinuten{*this, "TextBoxMinuten"};
    ui::ControlArray<ui::Label> LabelMin{*this, "LabelMin"};
    ui::Label LabelStatus{*this, "LabelStatus"};
    ui::CommandButton Restaurieren{*this, "Restaurieren"};
    ui::CommandButton Abbruch{*this, "Abbruch"};

    bool Aktiviert = false;       // set by every full activation, cleared by closing
    bool LayoutErstellt = false;  // set up since the window was last closed

    void Abbruch_Click();

protected:
    Zaehlerfenster(ui::App& app, std::string name, shell::Fensterumgebung& umgebung);

    shell::Fensterumgebung& U() { return umgebung_; }
    state::Programm& P() { return umgebung_.P(); }
    const std::string& Text(int index, int gruppe) const;
    void Status(ui::Color farbe, const std::string& text);

    // Design of `zeilen` rows: their frames, labels and boxes, the headline and the status line.
    void ZeilenEntwerfen(int zeilen, const char* minutenEinheit);
    // The set-up layout of what the rows share: the hours boxes at `stundenLinks` in their
    // frames, each unit label 30 twips right of its box and each further box 100 twips right of
    // the label before it. `zeilen` rows are laid out; the buttons go below the last of all.
    void ZeilenAuslegen(int zeilen, ui::Twips stundenLinks);
    // The left edge of the box that follows `label` in its row.
    static ui::Twips Rechts(const ui::Label& label);
    // Sizes the window to `breite` and `hoehe` of the screen (scaled) and centres it.
    void Einpassen(double breite, double hoehe);
    // The box kinds a row may hold; the seconds belong to the Dravlon window.
    static void Kasten(ui::TextBox& box, ui::Twips links, ui::Twips breite);
    static void Einheit(ui::Label& label, const ui::TextBox& box);
    // The selector of each row: its left edge in the selection frame and its size.
    static constexpr ui::Twips kOptionLinks = 180;
    static constexpr ui::Twips kOptionGroesse = 255;

    // Per window: what the activation does before the captions, the set-up of an opening, and
    // whether a read of the window is still on its way (the closing waits for it).
    virtual void VorBeschriftung() {}
    virtual void Einrichten() = 0;
    virtual bool LeseLaeuft() = 0;

    void Design() override;
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    shell::Fensterumgebung& umgebung_;
};

}  // namespace status
