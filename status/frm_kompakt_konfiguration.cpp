/*
 * Both constructors end in the shared single-controller view: one fetches the application's
 * environment, the other passes on window name and compact kind.
 */
#include "status/frm_kompakt_konfiguration.h"

#include "shell/application.h"

namespace status {

kompaktKonfiguration::kompaktKonfiguration(ui::App& app, shell::Anwendung& anwendung)
    : kompaktKonfiguration(app, anwendung.Umgebung()) {}

kompaktKonfiguration::kompaktKonfiguration(ui::App& app, shell::Fensterumgebung& umgebung)
    : Einzelsteuerungsansicht(app, "kompaktKonfiguration", umgebung, Einzelart::Kompakt) {}

}  // namespace status
