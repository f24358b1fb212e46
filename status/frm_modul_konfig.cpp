/*
 * Binds the standard module table and comparison address 1 to the shared module-status view, which
 * does all the work.
 */
#include "status/frm_modul_konfig.h"

#include "shell/application.h"

namespace status {

frmModulKonfig::frmModulKonfig(ui::App& app, shell::Anwendung& anwendung)
    : frmModulKonfig(app, anwendung.Umgebung()) {}

frmModulKonfig::frmModulKonfig(ui::App& app, shell::Fensterumgebung& umgebung)
    : Modulstatusansicht(app, "frmModulKonfig", umgebung, StandardModule(), 1) {}

}  // namespace status
