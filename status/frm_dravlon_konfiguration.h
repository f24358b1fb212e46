#pragma once
// The bus configuration of the Dravlon controllers (family 3).
#include <memory>

#include "status/single_controller_view.h"

namespace shell {
class Anwendung;
}

namespace status {

class dravlonKonfiguration final : public Einzelsteuerungsansicht {
public:
    dravlonKonfiguration(ui::App& app, shell::Anwendung& anwendung);
    dravlonKonfiguration(ui::App& app, shell::Fensterumgebung& umgebung);
};

}  // namespace status
