#pragma once
// frmparameter_auswahl ("Modulparameter"): the first window of parameter editing in the
// standard family. The technician picks the machine type and one module of the bus (or the
// operating parameters); ok reads the module's list, loads or keeps its defaults and opens the
// editor, which shows this window again when it closes. Closing this window hides it and
// returns the machine from service mode to normal operation.
#include <array>
#include <cstdint>

#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace parameter {

class frmparameter_auswahl final : public ui::Form {
public:
    frmparameter_auswahl(ui::App& app, shell::Anwendung& anwendung);

    ui::ComboBox Maschinentyp{*this, "Maschinentyp"};
    ui::ComboBox Modultyp{*this, "Modultyp"};
    ui::Label LabelMaschinentyp{*this, "LabelMaschinentyp"};
    ui::Label LabelModultyp{*this, "LabelModultyp"};
    ui::CommandButton ok{*this, "ok"};
    ui::CommandButton Abbruch{*this, "Abbruch"};
    ui::PictureBox DisplayMaschine{*this, "DisplayMaschine"};
    ui::PictureBox DisplayModule{*this, "DisplayModule"};
    ui::PictureBox DisplayLogo{*this, "DisplayLogo"};
    ui::ControlArray<ui::PictureBox> PictureMaschine{*this, "PictureMaschine"};
    ui::ControlArray<ui::PictureBox> PictureModule{*this, "PictureModule"};
    ui::ControlArray<ui::PictureBox> PictureLogo{*this, "PictureLogo"};

    void Auswahl_Fuellen();
    void Auswahl_Anordnen();
    void Maschinentyp_Click();
    void Modultyp_Click();
    void ok_Click();
    void Abbruch_Click();

    bool Aktiviert = false;

protected:
    void Design() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    // Loads a picture and its mask from the install tree into a hidden pair; a missing file
    // leaves the pair empty.
    void PaarLaden(ui::ControlArray<ui::PictureBox>& paar, const std::string& ordner,
                   const std::string& datei);
    void Malen(ui::PictureBox& ziel, ui::ControlArray<ui::PictureBox>& paar);
    void OkFreigeben();
    std::string Text(int index, int gruppe) const;

    shell::Anwendung& a_;
    state::Programm& p_;
};

}  // namespace parameter
