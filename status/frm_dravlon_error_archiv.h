#pragma once
// The error archive of the Dravlon compact controllers (family 3).
#include <memory>

#include "status/compact_archive_window.h"

namespace shell {
class Anwendung;
}

namespace status {

class dravlonErrorArchiv final : public Kompaktarchivfenster {
public:
    dravlonErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
        : dravlonErrorArchiv(app, ArchivProgrammumgebung(anwendung)) {}
    dravlonErrorArchiv(ui::App& app, std::unique_ptr<Archivumgebung> umgebung)
        : Kompaktarchivfenster(app, "dravlonErrorArchiv", std::move(umgebung), Familie::Dravlon) {}
};

}  // namespace status
