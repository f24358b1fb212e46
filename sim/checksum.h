#pragma once
// The telegram checksum: the 8-bit ones' complement of a byte sum with end-around carry.
// The machine computes it on its own, independently of the tool's code.
#include <cstddef>
#include <cstdint>

#include "platform/byte_channel.h"

namespace sim {

// Checksum byte of a plain arithmetic byte sum: fold twice (high part + low byte), 255 - low byte.
std::uint8_t ChecksumOfSum(std::uint32_t sum);

// Checksum byte over bytes [begin, end) of a telegram.
std::uint8_t ChecksumOf(const platform::Bytes& bytes, std::size_t begin, std::size_t end);

}  // namespace sim
