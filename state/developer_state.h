#pragma once
// Switches and flags of the developer tools that other subsystems read.
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Entwicklerzustand {
    VbBool BusSpyAktiv = kFalsch;              // the bus monitor is open: a drop unloads nothing
    VbBool BusmonStop = kFalsch;               // end the 21-22-23 read chain after this block
    VbBool EntwicklerTestLaeuft = kFalsch;     // the endurance test runs: a drop unloads nothing
    VbBool Uebertragung7Bit = kFalsch;         // force the 7-bit request framing
    std::uint8_t WartungResetLow = 0;          // service-interval reset value, low byte
    std::uint8_t WartungResetHigh = 0;         // service-interval reset value, high byte
    VbBool AsynchronFahrmodulLesen = kFalsch;  // standard editor shows 200 drive-module rows
};

}  // namespace state
