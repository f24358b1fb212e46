#pragma once
// Assembles request telegrams from the bytes as they arrive, in both framings.
//
// Bytes before a start byte are skipped. A frame that turns out wrong (bad checksum, impossible
// length, a byte with bit 7 set inside a 7-bit frame) is given up, and the search for a start
// byte resumes at its second byte, so a real request hidden behind garbage is still found. A frame
// whose bytes stop coming for longer than the gap time-out is dropped whole when the next byte
// arrives, so a corrupted length byte cannot swallow the requests that follow, and nothing old
// is answered late.
#include <cstdint>
#include <deque>
#include <vector>

#include "sim/telegram.h"

namespace sim {

class RequestParser {
public:
    struct Outcome {
        enum class Kind {
            Complete,     // request holds a checked request
            BadChecksum,  // bytes holds the frame
            Malformed,    // bytes holds the frame as far as it went
            Abandoned,    // bytes holds an incomplete frame that stopped arriving (dropped whole)
            Skipped,      // bytes holds garbage outside any frame
        };
        Kind kind;
        Request request;
        Bytes bytes;
    };

    // 0 switches the gap time-out off.
    void SetGapTimeoutMs(std::int64_t ms) { gapTimeoutMs_ = ms; }
    // Feeds the bytes that arrived at nowMs and appends what became of them.
    void Feed(const Bytes& bytes, std::int64_t nowMs, std::vector<Outcome>& out);
    // Forgets every byte received so far.
    void Reset();

private:
    enum class Check { Incomplete, Complete, BadChecksum, Malformed };
    Check Examine() const;
    void Process(std::int64_t nowMs, std::vector<Outcome>& out);
    void GiveUpFrame(Outcome::Kind kind, std::vector<Outcome>& out);
    void FlushSkipped(std::vector<Outcome>& out);
    bool FrameIsStale(std::int64_t nowMs) const;
    Request Decode(std::int64_t nowMs) const;

    std::deque<std::uint8_t> input_;
    Bytes frame_;
    Bytes skipped_;
    std::int64_t lastByteMs_ = 0;
    std::int64_t gapTimeoutMs_ = 100;
};

}  // namespace sim
