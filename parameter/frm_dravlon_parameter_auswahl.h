#pragma once
// DravlonParameter_Auswahl: the module choice of the Dravlon T310F (machine type 35), the only
// Dravlon machine with a second module to edit: the controller (bus address 1, the Dravlon
// editor) or its charger (bus address 2, the STM32 head family's module editor, reached by its
// registered name). Closing hides it and returns the machine to normal operation.
#include <string>

#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace parameter {

class DravlonParameter_Auswahl final : public ui::Form {
public:
    DravlonParameter_Auswahl(ui::App& app, shell::Anwendung& anwendung);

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

    // The charger's editor, registered by the STM32 head family's editors.
    static constexpr const char* kLademodulEditor = "M_KopfSTM32_Parameter_Modul";

protected:
    void Design() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void OkFreigeben();
    void Lademodul();
    std::string Text(int index, int gruppe) const;

    shell::Anwendung& a_;
    state::Programm& p_;
};

}  // namespace parameter
