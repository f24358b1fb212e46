#pragma once
// The head CPU's record of its module bus: a ring of 720 bytes (120 telegrams of six bytes) with
// a write index, and the snapshot the service link fetches in three blocks of 240 bytes.
#include <array>
#include <cstdint>

#include "platform/byte_channel.h"

namespace sim {

inline constexpr std::size_t kBusMonitorRingBytes = 720;
inline constexpr std::size_t kBusMonitorBlockBytes = 240;

struct BusMonitorSnapshot {
    std::array<std::uint8_t, kBusMonitorRingBytes> ring{};
    std::uint16_t pointer = 0;  // write index at the moment of the snapshot
    std::uint32_t written = 0;  // bytes written since the snapshot before
};

class BusMonitorRing {
public:
    // Appends bus traffic at the write index, wrapping at the end of the ring.
    void Record(const platform::Bytes& bytes);

    // For tests that set the ring up themselves. Put writes bytes from ring index `at` on
    // (wrapping) and moves neither the write index nor the count of bytes written. SetPointer
    // sets the write index the next snapshot reports, also one outside the ring (a head that
    // reports nonsense; later traffic goes on at it modulo 720). SetWritten sets the count the
    // next snapshot reports (an overrun above 720).
    void Put(std::size_t at, const platform::Bytes& bytes);
    void SetPointer(std::uint16_t pointer) { pointer_ = pointer; }
    void SetWritten(std::uint32_t written) { written_ = written; }
    std::uint16_t Pointer() const { return pointer_; }
    const std::array<std::uint8_t, kBusMonitorRingBytes>& Ring() const { return ring_; }

    // What a snapshot taken now would hold; Keep makes it the one the later blocks are served from
    // and starts counting the written bytes again.
    BusMonitorSnapshot Current() const { return {ring_, pointer_, written_}; }
    void Keep(const BusMonitorSnapshot& snapshot);
    // The snapshot kept last, or the current state before the first one.
    BusMonitorSnapshot Last() const { return kept_ ? snapshot_ : Current(); }

private:
    std::array<std::uint8_t, kBusMonitorRingBytes> ring_{};
    std::uint16_t pointer_ = 0;
    std::uint32_t written_ = 0;
    BusMonitorSnapshot snapshot_;
    bool kept_ = false;
};

}  // namespace sim
