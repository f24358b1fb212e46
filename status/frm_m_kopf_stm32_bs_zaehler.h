#pragma once
// M_KopfSTM32_BsZaehler: the operating-hour counter restore window of the STM32 head (family
// 5). It writes the head counter at 620 of module 1 from the manual entry or the head CPU
// archive; its BsZaehlerRead archives that counter, also for the STM32 compact controller.
#include <memory>

#include "status/counter_restore_window.h"

namespace shell {
class Anwendung;
}

namespace status {

class M_KopfSTM32_BsZaehler final : public Zaehlerrestaurierung {
public:
    M_KopfSTM32_BsZaehler(ui::App& app, shell::Anwendung& anwendung);
    M_KopfSTM32_BsZaehler(ui::App& app, shell::Fensterumgebung& umgebung);
};

}  // namespace status
