/*
 * Decides whether the window code running now may post into the one mailbox, and takes or gives
 * back the line for a longer run. The poster is the form the window model reports as running, and
 * it is compared with the holder and requester recorded in the mailbox. Nothing here waits or
 * posts.
 */
#include "comm/mailbox_sharing.h"

#include <cstdint>

#include "comm/command_codes.h"
#include "comm/engine_sending.h"
#include "state/programm.h"
#include "ui/app.h"

namespace comm {

using namespace state;

bool AnfrageAusstehend(const state::Programm& p) {
    const std::uint8_t k = p.postfach.Kommando;
    return k != KommandoKeins && k != KommandoStatusAbfrage;
}

bool LeitungBelegt(const state::Programm& p) {
    return Gesetzt(p.postfach.Beschaeftigt) || AnfrageAusstehend(p);
}

const ui::Form* PostendesFenster(const state::Programm& p) {
    return p.fenstermodell != nullptr ? p.fenstermodell->RunningForm() : nullptr;
}

std::size_t CodeTiefe(const state::Programm& p) {
    return p.fenstermodell != nullptr ? p.fenstermodell->RunningDepth() : 0;
}

bool LeitungBelegtFuer(const state::Programm& p, const ui::Form* fenster) {
    const Kommandopostfach& pf = p.postfach;
    if (Gesetzt(pf.Beschaeftigt) && pf.BeschaeftigtVon != fenster) return true;
    if (!AnfrageAusstehend(p)) return false;
    // Beyond this test the pending request is the window's own. With a wait begun at depth 1, an
    // event handled inside it at depth 2 finds the line busy (2 > 1), while code at depth 1 does
    // not.
    if (pf.AnfrageVon != fenster) return true;
    // The window's own request, which one of its handlers waits for further down.
    return fenster != nullptr && pf.WartendesFenster == fenster && CodeTiefe(p) > pf.WarteTiefe;
}

Leitungsurteil LeitungFuer(const state::Programm& p, const ui::Form* fenster,
                           std::uint8_t code) {
    // Tested ahead of the holder, so NichtOnline wins when both reasons apply.
    if (!Gesetzt(p.verbindung.OfflineTestmode) && p.verbindung.Online == 0 &&
        !OhneVerbindungSendbar(p, code))
        return Leitungsurteil::NichtOnline;
    if (LeitungBelegtFuer(p, fenster)) return Leitungsurteil::AndererFenster;
    return Leitungsurteil::Frei;
}

bool LeitungBelegen(state::Programm& p) {
    const ui::Form* wer = PostendesFenster(p);
    if (LeitungBelegtFuer(p, wer)) return false;
    p.postfach.Beschaeftigt = kWahr;
    p.postfach.BeschaeftigtVon = wer;
    return true;
}

void LeitungFreigeben(state::Programm& p) {
    Kommandopostfach& pf = p.postfach;
    // Takes are not counted: one release by the holder frees the line however often it took it.
    if (Gesetzt(pf.Beschaeftigt) && pf.BeschaeftigtVon != PostendesFenster(p)) return;
    pf.Beschaeftigt = kFalsch;
    pf.BeschaeftigtVon = nullptr;
}

void LeitungBelegtSetzen(state::Programm& p, bool belegt) {
    if (belegt) {
        LeitungBelegen(p);
    } else {
        LeitungFreigeben(p);
    }
}

}  // namespace comm
