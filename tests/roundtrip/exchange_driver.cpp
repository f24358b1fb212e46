/*
 * Runs one request and answer at a time over a byte line and keeps a record of each. Austausch
 * turns the code waiting in the mailbox into a telegram, sends it, waits for the answer, checks it
 * and passes a good one to the answer handling, which works on the same shared program state.
 * Ablauf repeats this for as long as that state leaves a code in the mailbox and no stop condition
 * holds.
 */
#include "tests/roundtrip/exchange_driver.h"

#include <algorithm>
#include <span>

#include "comm/answer_dispatch.h"
#include "comm/command_codes.h"
#include "comm/command_table.h"
#include "comm/error_codes.h"
#include "comm/request_builders.h"
#include "comm/telegram.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace roundtrip {

Austauschtreiber::Austauschtreiber(ui::Loop& loop, platform::ByteEndpoint& leitung,
                                   comm::Kommunikationsumgebung& umgebung)
    : loop_(loop), leitung_(leitung), u_(umgebung) {}

bool Austauschtreiber::Austausch() {
    state::Programm& p = u_.programm;
    state::Kommandopostfach& pf = p.postfach;
    state::Protokollzustand& pz = p.protokoll;

    // Copied up front because the answer handling may put another code in the mailbox before this
    // step is recorded.
    const std::uint8_t code = pf.Kommando;
    const bool zeitregel =
        code == comm::KommandoKennungAnfrage || code == comm::KommandoKennungErgebnis;
    const comm::Befehlssatz satz = zeitregel ? comm::Befehlssatz::Einzel : comm::AktuellerSatz(p);
    comm::Sendetelegramm telegramm;  // as the engine builds it
    const comm::Anfrage anfrage = comm::AnfrageBauen(p, telegramm, satz);
    if (anfrage.status == comm::Anfragestatus::NichtImSatz) {
        if (satz == comm::Befehlssatz::Standard)
            pf.KommFehler = comm::KommFehlerUnbekanntesKommando;
        else
            pf.Kommando = comm::KommandoKeins;
    }
    if (anfrage.status != comm::Anfragestatus::Gebaut) return false;

    // The answer is checked against the normal request, whichever framing went on the line.
    const Bytes normal(telegramm.SendePuffer.begin(),
                       telegramm.SendePuffer.begin() + anfrage.laenge + 3);
    Schritt schritt;
    schritt.code = code;
    schritt.a = anfrage.antwortLaenge;
    schritt.anfrage = normal;
    if (state::Gesetzt(p.verbindung.SiebenBitModus)) {
        const auto rahmen = comm::SiebenBitRahmen(telegramm.SendePuffer);
        if (!rahmen) return false;
        schritt.anfrage.assign(rahmen->Bytes().begin(), rahmen->Bytes().end());
    }
    // Cleared only once a request is ready to go, so a refused one leaves an earlier error
    // standing.
    pf.KommFehler = 0;
    // Leftover bytes would count towards the expected length and shift the start byte away from
    // index 0.
    leitung_.DiscardInput();
    leitung_.Write(schritt.anfrage);
    pf.KommandoGesendet = code;

    // With an answer length of 4 the wait ends at 7 bytes.
    const std::size_t vollstaendig = static_cast<std::size_t>(anfrage.antwortLaenge) + 3;
    const std::int64_t ende = loop_.clock().NowMs() + AntwortTimeoutMs;
    while (leitung_.Available() < vollstaendig && loop_.clock().NowMs() < ende) loop_.WaitFor(1);
    schritt.antwort = leitung_.ReadAll();

    pf.KommFehler = AntwortPruefen(schritt.antwort, normal, anfrage.antwortLaenge);
    if (pf.KommFehler == 0) {
        // More bytes than expected may have arrived, so the copy is capped at the buffer size.
        const std::size_t n = std::min(schritt.antwort.size(), pz.EmpfangsPuffer.size());
        pz.EmpfangsPuffer.fill(0);
        std::copy_n(schritt.antwort.begin(), n, pz.EmpfangsPuffer.begin());
        pf.KommandoFertig = state::kFalsch;
        comm::AntwortAuswerten(u_);
    }
    pf.KommandoGesendet = 0;
    // Read after the handling, so an error raised there is recorded too.
    schritt.fehler = pf.KommFehler;
    schritte_.push_back(std::move(schritt));
    return true;
}

void Austauschtreiber::Ablauf(const std::function<bool()>& fertig, int maxSchritte) {
    const state::Programm& p = u_.programm;
    for (int i = 0; i < maxSchritte; ++i) {
        // Tested before each exchange, so an error already pending stops the run before anything
        // is sent.
        if (p.postfach.Kommando == comm::KommandoKeins || p.postfach.KommFehler != 0 ||
            state::Gesetzt(p.modus.NichtErlaubt) || (fertig && fertig()))
            return;
        if (!Austausch()) return;
    }
}

std::uint8_t Austauschtreiber::AntwortPruefen(const Bytes& antwort, const Bytes& anfrage,
                                              std::uint8_t antwortLaenge) const {
    // Must come first: even for length 0 it guarantees the three bytes indexed below.
    if (antwort.size() < static_cast<std::size_t>(antwortLaenge) + 3)
        return comm::KommFehlerTimeout;
    if (antwort[0] != comm::StartByte) return comm::KommFehlerStartbyte;
    // With both checks failing the echo error is the one that remains.
    if (antwort[2] != anfrage[2]) return comm::KommFehlerAntwort;
    if (!comm::AntwortPruefsummeOk(std::span(antwort), antwortLaenge))
        return comm::KommFehlerChecksumme;
    return 0;
}

}  // namespace roundtrip
