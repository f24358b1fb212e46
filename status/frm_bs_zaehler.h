#pragma once
// frmBsZaehler: the operating-hour counter restore window of the standard family (family 0).
// It writes the head CPU counter at 512 of module 0 three times over, from the manual entry,
// the head CPU archive or the Cleanmodul back-up; its BsZaehlerRead archives both counters.
#include <memory>

#include "status/counter_restore_window.h"

namespace shell {
class Anwendung;
}

namespace status {

class frmBsZaehler final : public Zaehlerrestaurierung {
public:
    frmBsZaehler(ui::App& app, shell::Anwendung& anwendung);
    frmBsZaehler(ui::App& app, shell::Fensterumgebung& umgebung);
};

}  // namespace status
