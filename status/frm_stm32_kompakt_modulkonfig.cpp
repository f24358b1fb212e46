/*
 * Selects the STM32 compact kind of the shared single-controller view; both constructors end in
 * the one taking the window environment.
 */
#include "status/frm_stm32_kompakt_modulkonfig.h"

#include "shell/application.h"

namespace status {

STM32_Kompakt_Modulkonfig::STM32_Kompakt_Modulkonfig(ui::App& app, shell::Anwendung& anwendung)
    : STM32_Kompakt_Modulkonfig(app, anwendung.Umgebung()) {}

STM32_Kompakt_Modulkonfig::STM32_Kompakt_Modulkonfig(ui::App& app, shell::Fensterumgebung& umgebung)
    : Einzelsteuerungsansicht(app, "STM32_Kompakt_Modulkonfig", umgebung, Einzelart::Stm32Kompakt) {
}

}  // namespace status
