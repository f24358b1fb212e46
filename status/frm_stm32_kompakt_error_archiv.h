#pragma once
// The error archive of the STM32 compact controller (family 6).
#include "shell/application.h"
#include "status/compact_archive_window.h"

namespace status {

class STM32_KompaktErrorArchiv final : public Kompaktarchivfenster {
public:
    STM32_KompaktErrorArchiv(ui::App& app, shell::Anwendung& anwendung)
        : STM32_KompaktErrorArchiv(app, anwendung.Umgebung()) {}
    STM32_KompaktErrorArchiv(ui::App& app, shell::Fensterumgebung& umgebung)
        : Kompaktarchivfenster(app, "STM32_KompaktErrorArchiv", umgebung, Familie::Stm32Kompakt) {}
};

}  // namespace status
