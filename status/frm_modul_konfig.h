#pragma once
// The bus configuration of the standard controller (types 0..3).
#include <memory>

#include "status/module_status_view.h"

namespace shell {
class Anwendung;
}

namespace status {

class frmModulKonfig final : public Modulstatusansicht {
public:
    frmModulKonfig(ui::App& app, shell::Anwendung& anwendung);
    frmModulKonfig(ui::App& app, shell::Fensterumgebung& umgebung);
};

}  // namespace status
