#pragma once
// The bus configuration of the hybrid module (type 50).
#include <memory>

#include "status/module_status_view.h"

namespace shell {
class Anwendung;
}

namespace status {

class M_Hybridmodul_Modulkonfig final : public Modulstatusansicht {
public:
    M_Hybridmodul_Modulkonfig(ui::App& app, shell::Anwendung& anwendung);
    M_Hybridmodul_Modulkonfig(ui::App& app, shell::Fensterumgebung& umgebung);
};

}  // namespace status
