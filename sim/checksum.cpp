/*
 * Adds up telegram bytes and folds the carries back in before complementing.
 */
#include "sim/checksum.h"

namespace sim {

std::uint8_t ChecksumOfSum(std::uint32_t sum) {
    const std::uint32_t once = (sum >> 8) + (sum & 0xFF);
    // The first fold can carry again: 0x1FF gives 0x100, then 1, and the result is 254.
    const std::uint32_t twice = (once >> 8) + (once & 0xFF);
    return static_cast<std::uint8_t>(255 - (twice & 0xFF));
}

std::uint8_t ChecksumOf(const platform::Bytes& bytes, std::size_t begin, std::size_t end) {
    std::uint32_t sum = 0;
    for (std::size_t i = begin; i < end && i < bytes.size(); ++i) sum += bytes[i];
    return ChecksumOfSum(sum);
}

}  // namespace sim
