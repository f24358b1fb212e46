#pragma once
// The machine's view of telegrams: parsed requests and framed answers.
#include <cstdint>
#include <string>

#include "platform/byte_channel.h"

namespace sim {

using platform::Bytes;

inline constexpr std::uint8_t kStartByte = 0xAA;          // normal framing, requests and answers
inline constexpr std::uint8_t kSevenBitStartByte = 0x55;  // 7-bit framing, requests only

// Answer status byte values.
inline constexpr std::uint8_t kStatusDone = 1;
inline constexpr std::uint8_t kStatusBusy = 2;
inline constexpr std::uint8_t kStatusRefused = 3;
inline constexpr std::uint8_t kStatusNotAllowed = 4;

enum class Framing { Normal, SevenBit };

// A request that passed its checksum, with the 7-bit payload already restored.
struct Request {
    Framing framing = Framing::Normal;
    std::uint8_t command = 0;
    Bytes data;             // the parameters and data after the command byte (L - 1 bytes)
    Bytes raw;              // the frame as it arrived
    std::int64_t atMs = 0;  // when its last byte arrived
};

// Whether the answer to a command carries a status byte after the echo: all but the status
// poll, the safety-sensor status and the bus-monitor blocks do.
bool AnswerCarriesStatus(std::uint8_t command);

// Frames an answer payload (echo, optional status, data) as AA, A, payload, checksum. Throws
// std::length_error for a payload of more than 255 bytes.
Bytes FrameAnswer(const Bytes& payload);

// "AA 01 01 53".
std::string ToHex(const Bytes& bytes);

}  // namespace sim
