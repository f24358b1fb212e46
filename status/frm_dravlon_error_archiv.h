#pragma once
// The error archive of the Dravlon compact controllers (family 3).
#include "shell/application.h"
#include "status/compact_archive_window.h"

namespace status {

class dravlonErrorArchiv final : public Kompaktarchivfenster {
public:
    dravlonErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
        : dravlonErrorArchiv(app, anwendung.Umgebung()) {}
    dravlonErrorArchiv(ui::App& app, shell::Fensterumgebung& umgebung)
        : Kompaktarchivfenster(app, "dravlonErrorArchiv", umgebung, Familie::Dravlon) {}
};

}  // namespace status
