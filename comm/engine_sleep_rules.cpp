#include "comm/engine_sleep_rules.h"

#include "comm/command_codes.h"
#include "comm/engine_context.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

// A library route is wanted and not started yet: a cycle starts it. The second library's
// route whose port was closed (a drop, a disconnect): a cycle leaves it and frees the port.
bool BibliotheksrouteAusstehend(const state::Programm& p) {
    const Verbindungszustand& v = p.verbindung;
    const bool qtrvZuVerlassen = Gesetzt(v.QtrvGewuenscht) && Gesetzt(v.QtrvAktiv) &&
                                 !Gesetzt(v.QtrvPortOffen) &&
                                 !Gesetzt(p.shell.OnlineSimulationMode);
    return (Gesetzt(v.CanGewuenscht) && !Gesetzt(v.CanAktiv)) ||
           (Gesetzt(v.QtrvGewuenscht) && !Gesetzt(v.QtrvAktiv)) || qtrvZuVerlassen;
}

// An error or a refusal the error handling will act on: only while the link is not dropped.
bool FehlerOffen(const state::Programm& p) {
    return p.postfach.KommAbbruch == 0 &&
           (p.postfach.KommFehler != 0 || Gesetzt(p.modus.NichtErlaubt));
}

// No error, probe or library route start waits for a cycle.
bool NichtsAnzustossen(const state::Programm& p) {
    return !FehlerOffen(p) && !Gesetzt(p.protokoll.PortSucheProbe) &&
           !BibliotheksrouteAusstehend(p);
}

// No status poll follows a tick: a single controller's command set has none, and without a
// link or in the offline test mode none is posted. Nothing posted, nothing in flight: a pending
// tick is no work.
bool TaktOhneFolgeRuht(const state::Programm& p) {
    const bool ohneStatusabfrage = Gesetzt(p.verbindung.SinglesteuerungModus) ||
                                   p.verbindung.Online == 0 ||
                                   Gesetzt(p.verbindung.OfflineTestmode);
    return ohneStatusabfrage && p.postfach.Kommando == 0 &&
           !Gesetzt(p.protokoll.TelegrammGesendet) && NichtsAnzustossen(p);
}

// A request is in flight and nothing but its answer (or the watchdog, or a flag a window sets)
// can move the engine on: no tick, error, probe with a request or library route waits.
bool NurAntwortErwartet(const state::Programm& p) {
    const Protokollzustand& pz = p.protokoll;
    return Gesetzt(pz.TelegrammGesendet) && pz.AntwortEmpfangen == 0 && pz.PollFlag == 0 &&
           !FehlerOffen(p) && !(Gesetzt(pz.PortSucheProbe) && p.postfach.Kommando != 0) &&
           !BibliotheksrouteAusstehend(p);
}

// The request has left the output buffer; the watchdog runs.
bool WartetAufAntwort(const state::Programm& p) {
    return NurAntwortErwartet(p) && Gesetzt(p.protokoll.SendePufferLeer);
}

}  // namespace

bool EngineRuht(const state::Programm& p, std::int32_t pollIntervall) {
    const std::uint8_t k = p.postfach.Kommando;
    return pollIntervall > ZyklusRuheMs && !Gesetzt(p.protokoll.TelegrammGesendet) &&
           p.protokoll.PollFlag == 0 && NichtsAnzustossen(p) && k != KommandoSafetyStatus &&
           k != KommandoKennungAnfrage && k != KommandoKennungErgebnis;
}

bool EngineDarfSchlafen(const state::Programm& p, std::int32_t pollIntervall) {
    return EngineRuht(p, pollIntervall) || TaktOhneFolgeRuht(p) || WartetAufAntwort(p);
}

bool PolltaktEntbehrlich(const state::Programm& p) {
    return p.protokoll.PollFlag != 0 && TaktOhneFolgeRuht(p);
}

bool OfflineTestmodusRuht(const state::Programm& p, std::int32_t pollIntervall) {
    return Gesetzt(p.verbindung.OfflineTestmode) && EngineDarfSchlafen(p, pollIntervall);
}

bool EngineSendetNoch(const state::Programm& p) {
    return NurAntwortErwartet(p) && !Gesetzt(p.protokoll.SendePufferLeer);
}

}  // namespace comm
