/*
 * Holds the constant tables of the Dravlon tester and the small lookups over them. A machine type
 * first goes through GruppeVon; the resulting group then selects the polled objects, the text
 * numbering and the screen mask, while the drive codes are looked up by machine type directly.
 * Nothing here changes at run time, and a lookup that can miss answers with an empty optional that
 * the caller must test.
 */
#include "tester/dravlon_objects.h"

#include <array>

namespace tester::dravlon {

namespace {

using W = Werttyp;

// Battery (tenths of a volt on the serial route), drive, brush and suction currents, the two
// further values of types 34 and 35, pedal (percent), speed and four temperatures.
constexpr std::array<Analogobjekt, 10> kT13F{{{0, 1, W::WortOhne},
                                              {1, 3, W::ByteOhne},
                                              {2, 4, W::ByteOhne},
                                              {3, 5, W::ByteOhne},
                                              {4, 0, W::ByteMit},
                                              {5, 6, W::ByteOhne},
                                              {6, 8, W::ByteOhne},
                                              {7, 9, W::ByteOhne},
                                              {8, 10, W::ByteOhne},
                                              {9, 11, W::ByteOhne}}};
// Slots 4 and 5 are left out and appear as empty rows in the mask; the object at offset 0
// therefore sits in slot 6 instead of slot 4.
constexpr std::array<Analogobjekt, 10> kT17F{{{0, 1, W::WortOhne},
                                              {1, 3, W::ByteOhne},
                                              {2, 4, W::ByteOhne},
                                              {3, 5, W::ByteOhne},
                                              {6, 0, W::ByteMit},
                                              {7, 6, W::ByteOhne},
                                              {8, 8, W::ByteOhne},
                                              {9, 9, W::ByteOhne},
                                              {10, 10, W::ByteOhne},
                                              {11, 11, W::ByteOhne}}};
// The objects at offsets 22..24 have no row on the type 33 screen and are not polled.
constexpr std::array<Analogobjekt, 6> kT19K{{{0, 1, W::WortOhne},
                                             {1, 3, W::ByteOhne},
                                             {2, 4, W::ByteOhne},
                                             {3, 5, W::ByteOhne},
                                             {6, 0, W::ByteMit},
                                             {7, 6, W::ByteOhne}}};
// Here slots 4 and 5 are filled, from offsets 14 and 15, so slots 0 to 11 have no gap.
constexpr std::array<Analogobjekt, 12> kT21F{{{0, 1, W::WortOhne},
                                              {1, 3, W::ByteOhne},
                                              {2, 4, W::ByteOhne},
                                              {3, 5, W::ByteOhne},
                                              {4, 14, W::ByteOhne},
                                              {5, 15, W::ByteOhne},
                                              {6, 0, W::ByteMit},
                                              {7, 6, W::ByteOhne},
                                              {8, 8, W::ByteOhne},
                                              {9, 9, W::ByteOhne},
                                              {10, 10, W::ByteOhne},
                                              {11, 11, W::ByteOhne}}};

constexpr std::array<Digitalobjekt, 1> kZustandAllein{{{50, kOperatingObjekt}}};
constexpr std::array<Digitalobjekt, 4> kDigitalT19K{
    {{50, kOperatingObjekt}, {54, 25}, {55, 26}, {56, 27}}};
// Both lifts read the same object, so one answer serves slots 51 and 52. Code that searches by
// offset must not stop at the first match.
constexpr std::array<Digitalobjekt, 3> kDigitalT21F{
    {{50, kOperatingObjekt}, {51, kHubObjekt}, {52, kHubObjekt}}};

// Indexed by slot. From slot 4 on the numbering jumps by two: slot 4 here takes text 6, the slot
// that offset 0 has on the other models.
constexpr std::array<int, 10> kTextindexT13F{0, 1, 2, 3, 6, 7, 8, 9, 10, 11};

// Indexed by drive frame and paired with kAus. The 0 at frame 5 is no code but the mark that Code
// turns into an empty result.
constexpr std::array<std::int16_t, kAntriebe> kEin{1, 3, 5, 7, 9, 0, 20, 22, 24, 26};
constexpr std::array<std::int16_t, kAntriebe> kAus{2, 4, 6, 8, 10, 0, 21, 23, 25, 27};

// Must name the same types that GruppeVon maps to T13F, or screen and output codes would disagree.
bool T13F(int maschinentyp) { return maschinentyp == 30 || maschinentyp == 31; }

// The range is tested before the cast, because a negative frame would become a huge index.
std::optional<std::int16_t> Code(const std::array<std::int16_t, kAntriebe>& codes, int frame) {
    if (frame < 0 || frame >= kAntriebe) return std::nullopt;
    const std::int16_t c = codes[static_cast<std::size_t>(frame)];
    if (c == 0) return std::nullopt;
    return c;
}

}  // namespace

std::optional<Modellgruppe> GruppeVon(int maschinentyp) {
    switch (maschinentyp) {
        case 30:
        case 31: return Modellgruppe::T13F;
        case 32: return Modellgruppe::T17F;
        case 33: return Modellgruppe::T19K;
        case 34:
        case 35: return Modellgruppe::T21F;
        default: return std::nullopt;
    }
}

// The spans point into constants with static lifetime, so callers may keep them.
std::span<const Analogobjekt> Analogobjekte(Modellgruppe g) {
    switch (g) {
        case Modellgruppe::T13F: return kT13F;
        case Modellgruppe::T17F: return kT17F;
        case Modellgruppe::T19K: return kT19K;
        case Modellgruppe::T21F: return kT21F;
    }
    return {};
}

std::span<const Digitalobjekt> Digitalobjekte(Modellgruppe g) {
    switch (g) {
        case Modellgruppe::T13F:
        case Modellgruppe::T17F: return kZustandAllein;
        case Modellgruppe::T19K: return kDigitalT19K;
        case Modellgruppe::T21F: return kDigitalT21F;
    }
    return {};
}

// Analog slots end at 11 and digital ones start at 50, so the search order does not matter. For
// T19K slot 54 gives 25, while slot 8 gives none.
std::optional<int> Objektoffset(Modellgruppe g, int slot) {
    for (const Analogobjekt& a : Analogobjekte(g))
        if (a.slot == slot) return a.offset;
    for (const Digitalobjekt& d : Digitalobjekte(g))
        if (d.slot == slot) return d.offset;
    return std::nullopt;
}

int Textindex(Modellgruppe g, int slot) {
    if (g == Modellgruppe::T13F && slot >= 0 && slot < static_cast<int>(kTextindexT13F.size()))
        return kTextindexT13F[static_cast<std::size_t>(slot)];
    return slot;
}

// The masks hold vectors and are built once, on the first call; the returned reference stays valid
// afterwards.
const Maske& MaskeVon(Modellgruppe g) {
    static const Maske kT13FMaske{12, 3, {}, {0, 1, 3, 4}, false};
    static const Maske kT17FMaske{14, 4, {4, 5, 51}, {0, 1, 2, 3, 4, 6}, false};
    static const Maske kT19KMaske{
        14, 10, {4, 5, 8, 9, 10, 11, 51, 52, 53, 57}, {0, 1, 8, 9}, false};
    static const Maske kT21FMaske{14, 5, {}, {0, 1, 2, 3, 4}, true};
    switch (g) {
        case Modellgruppe::T13F: return kT13FMaske;
        case Modellgruppe::T17F: return kT17FMaske;
        case Modellgruppe::T19K: return kT19KMaske;
        case Modellgruppe::T21F: break;
    }
    return kT21FMaske;
}

// Frame 3 gives 7 on type 32 but 5 on type 30.
std::optional<std::int16_t> EinCode(int maschinentyp, int frame) {
    // Types 30 and 31 switch the ball valve with the codes of the water pump they lack.
    if (frame == 3 && T13F(maschinentyp)) return kEin[2];
    return Code(kEin, frame);
}

// Has to follow the same exception as EinCode: a valve opened with 5 is closed with 6, not with 8.
std::optional<std::int16_t> AusCode(int maschinentyp, int frame) {
    if (frame == 3 && T13F(maschinentyp)) return kAus[2];
    return Code(kAus, frame);
}

// Lift 0 uses 11, 12 and 13, lift 1 uses 14, 15 and 16, which lie in the gap between drive codes
// 10 and 20. The index is not checked here.
std::int16_t HebenCode(int lift) { return static_cast<std::int16_t>(11 + 3 * lift); }
std::int16_t SenkenCode(int lift) { return static_cast<std::int16_t>(12 + 3 * lift); }
std::int16_t HaltCode(int lift) { return static_cast<std::int16_t>(13 + 3 * lift); }

// With low = 6 (binary 0110) lift 0 is in state 1 and lift 1 in state 2. The result is within 0 to
// 3.
std::int16_t HubZustand(std::uint8_t low, int lift) {
    return static_cast<std::int16_t>((low >> (lift == 0 ? 2 : 0)) & 3);
}

// Slots 2 and 3 exist in all four groups, so no group is needed here.
std::optional<int> StromSlot(int frame) {
    if (frame == 0) return 2;
    if (frame == 1) return 3;
    return std::nullopt;
}

}  // namespace tester::dravlon
