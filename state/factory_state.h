#pragma once
// Shared state of the factory-parameter windows.
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Werkparameterzustand {
    VbBool WerkparameterAbbruch = kFalsch;        // -1 ends a running read, write or archive
    std::int16_t WerkparameterAnzahl = 0;         // head block bytes (32/42 compact, 128 STM32)
    std::int16_t DravlonWerkparameterAnzahl = 0;  // Dravlon head block bytes (128 once opened)
};

}  // namespace state
