#pragma once
// Shared state of the display-text loaders and editors.
//
// EditTabelle(character, line, message) is EditTabelle[character][line][message] with
// character 0..19, line 0..1 and message 0..256; QuellTabelle likewise.
#include <array>
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace state {

using Anzeigetabelle = std::array<std::array<std::array<std::uint8_t, 257>, 2>, 20>;

struct Displaytextzustand {
    std::uint8_t DisplaytextAbbruch = 0;         // 1 = stop the loaders' loops (byte flag)
    std::int16_t DisplaytextWiederholungen = 0;  // blocks given up in the running download
    VbBool EditorAbbruch = kFalsch;              // a display-text editor was cancelled

    std::int16_t SprachAuswahl1 = -1;  // chosen language (list position, 100 all, -1 none)
    std::int16_t SprachAuswahl2 = -1;  // second slot / Dravlon group B choice; -1 none
    std::string SprachDatei1;          // table file built for SprachAuswahl1
    std::string SprachDatei2;          // table file built for SprachAuswahl2
    std::uint8_t SprachByte = 0;       // language byte of the blocks: slot, more, restore

    Anzeigetabelle EditTabelle{};   // the display text table being edited
    Anzeigetabelle QuellTabelle{};  // its read-only reference table
};

}  // namespace state
