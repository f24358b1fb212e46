#pragma once
// The combined error archive of the STM32 head CPU (family 5).
#include "shell/application.h"
#include "status/combined_archive_window.h"

namespace status {

class M_KopfSTM32_ErrorArchiv final : public Kombiarchivfenster {
public:
    M_KopfSTM32_ErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
        : M_KopfSTM32_ErrorArchiv(app, anwendung.Umgebung()) {}
    M_KopfSTM32_ErrorArchiv(ui::App& app, shell::Fensterumgebung& umgebung)
        : Kombiarchivfenster(app, "M_KopfSTM32_ErrorArchiv", umgebung, Familie::Stm32Kopf) {}
};

}  // namespace status
