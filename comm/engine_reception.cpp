/*
 * Collects the bytes that come back for a sent request, checks them and passes them on for
 * evaluation. Empfangen fills EmpfangsPuffer and sets AntwortEmpfangen; SondeAuswerten or
 * AntwortPruefenUndAuswerten then consumes that flag. The probe step has to run first: it clears
 * the flag, so a probe's answer is not dispatched as an ordinary one. Failures travel in
 * KommFehler, which makes the normal evaluation return early and leaves the reaction to
 * FehlerBehandeln.
 */
#include "comm/engine_reception.h"

#include <algorithm>

#include "comm/answer_dispatch.h"
#include "comm/engine_context.h"
#include "comm/engine_errors.h"
#include "comm/error_codes.h"

namespace comm {

using namespace state;

namespace {

constexpr std::int32_t WatchdogNachSondeMs = 300;

// The answer is checked against the normal request, also when a 7-bit frame went out.
void NormaleAnfrageZurueck(Enginekontext& e) {
    // The flag lets the swap happen once per frame; without it the echo check would compare
    // against the 7-bit frame.
    if (!e.intern.SiebenBitGesendet) return;
    e.intern.Telegramm.SendePuffer = e.intern.NormalKopie;
    e.intern.SiebenBitGesendet = false;
}

std::uint8_t PruefsummeDerAntwort(const Enginekontext& e) {
    return *AntwortPruefsumme(e.p.protokoll.EmpfangsPuffer, e.intern.Telegramm.AntwortLaenge);
}

// Reads and drops what arrived while nothing is awaited.
void FremdeBytesVerwerfen(Enginekontext& e) {
    if (!e.kanal.getComOpen()) return;
    // The result is kept first because ComFehler only knows the last channel call, so the port
    // test must follow directly.
    const bool wartet = e.kanal.EingangWartet();
    if (PortFehlerBehandelt(e) || !wartet) return;
    (void)e.kanal.getComInput();
    if (PortFehlerBehandelt(e)) return;
    e.kanal.setComInBufferCount(0);
    (void)PortFehlerBehandelt(e);
}

}  // namespace

bool AusgabeLeerPruefen(Enginekontext& e) {
    Protokollzustand& pz = e.p.protokoll;
    if (Gesetzt(pz.TelegrammGesendet) && !Gesetzt(pz.SendePufferLeer) &&
        e.p.postfach.KommFehler == 0) {
        const std::uint8_t ausstehend = e.kanal.getComOutBufferCount();
        if (PortFehlerBehandelt(e)) return false;
        e.intern.AusstehendeBytes = ausstehend;
        if (ausstehend == 0) {
            e.fenster.AntwortTimerSchalten(true);
            pz.SendePufferLeer = kWahr;
        }
    }
    // Also true while bytes are still leaving; callers must look at SendePufferLeer.
    return true;
}

void Empfangen(Enginekontext& e) {
    Protokollzustand& pz = e.p.protokoll;
    Kommandopostfach& pf = e.p.postfach;
    if (!AusgabeLeerPruefen(e)) return;
    // Input that arrives before the request has fully left cannot be its answer, so it is dropped
    // too.
    if (pf.KommFehler != 0 || !Gesetzt(pz.SendePufferLeer)) {
        if (pf.KommFehler == 0) FremdeBytesVerwerfen(e);
        return;
    }

    const std::uint8_t anzahl = e.kanal.getComInBufferCount();
    if (PortFehlerBehandelt(e)) return;
    if (!AntwortVollstaendig(anzahl, e.intern.Telegramm.AntwortLaenge))
        return;  // the rest comes later

    const std::vector<std::uint8_t> bytes = e.kanal.getComInput();
    if (PortFehlerBehandelt(e)) return;
    // More bytes may arrive between count and read: with a count of 8 and 10 bytes read, 8 are
    // copied.
    const std::size_t genommen = std::min<std::size_t>(anzahl, bytes.size());
    std::copy_n(bytes.begin(), genommen, pz.EmpfangsPuffer.begin());
    pz.AntwortEmpfangen = 1;
    // The read took all that waited; what comes after the answer is dropped before the next
    // request leaves (FremdeBytesVerwerfen, and the discard in Abschicken).
    if (pz.EmpfangsPuffer[0] != StartByte) {
        pf.KommFehler = KommFehlerStartbyte;
        ++e.intern.StartbyteFehler;
    }
}

void SondeAuswerten(Enginekontext& e) {
    state::Programm& p = e.p;
    Protokollzustand& pz = p.protokoll;
    if (!Gesetzt(pz.PortSucheProbe)) return;
    VbBool ergebnis = kFalsch;
    if (p.postfach.KommFehler != 0) {
        // Cleared because PortSucheProbe ends below; FehlerBehandeln would otherwise count the
        // failed probe as a failed cycle.
        p.postfach.KommFehler = 0;
    } else if (pz.AntwortEmpfangen == 1 && Gesetzt(pz.SendePufferLeer)) {
        NormaleAnfrageZurueck(e);
        const bool gueltig =
            PruefsummeDerAntwort(e) == pz.EmpfangsPuffer[e.intern.Telegramm.AntwortLaenge + 2u] &&
            pz.EmpfangsPuffer[0] == e.intern.Telegramm.SendePuffer[0] &&
            pz.EmpfangsPuffer[2] == e.intern.Telegramm.SendePuffer[2];
        ergebnis = gueltig ? kWahr : kFalsch;
        p.postfach.KommFehler = 0;
    } else {
        return;  // still waiting
    }
    SondeBeenden(p, e.fenster, ergebnis);
}

void SondeBeenden(state::Programm& p, Hauptfensterdienste& fenster, VbBool ergebnis) {
    Protokollzustand& pz = p.protokoll;
    fenster.AntwortTimerSchalten(false);
    fenster.PollTaktAnhalten();
    fenster.AntwortIntervallSetzen(WatchdogNachSondeMs);
    pz.PollFlag = 0;
    p.postfach.Kommando = 0;
    pz.TelegrammGesendet = kFalsch;
    pz.AntwortEmpfangen = 0;
    pz.SendePufferLeer = kFalsch;
    pz.PortSucheAntwort = ergebnis;
    pz.PortSucheProbe = kFalsch;
}

void AntwortPruefenUndAuswerten(Enginekontext& e) {
    state::Programm& p = e.p;
    Protokollzustand& pz = p.protokoll;
    Kommandopostfach& pf = p.postfach;
    if (pf.KommFehler != 0 || pz.AntwortEmpfangen != 1 || !Gesetzt(pz.SendePufferLeer)) return;

    NormaleAnfrageZurueck(e);
    e.intern.AntwortPruefsumme = PruefsummeDerAntwort(e);
    // The checksum follows the counted bytes: with AntwortLaenge 5 it is at index 7, the last of 8
    // bytes.
    if (e.intern.AntwortPruefsumme != pz.EmpfangsPuffer[e.intern.Telegramm.AntwortLaenge + 2u])
        pf.KommFehler = KommFehlerChecksumme;
    // If both checks fail, the echo error replaces the checksum error.
    if (pz.EmpfangsPuffer[2] != e.intern.Telegramm.SendePuffer[2])
        pf.KommFehler = KommFehlerAntwort;
    e.intern.ZeitAntwort = e.intern.ZeitJetzt;
    e.intern.ZeitSeitAntwort = 0;
    pf.KommandoFertig = kFalsch;
    if (pf.KommFehler == 0) AntwortAuswerten(e.umgebung);

    pf.KommandoGesendet = 0;
    // Recorded before BusyGrenzeAnwenden, which zeroes BusyZaehler once the mailbox is empty.
    if (pf.BusyZaehler > e.intern.MaxBusyAnzeige) e.intern.MaxBusyAnzeige = pf.BusyZaehler;
    BusyGrenzeAnwenden(e);

    if (!Gesetzt(pf.KommandoFertig) && pf.KommFehler != 0) return;  // the error handling acts
    // An answer that leaves Kommando pending keeps the count: after one failure it stays 1, and
    // the next failure makes it 2 and drops the link.
    if (pf.KommFehler == 0 && pf.Kommando == 0) pf.FehlerZaehler = 0;
    e.fenster.AntwortTimerSchalten(false);
    pz.AntwortEmpfangen = 0;
    pz.SendePufferLeer = kFalsch;
    // Senden treats the line as free again from here; a code still in the mailbox goes out anew.
    pz.TelegrammGesendet = kFalsch;
    e.fenster.PollTaktNeuStarten();  // the next request waits one poll interval from now
    pz.PollFlag = 0;
    e.intern.StatusBlinker = !e.intern.StatusBlinker;
}

}  // namespace comm
