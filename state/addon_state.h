#pragma once
// Shared state of the add-on windows: the stop flag, the battery choice list and the
// "Batterie.txt" table that the hybrid and compact windows share.
#include <array>
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace state {

inline constexpr int kBatteriezeilen = 16;           // rows of "Batterie.txt" kept
inline constexpr int kBatteriewerte = 16;            // values per row
inline constexpr int kBatterieauswahlEintraege = 51;  // the longest battery list (Dravlon)

struct Anbausatzzustand {
    VbBool AddonsAbbruch = kFalsch;  // -1 ends the add-on windows' read/write loops
    // Battery-table row shown by list entry k; every row a table keeps can be offered.
    std::array<std::uint8_t, kBatterieauswahlEintraege> BatterieIndex{};
    std::uint8_t BatterieAnzahl = 0;  // entries of the battery list filled last

    // --- "Batterie.txt", row r (replaced only by a valid table) ---
    int BatterieZeilen = 0;  // rows held
    std::array<std::uint8_t, kBatteriezeilen> BatterieKategorie{};
    std::array<std::int32_t, kBatteriezeilen> BatterieKapazitaet{};
    std::array<std::string, kBatteriezeilen> BatterieHersteller{};
    std::array<std::int32_t, kBatteriezeilen> BatterieSpalte5{};
    std::array<std::int32_t, kBatteriezeilen> BatterieMaskeHybrid{};
    std::array<std::int32_t, kBatteriezeilen> BatterieMaskeKompakt{};
    // BatterieParameter[r][v - 1] is battery value v (1..16).
    std::array<std::array<std::int32_t, kBatteriewerte>, kBatteriezeilen> BatterieParameter{};
};

}  // namespace state
