#pragma once
// The standard head's system parameters: EEPROM bytes 4..24 of the head CPU against the rows
// of the head's table (ModulTyp 0). Whole bytes map to one row each, the flag bits of byte 6
// (and, for machine type 2, the two-bit field in bits 4..5 of byte 5) to rows of 0/1 (0..3),
// and rows 30 and 31 carry bytes 5 and 6 whole. Layout A serves machine types 0, 1 and 3,
// layout B machine type 2; for any other type only rows 30 and 31 are converted. Rows 24..29
// have no EEPROM byte.
//
// The head block is always read and written at address 4 with 21 bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace state {
struct Programm;
}

namespace parameter {

inline constexpr int kKopfAdresse = 4;       // first EEPROM byte of the head block
inline constexpr int kKopfBlocklaenge = 21;  // bytes 4..24

// The head block as the editor sends it: byte n at n - kKopfAdresse.
using Kopfblock = std::array<std::uint8_t, kKopfBlocklaenge>;

// Where a head row lives in the EEPROM block.
struct Kopfzeile {
    enum class Art : std::uint8_t {
        Byte,    // the whole byte
        Flag,    // one bit, the row holds 0 or 1
        Zweibit  // bits `bit` and `bit` + 1 as a number 0..3
    };
    Art art = Art::Byte;
    std::uint8_t eepromByte = 0;  // 4..24
    std::uint8_t bit = 0;         // lowest bit for Flag and Zweibit
};

// The layout of rows 0..23 for a machine type (MaschinenTypAuswahl); none outside 0..3.
std::optional<std::span<const Kopfzeile, 24>> KopfLayout(int maschinenTyp);

// ConvertReadSystemParameter: LeseDaten (byte n at n - LeseAdresse) into rows 0..23, 30 and 31
// of ParameterWerte of ModulTyp, by MaschinenTypAuswahl. Types 0 and 3 read a row 1 of 6 as 5.
void ConvertReadSystemParameter(state::Programm& p);

// ConvertWriteSystemParameter: rows 0..23, 30 and 31 of ParameterWerte of ModulTyp into
// `block`, the whole flag bytes first, then every row, so a bit owned by a flag row always comes
// from that row. Types 0 and 3 write a row 1 of 5 as 6. Outside types 0..3 only bytes 5 and 6;
// the other bytes of `block` keep what they held. The mailbox is not touched.
void ConvertWriteSystemParameter(state::Programm& p, Kopfblock& block);

// Kopf_Flagbits after the head row `zeile` was taken over: mirrors a flag row into its bit of
// row 31 (1 sets it, any other value clears it) and layout B's row 10 into bits 4..5 of row 30
// (3, 2, 1 or 0; any other value clears them). Other rows and machine types change nothing.
void KopfFlagbitsNachfuehren(state::Programm& p, int zeile);

}  // namespace parameter
