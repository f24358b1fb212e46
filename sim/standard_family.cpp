// The standard controller: a head CPU with bus modules, served in the standard command set.
#include "sim/family.h"

namespace sim {
namespace {

constexpr std::uint8_t kStatusPoll = 1;
constexpr std::uint8_t kModeNormal = 0x01;  // StatB1 bit 0: normal operation

}  // namespace

void InstallStandardFamily(Machine& machine) {
    machine.SetStatB(1, kModeNormal);

    // Status poll: echo and the five status bytes, no status byte of its own. A poll that
    // carries data is not one the machine knows, so it stays unanswered.
    machine.SetHandler(kStatusPoll, [&machine](const Request& request) -> std::optional<Bytes> {
        if (!request.data.empty()) return std::nullopt;
        Bytes payload{kStatusPoll};
        for (int i = 0; i < 5; ++i) payload.push_back(machine.StatB(i));
        return payload;
    });
}

}  // namespace sim
