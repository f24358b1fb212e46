#pragma once
// The model tables of the STM32 head testers T350K (types 150..152), T24KL (160, 161) and
// T470K (170..172): one rule set (head_model_tester.h) reads one table per model.
//
// A table gives the head's blocks, the spacing of its frames, the analog slots (node, address,
// value type, clip, scale, what the machine must have), the digital inputs (block byte and state
// words), the drive and lift frames with their writes and ticked slots, the equipment features and
// where they come from, and the output states an offline evaluation shows. Features are bits; a row
// is shown when the machine has all of `alle`, one of `eines` (when given) and, for a layout row,
// the type `nurTyp` (0 any).
//
// Node 3's variant rule: a model with a `kennvariante` decodes node 3 by it. A row's `adresse`
// is read and decoded while the module at bus address 3 has that variant; with another variant
// the row is read at `adresseSonst` and decoded there, or, without one (kNurKennvariante), read
// at `adresse` and not decoded.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "comm/command_codes.h"
#include "tester/head_tester_layer.h"

namespace tester {

using Merkmale = std::uint32_t;
inline constexpr Merkmale kMerkmalP1 = 1u << 0;
inline constexpr Merkmale kMerkmalP2 = 1u << 1;
inline constexpr Merkmale kMerkmalP3 = 1u << 2;
inline constexpr Merkmale kMerkmalP4 = 1u << 3;
inline constexpr Merkmale kMerkmalModul7 = 1u << 4;
inline constexpr Merkmale kMerkmalModul12 = 1u << 5;
inline constexpr Merkmale kMerkmalDosierung = 1u << 6;
inline constexpr Merkmale kMerkmalVKW = 1u << 7;
inline constexpr Merkmale kMerkmalSparVKW = 1u << 8;
inline constexpr Merkmale kMerkmalKnoten10 = 1u << 9;
inline constexpr Merkmale kAlleMerkmale = ~Merkmale{0};

struct Bedarf {
    Merkmale alle = 0;
    Merkmale eines = 0;
    std::int16_t nurTyp = 0;
};
bool MerkmaleReichen(const Bedarf& b, Merkmale m);
bool TypReicht(const Bedarf& b, std::int16_t typ);

// Value types as the record file numbers them; Pegel is a level word, first byte high, shown
// by the level table.
enum class Modelltyp : std::uint8_t {
    ByteOhne = 0,
    ByteMit = 1,
    WortMit = 2,
    WortOhne = 3,
    Pegel = 4
};

inline constexpr std::int32_t kNurKennvariante = -1;
struct Modellslot {
    int slot = 0;
    std::uint8_t modul = 0;
    std::int32_t adresse = 0;
    std::int32_t adresseSonst = kNurKennvariante;  // node 3 with another variant
    Modelltyp typ = Modelltyp::ByteOhne;
    bool clip = false;  // 250 and more read as 0
    std::int16_t faktor = 1;
    std::int16_t teiler = 1;
    Bedarf bedarf{};
};

// How a digital input shows its state (ZustandText words).
enum class Wortregel { Zahl, Fahrstufe, EinAus, Hub };
struct Modelleingang {
    int byte = 0;  // of the digital head block
    Wortregel regel = Wortregel::EinAus;
    Bedarf bedarf{};
};

struct Modellantrieb {
    int rahmen = 0;
    std::vector<Kopfschreibung> ein, aus;  // aus empty: an on-only frame
    // Without `mit` the frame writes these instead (none: always ein/aus).
    Merkmale mit = 0;
    std::vector<Kopfschreibung> einOhne, ausOhne;
    std::vector<int> slots;  // ticked on, unticked off
    Bedarf bedarf{};
    bool nieGesperrt = false;  // its options stay enabled while a command waits
};

inline constexpr std::int16_t kKeinCode = -1;
struct Modellhub {
    int rahmen = 0;
    std::uint8_t modul = 0;
    std::int16_t heben = 0, senken = 0, halt = 0;
    // By the direction last given (kKeinCode: `halt` whatever it was).
    std::int16_t haltNachHeben = kKeinCode, haltNachSenken = kKeinCode;
    int slot = 0;     // analog slot ticked by a move
    int eingang = 0;  // digital input ticked by a move
    Bedarf bedarf{};
};

// Where a feature comes from: a bit of the equipment block, or a module present at a bus
// address; offline it is set by the simulation rule.
enum class Simulationsregel { Immer, Variante1, Variante2, Variante1oder2 };
struct Merkmalsquelle {
    Merkmale merkmal = 0;
    int byte = -1;
    int bit = 0;
    int modul = 0;  // ModulVorhanden at this address instead of a bit
    Simulationsregel offline = Simulationsregel::Immer;
};

// How far apart the model stands its frames (twips): each drive frame below the all-off frame or
// the drive frame above it, the first lift below the last drive frame, each further lift below
// the one above, and the lifts' main frame below the drives' one.
struct Rahmenabstaende {
    ui::Twips antriebe = 200;
    ui::Twips ersterHub = 500;
    ui::Twips hube = 500;
    ui::Twips hauptrahmen = 200;
};

// An option state of the equipment block (1 = on), or `zusatzbyte` = 1 with `zusatzMit`.
struct Modellzustand {
    int rahmen = 0;
    int byte = 0;
    int zusatzbyte = -1;
    Merkmale zusatzMit = 0;
};

struct Kopfmodell {
    Kopfbloecke bloecke;
    int antriebsrahmen = 0;  // drive frames 0..n-1 are enabled and disabled together
    int hubrahmen = 0;
    Rahmenabstaende abstaende;
    std::optional<std::uint8_t> kennvariante;  // node 3's variant rule
    int analogblockSlot = -1;                  // the slot of head block bytes 14, 15
    std::vector<Modellslot> slots;
    std::vector<Modelleingang> eingaenge;  // input k = slot 50 + k
    std::vector<Modellantrieb> antriebe;   // in layout order
    std::vector<Modellhub> hube;
    std::vector<Merkmalsquelle> merkmale;
    bool offlineAuswerten = false;         // offline evaluates an all-zero block by the simulation
    std::vector<Modellzustand> zustaende;  // shown by the evaluation
    int hubZustandRahmen = -1, hubZustandByte = -1;  // a lift the block shows (1 up, 2 down)
    bool richtungMerken = false;  // lift stops by the direction last given, kept over a close
    bool knoepfeUmDieAuswertung = false;  // buttons disabled while the equipment is read
    // Frames are freed once the mailbox's code is below this (the empty mailbox by default).
    std::uint8_t freiUnter = comm::KommandoKeins + 1;
};

const Kopfmodell& ModellT350K();
const Kopfmodell& ModellT24KL();
const Kopfmodell& ModellT470K();

const Modellslot* ModellSlot(const Kopfmodell& m, int slot);
const Modellantrieb* ModellAntrieb(const Kopfmodell& m, int rahmen);
const Modellhub* ModellHub(const Kopfmodell& m, int rahmen);

// The address a slot is read at, with node 3's variant now.
std::int32_t ModellAdresse(const Kopfmodell& m, const Modellslot& s, std::uint8_t variante3);
// The slot an answer of (node, address) decodes into; none: not decoded.
const Modellslot* ModellSlotDerAntwort(const Kopfmodell& m, std::uint8_t modul,
                                       std::int32_t adresse, std::uint8_t variante3);
// The value of two data bytes by the slot's type: byte types take the first alone, words the
// second as high byte, a level the first; then the clip, the sign, the level table.
std::int32_t ModellWert(const Modellslot& s, std::uint8_t erstes, std::uint8_t zweites);
// 0, 10, .. 100 by the level table.
std::int32_t Fuellstand(std::int32_t wort);
// The record line's raw value: first byte + 256 × second, the second 0 for the byte types.
std::uint32_t ModellRohwert(Modelltyp typ, std::uint8_t erstes, std::uint8_t zweites);

// The state word of an input (ZustandText index); kZustandAlsZahl for the number itself; none
// leaves the cell as it is.
inline constexpr int kModellZahl = -1;
std::optional<int> ModellZustandswort(Wortregel r, int zustand);

struct Merkmalslage {
    bool offline = false;
    bool simVariante1 = false;
    bool simVariante2 = false;
    std::span<const std::uint8_t> block;  // the equipment block (all-zero offline)
    std::span<const state::VbBool> modulVorhanden;
};
Merkmale ModellMerkmale(const Kopfmodell& m, const Merkmalslage& lage);

// The writes of a drive click and of a lift click (lift: the direction last given).
std::vector<Kopfschreibung> AntriebSchreibungen(const Modellantrieb& a, bool ein, Merkmale m);
enum class Hubbefehl { Heben, Halt, Senken };
std::vector<Kopfschreibung> HubSchreibungen(const Modellhub& h, Hubbefehl b, bool hebt, bool senkt);

}  // namespace tester
