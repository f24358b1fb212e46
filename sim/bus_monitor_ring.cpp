/*
 * Keeps recent bus bytes in a ring that overwrites its oldest content.
 */
#include "sim/bus_monitor_ring.h"

namespace sim {

void BusMonitorRing::Record(const platform::Bytes& bytes) {
    // SetPointer may have left an index outside the ring, so 725 becomes 5 before the first store.
    pointer_ = static_cast<std::uint16_t>(pointer_ % kBusMonitorRingBytes);
    for (std::uint8_t b : bytes) {
        ring_[pointer_] = b;
        pointer_ = static_cast<std::uint16_t>((pointer_ + 1) % kBusMonitorRingBytes);
        ++written_;
    }
}

void BusMonitorRing::Put(std::size_t at, const platform::Bytes& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ring_[(at + i) % kBusMonitorRingBytes] = bytes[i];
}

// Traffic recorded between Current and Keep stays counted: 42 written less 30 kept leaves 12.
void BusMonitorRing::Keep(const BusMonitorSnapshot& snapshot) {
    snapshot_ = snapshot;
    kept_ = true;
    // Only what was written after the snapshot counts towards the next one.
    written_ -= snapshot.written <= written_ ? snapshot.written : written_;
}

}  // namespace sim
