#pragma once
// The module selection of the parameter editors: a machine type, one module of the bus, ok and
// cancel, with the pictures of both painted over their masks. The families' selections are
// this window with their own lists, pictures and ok step. Closing one hides it and returns the
// machine from service mode to normal operation.
#include <cstdint>
#include <string>

#include "shell/application.h"
#include "ui/controls.h"

namespace parameter {

class frmparameter_modul;

class Modulauswahl : public ui::Form {
public:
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
    void Auswahl_Anordnen();
    void Maschinentyp_Click();
    void Modultyp_Click();
    virtual void ok_Click() = 0;
    void Abbruch_Click();

    bool Aktiviert = false;

protected:
    // `abbruchName`: the name of the cancel button in the family's layout.
    Modulauswahl(ui::App& app, shell::Anwendung& anwendung, const char* formName,
                 const char* abbruchName);

    // Sizes of the family's layout: the machine-type list's width and its label's height share,
    // the module list's width.
    struct Anordnung {
        ui::Twips maschinenBreite = 2000;
        double maschinenAnteil = 0.1;
        ui::Twips modulBreite = 2000;
    };
    virtual Anordnung Masse() const { return {}; }
    // The machine type of entry 0 of the machine-type list.
    virtual int Typbasis() const { return 0; }
    // The chosen machine type's picture pair is loaded (a type without one keeps the pair).
    virtual void MaschineGewaehlt() = 0;
    // The module type of a module-list entry's mapping, and its picture file.
    virtual std::uint8_t ModulTypVon(std::int16_t zuordnung) const {
        return static_cast<std::uint8_t>(zuordnung);
    }
    virtual std::string Modulbild(std::uint8_t modulTyp) const = 0;

    void Design() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

    // The first steps of every activation: false for a re-activation that changes nothing.
    bool Aktivieren();
    // The rest of an activation: layout, captions, pictures and both lists.
    void Oeffnen();
    // Size and centre as the selections are shown: 60 % x 70 % of the screen.
    void Einpassen();
    // Loads a picture and its mask from the install tree into a hidden pair; a missing file
    // leaves the pair empty.
    void PaarLaden(ui::ControlArray<ui::PictureBox>& paar, const std::string& ordner,
                   const std::string& datei);
    void Malen(ui::PictureBox& ziel, ui::ControlArray<ui::PictureBox>& paar);
    void OkFreigeben();
    std::string Text(int index, int gruppe) const;
    bool PortOffen();
    // The first steps of filling the lists: nothing chosen, both pictures cleared.
    void Leeren();
    // MaschinenTypPasst: the chosen type is the connected one and the port is open.
    void PasstSetzen();
    // A wrong or missing machine: (40, 1), then the window closes.
    void Abweisen();
    // The end of ok: with a good list this window and the main window's frames give way to the
    // editor; otherwise (15, 6) and the selection stays.
    void EditorZeigen(ui::Form& editor, bool listeGut);
    // The module's image for the editor: its defaults the first time after a connect (noted
    // unless `merken` is false), else only its names; then not yet valid.
    void AbbildVorbereiten(frmparameter_modul& editor, std::uint8_t typ, bool merken = true);

    shell::Anwendung& a_;
    state::Programm& p_;
};

}  // namespace parameter
