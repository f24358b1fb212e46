/*
 * Switches a single controller into and out of service mode by writing its command word through
 * the mailbox, waiting while the message loop runs. ModusSchreiben is the shared step: it posts
 * one write and returns when that has ended. The "on" routines then clear the mode flags and take
 * service mode from their family's proof: the acknowledgement, a status answer or a module status
 * read. The "off" routines write zero and set the flags to normal operation, acknowledged or not.
 */
#include "comm/single_service_mode.h"

#include <array>
#include <cstdint>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "comm/seconds_counter.h"
#include "state/programm.h"
#include "ui/loop.h"

namespace comm {

using namespace state;

namespace {

constexpr std::int32_t BefehlswortAdresse = 2;
constexpr std::uint8_t BefehlService = 2;
constexpr std::uint8_t HybridMindestVersion = 19;
constexpr std::uint8_t KompaktVersionUeber = 32;
constexpr std::int16_t TypT310F = 35;
constexpr std::uint8_t LadermodulKnoten = 2;
constexpr std::uint8_t ServiceBit = 0x10;

bool Offline(const state::Programm& p) { return Gesetzt(p.verbindung.OfflineTestmode); }
// Entry 0 is the head's version, which the hybrid and compact routines compare with their limits.
std::uint8_t KopfVersion(const state::Programm& p) { return p.module.SingleModulVersion[0]; }

// One write of the command word; true when it was acknowledged. A link given up takes none.
bool ModusSchreiben(state::Programm& p, ui::Loop& loop, std::uint8_t knoten, std::uint8_t b0) {
    Kommandopostfach& pf = p.postfach;
    if (pf.KommAbbruch == 1) return false;
    // Through the seam, as a window's own write: refused without a link or while the line is
    // another's, and then the wait below ends at once.
    const std::array<std::uint8_t, 2> wort{b0, 0};
    SchreibenPosten(p, KommandoSchreibenAnfrage, knoten, BefehlswortAdresse, wort);
    // Two codes are listed because a write runs in two steps: the acknowledged request chains the
    // commit step, whose acknowledgement sets SchreibFertig.
    const Warteergebnis e = KommandoAbwarten(
        p, loop,
        {Kommandocodes::Liste({KommandoSchreibenAnfrage, KommandoSchreibenAnfrage + 1}),
         &pf.SchreibFertig,
         {}});
    return e == Warteergebnis::Fertig;
}

// Touches only these two flags and sends nothing, so the callers write the zero word first.
void NormalZurueck(state::Programm& p) {
    p.modus.ServiceModusAktiv = kFalsch;
    p.modus.ModusNormal = kWahr;
}

bool LadermodulMit(const state::Programm& p) {
    return p.maschine.Maschinentyp == TypT310F && p.auswahl.ModulTyp == LadermodulKnoten;
}

}  // namespace

void HybridServiceModusEin(state::Programm& p, ui::Loop& loop) {
    if (KopfVersion(p) < HybridMindestVersion) return;
    const bool quittiert = ModusSchreiben(p, loop, p.module.KopfAdresse, BefehlService);
    // Cleared after the write, because the loop runs during its wait and a status answer handled
    // then can set mode flags.
    ModusFlagsLoeschen(p);
    // Offline test mode counts as if the write had succeeded.
    if (quittiert || Offline(p)) p.modus.ServiceModusAktiv = kWahr;
}

bool HybridServiceModusAus(state::Programm& p, ui::Loop& loop) {
    if (KopfVersion(p) < HybridMindestVersion) return false;
    ModusSchreiben(p, loop, p.module.KopfAdresse, 0);
    NormalZurueck(p);
    return true;
}

void KompaktServiceModusEin(state::Programm& p, ui::Loop& loop) {
    // Version 32 is still refused and 33 is the first to pass, whereas the hybrid's limit of 19 is
    // itself accepted.
    if (Offline(p) || KopfVersion(p) <= KompaktVersionUeber) return;
    const bool quittiert = ModusSchreiben(p, loop, p.module.KopfAdresse, BefehlService);
    ModusFlagsLoeschen(p);
    if (quittiert) p.modus.ServiceModusAktiv = kWahr;
}

bool KompaktServiceModusAus(state::Programm& p, ui::Loop& loop) {
    if (Offline(p) || KopfVersion(p) <= KompaktVersionUeber) return false;
    ModusSchreiben(p, loop, p.module.KopfAdresse, 0);
    NormalZurueck(p);
    return true;
}

bool Stm32KompaktServiceModusEin(state::Programm& p, ui::Loop& loop,
                                 const std::function<bool()>& ende) {
    // The acknowledgement is not used here: the proof is a later status answer whose StatB1 has
    // bit 4 set, which sets ServiceModusAktiv.
    ModusSchreiben(p, loop, p.module.KopfAdresse, BefehlService);
    // Must come before the wait, which takes a set ServiceModusAktiv as success.
    ModusFlagsLoeschen(p);
    // Counts changes of the counter, and the first may come right after the start, so the limit of
    // 10 is reached after 9 to 10 seconds.
    Sekundenzaehlung sekunden(p.protokoll.Sekunden2);  // never reset by others
    loop.WaitUntil([&] {
        if (p.modus.ServiceModusAktiv == kWahr || p.postfach.KommAbbruch == 1 || Offline(p) ||
            sekunden.Vergangen() >= Stm32ServiceModusGrenzeSekunden || (ende && ende()))
            return true;
        // Polls only into an empty mailbox, so a command under way is not overwritten; the next
        // poll follows once the last has left it.
        if (p.postfach.Kommando == 0) p.postfach.Kommando = KommandoStatusAbfrage;
        return false;
    });
    // Asks the flag, not why the wait ended, so service mode reported in the same turn as the time
    // limit still counts.
    if (p.modus.ServiceModusAktiv == kWahr) return true;
    // A poll still in the mailbox is of no use to anyone now.
    if (p.postfach.Kommando == KommandoStatusAbfrage && !Gesetzt(p.protokoll.TelegrammGesendet))
        p.postfach.Kommando = 0;
    return false;
}

bool Stm32KompaktServiceModusAus(state::Programm& p, ui::Loop& loop) {
    const Kommandopostfach& pf = p.postfach;
    // A request still under way (a status poll of the wait for service mode) goes first.
    loop.WaitUntil([&] { return pf.Kommando == 0 || pf.KommAbbruch == 1 || Offline(p); });
    // With the link given up this returns false without posting, so the result is then true only
    // in offline test mode.
    const bool quittiert = ModusSchreiben(p, loop, p.module.KopfAdresse, 0);
    NormalZurueck(p);
    return quittiert || Offline(p);
}

void DravlonServiceModusEin(state::Programm& p, ui::Loop& loop, const std::function<bool()>& ende) {
    const auto beendet = [&ende] { return ende && ende(); };
    // The charger's result is not used: the head is written whether or not node 2 acknowledged.
    if (LadermodulMit(p)) ModusSchreiben(p, loop, LadermodulKnoten, BefehlService);
    if (beendet()) return;
    ModusSchreiben(p, loop, p.module.KopfAdresse, BefehlService);
    // Both early returns come before the flags are touched, so these keep their values.
    if (beendet()) return;
    ModusFlagsLoeschen(p);
    Kommandopostfach& pf = p.postfach;
    if (pf.KommAbbruch != 1 && !Offline(p)) {
        ModusPosten(p, p.module.KopfAdresse, 0);
        const Warteergebnis e = KommandoAbwarten(
            p, loop,
            {Kommandocodes::Liste({KommandoModulModusAnfrage, KommandoModulModusAnfrage + 1}),
             &pf.LeseFertig,
             {}});
        // A status low byte of 0x12 has the bit and gives service mode, 0x02 does not. Unless the
        // wait ended as done, the byte is not looked at, as it may stem from an earlier read.
        p.modus.ServiceModusAktiv =
            e == Warteergebnis::Fertig && (pf.ModulStatusLow & ServiceBit) ? kWahr : kFalsch;
    } else if (Offline(p)) {
        p.modus.ServiceModusAktiv = kWahr;
    }
}

void DravlonServiceModusAus(state::Programm& p, ui::Loop& loop) {
    // The choice is asked anew, so node 2 gets its zero word only while the charger is still the
    // chosen module.
    if (LadermodulMit(p)) ModusSchreiben(p, loop, LadermodulKnoten, 0);
    ModusSchreiben(p, loop, p.module.KopfAdresse, 0);
    NormalZurueck(p);
}

}  // namespace comm
