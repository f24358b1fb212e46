#pragma once
// The in-memory parameter images shared by the parameter editors, the factory-parameter
// windows and the add-on windows, with the copies last exchanged with the machine.
//
// ParameterWerte(row, module type) is ParameterWerte[row][ModulTyp], row 0..265, module type
// 0..21 (in the hybrid-module and STM32 head families the module type is the bus address).
#include <array>
#include <cstdint>

#include "state/vb_types.h"

namespace state {

// A byte per row 0..265 and module type 0..21, indexed [row][ModulTyp].
template <typename T>
using ZeilenJeModul = std::array<std::array<T, 22>, 266>;

struct Parameterabbilder {
    ZeilenJeModul<std::uint8_t> ParameterWerte{};           // parameter block of each module type
    ZeilenJeModul<std::uint8_t> ParameterWerteMaschine{};   // the block as last read or written
    std::array<std::uint8_t, 1001> KompaktWerte{};          // compact, Dravlon and STM32 compact
                                                            // head block; byte i at address 16 + i
    std::array<std::uint8_t, 1001> KompaktWerteMaschine{};  // the block as last read or written
    std::array<std::int32_t, 1001> HybridWerte{};           // hybrid head words 0..65535
    std::array<std::int32_t, 1001> HybridWerteMaschine{};   // the words as last read or written
    std::int16_t HybridParameterAnzahl = 78;                // words of the hybrid head block

    std::array<VbBool, 22> ModulGeladen{};      // the module type's defaults are already loaded
    std::array<VbBool, 22> ParameterGueltig{};  // the image was read from the machine or a file
    // ParameterWerteMaschine of the module type holds what the machine holds (read or
    // acknowledged as written); while unknown every byte of the block counts as changed.
    std::array<VbBool, 22> MaschinenkopieBekannt{};
};

}  // namespace state
