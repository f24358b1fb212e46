#pragma once
// The combined error archive of the hybrid module (family 4).
#include <memory>

#include "status/combined_archive_window.h"

namespace shell {
class Anwendung;
}

namespace status {

class M_Hybridmodul_ErrorArchiv final : public Kombiarchivfenster {
public:
    M_Hybridmodul_ErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
        : M_Hybridmodul_ErrorArchiv(app, ArchivProgrammumgebung(anwendung)) {}
    M_Hybridmodul_ErrorArchiv(ui::App& app, std::unique_ptr<Archivumgebung> umgebung)
        : Kombiarchivfenster(app, "M_Hybridmodul_ErrorArchiv", std::move(umgebung),
                             Familie::Hybridmodul) {}
};

}  // namespace status
