#pragma once
// The shipped parameter lists as the simulated machine's tests check sample values against them:
// read from their source tables in data-src/parameterlisten.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/byte_channel.h"

namespace simtest {

// One described row of a parameter list: type (1, 2 8-bit; 3, 4 16-bit over this row and the
// next, low byte first; 5, 6 32-bit; the even ones signed), raw limits, offset, step and factor
// ("" when none).
struct ListRow {
    int type = 0;
    long min = 0;
    long max = 0;
    long offset = 0;
    long step = 0;
    std::string factor;
};
using ListRows = std::map<int, ListRow>;

inline ListRows ReadListTable(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(ZORVIK_SOURCE_DIR) / "data-src" / "parameterlisten" / (name + ".tsv");
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    ListRows rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {  // the column names
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        cells.resize(14);
        auto number = [&cells](int column) {
            return cells[column].empty() ? 0L : std::stol(cells[column]);
        };
        rows[static_cast<int>(number(0))] = {
            static_cast<int>(number(3)), number(7), number(8), number(11), number(12), cells[6]};
    }
    return rows;
}

// Tighter raw limits the tool puts on some rows: by the drive's variant, the head's version, or
// the asynchronous drive's own rows.
using Limits = std::map<int, std::pair<long, long>>;

// The rows of `values` (row r at index r - firstRow) that break their list's limits, as text.
inline std::string OutsideTheList(const platform::Bytes& values, int firstRow, const ListRows& list,
                                  const Limits& tighter = {}) {
    std::string outside;
    for (const auto& [row, limits] : list) {
        const int at = row - firstRow;
        const bool sixteenBit = limits.type == 3 || limits.type == 4;
        if (limits.type == 0 || at < 0 ||
            at + (sixteenBit ? 1 : 0) >= static_cast<int>(values.size()))
            continue;
        long raw = values[at];
        if (sixteenBit) raw += 256L * values[at + 1];
        if (limits.type == 4 && raw >= 32768) raw -= 65536;
        long min = limits.min;
        long max = limits.max;
        if (const auto it = tighter.find(row); it != tighter.end()) {
            min = std::max(min, it->second.first);
            max = std::min(max, it->second.second);
        }
        const bool onStep = limits.step < 1 || (raw - limits.offset) % limits.step == 0;
        if (raw < min || raw > max || !onStep) {
            outside += "row " + std::to_string(row) + " = " + std::to_string(raw) + " (" +
                       std::to_string(min) + ".." + std::to_string(max) +
                       (limits.step >= 1 ? " step " + std::to_string(limits.step) : "") + ") ";
        }
    }
    return outside;
}

}  // namespace simtest
