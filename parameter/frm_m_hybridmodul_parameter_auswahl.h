#pragma once
// M_Hybridmodul_Parameter_Auswahl: the module selection of the hybrid-module family (type 50).
// The modules are the present bus addresses 0..13, the module type being the address; ok loads
// or keeps the module's defaults, reads its list and opens M_Hybridmodul_Parameter_Modul.
#include "parameter/module_selection.h"

namespace parameter {

class M_Hybridmodul_Parameter_Auswahl final : public Modulauswahl {
public:
    M_Hybridmodul_Parameter_Auswahl(ui::App& app, shell::Anwendung& anwendung);

    void ok_Click() override;
    void Auswahl_Fuellen() override;

protected:
    void OnActivate() override;
    int Typbasis() const override { return 50; }
    void MaschineGewaehlt() override;
    std::string Modulbild(std::uint8_t modulTyp) const override;
};

}  // namespace parameter
