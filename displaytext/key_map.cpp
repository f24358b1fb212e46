/*
 * Maps keys of a German keyboard to display bytes, and printed characters back to keys, both by a
 * linear search in one table. The table is built at compile time from the listed special keys plus
 * generated letter rows, so changing a row affects both directions. For a typed character the two
 * are chained: TasteVonZeichen() first, then ZeichenVonTaste() with the key and shift state it
 * found.
 */
#include "displaytext/key_map.h"

#include <array>

namespace displaytext {

namespace {

// One key with a shift state: what a German keyboard prints on it and the byte it stores.
struct Tastenbelegung {
    int taste;
    int umschalt;
    char32_t aufdruck;
    std::uint8_t zeichen;
};

constexpr int kO = kOhneUmschalt, kU = kUmschalt, kG = kAltGr;

// The keys other than the letters (A..Z: 'a'..'z', Shift 'A'..'Z', added below).
constexpr Tastenbelegung kSonderTasten[] = {
    {32, kO, U' ', 32},   {32, kU, U' ', 32},   {32, kG, U' ', 32},
    {48, kO, U'0', 48},   {48, kU, U'=', 61},   {48, kG, U'}', 125},
    {49, kO, U'1', 49},   {49, kU, U'!', 33},   {50, kO, U'2', 50},   {50, kU, U'"', 34},
    {51, kO, U'3', 51},   {51, kU, U'§', 127},  {52, kO, U'4', 52},   {52, kU, U'$', 36},
    {53, kO, U'5', 53},   {53, kU, U'%', 37},   {54, kO, U'6', 54},   {54, kU, U'&', 38},
    {55, kO, U'7', 55},   {55, kU, U'/', 47},   {55, kG, U'{', 123},
    {56, kO, U'8', 56},   {56, kU, U'(', 40},   {56, kG, U'[', 91},
    {57, kO, U'9', 57},   {57, kU, U')', 41},   {57, kG, U']', 93},
    {77, kG, U'µ', 181},  {81, kG, U'@', 64},
    {186, kO, U'ü', 252},
    {187, kO, U'+', 43},  {187, kU, U'*', 42},  {187, kG, U'~', 126},
    {188, kO, U',', 44},  {188, kU, U';', 59},
    {189, kO, U'-', 45},  {189, kU, U'_', 95},
    {190, kO, U'.', 46},  {190, kU, U':', 58},
    {191, kO, U'#', 35},  {191, kU, U'\'', 39},
    {192, kO, U'ö', 246},
    {219, kO, U'ß', 223}, {219, kU, U'?', 63},
    {220, kU, U'°', 176},
    {222, kO, U'ä', 228},
    {226, kO, U'<', 60},  {226, kU, U'>', 62},
};

constexpr std::size_t kBuchstaben = 26;
constexpr std::size_t kBelegungen = std::size(kSonderTasten) + 2 * kBuchstaben;

// kBelegungen has to match the rows written here, the special keys plus two per letter; an index
// past the array would stop the compile-time evaluation.
constexpr std::array<Tastenbelegung, kBelegungen> TabelleBauen() {
    std::array<Tastenbelegung, kBelegungen> t{};
    std::size_t i = 0;
    for (const Tastenbelegung& b : kSonderTasten) t[i++] = b;
    for (int k = 0; k < static_cast<int>(kBuchstaben); ++k) {
        // For k = 2 the two rows are key 67 with 'c' (99) and key 67 plus Shift with 'C' (67).
        t[i++] = {'A' + k, kO, static_cast<char32_t>('a' + k), static_cast<std::uint8_t>('a' + k)};
        t[i++] = {'A' + k, kU, static_cast<char32_t>('A' + k), static_cast<std::uint8_t>('A' + k)};
    }
    return t;
}

constexpr std::array<Tastenbelegung, kBelegungen> kTastenbelegung = TabelleBauen();

}  // namespace

// Key and shift state must both match: key 50 with AltGr has no row and gives nothing.
std::optional<std::uint8_t> ZeichenVonTaste(int taste, int umschalt) {
    for (const Tastenbelegung& b : kTastenbelegung)
        if (b.taste == taste && b.umschalt == umschalt) return b.zeichen;
    return std::nullopt;
}

// The first matching row wins: the blank is listed for three shift states and comes back as key 32
// without Shift.
std::optional<DeutscheTaste> TasteVonZeichen(char32_t zeichen) {
    for (const Tastenbelegung& b : kTastenbelegung)
        if (b.aufdruck == zeichen) return DeutscheTaste{b.taste, b.umschalt};
    return std::nullopt;
}

}  // namespace displaytext
