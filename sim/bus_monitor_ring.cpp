#include "sim/bus_monitor_ring.h"

namespace sim {

void BusMonitorRing::Record(const platform::Bytes& bytes) {
    for (std::uint8_t b : bytes) {
        ring_[pointer_] = b;
        pointer_ = static_cast<std::uint16_t>((pointer_ + 1) % kBusMonitorRingBytes);
        ++written_;
    }
}

void BusMonitorRing::Keep(const BusMonitorSnapshot& snapshot) {
    snapshot_ = snapshot;
    kept_ = true;
    // Only what was written after the snapshot counts towards the next one.
    written_ -= snapshot.written <= written_ ? snapshot.written : written_;
}

}  // namespace sim
