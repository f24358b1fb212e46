#pragma once
// M_Hybridmodul_Parameter_Auswahl: the module selection of the hybrid-module family (type 50).
// The modules are the present bus addresses 0..13, the module type being the address; ok loads
// or keeps the module's defaults, reads its list and opens M_Hybridmodul_Parameter_Modul.
#include "parameter/module_selection.h"

namespace parameter {

class M_Hybridmodul_Parameter_Auswahl final : public Modulauswahl {
public:
    M_Hybridmodul_Parameter_Auswahl(ui::App& app, shell::Anwendung& anwendung);

    void Auswahl_Fuellen() override;
    void Maschinentyp_Click() override;
    void Modultyp_Click() override;
    void ok_Click() override;

protected:
    void OnActivate() override;
};

}  // namespace parameter
