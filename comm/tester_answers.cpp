#include "comm/tester_answers.h"

#include <algorithm>

#include "comm/command_table.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

// Bus-monitor answers: position 3 not evaluated, 4 and 5 a 16-bit value (low byte first), then
// 240 bytes of the head CPU's 720-byte telegram ring.
constexpr std::size_t RingDatenAb = 6;
constexpr std::size_t RingBlockGroesse = 240;

std::int32_t Wert16(const Antwort& a) { return a.Byte(4) + 256 * a.Byte(5); }

void RingblockKopieren(Antwort& a, std::size_t block) {
    const auto anfang = a.bytes.begin() + RingDatenAb;
    std::copy_n(
        anfang, RingBlockGroesse,
        a.p.postfach.BusmonPuffer.begin() + static_cast<std::ptrdiff_t>(block * RingBlockGroesse));
}

// After block 1 or 2: the next block, unless the bus monitor asked to stop.
void BusmonitorWeiter(Antwort& a, std::uint8_t naechster) {
    Kommandopostfach& pf = a.p.postfach;
    pf.KommandoFertig = kWahr;
    if (Gesetzt(a.p.entwickler.BusmonStop)) {
        a.p.entwickler.BusmonStop = kFalsch;
        pf.Kommando = 0;
    } else {
        pf.Kommando = naechster;
    }
}

}  // namespace

void TestfunktionErledigt(Antwort& a) {
    if (!a.PostfachHaeltNoch()) return;
    a.p.tester.TesterKommando = 0;
    Erledigt(a);
}

void MesswertErhalten(Antwort& a) {
    if (!a.PostfachHaeltNoch()) return;
    Kommandopostfach& pf = a.p.postfach;
    pf.AntwortKennung = a.Byte(4);
    pf.AntwortLowByte = a.Byte(5);
    pf.AntwortHighByte = a.Byte(6);
    pf.AntwortKommando = a.gesendet;
    a.p.tester.TesterMesswertKennung = 0;
    Erledigt(a);
}

void BusmonitorBlock1Erhalten(Antwort& a) {
    a.p.postfach.BusmonPointer = static_cast<std::int16_t>(Wert16(a));
    RingblockKopieren(a, 0);
    BusmonitorWeiter(a, a.zeile.folgeschritt);
}

void BusmonitorBlock2Erhalten(Antwort& a) {
    RingblockKopieren(a, 1);
    BusmonitorWeiter(a, a.zeile.folgeschritt);
}

// The mailbox keeps 23: the third block is fetched again until the bus monitor posts 21 or 0.
void BusmonitorBlock3Erhalten(Antwort& a) {
    RingblockKopieren(a, 2);
    a.p.postfach.BusmonDiffKomm = Wert16(a);
    a.p.postfach.BusmonSnapshotFertig = kWahr;
}

void BusmonitorBlock4Erhalten(Antwort& a) {
    Kommandopostfach& pf = a.p.postfach;
    pf.BusmonDiffKomm = Wert16(a);
    RingblockKopieren(a, 2);
    pf.BusmonSnapshotFertig = kWahr;
    a.p.entwickler.BusmonStop = kFalsch;
    pf.KommandoFertig = kWahr;
}

// The mailbox keeps 41: it goes out again as soon as nothing is in flight.
void SafetyStatusErhalten(Antwort& a) {
    for (std::size_t i = 0; i < 5; ++i) a.p.postfach.SafetyStatus[i] = a.Byte(3 + i);
    a.p.postfach.SafetyDatenNeu = kWahr;
}

}  // namespace comm
