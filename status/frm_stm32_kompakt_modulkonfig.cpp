#include "status/frm_stm32_kompakt_modulkonfig.h"

#include "status/application_environment.h"

namespace status {

STM32_Kompakt_Modulkonfig::STM32_Kompakt_Modulkonfig(ui::App& app, shell::Anwendung& anwendung)
    : STM32_Kompakt_Modulkonfig(app, Programmumgebung(anwendung)) {}

STM32_Kompakt_Modulkonfig::STM32_Kompakt_Modulkonfig(ui::App& app,
                                                     std::unique_ptr<Ansichtsumgebung> umgebung)
    : Einzelsteuerungsansicht(app, "STM32_Kompakt_Modulkonfig", std::move(umgebung),
                              Einzelart::Stm32Kompakt) {}

}  // namespace status
