#pragma once
// The print range of the bus monitor: pages of 36 table rows (pages 1..20 cover the ring) or a
// range of ring offsets, typed into four fields. The window prints one picture per block, each
// with the table scrolled so that a block's first row is its top row.
//
// While typing, a page field that holds a whole number below 1 or above 20 becomes "1" or
// "20". Before printing every field is brought into range, a field without a number counting
// as 0: pages into 1..20, offsets into 0..719 (an offset above 720 is first taken as one the
// archive viewer showed and turned into a row of its page), a last below the first becomes the
// first. The fields then show what was printed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagnostics {

inline constexpr int kDruckzeilen = 36;  // data rows of one picture
inline constexpr int kDruckseitenMax = 20;

// The text a page field gets while typing, when it changes.
std::optional<std::string> SeitenfeldBeimTippen(std::string_view text);

struct Druckauftrag {
    std::array<std::string, 4> felder;  // Druckseiten(0..3) after the correction
    std::vector<int> obersteZeilen;     // table row at the top of each picture
};

// `nachSeiten`: Seitenauswahl(0). `lesePosition` and `satzNummer`: the archive viewer's page
// (0 when no archive was shown).
Druckauftrag DruckbereichBestimmen(bool nachSeiten, const std::array<std::string, 4>& felder,
                                   long lesePosition, long satzNummer);

}  // namespace diagnostics
