/*
 * Both sources read the steady clock, which setting the system time does not move, and differ only
 * in unit.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {

std::int64_t RealClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t MonotonicCounter::Count() const {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
