#include "comm/engine_errors.h"

#include "comm/busy_limit.h"
#include "comm/engine_context.h"
#include "comm/error_codes.h"
#include "comm/library_routes.h"
#include "comm/link_routines.h"
#include "comm/mode_control.h"
#include "comm/previous_machine.h"
#include "comm/version_text.h"
#include "comm/window_unloading.h"
#include "platform/serial_port.h"
#include "ui/form.h"

namespace comm {

using namespace state;

namespace {

constexpr std::int16_t MeldungSchliesstNachSekunden = 7;

void TimerNeuStarten(Enginekontext& e) {
    e.fenster.AntwortTimerSchalten(false);
    e.fenster.AntwortTimerSchalten(true);
    e.fenster.PollTaktNeuStarten();
}

// Every window's loop that works with the machine ends on these.
void StopflagsSetzen(state::Programm& p) {
    p.status.ModulKonfigAbbruch = 1;
    p.displaytext.DisplaytextAbbruch = 1;
    p.firmware.UpdateAbbruch = kWahr;
    p.tester.TesterStop = kWahr;
    p.anbausaetze.AddonsAbbruch = kWahr;
    p.werkparameter.WerkparameterAbbruch = kWahr;
}

void VerbindungAbbrechen(Enginekontext& e) {
    state::Programm& p = e.p;
    Kommandopostfach& pf = p.postfach;
    p.verbindung.Online = 0;
    const bool servicemodulUpdate = Gesetzt(p.firmware.ServicemodulUpdateLaeuft);
    if (servicemodulUpdate) {
        // The update's own abort flag ends it; the window stays.
        pf.KommFehler = 0;
    } else {
        if (Gesetzt(p.erkennung.AutoAdressierungAktiv)) {
            pf.KommFehler = 0;
            p.erkennung.ErkennungNeustart = kWahr;
            // A refusal must drop the link once, not in every cycle of the restart.
            p.modus.NichtErlaubt = kFalsch;
        } else {
            pf.KommAbbruch = 1;
        }
        e.fenster.FensterNeuAuslegen();
    }

    StopflagsSetzen(p);
    pf.FehlerZaehler = 0;
    ModusFlagsLoeschen(p);
    EinzelBootloaderLoeschen(p.maschine);  // no controller answers any more, from anywhere
    VersionsTextVergessen(e.umgebung);
    e.fenster.FamilienwahlFreigeben(true);
    p.protokoll.Sekunden = 0;

    e.kanal.setComOpen(false);
    e.fenster.AntwortTimerSchalten(false);
    e.fenster.PollTaktAnhalten();
    p.protokoll.PollFlag = 0;
    pf.Kommando = 0;

    const bool fensterBleiben = Gesetzt(p.entwickler.BusSpyAktiv) || servicemodulUpdate ||
                                Gesetzt(p.erkennung.ErkennungNeustart) ||
                                Gesetzt(p.entwickler.EntwicklerTestLaeuft);
    if (fensterBleiben) return;
    // Told before the windows go, so that the unloading does not end the window's account.
    e.meldungen.SchreiblaufGeschnitten();
    p.meldung.AlleFormsEntladen = kWahr;
    const bool weiter = AndereFensterEntladen(e.fenster.Formular().Application(),
                                              e.fenster.Formular(), e.intern.EntladeZaehler);
    p.meldung.AlleFormsEntladen = kFalsch;
    if (!weiter) {
        e.fenster.ProgrammBeenden();
        return;
    }
    e.fenster.HauptfensterAufbauen();
    if (Gesetzt(p.verbindung.CanGewuenscht)) CanRouteVerlassen(e);
}

bool VerlorenerAuftragBeiOffenerVerbindung(const state::Programm& p) {
    return p.postfach.KommFehler == KommFehlerUnbekanntesKommando && p.verbindung.Online == 1 &&
           !Gesetzt(p.erkennung.AutoAdressierungAktiv);
}

}  // namespace

void BusyGrenzeAnwenden(Enginekontext& e) {
    state::Programm& p = e.p;
    const Busygrenze g = BusyGrenzeBerechnen(p, e.fenster.PollIntervall());
    e.intern.MaxBusy = g.MaxBusy;
    e.intern.QtrvSuche = g.QtrvSuche ? kWahr : kFalsch;
    if (p.postfach.Kommando == 0) {
        p.postfach.BusyZaehler = 0;
    } else if (BusyGrenzeUeberschritten(p, g.MaxBusy)) {
        p.postfach.KommFehler = KommFehlerBeschaeftigt;
    }
}

bool PortFehlerBehandelt(Enginekontext& e) {
    const int fehlernummer = e.kanal.ComFehler();
    if (fehlernummer == 0) return false;
    state::Programm& p = e.p;
    GescheitertenLinkSchliessen(p, e.fenster, e.kanal);
    if (fehlernummer == platform::comm_error::kPortNotOpen) {
        // No cycle runs meanwhile: the engine clock stays off until this cycle ends.
        e.meldungen.AufOkWarten(Knopfart::Keine, Farbart::Hellrot, e.Text(32), {});
    }
    p.postfach.FehlerZaehler = 2;
    p.postfach.KommFehler = KommFehlerSchnittstelle;
    return true;
}

void FehlerBehandeln(Enginekontext& e) {
    state::Programm& p = e.p;
    Kommandopostfach& pf = p.postfach;
    if (pf.KommAbbruch != 0) {
        // A window found its request gone (107) while the link is still up: every later posting
        // would be refused as aborted, so the link ends here as a drop ends it.
        if (VerlorenerAuftragBeiOffenerVerbindung(p)) VerbindungAbbrechen(e);
        return;
    }
    const bool fehler = pf.KommFehler != 0 && !Gesetzt(p.protokoll.PortSucheProbe);
    if (!fehler && !Gesetzt(p.modus.NichtErlaubt) && pf.KommFehler != KommFehlerSchnittstelle)
        return;

    ++pf.FehlerZaehler;
    p.protokoll.AntwortEmpfangen = 0;
    p.protokoll.SendePufferLeer = kFalsch;
    p.protokoll.TelegrammGesendet = kFalsch;
    pf.BusyZaehler = 0;
    TimerNeuStarten(e);

    const bool wiederholen = pf.FehlerZaehler <= 1 && pf.KommFehler != KommFehlerErkennungTimeout &&
                             !Gesetzt(p.modus.NichtErlaubt) &&
                             !Gesetzt(p.erkennung.AutoAdressierungAktiv);
    if (wiederholen) {
        // The mailbox keeps its code: the same request is built and sent again.
        e.intern.MaxBusyAnzeige = 0;
        if (Gesetzt(p.firmware.ServicemodulUpdateLaeuft)) p.firmware.UpdateAbbruch = kWahr;
        pf.KommFehler = 0;
        TimerNeuStarten(e);
        return;
    }
    VerbindungAbbrechen(e);
}

void VerbindungVerlorenMelden(Enginekontext& e) {
    state::Programm& p = e.p;
    if (!Gesetzt(e.intern.OnlineSitzung) || p.postfach.KommAbbruch != 1) return;
    e.intern.OnlineSitzung = kFalsch;
    p.protokoll.Sekunden = 0;
    if (!Gesetzt(p.modus.NichtErlaubt) && !Gesetzt(p.entwickler.BusSpyAktiv)) {
        // The engine clock runs again: cycles go on while the message waits. Behind a notice
        // that stays until its OK it waits its turn, and its seconds count once it is shown. A
        // connect the technician makes meanwhile ends it: the link it speaks of is back.
        const bool verloren = p.verbindung.Online != 1;
        e.meldungen.AufOkWarten(Knopfart::Ok, Farbart::Hellrot, e.Text(37), [&e, &p, verloren] {
            if (verloren && p.verbindung.Online == 1) return true;
            if (e.meldungen.HinweisHaeltDieBox()) p.protokoll.Sekunden = 0;
            return p.protokoll.Sekunden > MeldungSchliesstNachSekunden;
        });
    }
    e.fenster.HauptfensterAufbauen();
}

}  // namespace comm
