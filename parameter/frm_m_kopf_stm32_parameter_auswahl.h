#pragma once
// M_KopfSTM32_Parameter_Auswahl: the module selection of the STM32 head family. The machine
// type is the connected one, listed by its model range; the modules are those of the head
// class present on the bus, the module type being the bus address. ok registers the class's
// lists with the second library, loads or keeps the module's defaults, reads its list and opens
// M_KopfSTM32_Parameter_Modul.
#include "parameter/module_selection.h"

namespace parameter {

class M_KopfSTM32_Parameter_Auswahl final : public Modulauswahl {
public:
    M_KopfSTM32_Parameter_Auswahl(ui::App& app, shell::Anwendung& anwendung);

    void Auswahl_Fuellen() override;
    void ok_Click() override;

protected:
    void OnActivate() override;
    Anordnung Masse() const override { return {3000, 0.12, 3000}; }
    // The base of the connected type group; -1 without a group.
    int Typbasis() const override;
    void MaschineGewaehlt() override;
    std::string Modulbild(std::uint8_t modulTyp) const override;
};

}  // namespace parameter
