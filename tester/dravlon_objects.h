#pragma once
// What the Dravlon tester reads and shows per model group: which object offset each slot reads
// with which value type, the state texts of the digital objects, the rows and frames of each
// screen, and the output codes written into the mode word.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tester/slot_values.h"

namespace tester::dravlon {

// Types 30 and 31, 32, 33, and 34 and 35 (which share one table).
enum class Modellgruppe { T13F, T17F, T19K, T21F };
std::optional<Modellgruppe> GruppeVon(int maschinentyp);

struct Analogobjekt {
    int slot;
    int offset;
    Werttyp typ;
};
struct Digitalobjekt {
    int slot;
    int offset;
};

std::span<const Analogobjekt> Analogobjekte(Modellgruppe g);
std::span<const Digitalobjekt> Digitalobjekte(Modellgruppe g);
// The object offset a slot reads on the model; none for a slot the model does not poll.
std::optional<int> Objektoffset(Modellgruppe g, int slot);
// Name and unit of an analog slot: types 30 and 31 borrow the numbering of the other models.
int Textindex(Modellgruppe g, int slot);

struct Maske {
    int zeilenMesswerte;
    int zeilenEingaenge;
    std::vector<int> unbenutzt;  // slots whose rows exist empty
    std::vector<int> rahmen;     // drive frames shown
    bool hubmotoren;
};
const Maske& MaskeVon(Modellgruppe g);

inline constexpr int kAntriebe = 10;
inline constexpr int kHubmotoren = 2;
inline constexpr int kOperatingObjekt = 13;
inline constexpr int kHubObjekt = 16;
inline constexpr std::int16_t kAlleAus = 100;
inline constexpr int kZustandConfig = 5;

// On and off codes of drive frame i; none for frame 5 (it sends nothing).
std::optional<std::int16_t> EinCode(int maschinentyp, int frame);
std::optional<std::int16_t> AusCode(int maschinentyp, int frame);
// Lift i: up, down, stop.
std::int16_t HebenCode(int lift);
std::int16_t SenkenCode(int lift);
std::int16_t HaltCode(int lift);

// The state of lift i in the lift object (bits 2..3 for lift 0, bits 0..1 for lift 1).
std::int16_t HubZustand(std::uint8_t low, int lift);
// The digital slot of lift i and the analog slots a drive switched on ticks (frames 0, 1).
constexpr int HubSlot(int lift) { return 51 + lift; }
std::optional<int> StromSlot(int frame);

}  // namespace tester::dravlon
