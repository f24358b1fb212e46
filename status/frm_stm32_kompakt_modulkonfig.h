#pragma once
// The bus configuration of the STM32 compact controller (family 6).
#include <memory>

#include "status/single_controller_view.h"

namespace shell {
class Anwendung;
}

namespace status {

class STM32_Kompakt_Modulkonfig final : public Einzelsteuerungsansicht {
public:
    STM32_Kompakt_Modulkonfig(ui::App& app, shell::Anwendung& anwendung);
    STM32_Kompakt_Modulkonfig(ui::App& app, shell::Fensterumgebung& umgebung);
};

}  // namespace status
