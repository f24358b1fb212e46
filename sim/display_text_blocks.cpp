#include "sim/display_text_blocks.h"

#include "sim/answers.h"
#include "sim/modes.h"

namespace sim {
namespace {

constexpr std::uint8_t kFirstDisplayBlockCommand = 200;
constexpr std::uint8_t kDisplayBlockSecondStep = 201;  // carries no block of its own
constexpr std::uint8_t kLastDisplayBlockCommand = 208;

// Whether the handler behind could read the request: a block with its byte at position 69, or
// nothing at all for the second step.
bool IsReadableDisplayRequest(const Request& request) {
    return request.data.size() ==
           (request.command == kDisplayBlockSecondStep ? 0 : kBlockPayloadBytes + 1);
}

// The fault that strikes this display block, taken from the armed ones as it is used up.
std::optional<DisplayBlockFaultKind> StrikingDisplayBlockFault(
    std::vector<DisplayBlockFault>& faults, const Bytes& data) {
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->block != data[1] || (it->item && *it->item != data[0])) continue;
        if (it->after > 0) {
            --it->after;
            continue;
        }
        const DisplayBlockFaultKind kind = it->kind;
        if (kind == DisplayBlockFaultKind::PullCable || --it->times <= 0) faults.erase(it);
        return kind;
    }
    return std::nullopt;
}

}  // namespace

void InstallDisplayTextGate(Machine& machine) {
    for (int value = kFirstDisplayBlockCommand; value <= kLastDisplayBlockCommand; ++value) {
        const auto command = static_cast<std::uint8_t>(value);
        Machine::Handler behind = machine.HandlerOf(command);
        if (!behind) continue;
        machine.SetHandler(
            command, [&machine, command, behind](const Request& request) -> std::optional<Reply> {
                if (!IsReadableDisplayRequest(request)) return behind(request);
                if (!mode::InDisplayText(machine)) return Status(command, kStatusNotAllowed);
                if (command != kDisplayBlockSecondStep) {
                    const auto fault = StrikingDisplayBlockFault(
                        machine.State().blocks.displayFaults, request.data);
                    if (fault == DisplayBlockFaultKind::Busy) return Status(command, kStatusBusy);
                    if (fault == DisplayBlockFaultKind::PullCable) {
                        machine.PullCable();
                        return std::nullopt;
                    }
                }
                return behind(request);
            });
    }
}

void ArmDisplayBlockFault(Machine& machine, const DisplayBlockFault& fault) {
    machine.State().blocks.displayFaults.push_back(fault);
}

}  // namespace sim
