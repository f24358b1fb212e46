#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/engine_errors.h"
#include "comm/engine_reception.h"
#include "comm/engine_sending.h"
#include "comm/engine_sleep_rules.h"
#include "comm/engine_status_bar.h"
#include "comm/error_codes.h"
#include "comm/library_routes.h"
#include "comm/link_routines.h"
#include "comm/mode_control.h"
#include "comm/seconds_counter.h"
#include "ui/loop.h"

namespace comm {

using namespace state;

namespace {

constexpr std::size_t KonfigurationsSlots = 11;

}  // namespace

Protokollengine::Protokollengine(const Engineanschluesse& anschluesse)
    : e_(anschluesse), loop_(anschluesse.loop) {
    schlafPruefung_ = loop_.BeforeIdle([this] { VorDemSchlafen(); });
}

Protokollengine::~Protokollengine() { loop_.Cancel(schlafPruefung_); }

void Protokollengine::Wecken() {
    // Only a sleep the engine armed itself: an interval someone set since stays as it is.
    if (schlafMs_ != 0 && e_.fenster.ZyklusIntervall() == schlafMs_) e_.fenster.ZyklusSofort();
}

bool Protokollengine::DarfSchlafen() const {
    return EngineDarfSchlafen(e_.p, e_.fenster.PollIntervall());
}

bool Protokollengine::FensterWartet() {
    // The program's own turns run at depth 1; a handler that yields turns one level deeper. A
    // window that is only shown has nothing due: its clicks arrive as loop work.
    return loop_.Depth() > 1;
}

void Protokollengine::VorDemSchlafen() {
    // A flag says the engine has something to do (code may set one and then wait, with no loop
    // work in between).
    if (!DarfSchlafen() && !EngineSendetNoch(e_.p)) return Wecken();
    // At rest other loop work may have changed what a cycle shows or does; with a request in
    // flight only its answer, the watchdog or a flag can.
    if (!Gesetzt(e_.p.protokoll.TelegrammGesendet) && loop_.ItemsRun() != arbeitBeiZyklusende_)
        Wecken();
}

std::int32_t Protokollengine::NaechstesIntervall() {
    schlafMs_ = 0;
    std::int32_t schlaf = 0;
    if (DarfSchlafen()) {
        schlaf = ZyklusSchlafMs;
    } else if (EngineSendetNoch(e_.p)) {
        // Its answer, the first sign that it has left, may come sooner.
        schlaf = LeitungszeitMs(e_.intern.AusstehendeBytes);
        if (schlaf <= ZyklusMs) schlaf = 0;
    }
    if (schlaf != 0 && e_.kanal.EingangMelden([this] { Wecken(); })) return schlafMs_ = schlaf;
    if (OfflineTestmodusRuht(e_.p, e_.fenster.PollIntervall()) && !FensterWartet())
        return schlafMs_ = ZyklusSchlafMs;
    return EngineRuht(e_.p, e_.fenster.PollIntervall()) ? ZyklusRuheMs : ZyklusMs;
}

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
    ++zyklen_;
    SiebenBitEntscheiden(e_);
    ZeitNehmen();
    e_.fenster.ZyklusTimerSchalten(false);  // nothing below can run a cycle inside this one
    BibliotheksroutenSteuern(e_);
    Empfangen(e_);
    SondeAuswerten(e_);
    AntwortPruefenUndAuswerten(e_);
    FehlerBehandeln(e_);
    const bool unterwegs = Gesetzt(e_.p.protokoll.TelegrammGesendet);
    Senden(e_);
    // A port that took a request just sent whole at once (a pseudo-terminal, a driver's buffer)
    // starts the watchdog now, instead of in a cycle of its own when the line time has passed.
    if (!unterwegs && Gesetzt(e_.p.protokoll.TelegrammGesendet)) (void)AusgabeLeerPruefen(e_);
    if (e_.p.verbindung.Online == 0) KonfigurationLoeschen();
    StatusleisteAuffrischen(e_);
    e_.fenster.ZyklusIntervallSetzen(NaechstesIntervall());
    e_.fenster.ZyklusTimerSchalten(true);
    arbeitBeiZyklusende_ = loop_.ItemsRun();
    VerbindungVerlorenMelden(e_);
}

void Protokollengine::AntwortTimeoutSetzen() {
    Kommandopostfach& pf = e_.p.postfach;
    if (pf.KommFehler == 0) pf.KommFehler = KommFehlerTimeout;
}

void Protokollengine::PollTakt() {
    // Where no status poll follows, a tick that finds its flag still set and nothing posted
    // changes nothing, so the tick rests until the next request leaves (the answer starts it
    // again). The flag stays set, so a later post still goes out at the next cycle.
    if (PolltaktEntbehrlich(e_.p)) return e_.fenster.PollTaktAnhalten();
    comm::PollTakt(e_.umgebung);
    // The tick's request goes out in the next turn, without a wake-up of its own.
    e_.fenster.ZyklusIntervallSetzen(ZyklusMs);
    e_.fenster.ZyklusSofort();
}

void Protokollengine::SekundenZaehlen() {
    Protokollzustand& pz = e_.p.protokoll;
    pz.Sekunden = SekundenWeiter(pz.Sekunden);
    pz.Sekunden2 = SekundenWeiter(pz.Sekunden2);
}

void Protokollengine::VerbindungAufbauen() { comm::VerbindungAufbauen(e_); }
void Protokollengine::SitzungEroeffnen() { e_.intern.OnlineSitzung = kWahr; }
void Protokollengine::VerbindungTrennen() { comm::VerbindungTrennen(e_); }
void Protokollengine::KommunikationZuruecksetzen() { comm::KommunikationZuruecksetzen(e_); }
void Protokollengine::PortsucheBeenden() { comm::PortsucheBeenden(e_); }
bool Protokollengine::PortsucheLaeuft() const { return e_.intern.PortsucheBeenden != nullptr; }

}  // namespace comm
