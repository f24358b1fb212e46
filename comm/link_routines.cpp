/*
 * Moves the link between online and offline by rewriting the shared state in Programm and driving
 * the channel and the main window. Connecting works as a toggle and hands over to
 * VerbindungTrennen when a channel is open or offline test mode is set. The connect, disconnect
 * and reset routines wipe the old request through AuftragUndTelegrammVergessen before they set
 * anything new, because that helper also zeroes Kommando and Online. None of them waits for an
 * answer: connecting only leaves the hello in the mailbox, and the engine cycle sends it later.
 */
#include "comm/link_routines.h"

#include <utility>

#include "comm/command_codes.h"
#include "comm/engine_context.h"
#include "comm/library_routes.h"
#include "comm/mode_control.h"
#include "comm/offline_label.h"
#include "comm/previous_machine.h"
#include "comm/version_text.h"

namespace comm {

using namespace state;

namespace {

constexpr std::size_t ModulGeladenEintraege = 20;

// Resets entries 0 to 19 without a bounds check, so ModulGeladen must hold at least that many.
void ModulGeladenLoeschen(state::Programm& p) {
    for (std::size_t i = 0; i < ModulGeladenEintraege; ++i) p.abbilder.ModulGeladen[i] = kFalsch;
    // Another connection may be another machine: no block is known to hold what it holds.
    p.abbilder.MaschinenkopieBekannt.fill(kFalsch);
}

void PufferLeeren(Enginekontext& e) {
    e.kanal.setComInBufferCount(0);
    e.kanal.setComOutBufferCount(0);
}

void OfflineTextZeigen(Enginekontext& e) {
    e.fenster.ZustandText(e.Text(OfflineTextIndex(e.p.maschine.Steuerungsfamilie)));
}

// Overwrites whatever family the identification stored during the link, so the scroll bar decides
// again once offline. Position 4, for example, gives family 6.
void FamilieAusWahl(Enginekontext& e) {
    e.p.maschine.Steuerungsfamilie =
        static_cast<std::int16_t>(FamilieDerPosition(e.fenster.FamilienwahlPosition()));
}

// Leaves the family alone: the callers still need it for the offline text and reset it afterwards
// with FamilieAusWahl.
void MaschineVergessen(Enginekontext& e) {
    state::Programm& p = e.p;
    p.maschine.MaschinentypName.clear();
    p.maschine.Maschinentyp = -1;
    EinzelBootloaderLoeschen(p.maschine);
    VersionsTextVergessen(e.umgebung);
}

}  // namespace

void PortsucheBeenden(Enginekontext& e) {
    // The callback is taken out before it runs, so a nested call from inside it finds null and
    // does nothing.
    if (auto beenden = std::exchange(e.intern.PortsucheBeenden, nullptr)) beenden();
}

// Touches state only: the channel, its buffers, the timers, the mode flags and the done flags of
// the mailbox stay as they are, so callers handle those themselves.
void AuftragUndTelegrammVergessen(state::Programm& p) {
    Protokollzustand& pz = p.protokoll;
    Kommandopostfach& pf = p.postfach;
    pz.PortSucheProbe = kFalsch;
    pz.PortSucheAntwort = kFalsch;
    pz.AntwortEmpfangen = 0;
    pz.SendePufferLeer = kFalsch;
    pz.TelegrammGesendet = kFalsch;
    pf.Kommando = 0;
    pf.KommandoGesendet = 0;
    pf.KommFehler = 0;
    pf.BusyZaehler = 0;
    pf.FehlerZaehler = 0;
    pf.KommAbbruch = 0;
    p.verbindung.Online = 0;
}

// Unlike AuftragUndTelegrammVergessen this keeps KommAbbruch and the error counts, and it shuts no
// library route down.
void GescheitertenLinkSchliessen(state::Programm& p, Hauptfensterdienste& fenster,
                                 Bytekanal& kanal) {
    p.verbindung.Online = 0;
    p.protokoll.TelegrammGesendet = kFalsch;
    p.protokoll.SendePufferLeer = kFalsch;
    ModusFlagsLoeschen(p);
    fenster.AntwortTimerSchalten(false);
    p.postfach.Kommando = 0;
    if (kanal.getComOpen()) kanal.setComOpen(false);
}

// Positions are not range-checked; anything but 4 is returned unchanged.
int FamilieDerPosition(int position) { return position == 4 ? 6 : position; }

void VerbindungAufbauen(Enginekontext& e) {
    PortsucheBeenden(e);
    state::Programm& p = e.p;
    Protokollzustand& pz = p.protokoll;
    Kommandopostfach& pf = p.postfach;
    ModulGeladenLoeschen(p);
    AuftragUndTelegrammVergessen(p);
    // The abort is cleared for the new link: a wait still on the stack from the link before
    // (under the box of its drop) ends by the count instead, and a refusal of no link noted
    // before ends none of the new link's waits.
    ++pf.Verbindungsaufbauten;
    pf.AnfrageAbgewiesen = kFalsch;
    PufferLeeren(e);
    e.fenster.PollIntervallSetzen(PollTaktRuhe);
    pf.Beschaeftigt = kFalsch;
    p.shell.TestmodusWarten = kFalsch;

    // By now the old request is gone and Verbindungsaufbauten has counted up, even when the call
    // ends in a disconnect.
    if (e.kanal.getComOpen() || Gesetzt(p.verbindung.OfflineTestmode)) {
        VerbindungTrennen(e);
        return;
    }
    e.kanal.setComOpen(true);  // a port that did not open fails the first send

    e.intern.OnlineSitzung = kWahr;
    // Online is 1 before the controller has answered, and it must follow
    // AuftragUndTelegrammVergessen, which set it to 0.
    p.verbindung.Online = 1;
    VorigeMaschineVergessen(p);
    e.intern.MaxBusyAnzeige = 0;
    e.intern.StartbyteFehler = 0;
    e.fenster.PollTaktNeuStarten();
    ModusFlagsLoeschen(p);
    p.modus.NichtErlaubt = kFalsch;

    e.fenster.FamilienwahlFreigeben(false);  // no family change while online
    e.fenster.ZustandText(e.Text(5));
    e.fenster.ComputerbildZeichnen();
    e.fenster.HauptfensterAufbauen();

    e.fenster.AntwortTimerSchalten(true);
    // Written straight to the mailbox, so the checks of KommandoPosten do not apply and AnfrageVon
    // keeps its value.
    pf.Kommando = KommandoAnmeldung;
    pz.PollFlag = 1;  // the hello goes out in the next cycle
    e.fenster.ZyklusIntervallSetzen(ZyklusMs);
}

void VerbindungTrennen(Enginekontext& e) {
    PortsucheBeenden(e);
    state::Programm& p = e.p;
    Protokollzustand& pz = p.protokoll;
    Kommandopostfach& pf = p.postfach;
    if (e.kanal.getComOpen()) {
        // Leaving a route also clears its wanted flag; otherwise BibliotheksroutenSteuern would
        // start it again in a later cycle.
        if (Gesetzt(p.verbindung.CanGewuenscht)) CanRouteVerlassen(e);
        if (Gesetzt(p.verbindung.QtrvGewuenscht)) QtrvRouteVerlassen(e);
        PufferLeeren(e);
        e.kanal.setComOpen(false);
    }

    AuftragUndTelegrammVergessen(p);
    MaschineVergessen(e);
    p.erkennung.ErkennungTimeout = kFalsch;
    e.intern.OnlineSitzung = kFalsch;
    pf.Beschaeftigt = kFalsch;
    p.verbindung.SinglesteuerungModus = kFalsch;
    p.module.KopfAdresse = 0;
    ModulGeladenLoeschen(p);
    ModusFlagsLoeschen(p);

    e.fenster.AntwortTimerSchalten(false);
    e.fenster.PollTaktAnhalten();
    e.fenster.PollIntervallSetzen(PollTaktRuhe);
    pz.PollFlag = 0;

    OfflineTextZeigen(e);
    e.fenster.ComputerbildZeichnen();
    e.fenster.FamilienwahlFreigeben(true);
    // Runs after the offline text, which still goes by the family of the ended link, and before
    // the layout is rebuilt.
    FamilieAusWahl(e);
    e.fenster.HauptfensterAufbauen();
}

void KommunikationZuruecksetzen(Enginekontext& e) {
    PortsucheBeenden(e);
    state::Programm& p = e.p;
    Kommandopostfach& pf = p.postfach;
    // Must be tested before the channel is closed below; afterwards it would read closed and the
    // test mode would stay on.
    if (e.kanal.getComOpen()) p.verbindung.OfflineTestmode = kFalsch;

    AuftragUndTelegrammVergessen(p);
    e.intern.MaxBusyAnzeige = 0;
    e.fenster.AntwortTimerSchalten(false);

    if (e.kanal.getComOpen()) e.kanal.setComOpen(false);
    PufferLeeren(e);
    e.fenster.PollIntervallSetzen(PollTaktRuhe);  // a running poll tick keeps running
    ModusFlagsLoeschen(p);
    pf.Kommando = 0;
    MaschineVergessen(e);
    e.fenster.FamilienwahlFreigeben(true);

    OfflineTextZeigen(e);  // by the family as it was
    e.fenster.ComputerbildZeichnen();
    p.verbindung.SinglesteuerungModus = kFalsch;
    p.module.KopfAdresse = 0;
    FamilieAusWahl(e);

    // The channel is asked again, so if it still reads open the routes keep their flags and their
    // libraries stay initialised.
    if (!e.kanal.getComOpen()) {
        if (Gesetzt(p.verbindung.CanGewuenscht)) CanRouteVerlassen(e);
        if (Gesetzt(p.verbindung.QtrvGewuenscht)) QtrvRouteVerlassen(e);
    }
}

}  // namespace comm
