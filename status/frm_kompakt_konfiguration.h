#pragma once
// The bus configuration of the compact controller (family 2).
#include <memory>

#include "status/single_controller_view.h"

namespace shell {
class Anwendung;
}

namespace status {

class kompaktKonfiguration final : public Einzelsteuerungsansicht {
public:
    kompaktKonfiguration(ui::App& app, shell::Anwendung& anwendung);
    kompaktKonfiguration(ui::App& app, shell::Fensterumgebung& umgebung);
};

}  // namespace status
