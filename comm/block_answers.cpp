#include "comm/block_answers.h"

#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

// The first and the last block of a display table (numbers 0 and 127) may keep the machine
// busy longer than the others.
constexpr std::int16_t GrenzeNormalerBlock = 5;
constexpr std::int16_t GrenzeJederBlock = 12;

}  // namespace

bool DisplayblockAufgeben(std::int16_t blockNr, std::int16_t busyZaehler) {
    const bool randblock = blockNr == 0 || blockNr == 127;
    return (!randblock && busyZaehler > GrenzeNormalerBlock) || busyZaehler > GrenzeJederBlock;
}

void BlockQuittiertErledigt(Antwort& a) {
    a.p.postfach.BlockQuittiert = kWahr;
    Erledigt(a);
}

void DisplayblockBusy(Antwort& a) {
    Kommandopostfach& pf = a.p.postfach;
    BusyZaehlen(a);
    if (!DisplayblockAufgeben(pf.BlockNr, pf.BusyZaehler)) return;
    // No error: the loader decides what to do with a block given up.
    pf.BusyZaehler = 0;
    pf.KommandoFertig = kWahr;
    pf.Kommando = 0;
    pf.BlockAufgegeben = kWahr;
}

void BlockAbgelehntSetzen(Antwort& a) { a.p.postfach.BlockAbgelehnt = kWahr; }

void DownloadEndeVerbindungZuruecksetzen(Antwort& a) { a.umgebung.routinen.HybridVerbinden(); }

}  // namespace comm
