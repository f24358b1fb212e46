#pragma once
// The battery tables of the add-on windows: "Batterie.txt" (hybrid and compact windows, held in
// state::Anbausatzzustand) and the Dravlon table in its two variants (held here, for the
// Dravlon window). Each is a rule set of the one reader (battery_table_reader.h).
//
// Contract of both readers:
// - A missing table is not created: (3,9) is shown (no button, no colour, no wait) and the
//   result is false. An empty one is deleted, then the same.
// - A table not valid gives false and leaves the table in memory as it was; only a valid one
//   replaces it.
#include <array>
#include <cstdint>
#include <string>

#include "addons/battery_table_reader.h"

namespace shell {
class Anwendung;
class Textdatei;
}

namespace addons {

inline constexpr int kDravlonBatteriezeilen = 51;
inline constexpr int kDravlonBatteriewerte = 22;
inline constexpr int kDravlonModelle = 5;  // flags: T13N, T13F, T17F/T19K, T21F, T310F

struct Dravlonbatterietabelle {
    int Zeilen = 0;
    std::array<std::uint8_t, kDravlonBatteriezeilen> DravlonBatterieTyp{};
    std::array<std::string, kDravlonBatteriezeilen> DravlonBatterieName{};  // 16, blank-padded
    std::array<std::int32_t, kDravlonBatteriezeilen> DravlonBatterieId{};
    std::array<std::array<std::int32_t, kDravlonBatteriewerte>, kDravlonBatteriezeilen>
        DravlonBatterieWert{};  // [r][v - 1]
    std::array<std::array<std::uint8_t, kDravlonModelle>, kDravlonBatteriezeilen>
        DravlonBatterieModell{};  // [r][flag - 1]
};

// Opens a battery table at its system path. A missing one is reported with (3,9) (no button, no
// colour, no wait); an empty one is deleted, then the same; both give false.
bool BatterietabelleOeffnen(shell::Anwendung& anwendung, const std::string& systemPfad,
                            shell::Textdatei& datei);

// The rule sets.
const Tabellenregeln& BatterieRegeln();
const Tabellenregeln& DravlonRegeln(bool mitId);

// The Dravlon table's variant: the ID variant for a head software byte above 37 or type 35.
bool BatterieIdVariante(std::uint8_t kopfVersion, int maschinentyp);

// "maschinendaten\Batterie.txt" into the add-on state.
bool BatterieListeLesen(shell::Anwendung& anwendung);
// "maschinendaten\dravlon\BatterieDravlon[_IdVonta].txt" into `tabelle`.
bool BatterieListeDravlonLesen(shell::Anwendung& anwendung, Dravlonbatterietabelle& tabelle);

}  // namespace addons
