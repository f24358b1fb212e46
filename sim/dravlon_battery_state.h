#pragma once
// What a Dravlon controller keeps about its battery blocks beyond its memory: which type the
// block window at 190 was asked to show, how long it takes to show it, the blocks written per
// type code and a record of every battery block that came in on either route.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/byte_channel.h"

namespace sim {

// One battery block as it arrived: 62 bytes at 8-bit 192 (serial route) or 71 bytes at 16-bit
// 512 and 576 (CAN route), and whether its checksum byte (60 or 69) was right.
struct DravlonBlockWrite {
    platform::Bytes bytes;
    bool checksumRight = false;
};

struct DravlonBatteryState {
    // The type asked for by the last 1-byte write at 190; none before the first.
    std::optional<std::uint8_t> selectedType;
    // Reads at 190 after a selection that still answer 255 ("fetching") at 191 before the
    // selected type shows; empty: it never shows.
    std::optional<int> readsBeforeShown = 2;
    int readsLeft = 0;
    // Answer byte 62 is sent one off from the right checksum.
    bool spoilChecksum = false;
    // The 60 bytes (name or name and ID, 22 values) a serial write stored under a type code.
    std::map<std::uint8_t, platform::Bytes> storedBlocks;
    std::vector<DravlonBlockWrite> serialWrites;
    std::vector<DravlonBlockWrite> canWrites;
};

}  // namespace sim
