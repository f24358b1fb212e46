#pragma once
// M_KopfSTM32_Werkparameter: the STM32 head machines (types 100..115, 150, 151, 160, 170, 171).
// The head kind that detection reports (KopfUntertyp 1, 2, 3) chooses the modules, extensions
// and labels; the machine type chooses the folder below "Modul_STM32\". Activation hands the
// second library one parameter list per module. While the library reports a revision below
// 4.4.1 the kind-1 charger's block has 31 data bytes, and on types 150 and 151 the two archive
// commands stay disabled.
#include <array>

#include "factory/block_module_window.h"

namespace factory {

class M_KopfSTM32_Werkparameter final : public Blockmodulfenster {
public:
    M_KopfSTM32_Werkparameter(ui::App& app, shell::Anwendung& anwendung);

    // The revision the second library reports is 4.4.1 or later (or there is no library route).
    bool AktuelleBibliothek();

protected:
    bool TypPasst(int maschinentyp) const override;
    void NachPruefung() override;
    bool LaufVorhanden() const override;
    std::string ModellOrdner(int typ) const override;
    std::string ArchivWurzel() const override;
    std::string Werksordner() const override;
    std::vector<Werkmodul> Module(Befehl befehl) const override;
    void KnoepfePruefen() override;

private:
    void ParameterindexAufbauen();
    std::uint8_t kopfart_ = 0;  // KopfUntertyp at activation
    std::size_t laderlaenge_ = kModulDaten;
};

}  // namespace factory
