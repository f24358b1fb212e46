/*
 * Holds one constant table per head model and the rules for reading it. Each Baue function fills a
 * Kopfmodell with rows, and its accessor hands out that one object. The other functions keep no
 * state: they find a row, choose the address for node 3, turn two answer bytes into a value, work
 * out the features a machine has and pick the writes for a click. Slots, drives and lifts are
 * found by the number in their row, so numbering may have gaps, while inputs count by position.
 */
#include "tester/head_model_tables.h"

#include <algorithm>
#include <array>

namespace tester {

namespace {

using Mty = Modelltyp;
using Wrg = Wortregel;

constexpr std::uint8_t kModellVariante3Adresse = 3;  // the bus address whose variant decides
constexpr std::int32_t kClipAb = 250;

Kopfbloecke ModellBloecke(std::int16_t erster, std::int16_t letzter, int digitalAnzahl) {
    return {erster, letzter, 2000, 26, 2020, digitalAnzahl, 2040, 2100};
}

// Rows are positional, here and in the other builders, and a row that stops early takes the
// header's defaults: {4, 5, 70} is slot 4 on module 5 at address 70, an unsigned byte without
// clip, scale or requirement.
Kopfmodell BaueT350K() {
    Kopfmodell m;
    m.bloecke = ModellBloecke(150, 152, 8);
    m.antriebsrahmen = 12;
    m.hubrahmen = 3;
    m.kennvariante = 3;
    const Bedarf p1{kMerkmalP1}, p2{kMerkmalP2};
    // With variant 3 at bus address 3, slot 0 is read at 108, otherwise at 54. Slot 3 has no
    // second address: it is still read at 118, but then not decoded. On other modules
    // kNurKennvariante only fills the place before the type.
    m.slots = {
        {0, 3, 108, 54, Mty::WortOhne, false, 1, 10},
        {1, 3, 130, 60, Mty::ByteOhne, false, 1, 10},
        {2, 3, 116, 50, Mty::WortMit},
        {3, 3, 118, kNurKennvariante, Mty::WortMit, false, 1, 1, p1},
        {4, 5, 70},
        {5, 5, 50},
        {6, 5, 51},
        {7, 5, 52},
        {8, 7, 52, kNurKennvariante, Mty::ByteMit, true, 1, 1, p2},
        {9, 8, 52, kNurKennvariante, Mty::ByteMit, true},
        {10, 7, 51, kNurKennvariante, Mty::ByteMit, true, 125, 1000},
        {11, 7, 50, kNurKennvariante, Mty::ByteMit, true, 125, 1000},
        {12, 8, 50, kNurKennvariante, Mty::ByteMit, true, 125, 1000, p2},
        {13, 5, 56, kNurKennvariante, Mty::WortOhne},
        {15, 3, 129, kNurKennvariante, Mty::ByteOhne, false, 1, 1, {kMerkmalP1, 0, 151}},
        {16, 3, 128, 62},
        {17, 5, 58},
        {18, 7, 53},
        {19, 8, 53, kNurKennvariante, Mty::ByteOhne, false, 1, 1, p2},
        {20, 5, 104},
    };
    m.eingaenge = {{0, Wrg::Zahl},   {1, Wrg::Fahrstufe}, {2, Wrg::EinAus}, {3, Wrg::EinAus},
                   {4, Wrg::EinAus}, {5, Wrg::Hub},       {6, Wrg::Hub},    {7, Wrg::Hub, p2}};
    // Frame 5 needs one write on each of two modules for a single click. Frames 9 and 10 have an
    // empty off list, which makes them on-only frames.
    m.antriebe = {
        {0, {{5, 11}}, {{5, 12}}, 0, {}, {}, {4, 5, 6}},
        {1, {{5, 5}}, {{5, 6}}, 0, {}, {}, {7}},
        {2, {{5, 7}}, {{5, 8}}, 0, {}, {}, {}},
        {3, {{5, 9}}, {{5, 10}}, 0, {}, {}, {}},
        {4, {{1, 2101}}, {{1, 2102}}, 0, {}, {}, {}, {kMerkmalP3}},
        {5, {{7, 48}, {8, 48}}, {{7, 16}, {8, 16}}, 0, {}, {}, {8, 9}, p2},
        {7, {{5, 18}}, {{5, 19}}, 0, {}, {}, {}, {kMerkmalP4}},
        {8, {{12, 4}}, {{12, 0}}, 0, {}, {}, {}, {kMerkmalModul12}},
        {9, {{1, 2103}}, {}, 0, {}, {}, {}},
        {10, {{1, 2104}}, {}, 0, {}, {}, {}, {0, 0, 151}},
    };
    m.hube = {{0, 7, 20, 24, 16, kKeinCode, kKeinCode, 10, 5},
              {1, 7, 17, 18, 16, kKeinCode, kKeinCode, 11, 6},
              {2, 8, 20, 24, 16, kKeinCode, kKeinCode, 12, 7, p2}};
    // P1 comes from bit 5 of block byte 0, so 0x20 there sets it. kMerkmalModul12 has no byte and
    // depends on a module being present at address 12.
    m.merkmale = {{kMerkmalP1, 0, 5},
                  {kMerkmalP2, 1, 0},
                  {kMerkmalP3, 1, 1},
                  {kMerkmalP4, 1, 2},
                  {kMerkmalModul12, -1, 0, 12}};
    return m;
}

Kopfmodell BaueT24KL() {
    Kopfmodell m;
    m.bloecke = ModellBloecke(160, 161, 8);
    m.antriebsrahmen = 8;
    m.hubrahmen = 2;
    m.slots = {
        {0, 3, 108, kNurKennvariante, Mty::WortOhne, false, 1, 1000},
        {1, 3, 122},
        {2, 3, 100, kNurKennvariante, Mty::WortMit, false, 1, 10},
        {4, 4, 114, kNurKennvariante, Mty::WortMit, false, 1, 10},
        {5, 4, 110, kNurKennvariante, Mty::WortMit, false, 1, 10},
        {6, 4, 102, kNurKennvariante, Mty::WortMit, false, 1, 10},
        {7, 5, 122, kNurKennvariante, Mty::WortMit},
        {8, 5, 126, kNurKennvariante, Mty::WortMit},
    };
    // Position and block byte part here because byte 4 has no row: the input at position 4 is slot
    // 54 and reads byte 5. The lifts below name inputs by position.
    m.eingaenge = {{0, Wrg::Zahl},   {1, Wrg::Fahrstufe}, {2, Wrg::EinAus},
                   {3, Wrg::EinAus}, {5, Wrg::Hub},       {6, Wrg::Hub}};
    m.antriebe = {
        {0, {{4, 33}, {4, 31}}, {{4, 34}, {4, 32}}, 0, {}, {}, {4, 5}},
        {1, {{4, 21}}, {{4, 22}}, 0, {}, {}, {6}},
        {2, {{4, 17}, {4, 15}}, {{4, 18}, {4, 16}}, 0, {}, {}, {}},
        {3, {{4, 7}, {4, 13}}, {{4, 8}, {4, 14}}, 0, {}, {}, {}},
        {4, {{1, 2101}}, {{1, 2102}}, 0, {}, {}, {}, {kMerkmalDosierung}},
        {5, {{4, 11}}, {{4, 12}}, 0, {}, {}, {}},
        {6, {{7, 4}}, {{7, 0}}, 0, {}, {}, {}, {kMerkmalModul7}},
        {7, {{1, 2103}}, {}, 0, {}, {}, {}},
    };
    // A stop without a known direction writes its own 0 to the lift module.
    m.hube = {{0, 5, 1, 3, 0, 2, 4, 7, 4}, {1, 5, 9, 11, 0, 10, 12, 8, 5}};
    m.merkmale = {{kMerkmalDosierung, 1, 1}, {kMerkmalModul7, -1, 0, 7}};
    m.richtungMerken = true;
    return m;
}

Kopfmodell BaueT470K() {
    Kopfmodell m;
    m.bloecke = ModellBloecke(170, 172, 11);
    // The common lock covers frames 0 to 14. Frame 15 lies outside it, which is why its row
    // carries nieGesperrt.
    m.antriebsrahmen = 15;
    m.hubrahmen = 3;
    // The first lift stands further below the drives; the lifts' main frame follows the drives'
    // one as on the head module's tester.
    m.abstaende = {.ersterHub = 700, .hauptrahmen = 80};
    m.kennvariante = 2;
    // Answers from the head module are matched by block number, not by row, so the slot that takes
    // the analog block's value must be named here.
    m.analogblockSlot = 0;
    const Bedarf vkw{kMerkmalVKW}, vkwOderSpar{0, kMerkmalVKW | kMerkmalSparVKW};
    const auto k = kNurKennvariante;
    m.slots = {
        {0, 1, 2000, k, Mty::WortOhne, false, 1, 1000},
        {1, 3, 108, k, Mty::WortOhne, false, 1, 10},
        {2, 3, 110, k, Mty::WortOhne, false, 1, 10},
        {3, 3, 126, k, Mty::ByteOhne, false, 10, 255},
        {4, 3, 112, k, Mty::WortOhne, false, 1, 10},
        {5, 3, 131, k, Mty::WortOhne, false, 1, 10},
        {8, 3, 118, k, Mty::WortOhne, false, 1, 100},
        {10, 3, 120, k, Mty::WortOhne},
        {11, 3, 122, k, Mty::WortOhne, false, 1, 100},
        {12, 3, 128},
        {15, 3, 106},
        {16, 3, 197},
        {17, 3, 105},
        {19, 5, 70},
        {20, 5, 50},
        {21, 5, 51},
        {22, 5, 52},
        {23, 5, 53},
        {24, 5, 100},
        {25, 5, 101},
        {27, 5, 103},
        {28, 5, 56, k, Mty::Pegel},
        {29, 5, 66, k, Mty::ByteOhne, false, 13, 1},
        {30, 5, 58},
        {31, 6, 51, k, Mty::ByteOhne, false, 1, 1, vkw},
        {32, 7, 52, k, Mty::ByteMit, true, 1, 1, vkwOderSpar},
        {33, 8, 52, k, Mty::ByteMit, true, 1, 1, vkwOderSpar},
        {34, 6, 52, k, Mty::ByteOhne, false, 1, 1, vkw},
        {35, 6, 53, k, Mty::ByteOhne, false, 1, 1, vkw},
        {39, 6, 103, k, Mty::ByteOhne, false, 1, 1, vkw},
        {40, 6, 58, k, Mty::ByteOhne, false, 1, 1, vkw},
        {41, 7, 51, k, Mty::ByteMit, true, 125, 1000},
        {42, 7, 50, k, Mty::ByteMit, true, 125, 1000},
        {43, 7, 53},
        {44, 8, 50, k, Mty::ByteMit, true, 125, 1000, vkwOderSpar},
        {45, 8, 53, k, Mty::ByteOhne, false, 1, 1, vkwOderSpar},
        {46, 10, 55},
    };
    m.eingaenge = {{0, Wrg::Zahl},   {1, Wrg::Fahrstufe},        {2, Wrg::EinAus},
                   {3, Wrg::EinAus}, {4, Wrg::EinAus},           {5, Wrg::EinAus},
                   {6, Wrg::EinAus}, {7, Wrg::EinAus},           {8, Wrg::Hub},
                   {9, Wrg::Hub},    {10, Wrg::Hub, vkwOderSpar}};
    // Frame 6 depends on kMerkmalVKW: with it the frame writes 1 and 2 to module 6, without it 48
    // and 16 to module 8.
    m.antriebe = {
        {0, {{5, 11}}, {{5, 12}}, 0, {}, {}, {19, 20, 21}},
        {1, {{5, 5}}, {{5, 6}}, 0, {}, {}, {22}},
        {2, {{5, 7}}, {{5, 8}}, 0, {}, {}, {}},
        {3, {{5, 9}}, {{5, 10}}, 0, {}, {}, {}},
        {4, {{1, 2101}}, {{1, 2102}}, 0, {}, {}, {}, {kMerkmalDosierung}},
        {5, {{6, 3}}, {{6, 4}}, 0, {}, {}, {}, vkw},
        {6, {{6, 1}}, {{6, 2}}, kMerkmalVKW, {{8, 48}}, {{8, 16}}, {}, vkwOderSpar},
        {7, {{6, 5}}, {{6, 6}}, 0, {}, {}, {}, vkw},
        {8, {{6, 7}}, {{6, 8}}, 0, {}, {}, {}, vkw},
        {15,
         {{10, 68}},
         {{10, 64}},
         0,
         {},
         {},
         {},
         {kMerkmalKnoten10, kMerkmalVKW | kMerkmalSparVKW},
         true},
    };
    m.hube = {{0, 7, 20, 24, 16, kKeinCode, kKeinCode, 41, 8},
              {1, 7, 17, 18, 16, kKeinCode, kKeinCode, 42, 9},
              {2, 8, 20, 24, 16, kKeinCode, kKeinCode, 44, 10, vkwOderSpar}};
    m.merkmale = {{kMerkmalVKW, 1, 0, 0, Simulationsregel::Variante1},
                  {kMerkmalSparVKW, 1, 1, 0, Simulationsregel::Variante2},
                  {kMerkmalDosierung, 1, 4, 0, Simulationsregel::Immer},
                  {kMerkmalKnoten10, 1, 6, 0, Simulationsregel::Variante1oder2}};
    m.offlineAuswerten = true;
    // Frame 6 has two sources: byte 11, or byte 12 if the machine has at least one of the two
    // features named.
    m.zustaende = {{0, 14}, {1, 15}, {2, 8},
                   {3, 9},  {4, 10}, {6, 11, 12, kMerkmalVKW | kMerkmalSparVKW},
                   {15, 19}};
    m.hubZustandRahmen = 2;
    m.hubZustandByte = 16;
    m.knoepfeUmDieAuswertung = true;
    m.freiUnter = comm::KommandoStatusAbfrage + 1;  // the engine's status poll counts as idle
    return m;
}

// The level table: below each bound the level beside it, else 100.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 10> kFuellstufen{{
    {194, 0},
    {278, 10},
    {342, 20},
    {401, 30},
    {460, 40},
    {518, 50},
    {597, 60},
    {649, 70},
    {692, 80},
    {706, 90},
}};

}  // namespace

// A default Bedarf passes for any machine; `eines` = 0 needs its own test because it shares no bit
// with anything. With `eines` = 128 | 256, a machine that has only 256 passes.
bool MerkmaleReichen(const Bedarf& b, Merkmale m) {
    return (m & b.alle) == b.alle && (b.eines == 0 || (m & b.eines) != 0);
}

bool TypReicht(const Bedarf& b, std::int16_t typ) { return b.nurTyp == 0 || b.nurTyp == typ; }

// Built on the first call and kept until the program ends, so row pointers taken from the model
// stay valid.
const Kopfmodell& ModellT350K() {
    static const Kopfmodell m = BaueT350K();
    return m;
}
const Kopfmodell& ModellT24KL() {
    static const Kopfmodell m = BaueT24KL();
    return m;
}
const Kopfmodell& ModellT470K() {
    static const Kopfmodell m = BaueT470K();
    return m;
}

// A search and not an index, since numbers have gaps: T350K has no slot 14, and callers must
// expect nullptr.
const Modellslot* ModellSlot(const Kopfmodell& m, int slot) {
    for (const Modellslot& s : m.slots)
        if (s.slot == slot) return &s;
    return nullptr;
}
const Modellantrieb* ModellAntrieb(const Kopfmodell& m, int rahmen) {
    for (const Modellantrieb& a : m.antriebe)
        if (a.rahmen == rahmen) return &a;
    return nullptr;
}
const Modellhub* ModellHub(const Kopfmodell& m, int rahmen) {
    for (const Modellhub& h : m.hube)
        if (h.rahmen == rahmen) return &h;
    return nullptr;
}

namespace {
// A model without a variant rule counts as matching, so its node 3 rows use `adresse` whatever the
// module reports.
bool KennvarianteGilt(const Kopfmodell& m, std::uint8_t variante3) {
    return !m.kennvariante || *m.kennvariante == variante3;
}
}  // namespace

std::int32_t ModellAdresse(const Kopfmodell& m, const Modellslot& s, std::uint8_t variante3) {
    if (s.modul != kModellVariante3Adresse || KennvarianteGilt(m, variante3) ||
        s.adresseSonst == kNurKennvariante)
        return s.adresse;
    return s.adresseSonst;
}

// The reverse of ModellAdresse; both must follow the same variant rule, or answers miss their
// slot. For T350K with variant 1, address 54 from module 3 finds slot 0 and 118 finds nothing. The
// first match wins, so an address must be unique within its module.
const Modellslot* ModellSlotDerAntwort(const Kopfmodell& m, std::uint8_t modul,
                                       std::int32_t adresse, std::uint8_t variante3) {
    const bool kenn = modul != kModellVariante3Adresse || KennvarianteGilt(m, variante3);
    for (const Modellslot& s : m.slots) {
        if (s.modul != modul || s.modul == kKopfModul) continue;
        if (kenn ? s.adresse == adresse
                 : s.adresseSonst != kNurKennvariante && s.adresseSonst == adresse)
            return &s;
    }
    return nullptr;
}

// The bounds rise, so the first one above the value decides, and a bound itself belongs to the
// next level: 193 gives 0, 194 gives 10, 706 gives 100.
std::int32_t Fuellstand(std::int32_t wort) {
    for (const auto& [grenze, stufe] : kFuellstufen)
        if (wort < grenze) return stufe;
    return 100;
}

// The bytes are joined unsigned first, and the later steps rely on that. A level has its high byte
// first: 1 and 44 make 300, which the table shows as 20.
std::int32_t ModellWert(const Modellslot& s, std::uint8_t erstes, std::uint8_t zweites) {
    std::int32_t v = 0;
    switch (s.typ) {
        case Mty::ByteOhne:
        case Mty::ByteMit: v = erstes; break;
        case Mty::WortMit:
        case Mty::WortOhne: v = erstes + 256 * zweites; break;
        case Mty::Pegel: v = erstes * 256 + zweites; break;
    }
    // The clip must come before the sign: on a signed byte 250 to 255 read as 0 instead of -6 to
    // -1, while 249 still becomes -7.
    if (s.clip && v >= kClipAb) v = 0;
    // Two's complement by hand: a byte of 200 becomes -56, and a word of bytes 254 and 255 goes
    // from 65534 to -2.
    if (s.typ == Mty::ByteMit && v > 127) v -= 256;
    if (s.typ == Mty::WortMit && v > 32767) v -= 65536;
    if (s.typ == Mty::Pegel) v = Fuellstand(v);
    return v;
}

// No clip, sign or level table here, and the first byte is the low one even for a level: 1 and 44
// are recorded as 11265, not 300.
std::uint32_t ModellRohwert(Modelltyp typ, std::uint8_t erstes, std::uint8_t zweites) {
    const bool byteTyp = typ == Mty::ByteOhne || typ == Mty::ByteMit;
    return static_cast<std::uint32_t>(erstes + 256 * (byteTyp ? 0 : zweites));
}

// A state outside the rule's range gives no word, so it never becomes a text index. The lift rule
// turns 1 into word 10 and 3 into word 19; 4 gives none.
std::optional<int> ModellZustandswort(Wortregel r, int zustand) {
    switch (r) {
        case Wrg::Zahl: return kModellZahl;
        case Wrg::Fahrstufe: {
            constexpr std::array<int, 4> w{14, 15, 16, 19};
            if (zustand >= 0 && zustand < 4) return w[static_cast<std::size_t>(zustand)];
            return std::nullopt;
        }
        case Wrg::EinAus:
            if (zustand == 0) return 12;
            if (zustand == 1) return 13;
            return std::nullopt;
        case Wrg::Hub: {
            constexpr std::array<int, 4> w{12, 10, 11, 19};
            if (zustand >= 0 && zustand < 4) return w[static_cast<std::size_t>(zustand)];
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A model that does not evaluate offline gets all bits at once, so nothing is hidden for lack of a
// feature.
Merkmale ModellMerkmale(const Kopfmodell& m, const Merkmalslage& lage) {
    if (lage.offline && !m.offlineAuswerten) return kAlleMerkmale;
    Merkmale ergebnis = 0;
    for (const Merkmalsquelle& q : m.merkmale) {
        bool an = false;
        // A module address takes precedence over byte and bit. A source past the end of its span
        // leaves the feature off.
        if (q.modul > 0) {
            const auto i = static_cast<std::size_t>(q.modul);
            an = i < lage.modulVorhanden.size() && state::Gesetzt(lage.modulVorhanden[i]);
        } else if (q.byte >= 0 && static_cast<std::size_t>(q.byte) < lage.block.size()) {
            an = (lage.block[static_cast<std::size_t>(q.byte)] >> q.bit & 1) != 0;
        }
        // The simulation rule can only add a feature; one already found above stays on.
        if (lage.offline) {
            switch (q.offline) {
                case Simulationsregel::Immer: an = true; break;
                case Simulationsregel::Variante1: an = an || lage.simVariante1; break;
                case Simulationsregel::Variante2: an = an || lage.simVariante2; break;
                case Simulationsregel::Variante1oder2:
                    an = an || lage.simVariante1 || lage.simVariante2;
                    break;
            }
        }
        if (an) ergebnis |= q.merkmal;
    }
    return ergebnis;
}

// On and off use the same test, so with unchanged features an off goes to the module the on went
// to. For an on-only frame the off list is empty.
std::vector<Kopfschreibung> AntriebSchreibungen(const Modellantrieb& a, bool ein, Merkmale m) {
    const bool ohne = a.mit != 0 && (m & a.mit) != a.mit;
    if (ein) return ohne ? a.einOhne : a.ein;
    return ohne ? a.ausOhne : a.aus;
}

// The directions matter for a stop alone. T24KL lift 0 stops with 2 after a raise, 4 after
// lowering and 0 with no direction; T350K stops with 16 in each case.
std::vector<Kopfschreibung> HubSchreibungen(const Modellhub& h, Hubbefehl b, bool hebt,
                                            bool senkt) {
    switch (b) {
        case Hubbefehl::Heben: return {{h.modul, h.heben}};
        case Hubbefehl::Senken: return {{h.modul, h.senken}};
        case Hubbefehl::Halt:
            if (hebt && h.haltNachHeben != kKeinCode) return {{h.modul, h.haltNachHeben}};
            if (senkt && h.haltNachSenken != kKeinCode) return {{h.modul, h.haltNachSenken}};
            return {{h.modul, h.halt}};
    }
    return {};
}

}  // namespace tester
