/*
 * Turns identification bytes into a scroll bar position, type number and name by plain lookups
 * that keep no state. An unlisted code gives nullopt, and the callers then leave the machine type
 * as it was.
 */
#include "comm/detection_classification.h"

namespace comm {

std::optional<Einzeltyp> TypDerSteuerung(std::uint8_t kennung) {
    switch (kennung) {
        case 0: return Einzeltyp{2, 20, "TV13/18"};
        case 1: return Einzeltyp{2, 21, "TV12/13"};
        case 8: return Einzeltyp{3, 30, "T13N"};
        case 9: return Einzeltyp{3, 31, "T13F"};
        case 10:
        case 13: return Einzeltyp{3, 32, "T17F"};
        case 11: return Einzeltyp{3, 34, "T21F"};
        case 12: return Einzeltyp{3, TypT310F, "T310F"};
        default: return std::nullopt;
    }
}

std::optional<Einzeltyp> TypDerStm32Kompakt(std::uint8_t kennung) {
    if (kennung == 1) return Einzeltyp{4, 40, "TV12/16N"};
    return std::nullopt;
}

std::optional<Einzeltyp> TypDesHybrids(std::uint8_t typByte) {
    // The low nibble is ignored: 0x2A / 16 = 2 gives the ZW23/17, while 0x40 gives 4 and so no
    // type.
    switch (typByte / 16) {
        case 0:
        case 1: return Einzeltyp{1, 10, "T23K"};
        case 2: return Einzeltyp{1, 11, "ZW23/17"};
        case 3: return Einzeltyp{1, TypZW23_17KQaezt, "ZW23/17KQa ezt"};
        default: return std::nullopt;
    }
}

}  // namespace comm
