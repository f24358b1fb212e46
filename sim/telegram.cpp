/*
 * Wraps answer payloads into frames and renders bytes as hex text.
 */
#include "sim/telegram.h"

#include <stdexcept>

#include "sim/checksum.h"

namespace sim {

bool AnswerCarriesStatus(std::uint8_t command) {
    return !(command == 1 || command == 41 || (command >= 21 && command <= 24));
}

Bytes FrameAnswer(const Bytes& payload) {
    // The length byte counts the payload alone, so a frame has at most 258 bytes.
    if (payload.size() > 255) throw std::length_error("answer longer than its length byte can say");
    Bytes frame;
    frame.reserve(payload.size() + 3);
    frame.push_back(kStartByte);
    frame.push_back(static_cast<std::uint8_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    // Comes last because the checksum covers the start byte, the length and the payload.
    frame.push_back(ChecksumOf(frame, 0, frame.size()));
    return frame;
}

std::string ToHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        // Separates bytes without a trailing space: 0x0A, 0xFF gives "0A FF".
        if (!text.empty()) text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

}  // namespace sim
