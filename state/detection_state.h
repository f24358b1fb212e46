#pragma once
// Flags of the machine detection and of the single-controller connect routines that the engine,
// the status bar and the main window read.
#include "state/vb_types.h"

namespace state {

struct Erkennungszustand {
    VbBool AutoAdressierungAktiv = kFalsch;  // detection runs: no status poll, restart on loss
    VbBool ErkennungNeustart = kFalsch;      // the connection was lost while detection ran
    VbBool ErkennungTimeout = kFalsch;       // detection gave up
    VbBool BitteWarten = kFalsch;            // the channel is being closed and reopened
    VbBool HelloWiederholen = kFalsch;       // send the hello once more after a CAN-route answer
};

}  // namespace state
