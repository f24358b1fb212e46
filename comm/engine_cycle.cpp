#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/engine_errors.h"
#include "comm/engine_reception.h"
#include "comm/engine_sending.h"
#include "comm/engine_status_bar.h"
#include "comm/error_codes.h"
#include "comm/library_routes.h"
#include "comm/link_routines.h"
#include "comm/mode_control.h"
#include "comm/seconds_counter.h"

namespace comm {

using namespace state;

namespace {

constexpr std::size_t KonfigurationsSlots = 11;

// Nothing in flight, nothing due: the next cycle may wait for the poll tick. A window that paces
// its requests faster than a resting cycle keeps the engine at every millisecond, since the
// tick's wake-up would cost each request a millisecond.
bool EngineRuht(const state::Programm& p, std::int32_t pollIntervall) {
    const std::uint8_t k = p.postfach.Kommando;
    const Verbindungszustand& v = p.verbindung;
    return pollIntervall > ZyklusRuheMs && !Gesetzt(p.protokoll.TelegrammGesendet) &&
           p.protokoll.PollFlag == 0 && !Gesetzt(p.protokoll.PortSucheProbe) &&
           p.postfach.KommFehler == 0 && k != KommandoSafetyStatus && k != KommandoKennungAnfrage &&
           k != KommandoKennungErgebnis && !(Gesetzt(v.CanGewuenscht) && !Gesetzt(v.CanAktiv)) &&
           !(Gesetzt(v.QtrvGewuenscht) && !Gesetzt(v.QtrvAktiv));
}

}  // namespace

void Protokollengine::ZeitNehmen() {
    Engineintern& t = e_.intern;
    t.ZeitJetzt = e_.uhr.TickCount();
    if (!t.ZeitAntwortGesetzt) {
        t.ZeitAntwort = t.ZeitJetzt;
        t.ZeitAntwortGesetzt = true;
    }
    // The tick wrapped to 0: the time since the last answer is the tick itself.
    if (t.ZeitJetzt < t.ZeitAntwort) t.ZeitAntwort = 0;
    t.ZeitSeitAntwort = t.ZeitJetzt - t.ZeitAntwort;
}

void Protokollengine::KonfigurationLoeschen() {
    state::Programm& p = e_.p;
    Modultabelle& m = p.module;
    m.BuskonfigGueltig = kFalsch;
    p.modus.StatB0 = p.modus.StatB1 = p.modus.StatB2 = p.modus.StatB3 = p.modus.StatB4 = 0;
    m.ModulAnzahl = 0;
    for (std::size_t i = 0; i < KonfigurationsSlots; ++i) {
        m.ModulVersion[i] = 0;
        m.ModulVariante[i] = 0;
        m.ModulAdresse[i] = 0;
    }
}

void Protokollengine::KommunikationsZyklus() {
    SiebenBitEntscheiden(e_);
    ZeitNehmen();
    e_.fenster.ZyklusTimerSchalten(false);  // nothing below can run a cycle inside this one
    BibliotheksroutenSteuern(e_);
    Empfangen(e_);
    SondeAuswerten(e_);
    AntwortPruefenUndAuswerten(e_);
    FehlerBehandeln(e_);
    Senden(e_);
    if (e_.p.verbindung.Online == 0) KonfigurationLoeschen();
    StatusleisteAuffrischen(e_);
    e_.fenster.ZyklusIntervallSetzen(EngineRuht(e_.p, e_.fenster.PollIntervall()) ? ZyklusRuheMs
                                                                                  : ZyklusMs);
    e_.fenster.ZyklusTimerSchalten(true);
    VerbindungVerlorenMelden(e_);
}

void Protokollengine::AntwortTimeoutSetzen() {
    Kommandopostfach& pf = e_.p.postfach;
    if (pf.KommFehler == 0) pf.KommFehler = KommFehlerTimeout;
}

void Protokollengine::PollTakt() {
    comm::PollTakt(e_.umgebung);
    e_.fenster.ZyklusIntervallSetzen(ZyklusMs);  // the tick's request goes out in a millisecond
}

void Protokollengine::SekundenZaehlen() {
    Protokollzustand& pz = e_.p.protokoll;
    pz.Sekunden = SekundenWeiter(pz.Sekunden);
    pz.Sekunden2 = SekundenWeiter(pz.Sekunden2);
}

void Protokollengine::VerbindungAufbauen() { comm::VerbindungAufbauen(e_); }
void Protokollengine::VerbindungTrennen() { comm::VerbindungTrennen(e_); }
void Protokollengine::KommunikationZuruecksetzen() { comm::KommunikationZuruecksetzen(e_); }

}  // namespace comm
