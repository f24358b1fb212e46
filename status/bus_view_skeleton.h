#pragma once
// The window every bus-configuration view is built on: ten module panels with a five-row grid
// each, the arrows between neighbouring panels, the logo, the `Abbruch` button and the one-shot
// refresh timer; activation, the refresh flag, the shared stop flag ModulKonfigAbbruch, the
// logo layout and closing.
//
// A view builds its panels and then runs its refresh loop inside its activation handler, until
// the stop flag is set. Closing a view, by `Abbruch` or by its close box, sets the stop flag, so
// a hidden view never goes on polling. An activation while the view's own loop runs (the view
// becomes the active window again) rebuilds the panels but starts no second loop: the running
// one carries on.
#include <memory>
#include <string>

#include "shell/window_services.h"
#include "state/vb_types.h"
#include "status/bus_view_cells.h"
#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace status {

class Buskonfigurationsansicht : public ui::Form {
public:
    static constexpr int kPanels = 10;

    Buskonfigurationsansicht(ui::App& app, std::string name, shell::Fensterumgebung& umgebung);

    ui::ControlArray<ui::Frame> Frame_Modul{*this, "Frame_Modul"};
    ui::ControlArray<ui::FlexGrid> MSFlexGrid{*this, "MSFlexGrid"};
    // The five strokes of index k form the arrow from panel k to panel k + 1.
    ui::ControlArray<ui::Line> Line1{*this, "Line1"};
    ui::ControlArray<ui::Line> Line2{*this, "Line2"};
    ui::ControlArray<ui::Line> Line3{*this, "Line3"};
    ui::ControlArray<ui::Line> Line4{*this, "Line4"};
    ui::ControlArray<ui::Line> Line5{*this, "Line5"};
    ui::Timer TimerZyklus{*this, "TimerZyklus"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::ControlArray<ui::PictureBox> PictureLogo{*this, "PictureLogo"};
    ui::PictureBox DisplayLogo{*this, "DisplayLogo"};

    // -1 from the first full activation until the window is closed.
    state::VbBool Aktiviert = state::kFalsch;
    // -1 lets the next refresh pass start; set by the timer tick, cleared when a pass ends.
    state::VbBool AnzeigeFaellig = state::kFalsch;

    void Abbruch_Click();
    void TimerZyklus_Timer();

    // The view's refresh loop is on the stack.
    bool SchleifeLaeuft() const { return schleifeLaeuft_; }
    // Builds since the window was created (a running loop starts its pass anew after one).
    int Aufbauten() const { return aufbauten_; }
    // The arrow of index k is shown.
    bool VerbindungSichtbar(int k) const { return Line1[k].Visible(); }

protected:
    // --- what a view adds ---
    virtual int Hilfekontext() const = 0;
    // Height at activation, as a share of the screen height.
    virtual double Aktivierungshoehe() const { return 0.95; }
    // Panels whose captions get the font "Arial" (the others keep theirs).
    virtual int SchriftPanels() const { return kPanels; }
    // Before the stop flag is cleared (the STM32 head view speeds up the status poll).
    virtual void BeiAktivierung() {}
    // On close, before the window hides.
    virtual void BeimSchliessen() {}
    // Resize event; LogoPositionieren unless a view says otherwise.
    virtual void BeiGroessenaenderung() { LogoPositionieren(); }
    // First part of BusAnzeige: the panels from the tables. False when the view shows panels
    // but runs no refresh.
    virtual bool Aufbauen() = 0;
    // Second part: the refresh loop; returns when the stop flag is set.
    virtual void Schleife() = 0;

    // --- for the views ---
    shell::Fensterumgebung& U() const { return umgebung_; }
    state::Programm& P() const { return umgebung_.P(); }
    bool Gestoppt() const;
    bool Minimiert() const { return State() == ui::WindowState::Minimized; }
    // Yields at least once, then until the next pass is due; false when the stop flag ends it.
    bool WartenBisFaellig();
    // End of a pass: AnzeigeFaellig := 0 and the one-shot timer started.
    void NeuAnstossen();
    // Height := screen height × 0.95 × faktor ÷ SkalierungY, centred vertically, logo placed;
    // only in the normal window state.
    void HoeheAnpassen(double faktor);
    // Hides every panel, grid and arrow; the timer stops and the next pass is due.
    void AllesVerbergen();
    // Shows panel k with its grid (and the arrow from panel k − 1), labels in column 0.
    void PanelZeigen(int k, const std::array<std::string, 5>& beschriftungen);
    // The caption of panel k, in a smaller font than the panel's own where it would lose letters.
    void PanelBeschriften(int k, const std::string& text);
    void Zelle(int k, int zeile, const std::string& text, ui::Color farbe);
    void Zellfarbe(int k, int zeile, ui::Color farbe);
    void Zelltext(int k, int zeile, const std::string& text);
    // Text (index, group) of the language file.
    const std::string& Text(int index, int gruppe) const;
    void LogoPositionieren();

    void Design() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void BusAnzeige();
    void VerbindungZeigen(int k, bool an);
    void PfeileEntwerfen();
    void LogoLaden();

    shell::Fensterumgebung& umgebung_;
    bool schleifeLaeuft_ = false;
    bool aufbauLaeuft_ = false;
    int aufbauten_ = 0;
};

}  // namespace status
