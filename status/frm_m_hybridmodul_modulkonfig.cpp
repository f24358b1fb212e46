/*
 * Both constructors end in the shared module status view, which is given the window name and the
 * hybrid module's own module table.
 */
#include "status/frm_m_hybridmodul_modulkonfig.h"

#include "shell/application.h"

namespace status {

M_Hybridmodul_Modulkonfig::M_Hybridmodul_Modulkonfig(ui::App& app, shell::Anwendung& anwendung)
    : M_Hybridmodul_Modulkonfig(app, anwendung.Umgebung()) {}

M_Hybridmodul_Modulkonfig::M_Hybridmodul_Modulkonfig(ui::App& app, shell::Fensterumgebung& umgebung)
    : Modulstatusansicht(app, "M_Hybridmodul_Modulkonfig", umgebung, HybridmodulModule(), 3) {}

}  // namespace status
