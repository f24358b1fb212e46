#pragma once
// Connection state: whether a machine is connected, which route carries the byte stream and
// which command set and request framing are in force.
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Verbindungszustand {
    std::uint8_t Online = 0;           // 1 = a connection is open / a machine is simulated
    VbBool OfflineTestmode = kFalsch;  // a machine is simulated; nothing goes to the port

    // --- library routes ---
    VbBool CanGewuenscht = kFalsch;   // the CAN library route is wanted
    VbBool CanAktiv = kFalsch;        // the CAN library is started and carries the byte stream
    VbBool CanPortOffen = kFalsch;    // virtual open state of the CAN route (while CanAktiv)
    VbBool QtrvGewuenscht = kFalsch;  // the second library's route is wanted
    VbBool QtrvAktiv = kFalsch;       // the second library is started and carries the stream
    VbBool QtrvPortOffen = kFalsch;   // virtual open state of the second route (while QtrvAktiv)

    // --- command set and framing ---
    VbBool SinglesteuerungModus = kFalsch;  // the single-controller command set is in use
    VbBool SiebenBitModus = kFalsch;        // requests use the 7-bit framing in this cycle
    VbBool SiebenBitIcon = kFalsch;         // the main window's icon shows the 7-bit mode
};

}  // namespace state
