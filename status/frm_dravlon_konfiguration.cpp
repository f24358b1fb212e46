/*
 * Both constructors end in the shared single-controller view: one fetches the application's
 * environment, the other passes on window name and Dravlon kind.
 */
#include "status/frm_dravlon_konfiguration.h"

#include "shell/application.h"

namespace status {

dravlonKonfiguration::dravlonKonfiguration(ui::App& app, shell::Anwendung& anwendung)
    : dravlonKonfiguration(app, anwendung.Umgebung()) {}

dravlonKonfiguration::dravlonKonfiguration(ui::App& app, shell::Fensterumgebung& umgebung)
    : Einzelsteuerungsansicht(app, "dravlonKonfiguration", umgebung, Einzelart::Dravlon) {}

}  // namespace status
