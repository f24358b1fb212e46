#pragma once
// Step 11 of the engine cycle: the main window's status bar panels, the on/off label, the
// family label while offline, and the menus of families 0 and 4, refreshed at the end of every
// cycle. The texts are built into reused buffers and the window writes only what changed, so a
// cycle allocates nothing.
#include <cstdint>
#include <string>

namespace comm {

struct Enginekontext;

void StatusleisteAuffrischen(Enginekontext& e);

// A number as the classic Str() gives it: a leading blank for the sign of a number >= 0.
void ZahlAnhaengen(std::string& text, std::int64_t zahl);
// A number in upper-case hexadecimal without leading zeros (Hex()), or with `stellen` digits.
void HexAnhaengen(std::string& text, std::uint32_t zahl, int stellen = 0);

}  // namespace comm
