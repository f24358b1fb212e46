#pragma once
// Decoding of the hybrid head's error archive: 24 bytes at 8-bit address 58, four codes at the
// even bytes 0..6 and four stamps of seconds x 2, minutes, hours low, hours high from byte 8.
// The entries form a ring in time order; the grid shows the newest in row 1.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "status/archive_cells.h"

namespace status {

inline constexpr std::uint8_t kHybridArchivAdresse = 58;
inline constexpr int kHybridArchivLaenge = 24;
inline constexpr int kHybridEintraege = 4;

struct HybridEintrag {
    int code = 0;  // 0: empty
    int sekunden = 0;
    int minuten = 0;
    int stunden = 0;
    bool operator==(const HybridEintrag&) const = default;
};

using HybridArchiv = std::array<HybridEintrag, kHybridEintraege>;

HybridArchiv HybridEintraege(std::span<const std::uint8_t> daten);
// The offline test mode's four entries: codes counted on from `zaehler`, stamps 10 h 20 m 30 s
// for the newest down to 7 h 17 m 27 s.
HybridArchiv HybridSimulation(int& zaehler);
// The first entry whose successor is earlier starts the ring; none: entry 0.
int HybridAeltester(const HybridArchiv& archiv);

struct HybridZeile {
    Zelltext bezeichnung;
    std::string code;
    std::string zeitstempel;
    Zelltext fehlertext;
    bool operator==(const HybridZeile&) const = default;
};

// Rows 1..4 (index 0 is row 1), newest first. Codes from 60 on have no designation of their
// own: their row shows stamp and code, no designation and the last text of the table.
std::array<HybridZeile, kHybridEintraege> HybridZeilen(const HybridArchiv& archiv);

}  // namespace status
