#pragma once
// Decoding one 720-byte snapshot of the head CPU's telegram ring into the words of the bus
// monitor's table. One loop over the ring serves every decode; a decode is a rule set (data):
// how a source byte is reduced, coloured and named, which address of which command means what
// and which stop trigger marks it, and the extra rules on Byte2 (head-CPU error, the viewer's
// info byte).
//
//   Standard     standard controller and STM32 head, live
//   Archiv       the archive viewer ("an:"/"von:", offline names from the address grid)
//   Single       single controllers (source 192 + node is the controller)
//   Hybridmodul  the hybrid module (192..254 the head CPU, fixed module names)
//
// A mark greys the byte's meaning cell, names the source byte of the first marked telegram
// (lowest ring index) as the stop pointer, counts trigger pairs for telegrams of the head CPU
// (controller) and fires the trigger. The checksum byte is named, never checked.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "diagnostics/busmon_vocabulary.h"

namespace diagnostics {

enum class Busmonregel { Standard, Archiv, Single, Hybridmodul };

// The stop triggers, StopTrigger(i).
enum Stopausloeser : int {
    kStopModulfehler = 0,
    kStopWarnung = 1,
    kStopKommando = 2,
    kStopParametrierung = 3,
    kStopZeitscheibe = 4,  // "Stop nach Parameter lesen" on the hybrid module
    kStopKopfFehler = 5,
    kOnlineAktualisierung = 6,  // no trigger: live redraw
};

// What a decode reads of the machine and the window.
struct Busmonumfeld {
    int familie = 0;       // Steuerungsfamilie
    int kopfUntertyp = 0;  // KopfUntertyp
    std::array<std::uint8_t, 21> modulAdresse{};
    bool online = true;  // viewer: offline the address grid names the modules
    std::array<std::string, 10> gitterWerte{};  // column 1 of the address grid
    std::array<bool, 7> trigger{};               // StopTrigger(0..6) checked
};

// One decoded ring byte.
struct Busmonzelle {
    std::uint8_t anzeige = 0;  // the hex cell's value: source rows show the kept value
    std::string quelle;        // column 4, source rows only
    std::optional<ui::Color> hexFarbe;  // source rows: red or green
    std::string bedeutung;     // column 5
    bool markiert = false;     // column 5 on light grey
};

// The marks of a capture or of a shown record: "(first) Stop-Pointer:", "Anzahl
// Triggerpaare:" and the fired trigger.
struct Markenstand {
    std::optional<int> stopPointer;
    int triggerpaare = 0;
    bool ausgeloest = false;
};

using Ringzellen = std::array<Busmonzelle, kRingLaenge>;

// Decodes the first `anzahl` bytes of `ring` (raw bytes as the head CPU recorded them) into
// `zellen`, adding to `marken`.
void Dekodieren(Busmonregel regel, const Busmonumfeld& umfeld,
                std::span<const std::uint8_t, kRingLaenge> ring, Ringzellen& zellen,
                Markenstand& marken, int anzahl = kRingLaenge);

// The kept source value of a raw source byte under a rule set (what the hex column shows).
std::uint8_t Quellwert(Busmonregel regel, std::uint8_t roh);

// The leading whole number of a text as the window reads typed numbers; 0 without one.
long Textzahl(std::string_view text);

}  // namespace diagnostics
