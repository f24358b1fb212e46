#pragma once
// The tables of the STM32 head-module tester (types 100 to 116): what each slot requests and how
// its answer decodes, the scale of the analog slots, the slot groups that the equipment block
// switches off, the state bytes of the outputs and lifts, and the writes of each output and lift
// by head kind (3 combustion head, 2 battery head, any other kind). The window reads them only
// through these functions, so a model tester is another set of tables.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tester/slot_values.h"

namespace tester {

inline constexpr std::uint8_t kKopfknoten = 1;
inline constexpr std::int32_t kKopfAnalogblock = 1000;   // 26 bytes, slot 24 from bytes 20, 21
inline constexpr std::int32_t kKopfDigitalblock = 1020;  // 20 bytes, the input states
inline constexpr std::int32_t kKopfAusstattung = 1040;   // 40 bytes, presence bits and states
inline constexpr std::int32_t kKopfAllesAus = 1100;      // [0, 0] switches every output off
inline constexpr std::int32_t kModulAusgabeAdresse = 2;  // [0, code] switches an output
inline constexpr int kKopfAnalogblockAnzahl = 26;
inline constexpr int kKopfDigitalblockAnzahl = 20;
inline constexpr int kKopfAusstattungAnzahl = 40;
inline constexpr int kKopfSlotAnalogblock = 24;
inline constexpr int kKopfAntriebe = 14;   // output frames 0..13 (13 never shown)
inline constexpr int kKopfHubmotoren = 6;  // lift frames 0..5

// The request of a slot: node, address and value type.
struct Kopfanfrage {
    std::uint8_t modul = 0;
    std::int32_t adresse = 0;
    Werttyp typ = Werttyp::ByteOhne;
};
std::optional<Kopfanfrage> KopfAnfrage(int slot);
// The slot of a module answer (node, address): none for a node or address the table lacks.
std::optional<int> KopfSlotDerAntwort(std::uint8_t modul, std::int32_t adresse);
std::int16_t KopfTeiler(int slot);

// The word a digital row k shows for its state; none leaves the cell as it is. The index is
// into ZustandText; -1 stands for the state's own number, -2 for "Config".
inline constexpr int kZustandAlsZahl = -1;
inline constexpr int kZustandConfig = -2;
int KopfEingangsbyte(int k);  // the byte of the digital block row k shows; -1 none
std::optional<int> KopfZustandswort(int k, int zustand);

// Which head kind a table column is for.
enum class Kopfart { Verbrenner, Batterie, Andere };
Kopfart KopfartVon(std::uint8_t kopfUntertyp);

// Output k on or off: the node and the codes written one after the other; no codes for an
// output the kind does not switch. `mitAusgang10` is the equipment byte 1 bit 4.
struct Kopfschaltung {
    std::uint8_t modul = 0;
    std::vector<std::int16_t> codes;
};
Kopfschaltung KopfAusgang(Kopfart art, int k, bool ein);
// The slots an output ticks when switched on and unticks when switched off.
std::vector<int> KopfAusgangSlots(Kopfart art, int k, bool ein);

// Lift k: the node and codes of up, stop and down; lift 4 depends on the direction it was last
// given (`hebt`, `senkt`).
enum class Hubrichtung { Heben, Halt, Senken };
Kopfschaltung KopfHub(Kopfart art, int k, Hubrichtung r, bool hebt, bool senkt);
std::vector<int> KopfHubSlots(int k);  // analog and digital slots a move ticks
inline constexpr std::int32_t kHubDigitalSlots[] = {55, 56, 57, 53};

// The state byte of output k / lift k in the equipment block; -1 none.
int KopfAusgangsbyte(int k);
int KopfHubbyte(int k);

// What the equipment block's presence bits leave out.
struct Kopfausstattung {
    std::vector<bool> ausgang;   // per output frame 0..13: present
    std::vector<bool> hub;       // per lift frame 0..5: present
    std::vector<int> ohneSlots;  // slots not in use (analog and digital)
    bool ausgang10 = false;      // output 7 on also switches output 10 off
};
Kopfausstattung KopfAusstattungAus(std::span<const std::uint8_t> block);

}  // namespace tester
