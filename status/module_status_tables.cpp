/*
 * Holds the constant tables that tell the bus views how to caption a module and which status bit
 * feeds each row. Standard and hybrid-module entries carry one mask per status byte, head-class
 * entries carry bit positions in a longer image. Finden searches either kind by address. The spans
 * and pointers handed out refer to static arrays, so they stay valid for the whole run.
 */
#include "status/module_status_tables.h"

#include <algorithm>

namespace status {

namespace {

constexpr Statusbit M(std::uint8_t maske) { return {Zellart::Bit, maske}; }
constexpr Statusbit kGruen{Zellart::NurGruen, 0};
// With this kind the bit counts as clear, so row 2 shows a red "no", row 3 a green "yes" and row 4
// a green "no".
constexpr Statusbit kOhne{Zellart::KeinBit, 0};
constexpr auto kKopf = Vorbelegung::Kopf;
constexpr auto kFest = Vorbelegung::Festmodul;
constexpr auto kKeine = Vorbelegung::Keine;

// Addresses 1 to 7 test the bit whose number is the address, so address 3 has mask 8.
constexpr Statusmodul kStandard[] = {
    {15, 1, "", kGruen, kGruen, M(1), 0, true, kKopf},
    {1, 2, "", M(2), M(2), M(2), 0, true, kKeine},
    {2, 3, "-1", M(4), M(4), M(4), 1, false, kKeine},
    {3, 3, "-2", M(8), M(8), M(8), 2, false, kKeine},
    {4, 4, "-1", M(16), M(16), M(16), 0, false, kKeine},
    {5, 4, "-2", M(32), M(32), M(32), 0, false, kKeine},
    {6, 5, "", M(64), M(64), M(64), 0, false, kKeine},
    {7, 6, "", M(128), M(128), M(128), 0, false, kKeine},
    {8, 7, "", kGruen, kGruen, kGruen, 0, false, kFest},
    // Address 9 shares bit 7 with address 7.
    {9, 2, "-2", M(128), M(128), M(128), 0, false, kFest},
};

// Rows 2 and 3 test bit address - 1, row 4 one bit higher because its bit 0 belongs to the head:
// address 3 has masks 4 and 8. Address 8 shares row 4's top bit with address 7.
constexpr Statusmodul kHybridmodul[] = {
    {15, 1, "", kGruen, kGruen, M(1), 0, true, kKopf},
    {1, 13, "-1", M(1), M(1), M(2), 0, false, kKeine},
    {2, 13, "-2", M(2), M(2), M(4), 0, false, kKeine},
    {3, 14, "-1", M(4), M(4), M(8), 0, false, kKeine},
    {4, 2, "-2", M(8), M(8), M(16), 0, false, kKeine},
    {5, 15, "-1", M(16), M(16), M(32), 1, false, kKeine},
    {6, 15, "-2", M(32), M(32), M(64), 2, false, kKeine},
    {7, 4, "-1", M(64), M(64), M(128), 0, false, kKeine},
    {8, 4, "-2", M(128), M(128), M(128), 0, false, kKeine},
    {11, 16, "-1", kOhne, kOhne, kOhne, 0, false, kKeine},
    {13, 7, "", kGruen, kGruen, kGruen, 0, false, kFest},
};

constexpr int B(int byte, int bit) { return byte * 8 + bit; }

// From address 3 on, the error position equals the address, as B(1, 0) = 8 does for address 8. The
// other two positions trail by two up to address 9 only, so they are listed and not computed.
constexpr Kopfmodul kKlasse1[] = {
    {1, 1, "", -1, -1, B(0, 0), -1, false},
    {2, 7, "", -1, -1, -1, -1, false},
    {3, 2, "", B(0, 1), B(0, 1), B(0, 3), 3, false},
    {4, 2, "-2", B(0, 2), B(0, 2), B(0, 4), 4, false},
    {5, 3, "-1", B(0, 3), B(0, 3), B(0, 5), 5, true},
    {6, 3, "-2", B(0, 4), B(0, 4), B(0, 6), 6, true},
    {7, 4, "-1", B(0, 5), B(0, 5), B(0, 7), 7, false},
    {8, 4, "-2", B(0, 6), B(0, 6), B(1, 0), 8, false},
    {9, 0, "", B(0, 7), B(0, 7), B(1, 1), 9, false},
    {10, 5, "", B(1, 2), B(1, 2), B(1, 2), 10, false},
    {12, 6, "", B(2, 0), B(2, 0), B(1, 4), 12, false},
};

constexpr Kopfmodul kKlasse2[] = {
    {1, 1, "", -1, -1, B(0, 0), -1, false},
    {2, 7, "", -1, -1, -1, -1, false},
    {3, 42, "", B(1, 0), B(1, 0), B(0, 3), 3, false},
    {4, 17, "", B(1, 6), B(1, 6), B(0, 4), 4, false},
    {5, 18, "", B(1, 7), B(1, 7), B(0, 5), 5, false},
    {6, 4, "-1", B(0, 5), B(0, 5), B(0, 7), 7, false},
    // The charger reports its error number under 12, whatever its address.
    {7, 6, "", B(2, 0), B(2, 0), B(1, 4), 12, false},
};

constexpr Kopfmodul kKlasse3[] = {
    {1, 1, "", -1, -1, B(0, 0), -1, false},
    {2, 7, "", -1, -1, -1, -1, false},
    {3, 16, "", B(1, 5), B(1, 5), B(0, 3), 3, false},
    {4, 17, "", B(1, 6), B(1, 6), B(0, 4), 4, false},
    {5, 18, "", B(1, 7), B(1, 7), B(0, 5), 5, false},
};

template <class T>
const T* Suchen(std::span<const T> tabelle, std::uint8_t adresse) {
    // The first match wins, so an address may appear only once per table.
    const auto it = std::ranges::find(tabelle, adresse, &T::adresse);
    return it == tabelle.end() ? nullptr : &*it;
}

}  // namespace

std::span<const Statusmodul> StandardModule() { return kStandard; }
std::span<const Statusmodul> HybridmodulModule() { return kHybridmodul; }

const Statusmodul* Finden(std::span<const Statusmodul> tabelle, std::uint8_t adresse) {
    return Suchen(tabelle, adresse);
}

std::span<const Kopfmodul> KopfModule(int klasse) {
    switch (klasse) {
        case 1: return kKlasse1;
        case 2: return kKlasse2;
        case 3: return kKlasse3;
        // Each lookup in the empty span gives nullptr.
        default: return {};
    }
}

const Kopfmodul* Finden(std::span<const Kopfmodul> tabelle, std::uint8_t adresse) {
    return Suchen(tabelle, adresse);
}

}  // namespace status
