#include "status/frm_modul_konfig.h"

#include "status/application_environment.h"

namespace status {

frmModulKonfig::frmModulKonfig(ui::App& app, shell::Anwendung& anwendung)
    : frmModulKonfig(app, Programmumgebung(anwendung)) {}

frmModulKonfig::frmModulKonfig(ui::App& app, std::unique_ptr<Ansichtsumgebung> umgebung)
    : Modulstatusansicht(app, "frmModulKonfig", std::move(umgebung), StandardModule(), 1) {}

}  // namespace status
