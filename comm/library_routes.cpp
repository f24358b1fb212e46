#include "comm/library_routes.h"

#include "comm/engine_context.h"
#include "platform/vendor/port_name.h"

namespace comm {

using namespace state;

namespace {

// From the first attempt to start a library on, an answer may take this long.
constexpr std::int32_t BibliotheksWatchdogMs = 3000;
// The mode the second library is started in.
constexpr std::int32_t QtrvModus = 3;

}  // namespace

void BibliotheksroutenSteuern(Enginekontext& e) {
    Verbindungszustand& v = e.p.verbindung;
    if (Gesetzt(v.CanGewuenscht) && !Gesetzt(v.CanAktiv)) {
        e.fenster.AntwortIntervallSetzen(BibliotheksWatchdogMs);
        e.kanal.setComOpen(false);  // the library takes the port over
        const auto name = platform::vendor::ComPortName(e.kanal.ComPortNummer());
        if (e.dlnex.DLNEX_DllInit(name) == 0) {
            v.CanAktiv = kWahr;
            v.CanPortOffen = kWahr;
        } else {
            // No retry until a hello answer or a connect routine wants the route again.
            v.CanGewuenscht = kFalsch;
            e.dlnex.DLNEX_DllDeInit();
        }
    }
    if (Gesetzt(v.QtrvGewuenscht) && !Gesetzt(v.QtrvAktiv) && !Gesetzt(v.OfflineTestmode)) {
        e.fenster.AntwortIntervallSetzen(BibliotheksWatchdogMs);
        e.kanal.setComOpen(false);
        const auto name = platform::vendor::ComPortName(e.kanal.ComPortNummer());
        if (e.qtrv.QTRV_Dll_Init(QtrvModus, name) == 0) {
            v.QtrvAktiv = kWahr;
            v.QtrvPortOffen = kWahr;
        } else {
            v.QtrvGewuenscht = kFalsch;
            e.qtrv.QTRV_Dll_DeInit();
        }
    }
    if (Gesetzt(v.QtrvGewuenscht) && !e.kanal.getComOpen() &&
        !Gesetzt(e.p.shell.OnlineSimulationMode)) {
        QtrvRouteVerlassen(e);
    }
}

void CanRouteVerlassen(Enginekontext& e) {
    e.dlnex.DLNEX_DllDeInit();
    e.p.verbindung.CanGewuenscht = kFalsch;
    e.p.verbindung.CanAktiv = kFalsch;
}

void QtrvRouteVerlassen(Enginekontext& e) {
    e.qtrv.QTRV_Dll_DeInit();
    e.p.verbindung.QtrvGewuenscht = kFalsch;
    e.p.verbindung.QtrvAktiv = kFalsch;
}

}  // namespace comm
