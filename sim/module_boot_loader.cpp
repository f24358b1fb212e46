/*
 * Plays the download side of a single controller's nodes. A mode request puts a node in download
 * mode, a header write then opens a stage, and blocks pass CheckStageBlock before TakeStageBlock
 * stores them in flash. A machine has one open stage at a time, kept in its moduleBootLoader
 * state, so opening a stage closes the one before. TakeStageBlock uses that stage without testing
 * for it, so it must follow a check that returned nothing. The set of incomplete nodes decides
 * which nodes may return to normal operation.
 */
#include "sim/module_boot_loader.h"

#include <algorithm>

#include "sim/block_checks.h"
#include "sim/modes.h"

namespace sim {
namespace {

constexpr std::uint8_t kHeaderAddress = 2;
constexpr std::uint8_t kFirmwareMode = 2;
constexpr std::uint8_t kModuleStatusRead = 4;
// The operating panel's program area in graphics mode; the display graphics follow it.
constexpr std::uint8_t kGraphicsMode = 8;
constexpr std::uint32_t kPanelProgramFirst = 10240;
constexpr std::uint32_t kDisplayGraphicsFirst = 0x5000;

bool InDownloadMode(Machine& machine, std::uint8_t node) {
    const auto it = machine.State().nodes.find(node);
    return it != machine.State().nodes.end() && it->second.mode != 0;
}

// The address comes low byte first: 0x00, 0x28 gives 10240. The payload must hold at least two
// bytes.
std::uint32_t AddressOf(const Bytes& payload) {
    return static_cast<std::uint32_t>(payload[0] | payload[1] << 8);
}

bool InPanelProgram(const ModuleStage& stage, std::uint32_t address) {
    return stage.mode == kGraphicsMode && address >= kPanelProgramFirst &&
           address < kDisplayGraphicsFirst;
}

void CloseStage(Machine& machine) {
    MachineState& state = machine.State();
    ModuleBootLoader& loader = state.moduleBootLoader;
    if (!loader.stage) return;
    // The copy outlives the reset; the steps below still need the stage's node, mode and range.
    const ModuleStage stage = *loader.stage;
    loader.stage.reset();
    if (stage.mode == kFirmwareMode) loader.incomplete.erase(stage.node);
    // A stage that took no block is neither recorded nor dumped.
    if (!stage.lowest) return;
    loader.closed.push_back(stage);
    if (state.blocks.flashDir) {
        FlashImage image;
        const Bytes bytes = StageBytes(machine, stage);
        // The dump counts from block 0 whatever the stage's range: blocks 5 to 7 become 0 to 2,
        // and the file name keeps the 5.
        for (std::size_t k = 0; k * kBlockDataBytes < bytes.size(); ++k) {
            image.WriteBlock(static_cast<std::uint32_t>(k),
                             Bytes(bytes.begin() + k * kBlockDataBytes,
                                   bytes.begin() + (k + 1) * kBlockDataBytes));
        }
        DumpFlash(image, *state.blocks.flashDir / StageDumpName(stage));
    }
}

}  // namespace

FlashImage& NodeFlash(Machine& machine, std::uint8_t node, std::uint8_t mode) {
    return machine.State().bootLoader.NodeFlash(node, mode);
}

Bytes StageBytes(Machine& machine, const ModuleStage& stage) {
    if (!stage.lowest) return {};
    // Both ends count, so 5 to 7 are three blocks. The range can include blocks this stage did not
    // take: after block 10 and then block 5, blocks 6 to 9 come back as the flash holds them.
    const std::size_t blocks = *stage.highest - *stage.lowest + 1;
    return NodeFlash(machine, stage.node, stage.mode)
        .Read(static_cast<std::uint32_t>(*stage.lowest * kBlockDataBytes),
              blocks * kBlockDataBytes);
}

std::string StageDumpName(const ModuleStage& stage) {
    return "node" + std::to_string(stage.node) + "-mode" + std::to_string(stage.mode) + "-block" +
           std::to_string(stage.lowest.value_or(0)) + ".bin";
}

bool OpenStageByHeader(Machine& machine, std::uint8_t module, bool sixteenBit,
                       std::uint16_t address, const Bytes& data) {
    ModuleBootLoader& loader = machine.State().moduleBootLoader;
    if (!loader.enabled || sixteenBit || !InDownloadMode(machine, module) ||
        address > kHeaderAddress || address + data.size() < kHeaderAddress + 2u)
        return false;
    // A write that starts below address 2 works too: four bytes at 0 put the header at index 2.
    const std::size_t at = kHeaderAddress - address;
    if (data[at] != 0) return false;
    CloseStage(machine);
    loader.stage = ModuleStage{module, machine.State().nodes[module].mode, data[at + 1], {}, {}};
    return true;
}

void RequestNodeMode(Machine& machine, std::uint8_t node, std::uint8_t mode) {
    MachineState& state = machine.State();
    ModuleBootLoader& loader = state.moduleBootLoader;
    if (!loader.enabled) {
        state.nodes[node].mode = mode;
        return;
    }
    if (mode == 0) {
        // Leaves before anything has changed, so the node keeps its mode and its open stage.
        if (loader.incomplete.count(node) != 0) return;
        if (loader.downloadModeSticksFor > 0 && state.nodes[node].mode != 0) {
            --loader.downloadModeSticksFor;
            return;
        }
    }
    // Repeating the present mode leaves the stage open; a different mode closes it.
    if (loader.stage && loader.stage->node == node && loader.stage->mode != mode)
        CloseStage(machine);
    NodeMode& nodeMode = state.nodes[node];
    // This test and the next compare with the old mode, so the new one is stored last.
    if (mode != 0 && nodeMode.mode != mode && loader.notReadyMs > 0)
        nodeMode.notReadyUntilMs = machine.NowMs() + loader.notReadyMs;
    if (mode == 0 && nodeMode.mode != 0 && loader.busyStatusAfterDownload)
        machine.InjectFault({.kind = FaultKind::AnswerBusy, .command = kModuleStatusRead});
    nodeMode.mode = mode;
}

void EndDownloads(Machine& machine) {
    MachineState& state = machine.State();
    ModuleBootLoader& loader = state.moduleBootLoader;
    // Closing a firmware stage takes its node out of the incomplete set, and the loop below would
    // then release the node. An incomplete stage therefore stays open.
    if (loader.enabled && loader.stage && loader.incomplete.count(loader.stage->node) == 0)
        CloseStage(machine);
    for (auto& [node, nodeMode] : state.nodes) {
        if (!loader.enabled || loader.incomplete.count(node) == 0) nodeMode.mode = 0;
    }
    if (!loader.enabled || loader.incomplete.empty()) mode::Enter(machine, mode::kNormal);
}

std::optional<std::uint8_t> CheckStageBlock(Machine& machine, std::uint8_t command,
                                            const Bytes& payload) {
    const ModuleBootLoader& loader = machine.State().moduleBootLoader;
    // Tested first, so even an end block is answered busy while the flash is being erased.
    if (machine.NowMs() < loader.erasingUntilMs) return kStatusBusy;
    if (!loader.stage) return kStatusNotAllowed;
    const ModuleStage& stage = *loader.stage;
    if (command != stage.command) return kStatusRefused;
    if (BootLoader::IsEndBlock(payload)) return std::nullopt;
    const std::uint32_t address = AddressOf(payload);
    // With 7 as the highest block so far, 8 is taken and 9 refused; 7 or a lower block may be
    // written again.
    if (stage.highest && address > *stage.highest + 1) return kStatusRefused;
    return std::nullopt;
}

void TakeStageBlock(Machine& machine, std::uint8_t command, const Bytes& payload,
                    std::uint8_t filler) {
    MachineState& state = machine.State();
    ModuleBootLoader& loader = state.moduleBootLoader;
    state.bootLoader.Log(command, payload, filler);
    ModuleStage& stage = *loader.stage;
    if (BootLoader::IsEndBlock(payload)) {
        // Must come before CloseStage, which empties the optional that `stage` refers to.
        if (stage.lowest && InPanelProgram(stage, *stage.lowest))
            loader.incompletePanel.erase(stage.node);
        CloseStage(machine);
        return;
    }
    const std::uint32_t address = AddressOf(payload);
    // The lowest address is empty only until the first block, so the marks and the erase time are
    // set once per stage.
    if (!stage.lowest) {
        if (stage.mode == kFirmwareMode) loader.incomplete.insert(stage.node);
        if (InPanelProgram(stage, address)) loader.incompletePanel.insert(stage.node);
        if (loader.eraseMs > 0) loader.erasingUntilMs = machine.NowMs() + loader.eraseMs;
    }
    stage.lowest = std::min(stage.lowest.value_or(address), address);
    stage.highest = std::max(stage.highest.value_or(address), address);
    // The two address bytes at the front of the payload do not go into flash.
    NodeFlash(machine, stage.node, stage.mode)
        .WriteBlock(address, Bytes(payload.begin() + 2, payload.begin() + kBlockPayloadBytes));
}

}  // namespace sim
