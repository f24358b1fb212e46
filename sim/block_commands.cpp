#include "sim/block_commands.h"

#include <memory>
#include <optional>

#include "sim/answers.h"
#include "sim/modes.h"

namespace sim {
namespace {

struct Block {
    Bytes payload;
    std::uint8_t filler = 0;
};

std::optional<Block> BlockOf(const Request& request) {
    if (request.data.size() != kBlockPayloadBytes + 1) return std::nullopt;
    return Block{Bytes(request.data.begin(), request.data.begin() + kBlockPayloadBytes),
                 request.data.back()};
}

void Take(Machine& machine, std::uint8_t command, const Block& block, bool restartsAfterEnd) {
    machine.State().bootLoader.Take(command, block.payload, block.filler);
    if (restartsAfterEnd && BootLoader::TargetOf(command) == FlashTarget::Head &&
        !BootLoader::IsDisplayCommand(command) && BootLoader::IsEndBlock(block.payload) &&
        mode::InBootLoader(machine)) {
        mode::Enter(machine, mode::kNormal);
    }
}

void InstallOneStep(Machine& machine, std::uint8_t command, bool restartsAfterEnd) {
    machine.SetHandler(
        command,
        [&machine, command, restartsAfterEnd](const Request& request) -> std::optional<Reply> {
            std::optional<Block> block = BlockOf(request);
            if (!block) return std::nullopt;
            return Done(command, [&machine, command, block, restartsAfterEnd] {
                Take(machine, command, *block, restartsAfterEnd);
            });
        });
}

void InstallTwoStep(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte) {
    auto pending = std::make_shared<std::optional<Block>>();
    machine.SetHandler(requestByte,
                       [pending, requestByte](const Request& request) -> std::optional<Reply> {
                           std::optional<Block> block = BlockOf(request);
                           if (!block) return std::nullopt;
                           return Done(requestByte, [pending, block] { *pending = block; });
                       });
    machine.SetHandler(resultByte,
                       [&machine, pending, requestByte,
                        resultByte](const Request& request) -> std::optional<Reply> {
                           if (!request.data.empty()) return std::nullopt;
                           if (!*pending) return Status(resultByte, kStatusRefused);
                           return Done(resultByte, [&machine, pending, requestByte] {
                               Take(machine, requestByte, **pending, true);
                           });
                       });
}

}  // namespace

void InstallHeadBlockCommands(Machine& machine) {
    InstallTwoStep(machine, 200, 201);
    for (std::uint8_t command = 202; command <= 208; ++command)
        InstallOneStep(machine, command, true);
    InstallTwoStep(machine, 210, 211);
    for (std::uint8_t command = 212; command <= 215; ++command)
        InstallOneStep(machine, command, true);
}

void InstallSingleControllerBlockCommands(Machine& machine) {
    // A single controller leaves its download mode by a mode request, not by the end block.
    for (std::uint8_t command : {202, 212, 213}) InstallOneStep(machine, command, false);
}

}  // namespace sim
