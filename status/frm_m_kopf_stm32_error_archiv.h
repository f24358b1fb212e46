#pragma once
// The combined error archive of the STM32 head CPU (family 5).
#include <memory>

#include "status/combined_archive_window.h"

namespace shell {
class Anwendung;
}

namespace status {

class M_KopfSTM32_ErrorArchiv final : public Kombiarchivfenster {
public:
    M_KopfSTM32_ErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
        : M_KopfSTM32_ErrorArchiv(app, ArchivProgrammumgebung(anwendung)) {}
    M_KopfSTM32_ErrorArchiv(ui::App& app, std::unique_ptr<Archivumgebung> umgebung)
        : Kombiarchivfenster(app, "M_KopfSTM32_ErrorArchiv", std::move(umgebung),
                             Familie::Stm32Kopf) {}
};

}  // namespace status
