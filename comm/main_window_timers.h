#pragma once
// The intervals the main window's four engine timers start with, as it loads: the answer
// watchdog (Timer1), the poll tick (Timer2), the engine clock (Timer3) and the seconds
// counters (Timer4). The main window and the engine tests' stand-in of it both take them from
// here, so that the engine runs on the same clock in both.
#include <cstdint>

#include "comm/engine_context.h"
#include "comm/mode_control.h"

namespace comm::hauptfenstertakt {

inline constexpr std::int32_t kAntwortWaechterMs = 2000;
inline constexpr std::int32_t kPollTaktMs = PollTaktRuhe;
inline constexpr std::int32_t kEngineZyklusMs = ZyklusMs;
inline constexpr std::int32_t kSekundenMs = 1000;

}  // namespace comm::hauptfenstertakt
