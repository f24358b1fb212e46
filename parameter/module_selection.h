#pragma once
// The module selection of the module families' parameter editors (standard, STM32 head, hybrid
// module): a machine type and one module of the bus, with the pictures of both painted over
// their masks. The families' selections are this window with their own lists, pictures and ok
// step.
#include <cstdint>
#include <string>

#include "parameter/selection_window.h"

namespace parameter {

class frmparameter_modul;

class Modulauswahl : public Auswahlfenster {
public:
    void Auswahl_Anordnen() final;
    void Maschinentyp_Click() final;
    void Modultyp_Click() final;

protected:
    // `abbruchName`: the name of the cancel button in the family's layout.
    Modulauswahl(ui::App& app, shell::Anwendung& anwendung, const char* formName,
                 const char* abbruchName);

    // Sizes of the family's layout: the machine-type list's width (wider where an entry needs it)
    // and its label's height share, the module list's width.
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

    // Loads a picture and its mask from the install tree into a hidden pair; a file name
    // without an extension leaves the pair as it was.
    void PaarLaden(ui::ControlArray<ui::PictureBox>& paar, const std::string& ordner,
                   const std::string& datei);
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
};

}  // namespace parameter
