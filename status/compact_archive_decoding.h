#pragma once
// Decoding of the error archive of the Dravlon and STM32 compact controllers. Records of five
// bytes: code, seconds, minutes, hours low, hours high.
// - Short archive, serial route: 31 bytes at 8-bit 159, the write index P (0..5) and six
//   records; record k (1..6) at bytes 5k - 4 .. 5k. The newest is record P (6 when P = 0).
// - Long archive, CAN route: 80 bytes at 16-bit 336, sixteen records without a write index;
//   record k (1..16) at bytes 5k - 5 .. 5k - 1, shown in stored order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "status/archive_cells.h"

namespace status {

inline constexpr std::uint8_t kKurzarchivAdresse = 159;
inline constexpr int kKurzarchivLaenge = 31;
inline constexpr int kKurzarchivEintraege = 6;
inline constexpr std::uint16_t kLangarchivAdresse = 336;
inline constexpr int kLangarchivLaenge = 80;
inline constexpr int kLangarchivEintraege = 16;

struct KompaktEintrag {
    int code = 0;  // 0: empty
    int sekunden = 0;
    int minuten = 0;
    int stunden = 0;
    bool operator==(const KompaktEintrag&) const = default;
};

// The records in display order, newest first; none when the write index is 6 or more.
std::optional<std::vector<KompaktEintrag>> KompaktEintraege(std::span<const std::uint8_t> daten,
                                                            bool lang);

// Columns of Fehlertexte for designation and text; none for a machine type outside the tables.
struct KompaktSpalten {
    int bezeichnung;
    int text;
};
std::optional<KompaktSpalten> DravlonSpalten(int maschinentyp);
std::optional<KompaktSpalten> Stm32KompaktSpalten(int maschinentyp);

struct KompaktZeile {
    std::string code;
    Zelltext bezeichnung;
    std::string zeitstempel;
    Zelltext fehlertext;
    bool operator==(const KompaktZeile&) const = default;
};

// A complete row: an empty record, codes from 100 and machine types without texts give empty
// cells, so no row keeps an earlier read's text.
KompaktZeile KompaktArchivZeile(const KompaktEintrag& eintrag,
                                const std::optional<KompaktSpalten>& spalten);

}  // namespace status
