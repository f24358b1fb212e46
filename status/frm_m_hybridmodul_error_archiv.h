#pragma once
// The combined error archive of the hybrid module (family 4).
#include "shell/application.h"
#include "status/combined_archive_window.h"

namespace status {

class M_Hybridmodul_ErrorArchiv final : public Kombiarchivfenster {
public:
    M_Hybridmodul_ErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
        : M_Hybridmodul_ErrorArchiv(app, anwendung.Umgebung()) {}
    M_Hybridmodul_ErrorArchiv(ui::App& app, shell::Fensterumgebung& umgebung)
        : Kombiarchivfenster(app, "M_Hybridmodul_ErrorArchiv", umgebung, Familie::Hybridmodul) {}
};

}  // namespace status
