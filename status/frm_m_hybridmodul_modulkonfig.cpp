#include "status/frm_m_hybridmodul_modulkonfig.h"

#include "status/application_environment.h"

namespace status {

M_Hybridmodul_Modulkonfig::M_Hybridmodul_Modulkonfig(ui::App& app, shell::Anwendung& anwendung)
    : M_Hybridmodul_Modulkonfig(app, Programmumgebung(anwendung)) {}

M_Hybridmodul_Modulkonfig::M_Hybridmodul_Modulkonfig(ui::App& app,
                                                     std::unique_ptr<Ansichtsumgebung> umgebung)
    : Modulstatusansicht(app, "M_Hybridmodul_Modulkonfig", std::move(umgebung), HybridmodulModule(),
                         3) {}

}  // namespace status
