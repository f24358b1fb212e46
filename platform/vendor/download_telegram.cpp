/*
 * Lays out the request telegrams of a download as byte vectors and sorts the short answers into
 * kinds. Every builder ends in FrameRequest, which adds start byte, length and checksum. Nothing
 * here sends or keeps state.
 */
#include "platform/vendor/download_telegram.h"

#include <algorithm>

namespace platform::vendor {

namespace {

constexpr std::uint8_t kStartByte = 0xAA;
constexpr std::uint8_t kHeaderAddress = 2;
constexpr std::uint8_t kBetweenPayloadAndChecksum = 0;

}  // namespace

// The second fold takes up a carry the first may leave: a sum of 0x1FF folds to 0x100, then to 1,
// and the result is 254.
std::uint8_t TelegramChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    std::uint32_t folded = (sum >> 8) + (sum & 0xFF);
    folded = (folded >> 8) + (folded & 0xFF);
    return static_cast<std::uint8_t>(255 - (folded & 0xFF));
}

Bytes FrameRequest(std::uint8_t command, std::span<const std::uint8_t> data) {
    // The length counts the command and the data, not the checksum; a block's 67 payload bytes
    // give 68.
    Bytes frame{kStartByte, static_cast<std::uint8_t>(data.size() + 1), command};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(TelegramChecksum(frame));
    return frame;
}

Bytes HeaderWrite(std::uint8_t node, std::uint8_t code) {
    const Bytes data{node, kHeaderAddress, 2, 0, code};
    return FrameRequest(kWriteRequest, data);
}

Bytes HeaderCommit() { return FrameRequest(kWriteCommit, {}); }

Bytes BlockRequest(std::uint8_t command, std::uint16_t address,
                   std::span<const std::uint8_t> data) {
    // Filling with 0xFF first pads a short last block; data past 64 bytes is not sent.
    Bytes payload(2 + kBlockBytes + 1, 0xFF);
    payload[0] = static_cast<std::uint8_t>(address & 0xFF);
    payload[1] = static_cast<std::uint8_t>(address >> 8);
    std::copy_n(data.begin(), std::min(data.size(), kBlockBytes), payload.begin() + 2);
    payload.back() = kBetweenPayloadAndChecksum;
    return FrameRequest(command, payload);
}

Bytes EndBlockRequest(std::uint8_t command) { return BlockRequest(command, kEndBlockAddress, {}); }

AnswerKind ReadStatusAnswer(std::uint8_t command, std::span<const std::uint8_t> answer) {
    // The size test comes first because the later tests index up to byte 4.
    if (answer.size() < kStatusAnswerBytes || answer[0] != kStartByte || answer[2] != command ||
        TelegramChecksum(answer.first(4)) != answer[4]) {
        return AnswerKind::Bad;
    }
    switch (answer[3]) {
        case 1: return AnswerKind::Done;
        case 2: return AnswerKind::Busy;
        case 3: return AnswerKind::Refused;
        case 4: return AnswerKind::NotAllowed;
        default: return AnswerKind::Bad;
    }
}

}  // namespace platform::vendor
