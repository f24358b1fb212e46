/*
 * Answers questions about language bytes, variants, head classes and commands from a constant
 * table and the arguments, with no changing state. The restore field of a variant is what
 * SprachbyteAlle takes as its third argument.
 */
#include "displaytext/text_run_rules.h"

#include <stdexcept>

#include "comm/command_codes.h"
#include "state/programm.h"

namespace displaytext {

namespace {

constexpr std::uint8_t kSlotBits = 0x1F;
constexpr std::uint8_t kVersionEinschritt = 34;
constexpr int kLetzteSprache = 18;

const Textvariante kTextvarianten[] = {
    {Tabellenart::Standardkopf, 128, false, Restoresprache::Erste, false, false},
    {Tabellenart::Hybridmodul, 32, false, Restoresprache::Erste, false, false},
    {Tabellenart::Textdisplay, 128, true, Restoresprache::Letzte, true, true},
    {Tabellenart::Grafikdisplay, 32, true, Restoresprache::Erste, true, true},
};

}  // namespace

const Textvariante& VarianteVon(Tabellenart art) {
    for (const Textvariante& v : kTextvarianten)
        if (v.art == art) return v;
    // A kind without a row in kTextvarianten throws, so a new one needs its row first.
    throw std::logic_error("no text run for this table kind");
}

std::uint8_t SprachbyteAlle(int n, bool restore, Restoresprache wo) {
    // With restore on the first language, n = 1 gives 0xC0, n = 2 gives 0x41 and n = 18 gives
    // 0x11.
    std::uint8_t b = static_cast<std::uint8_t>((n - 1) & kSlotBits) | kBitWeitere;
    const int restoreAuf = wo == Restoresprache::Erste ? 1 : kLetzteSprache;
    if (restore && n == restoreAuf) b |= kBitRestore;
    if (n == kLetzteSprache) b &= static_cast<std::uint8_t>(~kBitWeitere);
    return b;
}

std::uint8_t SprachbyteEinzeln(int position, bool restore) {
    std::uint8_t b = static_cast<std::uint8_t>((position - 1) & kSlotBits);
    if (restore) b |= kBitRestore;
    return b;
}

bool ZweiSlotKopf(std::uint8_t kopfCpuVersion) {
    // The division keeps the high nibble: 0x2F / 16 is 2 and passes, while 0x30 and 0xA1 do not.
    return kopfCpuVersion / 16 < 3 || kopfCpuVersion == 0xA0;
}

std::uint8_t StandardTextkommando(const state::Programm& p) {
    return p.module.KopfCpuVersion < kVersionEinschritt ||
                   p.module.ServicemodulVersion < kVersionEinschritt
               ? comm::KommandoDisplayTextblockAnfrage
               : comm::KommandoDisplayTextblock;
}

}  // namespace displaytext
