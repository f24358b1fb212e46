#pragma once
// Reads and writes of module memory as a tool sends them, both steps, for the tests of the
// archives and counters the simulated machine keeps.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/sim/machine_fixture.h"

namespace simtest {

inline Bytes Zeros(std::size_t count) { return Bytes(count, 0); }

// Module, address and count of a read (one address byte for 7 and 25, two for 5 and 29); the
// data of its answer, or nothing when the machine did not answer both steps with status 1.
inline Bytes ReadData(SimMachineRig& rig, const std::string& firstStep) {
    const Bytes first = Hex(firstStep);
    const std::uint8_t result = static_cast<std::uint8_t>(first[0] + 1);
    if (rig.Exchange(Frame(first)) != Frame(Bytes{first[0], 1})) return {};
    const Bytes answer = rig.Exchange(Frame(Bytes{result}));
    // AA, length, echo, status, module, address (one or two bytes), count, data, one byte, sum.
    const std::size_t at = first.size() == 5 ? 8 : 7;
    const std::size_t count = first.back();
    if (answer.size() != at + count + 2 || answer[2] != result || answer[3] != 1) return {};
    return Bytes(answer.begin() + static_cast<std::ptrdiff_t>(at),
                 answer.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// A write: the first step with module, address, count and data, then its commit. True when
// both were acknowledged.
inline bool WriteData(SimMachineRig& rig, const Bytes& firstStep) {
    const std::uint8_t commit = static_cast<std::uint8_t>(firstStep[0] + 1);
    return rig.Exchange(Frame(firstStep)) == Frame(Bytes{firstStep[0], 1}) &&
           rig.Exchange(Frame(Bytes{commit})) == Frame(Bytes{commit, 1});
}

}  // namespace simtest
