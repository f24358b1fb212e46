#pragma once
// Block telegrams and sample images for the tests of the simulated boot loaders.
#include <cstdint>

#include "tests/sim/machine_fixture.h"

namespace simtest {

// One block telegram of a case and the status it gets.
struct Step {
    std::uint8_t command;
    std::uint32_t address;  // 0xAAAA: the end block
    std::uint8_t status;
};

// 64 data bytes that differ from block to block.
inline Bytes BlockData(int seed) {
    Bytes data(64);
    for (int i = 0; i < 64; ++i) data[i] = static_cast<std::uint8_t>(seed * 7 + i);
    return data;
}

// A block request: command, the two address (or item and number) bytes, 64 data bytes, then the
// byte at position 69.
inline Bytes BlockRequest(std::uint8_t command, std::uint8_t first, std::uint8_t second,
                          const Bytes& data, std::uint8_t filler = 0) {
    Bytes request{command, first, second};
    request.insert(request.end(), data.begin(), data.end());
    request.push_back(filler);
    return Frame(request);
}

inline Bytes AddressBlock(std::uint8_t command, std::uint32_t address, const Bytes& data,
                          std::uint8_t filler = 0) {
    return BlockRequest(command, static_cast<std::uint8_t>(address),
                        static_cast<std::uint8_t>(address >> 8), data, filler);
}

inline Bytes EndBlock(std::uint8_t command, const Bytes& lastData) {
    return AddressBlock(command, 0xAAAA, lastData);
}

// An image of `size` bytes whose every byte differs from its neighbours.
inline Bytes SampleImage(std::size_t size, std::uint8_t seed = 0) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>((i * 31 + (i >> 8) * 7 + seed) & 0xFF);
    return image;
}

// The 64 image bytes of block address `address` (file offset = block address x 64).
inline Bytes ImageBlock(const Bytes& image, std::uint32_t address) {
    const auto from = image.begin() + std::ptrdiff_t{address} * 64;
    return Bytes(from, from + 64);
}

// Sends one request and returns what came back within 10 ms (no line model: at once), for long
// runs of blocks.
inline Bytes QuickExchange(SimMachineRig& rig, const Bytes& request) {
    rig.ForgetReceived();
    rig.Send(request);
    rig.Run(10);
    return rig.Received();
}

inline Bytes Answer(std::uint8_t command, std::uint8_t status) {
    return Frame(Bytes{command, status});
}

}  // namespace simtest
