#pragma once
// The bus configuration of the hybrid controllers (family 1).
#include <memory>

#include "status/single_controller_view.h"

namespace shell {
class Anwendung;
}

namespace status {

class hybridKonfiguration final : public Einzelsteuerungsansicht {
public:
    hybridKonfiguration(ui::App& app, shell::Anwendung& anwendung);
    hybridKonfiguration(ui::App& app, shell::Fensterumgebung& umgebung);
};

}  // namespace status
