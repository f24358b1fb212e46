/*
 * Turns slot, output and lift numbers into the node, address, value type, scale, slots and codes
 * the head tester works with. Constant tables hold the data, the functions around them only look
 * things up and keep nothing between calls, so they can be called in any order. An index outside a
 * table gives none, -1 or an empty result instead of an error. KopfAnfrage goes from slot to
 * request and KopfSlotDerAntwort goes back, both over the same table. KopfAusstattungAus is the
 * one decoder: it reads presence bits from a block.
 */
#include "tester/head_tester_tables.h"

#include <array>
#include <cstddef>

namespace tester {

namespace {

using W = Werttyp;

// The position in this table is the slot number, so rows must not be moved or inserted. Each node
// and address pair occurs once, which makes the way back in KopfSlotDerAntwort unambiguous.
constexpr std::array<Kopfanfrage, 36> kKopfAnalog{{
    {3, 108, W::WortOhne},
    {3, 104, W::WortMit},
    {3, 106, W::WortOhne},
    {3, 100, W::WortMit},
    {3, 102, W::WortMit},
    {3, 112, W::WortMit},
    {4, 106, W::WortMit},
    {4, 100, W::WortMit},
    {4, 104, W::WortMit},
    {4, 102, W::WortMit},
    {5, 114, W::WortMit},
    {5, 126, W::WortMit},
    {5, 136, W::ByteOhne},
    {5, 110, W::WortMit},
    {5, 122, W::WortMit},
    {5, 134, W::ByteOhne},
    {5, 112, W::WortMit},
    {5, 124, W::WortMit},
    {5, 135, W::ByteOhne},
    {5, 116, W::WortMit},
    {5, 128, W::WortMit},
    {5, 137, W::ByteOhne},
    {5, 118, W::WortMit},
    {5, 130, W::WortMit},
    {kKopfknoten, kKopfAnalogblock, W::ByteOhne},
    {3, 118, W::WortOhne},
    {3, 120, W::WortOhne},
    {3, 115, W::ByteMit},
    {3, 116, W::ByteMit},
    {5, 100, W::ByteOhne},
    {5, 102, W::ByteOhne},
    {5, 103, W::ByteOhne},
    {5, 105, W::ByteOhne},
    {5, 106, W::ByteOhne},
    {5, 107, W::ByteOhne},
    {5, 138, W::ByteOhne},
}};
// Digital slots run from 50 to 62, thirteen of them, as many as kEingangsbyte has rows.
constexpr int kKopfLetzterDigitalSlot = 62;

// Slots listed here scale by 100, those in the next table by 10, and a slot in neither by 1. No
// slot is in both.
constexpr std::array<int, 11> kTeiler100{0, 2, 6, 8, 10, 13, 16, 19, 22, 25, 26};
constexpr std::array<int, 9> kTeiler10{1, 4, 7, 9, 11, 14, 17, 20, 23};

// Digital row k shows byte e(k) of the block.
constexpr std::array<int, 13> kEingangsbyte{0, 1, 11, 8, 4, 7, 5, 6, 2, 9, 10, 3, 12};

template <std::size_t N>
bool Enthaelt(const std::array<int, N>& a, int x) {
    for (int v : a)
        if (v == x) return true;
    return false;
}

// The codes are lists because one switching action can take several: output 11 on writes 23, then
// 25.
struct Ausgangszeile {
    std::uint8_t modul;
    std::vector<std::int16_t> ein, aus;
};
// Outputs 0..13 for the combustion head; the battery head differs in 2..5 (nodes too), the
// other kinds switch 2..6 not at all.
const std::array<Ausgangszeile, kKopfAntriebe>& Verbrennerausgaenge() {
    // The rows hold vectors, so the table is built on the first call and lives until the program
    // ends; the returned reference stays valid.
    static const std::array<Ausgangszeile, kKopfAntriebe> z{{
        {3, {9}, {10}},
        {3, {11}, {12}},
        {4, {1}, {2}},
        {4, {3}, {4}},
        {4, {7}, {8}},
        {4, {5}, {6}},
        {4, {21}, {22}},
        {4, {19}, {20}},
        {4, {14}, {13}},
        {4, {16}, {15}},
        {4, {18}, {17}},
        {4, {23, 25}, {24, 26}},
        {4, {29}, {30}},
        {3, {5}, {6}},
    }};
    return z;
}
// Row 0 here is output 2, so callers subtract 2 from the output number.
const std::array<Ausgangszeile, 4>& Batterieausgaenge2bis5() {
    static const std::array<Ausgangszeile, 4> z{{
        {4, {33}, {34}},
        {5, {17}, {18}},
        {6, {48}, {16}},
        {5, {21}, {22}},
    }};
    return z;
}

struct Hubzeile {
    std::uint8_t modul;
    std::int16_t heben, halt, senken;
};
constexpr std::array<Hubzeile, 4> kHub0bis3{
    {{5, 9, 10, 11}, {5, 1, 2, 3}, {5, 5, 6, 7}, {5, 13, 14, 15}}};
constexpr Hubzeile kHub5Verbrenner{5, 17, 18, 19};
constexpr Hubzeile kHub5Batterie{6, 26, 16, 25};
constexpr std::uint8_t kHub4Modul = 4;

}  // namespace

std::optional<Kopfanfrage> KopfAnfrage(int slot) {
    if (slot >= 0 && slot < static_cast<int>(kKopfAnalog.size()))
        return kKopfAnalog[static_cast<std::size_t>(slot)];
    // All digital slots share one request, since a single block answer carries every input state.
    // Slots 36 to 49 have none.
    if (slot >= 50 && slot <= kKopfLetzterDigitalSlot)
        return Kopfanfrage{kKopfknoten, kKopfDigitalblock, W::ByteOhne};
    return std::nullopt;
}

std::optional<int> KopfSlotDerAntwort(std::uint8_t modul, std::int32_t adresse) {
    // Node 1 answers with whole blocks. Without this line the analog block at address 1000 would
    // match row 24 and be taken for a single value.
    if (modul == kKopfknoten) return std::nullopt;
    for (std::size_t s = 0; s < kKopfAnalog.size(); ++s)
        if (kKopfAnalog[s].modul == modul && kKopfAnalog[s].adresse == adresse)
            return static_cast<int>(s);
    return std::nullopt;
}

std::int16_t KopfTeiler(int slot) {
    if (Enthaelt(kTeiler100, slot)) return 100;
    if (Enthaelt(kTeiler10, slot)) return 10;
    return 1;
}

int KopfEingangsbyte(int k) {
    return k >= 0 && k < static_cast<int>(kEingangsbyte.size())
               ? kEingangsbyte[static_cast<std::size_t>(k)]
               : -1;
}

std::optional<int> KopfZustandswort(int k, int zustand) {
    // Row 0 shows its number whatever the state, so it is settled before any state is looked at.
    if (k == 0) return kZustandAlsZahl;
    // Row 12 has its own words: states 0 to 4 give 20 to 24, and the other known states are mapped
    // one by one.
    if (k == 12) {
        if (zustand >= 0 && zustand <= 4) return 20 + zustand;
        if (zustand == 5) return kZustandConfig;
        if (zustand == 6) return 27;
        if (zustand == 254) return 25;
        if (zustand == 255) return 26;
        return std::nullopt;
    }
    if (k < 0 || k > 12) return std::nullopt;
    if (zustand == 0) return 12;
    if (zustand == 1) return 13;
    // States 2 and 3 have a word in row 5 only; elsewhere they leave the cell unchanged.
    if (k == 5 && zustand == 2) return 16;
    if (k == 5 && zustand == 3) return 19;
    return std::nullopt;
}

Kopfart KopfartVon(std::uint8_t kopfUntertyp) {
    if (kopfUntertyp == 3) return Kopfart::Verbrenner;
    if (kopfUntertyp == 2) return Kopfart::Batterie;
    return Kopfart::Andere;
}

Kopfschaltung KopfAusgang(Kopfart art, int k, bool ein) {
    if (k < 0 || k >= kKopfAntriebe) return {};
    if (k >= 2 && k <= 6 && art == Kopfart::Andere) return {};
    // A battery head replaces outputs 2 to 5 only. Output 3 on reads row 1 there, node 5 with code
    // 17, while output 6 still uses the combustion row.
    const Ausgangszeile& z = art == Kopfart::Batterie && k >= 2 && k <= 5
                                 ? Batterieausgaenge2bis5()[static_cast<std::size_t>(k - 2)]
                                 : Verbrennerausgaenge()[static_cast<std::size_t>(k)];
    return {z.modul, ein ? z.ein : z.aus};
}

std::vector<int> KopfAusgangSlots(Kopfart art, int k, bool ein) {
    if (k == 0 || k == 1) return {5};
    // Switching off returns the slots for every kind, switching on only for the combustion head.
    if (k == 6 && (!ein || art == Kopfart::Verbrenner)) return {6, 9};
    if (k == 7) return {8, 7};
    return {};
}

Kopfschaltung KopfHub(Kopfart art, int k, Hubrichtung r, bool hebt, bool senkt) {
    const auto aus = [r](const Hubzeile& z) -> Kopfschaltung {
        const std::int16_t c = r == Hubrichtung::Heben  ? z.heben
                               : r == Hubrichtung::Halt ? z.halt
                                                        : z.senken;
        return {z.modul, {c}};
    };
    // Lifts 0 to 3 are the same for every kind, so they come before the check that turns other
    // kinds away.
    if (k >= 0 && k < 4) return aus(kHub0bis3[static_cast<std::size_t>(k)]);
    if (art == Kopfart::Andere) return {};
    if (k == 5) return aus(art == Kopfart::Verbrenner ? kHub5Verbrenner : kHub5Batterie);
    if (k != 4) return {};
    // Reversing first sends the code that Halt would send for the old direction: up after down is
    // 12, then 9. Halt without a known direction names the node but has no codes.
    if (art == Kopfart::Verbrenner) {
        switch (r) {
            case Hubrichtung::Heben:
                return senkt ? Kopfschaltung{kHub4Modul, {12, 9}} : Kopfschaltung{kHub4Modul, {9}};
            case Hubrichtung::Senken:
                return hebt ? Kopfschaltung{kHub4Modul, {10, 11}} : Kopfschaltung{kHub4Modul, {11}};
            case Hubrichtung::Halt:
                if (senkt) return {kHub4Modul, {12}};
                if (hebt) return {kHub4Modul, {10}};
                return {kHub4Modul, {}};
        }
    }
    // On the battery head 7 or 8 precedes 31 only when the direction changes or is not yet known;
    // going on in the same direction sends 31 alone.
    switch (r) {
        case Hubrichtung::Heben:
            return hebt ? Kopfschaltung{kHub4Modul, {31}} : Kopfschaltung{kHub4Modul, {7, 31}};
        case Hubrichtung::Senken:
            return senkt ? Kopfschaltung{kHub4Modul, {31}} : Kopfschaltung{kHub4Modul, {8, 31}};
        case Hubrichtung::Halt: return {kHub4Modul, {32}};
    }
    return {};
}

std::vector<int> KopfHubSlots(int k) {
    // Three consecutive slots per lift: lift 2 gives 16, 17 and 18.
    if (k >= 0 && k < 4) return {10 + 3 * k, 11 + 3 * k, 12 + 3 * k};
    if (k == 5) return {22, 23};
    return {};
}

int KopfAusgangsbyte(int k) {
    // The gap from 19 to 24 belongs to the six lifts, see KopfHubbyte.
    constexpr std::array<int, kKopfAntriebe> b{5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 25, 26, 6};
    return k >= 0 && k < kKopfAntriebe ? b[static_cast<std::size_t>(k)] : -1;
}

int KopfHubbyte(int k) { return k >= 0 && k < kKopfHubmotoren ? 19 + k : -1; }

Kopfausstattung KopfAusstattungAus(std::span<const std::uint8_t> block) {
    // A byte beyond the end of the block reads as all bits clear, so a short block means absent
    // equipment. An empty one leaves just outputs 0, 1 and 13.
    const auto bit = [&](std::size_t byte, int n) {
        return byte < block.size() && (block[byte] >> n & 1) != 0;
    };
    Kopfausstattung a;
    a.ausgang.assign(kKopfAntriebe, true);
    a.hub.assign(kKopfHubmotoren, true);
    const auto ohne = [&](std::initializer_list<int> slots) {
        a.ohneSlots.insert(a.ohneSlots.end(), slots);
    };
    // The low four bits of byte 0 are lifts 0 to 3. With 0x0D bit 1 is clear, so lift 1 goes,
    // along with slots 13, 14 and 15.
    for (int n = 0; n < 4; ++n) {
        if (bit(0, n)) continue;
        a.hub[static_cast<std::size_t>(n)] = false;
        ohne({10 + 3 * n, 11 + 3 * n, 12 + 3 * n});
    }
    for (int n = 0; n < 4; ++n) a.ausgang[static_cast<std::size_t>(2 + n)] = bit(0, 4 + n);
    if (!bit(1, 0)) ohne({54});
    // One bit covers lifts 4 and 5 together, including the digital slots of kHubDigitalSlots.
    if (!bit(1, 1)) {
        a.hub[4] = a.hub[5] = false;
        ohne({22, 23, 35, 53, 55, 56, 57});
    }
    if (!bit(1, 2)) ohne({59, 60});
    if (!bit(1, 3)) {
        a.ausgang[6] = false;
        ohne({6, 9});
    }
    a.ausgang10 = bit(1, 4);
    a.ausgang[10] = a.ausgang10;
    // Outputs 7 to 9 stay if either bit is set; bit 4 alone decides output 10.
    if (!bit(1, 4) && !bit(1, 5)) {
        a.ausgang[7] = a.ausgang[8] = a.ausgang[9] = false;
        ohne({7, 8});
    }
    if (!bit(1, 6)) ohne({24});
    a.ausgang[11] = bit(2, 0);
    a.ausgang[12] = bit(2, 1);
    return a;
}

}  // namespace tester
