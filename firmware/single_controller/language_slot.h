#pragma once
// Where a Dravlon display-text file lands in the head controller: the number its name starts
// with picks the language slot, and each slot holds 32 blocks (64 for the T21F and T310F).
// A name without such a number, or a file longer than its slot, would overwrite another
// language, so the download refuses it instead of sending it to slot 0 or past its slot.
#include <cstdint>
#include <optional>
#include <string_view>

namespace firmware {

inline constexpr std::size_t kTextMindestLaenge = 2048;

// The slot 0..20 the file name starts with; none for a name without one or a larger number.
std::optional<int> Sprachslot(std::string_view dateiname);

// Bytes of one language slot for the machine type (30..35).
std::size_t SlotGroesse(int maschinentyp);

// The first block address of a text file in `slot`.
std::uint16_t Textblockadresse(int slot, int maschinentyp);

// A text file the download may send: a slot in its name, at least 2,048 bytes, not past its slot.
bool TextdateiPasst(std::string_view dateiname, std::size_t laenge, int maschinentyp);

}  // namespace firmware
