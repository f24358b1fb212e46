/*
 * Turns a byte stream into outcomes: checked requests, faulty frames and skipped garbage. Feed
 * queues the bytes and Process moves them one at a time into frame_, where Examine judges the
 * frame after each byte. A complete frame goes to Decode, and a faulty one returns to the queue
 * without its first byte. Process empties input_ on every call, so only an unfinished frame_ is
 * carried over to the next Feed.
 */
#include "sim/request_parser.h"

#include "sim/checksum.h"

namespace sim {
namespace {

bool IsStartByte(std::uint8_t b) { return b == kStartByte || b == kSevenBitStartByte; }

}  // namespace

void RequestParser::Feed(const Bytes& bytes, std::int64_t nowMs, std::vector<Outcome>& out) {
    if (bytes.empty()) return;
    // Must run before lastByteMs_ is updated and the new bytes are queued, or the old frame would
    // absorb them.
    if (FrameIsStale(nowMs)) {
        out.push_back({Outcome::Kind::Abandoned, {}, frame_});
        frame_.clear();
    }
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    lastByteMs_ = nowMs;
    Process(nowMs, out);
}

void RequestParser::Reset() {
    input_.clear();
    frame_.clear();
    skipped_.clear();
}

bool RequestParser::FrameIsStale(std::int64_t nowMs) const {
    // The gap must exceed the time-out: at 100 ms, a byte arriving exactly 100 ms later still
    // continues the frame.
    return !frame_.empty() && gapTimeoutMs_ > 0 && nowMs - lastByteMs_ > gapTimeoutMs_;
}

void RequestParser::Process(std::int64_t nowMs, std::vector<Outcome>& out) {
    while (!input_.empty()) {
        const std::uint8_t b = input_.front();
        input_.pop_front();
        if (frame_.empty()) {
            if (!IsStartByte(b)) {
                skipped_.push_back(b);
                continue;
            }
            FlushSkipped(out);
        }
        frame_.push_back(b);
        switch (Examine()) {
            case Check::Incomplete: break;
            case Check::Complete:
                out.push_back({Outcome::Kind::Complete, Decode(nowMs), {}});
                frame_.clear();
                break;
            case Check::BadChecksum: GiveUpFrame(Outcome::Kind::BadChecksum, out); break;
            case Check::Malformed: GiveUpFrame(Outcome::Kind::Malformed, out); break;
        }
    }
    // Garbage is reported at the end of each feed, so a run split over two feeds gives two
    // outcomes.
    FlushSkipped(out);
}

void RequestParser::GiveUpFrame(Outcome::Kind kind, std::vector<Outcome>& out) {
    out.push_back({kind, {}, frame_});
    // Leaving out the first byte guarantees progress, since the same frame cannot be tried again
    // from the same start byte.
    input_.insert(input_.begin(), frame_.begin() + 1, frame_.end());
    frame_.clear();
}

void RequestParser::FlushSkipped(std::vector<Outcome>& out) {
    if (skipped_.empty()) return;
    out.push_back({Outcome::Kind::Skipped, {}, std::move(skipped_)});
    skipped_.clear();
}

RequestParser::Check RequestParser::Examine() const {
    const std::size_t size = frame_.size();
    if (frame_[0] == kStartByte) {
        // AA, L, command, L-1 data bytes, checksum.
        if (size < 2) return Check::Incomplete;
        const std::size_t length = frame_[1];
        if (length == 0) return Check::Malformed;  // not even a command byte
        if (size < length + 3) return Check::Incomplete;
        // With L = 1 the frame has 4 bytes: the sum covers indexes 0..2 and the checksum is at
        // index 3.
        return ChecksumOf(frame_, 0, length + 2) == frame_[length + 2] ? Check::Complete
                                                                       : Check::BadChecksum;
    }
    // 55, L7, n, L payload bytes, n bit bytes, checksum; nothing but the start byte has bit 7.
    if (size > 1 && (frame_.back() & 0x80) != 0) return Check::Malformed;
    if (size < 3) return Check::Incomplete;
    const std::size_t lengthWithBits = frame_[1];
    const std::size_t bitBytes = frame_[2];
    // This also keeps length at 1 or more, so the unsigned length - 1 below cannot wrap.
    if (bitBytes == 0 || lengthWithBits <= bitBytes) return Check::Malformed;
    const std::size_t length = lengthWithBits - bitBytes;
    // One bit byte serves up to seven payload bytes: 7 need one and 8 need two, giving L7 = 10 and
    // 14 bytes in total.
    if (bitBytes != (length - 1) / 7 + 1) return Check::Malformed;
    const std::size_t total = lengthWithBits + 4;
    if (size < total) return Check::Incomplete;
    // The sum is cut to seven bits because the checksum byte itself may not have bit 7 set.
    return (ChecksumOf(frame_, 0, total - 1) & 0x7F) == frame_[total - 1] ? Check::Complete
                                                                          : Check::BadChecksum;
}

Request RequestParser::Decode(std::int64_t nowMs) const {
    Request request;
    request.raw = frame_;
    request.atMs = nowMs;
    Bytes payload;
    if (frame_[0] == kStartByte) {
        request.framing = Framing::Normal;
        payload.assign(frame_.begin() + 2, frame_.begin() + 2 + frame_[1]);
    } else {
        // Bit k of bit byte j is bit 7 of payload byte 7*j + k.
        request.framing = Framing::SevenBit;
        const std::size_t bitBytes = frame_[2];
        const std::size_t length = frame_[1] - bitBytes;
        payload.assign(frame_.begin() + 3, frame_.begin() + 3 + length);
        for (std::size_t i = 0; i < length; ++i) {
            // Payload byte 9 takes its top bit from bit 2 of bit byte 1.
            const std::uint8_t bits = frame_[3 + length + i / 7];
            if ((bits >> (i % 7)) & 1) payload[i] |= 0x80;
        }
    }
    // Examine lets no frame with an empty payload through, so payload[0] exists.
    request.command = payload[0];
    request.data.assign(payload.begin() + 1, payload.end());
    return request;
}

}  // namespace sim
