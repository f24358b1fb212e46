#include "shell/program_end.h"

#include "shell/application.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace shell {

void ProgrammBeenden(Anwendung& anwendung) {
    // Both libraries are de-initialised whether or not this run started them; their results
    // do not matter any more.
    anwendung.Qtrv().QTRV_Dll_DeInit();
    anwendung.Dlnex().DLNEX_DllDeInit();
    if (state::Gesetzt(anwendung.P().verbindung.CanGewuenscht)) anwendung.Dlnex().DLNEX_DllDeInit();
    anwendung.Loop().RequestExit();
    throw ui::ExitRequested();
}

}  // namespace shell
