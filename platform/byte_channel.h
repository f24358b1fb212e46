#pragma once
// A duplex byte stream between the tool and a machine. Endpoints of an in-process pair meet on
// the loop's clock; with the line model each byte takes 10/38400 s (38,400 baud, 8N1) to arrive.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scheduler.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;

class ByteEndpoint {
public:
    virtual ~ByteEndpoint() = default;
    // Queues bytes for the far side.
    virtual void Write(const Bytes& data) = 0;
    // Takes every byte that has arrived.
    virtual Bytes ReadAll() = 0;
    virtual std::size_t Available() const = 0;
    // Bytes written but not yet arrived at the far side (the output count).
    virtual std::size_t Pending() const = 0;
    virtual void DiscardInput() = 0;
    virtual void DiscardOutput() = 0;
    // Called from the loop when new bytes have arrived.
    virtual void SetOnReceive(std::function<void()> fn) = 0;
    // Whether the receive callback set last runs for the next arrival (an endpoint that could
    // not arm a loop watch for it: no).
    virtual bool TellsOfInput() const { return true; }
    // The port behind this end failed or its far end went away (an adapter pulled, the far end
    // of a pseudo-terminal closed): nothing will arrive any more, and an empty read means that,
    // not a quiet line. It stays so for the life of the endpoint.
    virtual bool HungUp() const { return false; }
    // This end goes away: the far end hangs up and hears of it as of an arrival, as a
    // pseudo-terminal's slave does when its master closes.
    virtual void HangUp() {}
};

struct LineModel {
    bool enabled = false;
    int baud = 38400;
    int bitsPerByte = 10;  // start, 8 data, stop
    // Microseconds one byte occupies on the line.
    std::int64_t ByteTimeUs() const { return 1'000'000LL * bitsPerByte / baud; }
};

// Creates a connected pair of endpoints whose bytes travel on the scheduler's clock.
std::pair<std::shared_ptr<ByteEndpoint>, std::shared_ptr<ByteEndpoint>> MakeChannelPair(
    Scheduler& scheduler, LineModel line = {});

}  // namespace platform
