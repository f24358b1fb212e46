#pragma once
// What the protocol engine shares with the windows and the rest of comm/: the answer as
// received, whether a telegram is in flight, the poll tick, the port-search probe and the
// seconds counters. What only the engine uses (the request being sent, its lengths and checksums,
// the cycle's times, the busy limit) it keeps to itself, in comm::Engineintern.
#include <array>
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Protokollzustand {
    // --- the telegram in flight ---
    std::array<std::uint8_t, 256> EmpfangsPuffer{};  // the answer as received
    VbBool TelegrammGesendet = kFalsch;  // a telegram was handed to the channel, answer pending
    VbBool SendePufferLeer = kFalsch;    // the request has left the output buffer; watchdog runs
    std::uint8_t AntwortEmpfangen = 0;   // 1 = a complete answer was read in this cycle (byte flag)

    // --- poll tick ---
    std::uint8_t PollFlag = 0;  // 1 = a poll tick is pending (byte flag)

    // --- port search probe ---
    VbBool PortSucheProbe = kFalsch;    // one probe telegram of the port search is pending
    VbBool PortSucheAntwort = kFalsch;  // the last probe got a valid answer

    // --- seconds counters of the main window's 1 s timer: 0..30000, then 0 ---
    std::int16_t Sekunden = 0;   // reset by its users to time a wait
    std::int16_t Sekunden2 = 0;  // never reset; windows measure by its changes
};

}  // namespace state
