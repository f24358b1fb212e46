#pragma once
// frmparameter_auswahl ("Modulparameter"): the first window of parameter editing in the
// standard family. The technician picks the machine type and one module of the bus (or the
// operating parameters); ok reads the module's list, loads or keeps its defaults and opens the
// editor, which shows this window again when it closes. Closing this window hides it and
// returns the machine from service mode to normal operation.
#include "parameter/module_selection.h"

namespace parameter {

class frmparameter_auswahl final : public Modulauswahl {
public:
    frmparameter_auswahl(ui::App& app, shell::Anwendung& anwendung);

    void Auswahl_Fuellen() override;
    void ok_Click() override;

protected:
    void MaschineGewaehlt() override;
    // The operating values' entry (100) stands for module type 20.
    std::uint8_t ModulTypVon(std::int16_t zuordnung) const override;
    std::string Modulbild(std::uint8_t modulTyp) const override;
};

}  // namespace parameter
