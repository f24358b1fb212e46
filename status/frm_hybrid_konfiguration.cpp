/*
 * Both constructors end in the shared single-controller view: one fetches the application's
 * environment, the other passes on window name and hybrid kind.
 */
#include "status/frm_hybrid_konfiguration.h"

#include "shell/application.h"

namespace status {

hybridKonfiguration::hybridKonfiguration(ui::App& app, shell::Anwendung& anwendung)
    : hybridKonfiguration(app, anwendung.Umgebung()) {}

hybridKonfiguration::hybridKonfiguration(ui::App& app, shell::Fensterumgebung& umgebung)
    : Einzelsteuerungsansicht(app, "hybridKonfiguration", umgebung, Einzelart::Hybrid) {}

}  // namespace status
