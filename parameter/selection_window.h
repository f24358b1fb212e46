#pragma once
// Auswahlfenster: what the module selections of the parameter editors share: the machine-type
// and module combos with their labels, ok and Abbruch, the picture pairs and their displays,
// the activation that sizes the window and fills both lists, and closing, which hides the
// window and returns the machine from service mode to normal operation.
#include <string>

#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace parameter {

class Auswahlfenster : public ui::Form {
public:
    Auswahlfenster(ui::App& app, shell::Anwendung& anwendung, const char* name);

    ui::ComboBox Maschinentyp{*this, "Maschinentyp"};
    ui::ComboBox Modultyp{*this, "Modultyp"};
    ui::Label LabelMaschinentyp{*this, "LabelMaschinentyp"};
    ui::Label LabelModultyp{*this, "LabelModultyp"};
    ui::CommandButton ok{*this, "ok"};
    ui::CommandButton Abbruch;
    ui::PictureBox DisplayMaschine{*this, "DisplayMaschine"};
    ui::PictureBox DisplayModule{*this, "DisplayModule"};
    ui::PictureBox DisplayLogo{*this, "DisplayLogo"};
    ui::ControlArray<ui::PictureBox> PictureMaschine{*this, "PictureMaschine"};
    ui::ControlArray<ui::PictureBox> PictureModule{*this, "PictureModule"};
    ui::ControlArray<ui::PictureBox> PictureLogo{*this, "PictureLogo"};

    virtual void Auswahl_Fuellen() = 0;
    virtual void Auswahl_Anordnen() = 0;
    virtual void Maschinentyp_Click() = 0;
    virtual void Modultyp_Click() = 0;
    virtual void ok_Click() = 0;
    void Abbruch_Click();

    bool Aktiviert = false;

protected:
    // `abbruchName`: the name of the cancel button in the family's layout.
    Auswahlfenster(ui::App& app, shell::Anwendung& anwendung, const char* name,
                   const char* abbruchName);

    void Design() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

    // The first steps of every activation: false for a re-activation that changes nothing.
    bool Aktivieren();
    // The rest of an activation: layout, captions, pictures and both lists.
    void Oeffnen();
    // Size and centre as the selections are shown: 60 % x 70 % of the screen, the logo loaded.
    void Einpassen();

    // The machine picture's box as the design gives it.
    static constexpr ui::Twips kMaschinenbildBreite = 3000;

    // The logo at the top right and ok and Abbruch at the bottom of an inner size breite x hoehe.
    void LogoUndKnoepfe(ui::Twips breite, ui::Twips hoehe);
    // ok is enabled once a machine type and a module are chosen.
    void OkFreigeben();
    std::string Text(int index, int gruppe) const;

    shell::Anwendung& a_;
    state::Programm& p_;
};

}  // namespace parameter
