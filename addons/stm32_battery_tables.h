#pragma once
// The battery tables of the STM32 windows, each a rule set of the one reader
// (battery_table_reader.h):
// - the charger table "maschinendaten\Modul_STM32\BatterieLademodulDAV_Parameter.txt":
//   32 columns (type code word, name of at most 16, bytes and words of the charger's block,
//   offer flags 28..32); 31 records kept;
// - the STM32 compact table "maschinendaten\Kompakt_STM32\BatterieSTM32Kompakt.txt":
//   12 columns (type code word, name of at most 30, offer flag, nine flags checked only).
//
// Contract:
// - A table is returned only when it is valid: no broken rule and at least `mindestSaetze`
//   complete records (5 for the charger table, 1 for the T470K and the compact table). A
//   missing or empty file shows (3,9) as every battery table does; then std::nullopt.
// - Records keep their file columns: zahlen[c - 1] is column c (the name column holds 0).
// - The charger block is 32 bytes; bytes 24 and 31 are not the table's: they come from the
//   block read last. A record matches a block when the type code and every table-fed byte
//   are equal.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addons/battery_table_reader.h"

namespace shell {
class Anwendung;
}

namespace addons {

inline constexpr int kLadetabelleSpalten = 32;
inline constexpr int kKompakttabelleSpalten = 12;
inline constexpr int kStm32Batteriezeilen = 31;
inline constexpr std::size_t kLadeblockLaenge = 32;

using Ladeblock = std::array<std::uint8_t, kLadeblockLaenge>;

struct Stm32Batterie {
    std::uint16_t typ = 0;
    std::string name;            // padded with blanks (16 or 30)
    std::vector<std::int32_t> spalten;  // [c - 1] = column c
};

const Tabellenregeln& LadetabelleRegeln(int mindestSaetze);
const Tabellenregeln& Stm32KompaktRegeln();

std::optional<std::vector<Stm32Batterie>> BatterielisteLademodulLesen(shell::Anwendung& anwendung,
                                                                      int mindestSaetze);
std::optional<std::vector<Stm32Batterie>> BatterielisteStm32KompaktLesen(
    shell::Anwendung& anwendung);

// The charger's block for a record of the charger table; bytes 24 and 31 from `gelesen`.
Ladeblock LadeblockBauen(const Stm32Batterie& satz, const Ladeblock& gelesen);
// True when the record fills `block` as LadeblockBauen would (bytes 24 and 31 not compared).
bool LadeblockPasst(const Stm32Batterie& satz, const Ladeblock& block);

}  // namespace addons
