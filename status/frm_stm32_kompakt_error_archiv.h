#pragma once
// The error archive of the STM32 compact controller (family 6).
#include <memory>

#include "status/compact_archive_window.h"

namespace shell {
class Anwendung;
}

namespace status {

class STM32_KompaktErrorArchiv final : public Kompaktarchivfenster {
public:
    STM32_KompaktErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
        : STM32_KompaktErrorArchiv(app, ArchivProgrammumgebung(anwendung)) {}
    STM32_KompaktErrorArchiv(ui::App& app, std::unique_ptr<Archivumgebung> umgebung)
        : Kompaktarchivfenster(app, "STM32_KompaktErrorArchiv", std::move(umgebung),
                               Familie::Stm32Kompakt) {}
};

}  // namespace status
