#include "comm/mode_answers.h"

#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

// The head restarts into its boot loader; the first poll tick after that waits 6 s.
constexpr std::int32_t PollTaktNachNeustart = 6000;

}  // namespace

void BootloaderModusQuittiert(Antwort& a) {
    Erledigt(a);
    if (a.Standardsatz()) PollTaktNeuSetzen(a, PollTaktNachNeustart);
}

void ServicemodulModusQuittiert(Antwort& a) {
    if (a.PostfachHaeltNoch()) {
        Erledigt(a);
        a.p.modus.ServicemodulUpdateModus = kWahr;
    }
    a.umgebung.fenster.PollTaktNeuStarten();
}

}  // namespace comm
