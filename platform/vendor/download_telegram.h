#pragma once
// The telegrams a download sends and the answers it reads: request AA, L, command, data,
// checksum; answer AA, A, echo, status, checksum. The checksum is the ones' complement of the
// byte sum with end-around carry.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/byte_channel.h"

namespace platform::vendor {

inline constexpr std::size_t kBlockBytes = 64;
inline constexpr std::uint16_t kEndBlockAddress = 0xAAAA;
inline constexpr std::size_t kStatusAnswerBytes = 5;
// The commands of the header write and of its commit.
inline constexpr std::uint8_t kWriteRequest = 13;
inline constexpr std::uint8_t kWriteCommit = 14;

std::uint8_t TelegramChecksum(std::span<const std::uint8_t> bytes);

// A request with its start byte, length and checksum.
Bytes FrameRequest(std::uint8_t command, std::span<const std::uint8_t> data);
// The write of 0, `code` at address 2 of `node` (13), and its commit (14).
Bytes HeaderWrite(std::uint8_t node, std::uint8_t code);
Bytes HeaderCommit();
// A block: address low and high, 64 bytes (0xFF past the data), and the byte that stands
// between payload and checksum, 0. The end block carries 0xAA, 0xAA and 64 bytes 0xFF.
Bytes BlockRequest(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data);
Bytes EndBlockRequest(std::uint8_t command);

enum class AnswerKind { Done, Busy, Refused, NotAllowed, Bad };

// What the first five bytes of an answer to `command` say.
AnswerKind ReadStatusAnswer(std::uint8_t command, std::span<const std::uint8_t> answer);

}  // namespace platform::vendor
