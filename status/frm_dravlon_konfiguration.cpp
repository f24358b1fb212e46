#include "status/frm_dravlon_konfiguration.h"

#include "status/application_environment.h"

namespace status {

dravlonKonfiguration::dravlonKonfiguration(ui::App& app, shell::Anwendung& anwendung)
    : dravlonKonfiguration(app, Programmumgebung(anwendung)) {}

dravlonKonfiguration::dravlonKonfiguration(ui::App& app, std::unique_ptr<Ansichtsumgebung> umgebung)
    : Einzelsteuerungsansicht(app, "dravlonKonfiguration", std::move(umgebung),
                              Einzelart::Dravlon) {}

}  // namespace status
