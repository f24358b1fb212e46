#pragma once
// The serial port settings dialog: the port chosen from COM1..COM16, or found by the automatic
// search, goes to the main window's serial component at once and into the setting
// "COM-Anschluß". A setting that cannot be stored is told in a box (the port holds until the
// program ends), and the search then leaves "(gespeichert)" out of its line. Pictures of the
// notebook, the cables, the service module and the machine (painted by the main window's picture
// cycle) show how the machine is connected.
//
// The dialog is created on first use (the picture cycle creates it hidden) and then only shown
// and hidden; every showing resets the list, the message line and the search request.
#include <string>

#include "shell/settings_write.h"
#include "ui/controls.h"

namespace comm {
class Protokollengine;
}

namespace state {
struct Programm;
}

namespace shell {

class Anwendung;

class frmEinstellung final : public ui::Form {
public:
    frmEinstellung(ui::App& app, Anwendung& anwendung);

    ui::Label LabelComPort{*this, "LabelComPort"};
    ui::Frame FrameCom{*this, "FrameCom"};
    ui::ComboBox comPort{*this, "comPort", &FrameCom};
    ui::CommandButton autosearch{*this, "autosearch"};
    ui::CommandButton ok{*this, "ok"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::Label meldungszeile{*this, "meldungszeile"};
    ui::Label rs232label{*this, "rs232label"};
    ui::Label usbLabel{*this, "usbLabel"};
    // Each hidden pair: 0 the picture, 1 its mask; the Display boxes show them.
    ui::ControlArray<ui::PictureBox> PictureLogo{*this, "PictureLogo"};
    ui::ControlArray<ui::PictureBox> PictureNotebook{*this, "PictureNotebook"};
    ui::ControlArray<ui::PictureBox> PictureMaschine{*this, "PictureMaschine"};
    ui::ControlArray<ui::PictureBox> PictureModule{*this, "PictureModule"};
    ui::PictureBox DisplayLogo{*this, "DisplayLogo"};
    ui::PictureBox DisplayNotebook{*this, "DisplayNotebook"};
    ui::PictureBox DisplayMaschine{*this, "DisplayMaschine"};
    ui::PictureBox DisplayModule{*this, "DisplayModule"};
    ui::PictureBox PictureRS232{*this, "PictureRS232"};
    ui::PictureBox PictureUSB{*this, "PictureUSB"};

    // Refills and resets the dialog: Com1..Com16 with the current port chosen, the search
    // disarmed, the message line grey and empty.
    void LoadAktEinstellungen();
    // Tries COM1..COM16 for a machine; the port found is chosen and stored.
    void SchnittstelleSuchen();

    void comPort_Click();
    void autosearch_Click();
    void ok_Click();
    void Abbruch_Click();

    // The search is armed: the next OK runs it instead of taking the list's choice.
    bool SucheAngefordert = false;
    // The last search met a port held by another program.
    bool PortBelegt = false;
    // The dialog has been activated since it was last shown.
    bool Aktiviert = false;

protected:
    void Design() override;
    void OnLoad() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void Auslegen();
    void BilderLaden();
    void BildLaden(ui::PictureBox& bild, const std::string& systemPfad);
    void Melden(ui::Color farbe, const std::string& text);
    // "COM-Anschluß"; a write that failed is told by SpeicherfehlerMelden.
    Einstellungsspeicherung Speichern(int port);
    void SpeicherfehlerMelden(const Einstellungsspeicherung& gespeichert);
    void Schliessen();
    const std::string& Text(int index, int gruppe) const;
    // The engine whose probes the search sends; it knows whether a search runs and ends it.
    comm::Protokollengine& Suchmaschine();

    Anwendung& a_;
    state::Programm& p_;
};

}  // namespace shell
