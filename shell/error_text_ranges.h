#pragma once
// Where a group-12 record with an index of 100..5699 puts its error text in Fehlertexte.
//
// The ranges are tested in a fixed order and the first that holds the index decides, so some
// overlapping ranges never reach their upper part (850..899 land in column 16, 4150 is entry
// 150 of column 36) and some columns are shared by two ranges (the record later in the file
// wins there).
#include <optional>

namespace shell {

struct Fehlertextplatz {
    int eintrag;  // 0..150
    int spalte;   // 0..60
    friend bool operator==(const Fehlertextplatz&, const Fehlertextplatz&) = default;
};

// The place of an index, or nothing when no range holds it.
std::optional<Fehlertextplatz> FehlertextPlatz(int index);

}  // namespace shell
