#include "status/frm_kompakt_konfiguration.h"

#include "status/application_environment.h"

namespace status {

kompaktKonfiguration::kompaktKonfiguration(ui::App& app, shell::Anwendung& anwendung)
    : kompaktKonfiguration(app, Programmumgebung(anwendung)) {}

kompaktKonfiguration::kompaktKonfiguration(ui::App& app, std::unique_ptr<Ansichtsumgebung> umgebung)
    : Einzelsteuerungsansicht(app, "kompaktKonfiguration", std::move(umgebung),
                              Einzelart::Kompakt) {}

}  // namespace status
