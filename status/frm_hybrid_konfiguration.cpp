#include "status/frm_hybrid_konfiguration.h"

#include "status/application_environment.h"

namespace status {

hybridKonfiguration::hybridKonfiguration(ui::App& app, shell::Anwendung& anwendung)
    : hybridKonfiguration(app, Programmumgebung(anwendung)) {}

hybridKonfiguration::hybridKonfiguration(ui::App& app, std::unique_ptr<Ansichtsumgebung> umgebung)
    : Einzelsteuerungsansicht(app, "hybridKonfiguration", std::move(umgebung), Einzelart::Hybrid) {}

}  // namespace status
