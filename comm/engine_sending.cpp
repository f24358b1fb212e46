#include "comm/engine_sending.h"

#include "comm/command_codes.h"
#include "comm/engine_context.h"
#include "comm/engine_errors.h"
#include "comm/error_codes.h"
#include "comm/request_builders.h"

namespace comm {

using namespace state;

namespace {

bool NichtsUnterwegs(const state::Programm& p) { return !Gesetzt(p.protokoll.TelegrammGesendet); }

// A request never goes over a wanted CAN route whose library has not started yet.
bool CanRouteBereit(const state::Programm& p) {
    return !Gesetzt(p.verbindung.CanGewuenscht) || Gesetzt(p.verbindung.CanAktiv);
}

// The service-module update works without a connection.
bool ServicemodulOhneVerbindung(std::uint8_t k) {
    return k == KommandoFirmwareblock || k == KommandoServicemodulUpdateModusEin ||
           k == KommandoServicemodulBootloaderModusEin;
}

bool KennungsAnfrage(std::uint8_t k) {
    return k == KommandoKennungAnfrage || k == KommandoKennungErgebnis;
}

bool StandardwegFrei(const state::Programm& p) {
    const std::uint8_t k = p.postfach.Kommando;
    const bool tick = p.protokoll.PollFlag == 1;
    const bool online = p.verbindung.Online == 1;
    if (Gesetzt(p.verbindung.SinglesteuerungModus) || !CanRouteBereit(p)) return false;
    if (NichtsUnterwegs(p)) {
        if (online && tick && k != 0) return true;
        if (k == KommandoSafetyStatus) return true;  // no poll tick, no connection needed
        if (!online && tick && ServicemodulOhneVerbindung(k)) return true;
    }
    return Gesetzt(p.protokoll.PortSucheProbe) && k != 0;
}

bool EinzelwegFrei(const Enginekontext& e) {
    const state::Programm& p = e.p;
    const std::uint8_t k = p.postfach.Kommando;
    if (p.protokoll.PollFlag == 1 && k != 0 && p.postfach.FehlerZaehler < 2 &&
        Gesetzt(p.verbindung.SinglesteuerungModus) && CanRouteBereit(p) && NichtsUnterwegs(p))
        return true;
    if (Gesetzt(p.protokoll.PortSucheProbe) && k != 0) return true;
    // The identification requests go out one poll interval after the last answer, without a
    // poll tick and in either command set.
    return KennungsAnfrage(k) && NichtsUnterwegs(p) &&
           e.intern.ZeitSeitAntwort >= static_cast<std::uint32_t>(e.fenster.PollIntervall());
}

// A request the mailbox cannot make (limits broken, or no 7-bit frame fits) is given up.
void Unsendbar(state::Programm& p) {
    p.postfach.KommFehler = KommFehlerUnbekanntesKommando;
    p.postfach.FehlerZaehler = 2;
}

// Hands the finished normal request in SendePuffer to the channel.
void Abschicken(Enginekontext& e) {
    state::Programm& p = e.p;
    Protokollzustand& pz = p.protokoll;
    e.fenster.PollTaktAnhalten();
    pz.PollFlag = 0;
    pz.TelegrammGesendet = kWahr;
    pz.SendePufferLeer = kFalsch;
    pz.AntwortEmpfangen = 0;
    p.postfach.KommFehler = 0;
    e.kanal.setComInBufferCount(0);

    std::size_t rahmenlaenge = static_cast<std::size_t>(e.intern.Telegramm.TelegrammLaenge) + 3;
    e.intern.SiebenBitGesendet = false;
    if (Gesetzt(p.verbindung.SiebenBitModus)) {
        const auto sieben = SiebenBitRahmen(e.intern.Telegramm.SendePuffer);
        if (!sieben) {
            pz.TelegrammGesendet = kFalsch;
            Unsendbar(p);
            return;
        }
        e.intern.NormalKopie = sieben->NormalKopie;
        e.intern.Telegramm.SendePuffer = sieben->Rahmen;
        e.intern.SiebenBitGesendet = true;
        rahmenlaenge = static_cast<std::size_t>(sieben->Laenge) + 4;
    }
    e.kanal.setComOutput(static_cast<int>(rahmenlaenge) - 1, e.intern.Telegramm.SendePuffer);
    e.intern.AusstehendeBytes = static_cast<std::int32_t>(rahmenlaenge);
    (void)PortFehlerBehandelt(e);

    p.postfach.KommandoGesendet = p.postfach.Kommando;
    if (Gesetzt(pz.PortSucheProbe)) p.postfach.Kommando = 0;  // a probe is sent once
}

void Standardweg(Enginekontext& e) {
    switch (AnfrageBauen(e.p, e.intern.Telegramm, Befehlssatz::Standard).status) {
        case Anfragestatus::Gebaut: Abschicken(e); break;
        // Retried once like any error, then the connection is given up.
        case Anfragestatus::NichtImSatz:
            e.p.postfach.KommFehler = KommFehlerUnbekanntesKommando;
            break;
        case Anfragestatus::Unzulaessig: Unsendbar(e.p); break;
    }
}

void Einzelweg(Enginekontext& e) {
    switch (AnfrageBauen(e.p, e.intern.Telegramm, Befehlssatz::Einzel).status) {
        case Anfragestatus::NichtImSatz: e.p.postfach.Kommando = 0; return;  // dropped silently
        case Anfragestatus::Unzulaessig: Unsendbar(e.p); return;
        case Anfragestatus::Gebaut: break;
    }
    if (!e.kanal.getComOpen()) {
        e.kanal.setComOpen(true);
        // The port handling has emptied the mailbox: nothing is left to send.
        if (PortFehlerBehandelt(e)) return;
    }
    Abschicken(e);
}

}  // namespace

void SiebenBitEntscheiden(Enginekontext& e) {
    Verbindungszustand& v = e.p.verbindung;
    if (Gesetzt(e.p.entwickler.Uebertragung7Bit) && !Gesetzt(v.CanGewuenscht) &&
        !Gesetzt(v.QtrvGewuenscht)) {
        v.SiebenBitModus = kWahr;
        if (!Gesetzt(v.SiebenBitIcon)) {
            e.fenster.SymbolLaden(e.p.pfade.LaufwerkPfad + e.p.pfade.BasisOrdner +
                                  "Grafik\\japanprot.ico");
            v.SiebenBitIcon = kWahr;
        }
    } else {
        v.SiebenBitModus = kFalsch;
    }
}

bool OhneVerbindungSendbar(const state::Programm& p, std::uint8_t code) {
    return Gesetzt(p.verbindung.SinglesteuerungModus) || code == KommandoSafetyStatus ||
           ServicemodulOhneVerbindung(code) || KennungsAnfrage(code);
}

void Senden(Enginekontext& e) {
    state::Programm& p = e.p;
    // The status poll needs a link: posted offline it could never leave, and would keep a
    // disconnected engine from resting.
    if (p.protokoll.PollFlag == 1 && p.postfach.Kommando == 0 && p.verbindung.Online == 1 &&
        !Gesetzt(p.verbindung.SinglesteuerungModus) &&
        !Gesetzt(p.erkennung.AutoAdressierungAktiv) && !Gesetzt(p.postfach.Beschaeftigt) &&
        !Gesetzt(p.verbindung.OfflineTestmode)) {
        p.postfach.Kommando = KommandoStatusAbfrage;
    }
    if (StandardwegFrei(p)) Standardweg(e);
    if (EinzelwegFrei(e)) Einzelweg(e);
}

}  // namespace comm
