#pragma once
// What the machine's tester mode offers the service link: a measured value per value code and
// the output commands it has carried out.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace sim {

struct TesterValues {
    // Value code -> 16-bit value (low byte, high byte in the answer); unknown codes read 0.
    std::map<std::uint8_t, std::uint16_t> values;
    // Output commands in the order they were carried out.
    std::vector<std::uint8_t> outputCommands;
    // The machine's own test functions (the standard controller). A code they know is carried
    // out only in test mode and refused outside it; other codes are only recorded. Unset: every
    // code is only recorded.
    std::function<bool(std::uint8_t code)> isTestFunction;
    std::function<void(std::uint8_t code)> carryOut;

    std::uint16_t ValueOf(std::uint8_t code) const {
        const auto it = values.find(code);
        return it == values.end() ? 0 : it->second;
    }
};

}  // namespace sim
