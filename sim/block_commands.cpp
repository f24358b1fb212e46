/*
 * Serves the block commands in two stages: Check judges a block, and the effect handed to the
 * reply stores it through TakeChecked, TakeUnchecked or TakeStageBlock. The region rules decide
 * from the machine's mode which flash range a command may write. The progress per flash target
 * lives in the machine's BlockChecks; Check reads it and TakeChecked advances it, so one block's
 * effect must have run before the next block is judged. Commands the region rule does not list
 * skip the range and order checks, but armed faults still hit them.
 */
#include "sim/block_commands.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "sim/answers.h"
#include "sim/modes.h"
#include "sim/module_boot_loader.h"
#include "sim/stm32_head_blocks.h"

namespace sim {
namespace {

constexpr std::uint32_t kPicHeadFirst = 88;
constexpr std::uint32_t kPicHeadLast = 1919;
constexpr std::uint32_t kPicHeadShortLast = 1791;
// At 64 bytes a block this is byte 31 of block 88, since 88 x 64 = 0x1600. That is the head's
// first block, so the image's length is known as soon as one block is stored.
constexpr std::uint32_t kPicEndByteOffset = 0x161F;
constexpr std::uint8_t kPicLongImage = 0xDF;
constexpr std::uint32_t kCleanModuleFirst = 88;
constexpr std::uint32_t kCleanModuleLast = 995;
constexpr std::uint32_t kDriveModuleLast = 1919;
constexpr std::uint32_t kStm32HeadFirst = 320;
constexpr std::uint32_t kStm32HeadLast = 0x1FFF;
// Counted from block 320, so pages begin at 320, 352, 384 and so on, 246 of them up to block 8191.
constexpr std::uint32_t kStm32PageBlocks = 32;
constexpr std::uint8_t kSelectorMfm = 146;
constexpr std::uint8_t kSelectorCharger = 147;
constexpr std::uint8_t kSelectorDriveModule = 149;
constexpr std::uint32_t kChargerLast = 1023;
// Offset 248 is byte 56 of block 3; the eight characters fill that block exactly to its end at
// 255.
constexpr std::uint32_t kChargerIdentificationAt = 0xF8;
constexpr std::string_view kChargerIdentification = "DAVLader";
constexpr std::uint16_t kChargerCheckAddress = 900;
// The MFM module's boot loader from block 0, its firmware from block 1024.
constexpr std::uint32_t kMfmFirmwareFirst = 1024;
// The highest value two address bytes can hold, so the range check refuses no address for this
// target.
constexpr std::uint32_t kMfmLast = 0xFFFF;

struct Block {
    Bytes payload;
    std::uint8_t filler = 0;
    // Low byte first: payload bytes 0x40, 0x01 give block 320.
    std::uint16_t Address() const {
        return static_cast<std::uint16_t>(payload[0] | payload[1] << 8);
    }
};

// Takes only a request of exactly one payload and one filler byte; the handlers leave a request of
// another length unanswered.
std::optional<Block> BlockOf(const Request& request) {
    if (request.data.size() != kBlockPayloadBytes + 1) return std::nullopt;
    return Block{Bytes(request.data.begin(), request.data.begin() + kBlockPayloadBytes),
                 request.data.back()};
}

bool IsFirmwareCommand(std::uint8_t command) { return !BootLoader::IsDisplayCommand(command); }

// Needs both a rule and the command in the list; with an empty rule no command is checked.
bool IsChecked(const BlockChecks& checks, std::uint8_t command) {
    return checks.region && std::find(checks.commands.begin(), checks.commands.end(), command) !=
                                checks.commands.end();
}

// What the checks make of a block: refused or busy (a status), no answer, or taken (into the
// region when one applies).
struct Verdict {
    // When set, the block is answered with this status and not stored. Empty while unanswered is
    // false means the block is taken.
    std::optional<std::uint8_t> status;
    bool unanswered = false;
    // Stays empty for a taken block whose command is not checked.
    std::optional<BlockRegion> region;
};

Verdict Answered(std::uint8_t status) {
    Verdict verdict;
    verdict.status = status;
    return verdict;
}

Verdict Unanswered() {
    Verdict verdict;
    verdict.unanswered = true;
    return verdict;
}

Verdict TakenInto(std::optional<BlockRegion> region) {
    Verdict verdict;
    verdict.region = std::move(region);
    return verdict;
}

// Uses up one count of the first matching fault in the order they were armed, so two faults at one
// address act one after the other.
std::optional<BlockFault> TakeBlockFault(BlockChecks& checks, std::uint16_t address,
                                         bool secondStep) {
    for (auto it = checks.faults.begin(); it != checks.faults.end(); ++it) {
        if (it->address != address || it->atSecondStep != secondStep) continue;
        // Copied first, because the erase below destroys the element the iterator points to.
        const BlockFault fault = *it;
        if (--it->times <= 0) checks.faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

bool IsPageStart(const BlockRegion& region, std::uint32_t address) {
    // The lower bound is tested before the subtraction, which would wrap on unsigned values. With
    // first 320 and pages of 32, block 352 is a start and 350 is not.
    return region.pageBlocks != 0 && address >= region.first &&
           (address - region.first) % region.pageBlocks == 0;
}

// Only the end block is measured against this; the range check for data blocks uses region.last.
std::uint32_t LastOf(const BlockRegion& region, const FlashImage& flash) {
    return region.lastOf ? region.lastOf(flash) : region.last;
}

Verdict Check(Machine& machine, std::uint8_t command, const Block& block, bool secondStep) {
    BlockChecks& checks = machine.State().blocks;
    // Faults come before every other test, so they also spoil unchecked commands, and one is used
    // up even by a block that would have been refused anyway.
    if (const auto fault = TakeBlockFault(checks, block.Address(), secondStep)) {
        switch (fault->kind) {
            case BlockFaultKind::Refuse: return Answered(kStatusRefused);
            case BlockFaultKind::Busy: return Answered(kStatusBusy);
            case BlockFaultKind::Silent: machine.GoSilent(fault->ms); return Unanswered();
            case BlockFaultKind::PullCable: machine.PullCable(); return Unanswered();
        }
    }
    if (!IsChecked(checks, command)) return Verdict{};
    // The rule is asked anew for each block, so a mode change in the middle of a download takes
    // effect at the next block.
    std::optional<BlockRegion> region = checks.region(command);
    if (!region) return Answered(kStatusRefused);
    // One deadline serves all checked commands, not just the target that is erasing. A block
    // without a region is refused even during this time.
    if (machine.NowMs() < checks.busyUntilMs) return Answered(kStatusBusy);
    const BlockProgress& progress = checks.progress[static_cast<int>(region->target)];
    if (BootLoader::IsEndBlock(block.payload)) {
        const FlashImage& flash = machine.State().bootLoader.Flash(region->target);
        // Without pages the block taken last must be the region's last one, such as 1791 for a
        // short PIC image. With pages any taken block will do.
        const bool afterLast = progress.previous && (region->pageBlocks != 0 ||
                                                     *progress.previous == LastOf(*region, flash));
        // TakeChecked leaves exactly this state behind after an end block: endTaken set and
        // previous empty. The first data block afterwards clears it.
        const bool repeated = progress.endTaken && !progress.previous;
        if (!afterLast && !repeated) return Answered(kStatusRefused);
        return TakenInto(std::move(region));
    }
    const std::uint32_t address = block.Address();
    if (address < region->first || address > region->last) return Answered(kStatusRefused);
    // With first 88 and previous 100, blocks 88, 100 and 101 pass and 102 is refused. Before any
    // block is taken, only the first block or a page start passes.
    const bool inOrder =
        address == region->first || IsPageStart(*region, address) ||
        (progress.previous && (address == *progress.previous || address == *progress.previous + 1));
    if (!inOrder) return Answered(kStatusRefused);
    return TakenInto(std::move(region));
}

void TakeChecked(Machine& machine, std::uint8_t command, const Block& block,
                 const std::optional<BlockRegion>& region) {
    MachineState& state = machine.State();
    if (!region) {
        state.bootLoader.Take(command, block.payload, block.filler);
        return;
    }
    BlockProgress& progress = state.blocks.progress[static_cast<int>(region->target)];
    FlashImage& flash = state.bootLoader.Flash(region->target);
    if (BootLoader::IsEndBlock(block.payload)) {
        // Has to be read before progress is overwritten, since an empty previous is what marks the
        // repeat.
        const bool repeated = !progress.previous;
        state.bootLoader.TakeInto(region->target, command, block.payload, block.filler);
        progress = {std::nullopt, true};
        // A repeated end block must not dump the flash or run afterEnd a second time.
        if (repeated) return;
        if (state.blocks.flashDir && !region->dumpName.empty())
            DumpFlash(flash, *state.blocks.flashDir / region->dumpName);
        if (region->afterEnd) region->afterEnd();
        return;
    }
    const std::uint32_t address = block.Address();
    // The first block, or a page start that goes back, begins the region anew.
    const bool restarts =
        address == region->first ||
        (IsPageStart(*region, address) && (!progress.previous || address <= *progress.previous));
    // The erase has to come before the store, or it would wipe the block just taken. It covers the
    // region up to its highest last block, so a shorter image keeps no tail of a longer one. A
    // jump forward, such as from 330 to page start 352, is no restart and erases nothing.
    if (restarts && region->erasesOnRestart) flash.EraseBlocks(region->first, region->last);
    state.bootLoader.TakeInto(region->target, command, block.payload, block.filler);
    progress = {address, false};
    // Busy begins with the next block, as this one already has its answer. Stored at 10000 ms with
    // busyMs 2000, blocks are busy up to 11999 and judged normally again at 12000.
    if (region->busyAfter && *region->busyAfter == address && region->busyMs > 0)
        state.blocks.busyUntilMs = machine.NowMs() + region->busyMs;
}

// Unchecked blocks of a head: its own end block restarts it.
void TakeUnchecked(Machine& machine, std::uint8_t command, const Block& block,
                   bool restartsAfterEnd) {
    machine.State().bootLoader.Take(command, block.payload, block.filler);
    // Display blocks and blocks for other targets never restart the head. The mode changes at once
    // here, without the silence that RestartHead adds.
    if (restartsAfterEnd && BootLoader::TargetOf(command) == FlashTarget::Head &&
        IsFirmwareCommand(command) && BootLoader::IsEndBlock(block.payload) &&
        mode::InBootLoader(machine)) {
        mode::Enter(machine, mode::kNormal);
    }
}

// The echo and the command differ in the second step of a two-step command: the answer carries the
// result byte, while checks and storing go by the request byte.
std::optional<Reply> Serve(Machine& machine, std::uint8_t echo, std::uint8_t command,
                           const Block& block, bool secondStep, bool restartsAfterEnd) {
    Verdict verdict = Check(machine, command, block, secondStep);
    if (verdict.unanswered) return std::nullopt;
    if (verdict.status) return Status(echo, *verdict.status);
    // The stage loader gets only commands the region rule does not check, and its own check
    // replaces the order rules.
    if (!IsChecked(machine.State().blocks, command) && machine.State().moduleBootLoader.enabled) {
        if (const auto status = CheckStageBlock(machine, command, block.payload))
            return Status(echo, *status);
        return Done(echo, [&machine, command, block] {
            TakeStageBlock(machine, command, block.payload, block.filler);
        });
    }
    // The effect owns copies of the block and the region, because the references end with this
    // call. The block thus goes into the region it was judged against.
    return Done(echo,
                [&machine, command, block, restartsAfterEnd, region = std::move(verdict.region)] {
                    if (IsChecked(machine.State().blocks, command)) {
                        TakeChecked(machine, command, block, region);
                    } else {
                        TakeUnchecked(machine, command, block, restartsAfterEnd);
                    }
                });
}

void InstallOneStep(Machine& machine, std::uint8_t command, bool restartsAfterEnd) {
    machine.SetHandler(
        command,
        [&machine, command, restartsAfterEnd](const Request& request) -> std::optional<Reply> {
            std::optional<Block> block = BlockOf(request);
            if (!block) return std::nullopt;
            return Serve(machine, command, command, *block, false, restartsAfterEnd);
        });
}

void InstallTwoStep(Machine& machine, std::uint8_t requestByte, std::uint8_t resultByte) {
    // Shared by both handlers, which outlive this function. The first step only holds the block
    // here; the second one stores it.
    auto pending = std::make_shared<std::optional<Block>>();
    machine.SetHandler(
        requestByte,
        [&machine, pending, requestByte](const Request& request) -> std::optional<Reply> {
            std::optional<Block> block = BlockOf(request);
            if (!block) return std::nullopt;
            // Judged here so that a refusal shows at the first step. The region found is dropped,
            // because Serve judges the block again when the result is requested.
            const Verdict verdict = Check(machine, requestByte, *block, false);
            if (verdict.unanswered) return std::nullopt;
            if (verdict.status) return Status(requestByte, *verdict.status);
            return Done(requestByte, [pending, block] { *pending = block; });
        });
    machine.SetHandler(resultByte,
                       [&machine, pending, requestByte,
                        resultByte](const Request& request) -> std::optional<Reply> {
                           if (!request.data.empty()) return std::nullopt;
                           // A result request before any first step has been taken has no block to
                           // store.
                           if (!*pending) return Status(resultByte, kStatusRefused);
                           // The held block is not cleared, so a repeated result request serves it
                           // again under the checks valid then.
                           return Serve(machine, resultByte, requestByte, **pending, true, true);
                       });
}

// The module the head passes 215 blocks on to: the last of the selectors 146, 147 and 149.
std::uint8_t LastSelector(const Machine& machine) {
    const Bytes& commands = machine.State().tester.outputCommands;
    // Searched from the back, so the latest selector wins: 147, 149, 20 gives 149, because 20
    // selects nothing here.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        if (*it == kSelectorMfm || *it == kSelectorCharger || *it == kSelectorDriveModule)
            return *it;
    }
    return kSelectorMfm;
}

// After a complete charger image with its identification the head's check at 16-bit 900 reads
// bit 0 set.
void CheckChargerImage(Machine& machine) {
    const FlashImage& flash = machine.State().bootLoader.Flash(FlashTarget::Charger);
    bool complete = flash.Read(kChargerIdentificationAt, kChargerIdentification.size()) ==
                    Bytes(kChargerIdentification.begin(), kChargerIdentification.end());
    // Stops at the first missing block; all 1024 must be present.
    for (std::uint32_t block = 0; complete && block <= kChargerLast; ++block)
        complete = flash.HasBlock(block);
    const bool passed = complete && !machine.State().blocks.chargerCheckFails;
    // Written on failure too, so a result of 1 from an earlier image does not remain.
    machine.Module(kStm32HeadNode)
        .Write16(kChargerCheckAddress, {static_cast<std::uint8_t>(passed ? 1 : 0), 0});
}

bool PassesBlocksOn(const Machine& machine) {
    const std::uint8_t bits = mode::Bits(machine);
    // The boot bit outranks the others: a head in its own boot loader passes nothing on, whatever
    // else is set.
    if (bits & mode::kBoot) return false;
    return (bits & (mode::kService | mode::kModuleUpdate)) != 0 || (bits & mode::kHigh) != 0;
}

}  // namespace

void InstallHeadBlockCommands(Machine& machine) {
    InstallTwoStep(machine, 200, 201);
    for (std::uint8_t command = 202; command <= 208; ++command)
        InstallOneStep(machine, command, true);
    InstallTwoStep(machine, 210, 211);
    for (std::uint8_t command = 212; command <= 215; ++command)
        InstallOneStep(machine, command, true);
    // The rule keeps a reference to this machine and is stored inside it, so the machine must stay
    // where it is in memory.
    machine.State().blocks.region = StandardHeadRegions(machine);
    // Commands 200 to 208 and 213 are left out, so their blocks are taken in whatever order they
    // come.
    machine.State().blocks.commands = {210, 211, 212, 214, 215};
}

// Sets no region rule, so the blocks go to TakeUnchecked, or to the stage loader once that is
// enabled.
void InstallSingleControllerBlockCommands(Machine& machine) {
    // A single controller leaves its download mode by a mode request, not by the end block.
    for (std::uint8_t command : {202, 212, 213}) InstallOneStep(machine, command, false);
}

void InstallModuleBootLoader(Machine& machine) {
    InstallSingleControllerBlockCommands(machine);
    // Serve reads this flag at each request, which sends the handlers installed above to
    // CheckStageBlock and TakeStageBlock.
    machine.State().moduleBootLoader.enabled = true;
}

void RestartHead(Machine& machine) {
    machine.GoSilent(machine.State().blocks.restartMs);
    mode::Enter(machine, mode::kNormal);
}

// Shared by both head rules. A checked command that gets no region here is refused by Check.
std::optional<BlockRegion> PassedOnRegion(Machine& machine, std::uint8_t command) {
    if (!PassesBlocksOn(machine)) return std::nullopt;
    if (command == 214)
        return MakeRegion(FlashTarget::CleanModule, kCleanModuleFirst, kCleanModuleLast,
                          "cleanmodule.bin");
    if (command == 215)
        return MakeRegion(FlashTarget::PassedOn, 0, kDriveModuleLast, "drivemodule.bin");
    return std::nullopt;
}

BlockRegionRule StandardHeadRegions(Machine& machine) {
    return [&machine](std::uint8_t command) -> std::optional<BlockRegion> {
        if (command == 210 || command == 211 || command == 212) {
            if (!mode::InBootLoader(machine)) return std::nullopt;
            BlockRegion head = MakeRegion(FlashTarget::Head, kPicHeadFirst, kPicHeadLast,
                                          "head.bin", [&machine] { RestartHead(machine); });
            // Tells the end block where the image stops: byte 0xDF means after block 1919, any
            // other value after 1791. Data blocks up to 1919 are accepted in either case.
            head.lastOf = [](const FlashImage& flash) {
                return flash.Read(kPicEndByteOffset, 1)[0] == kPicLongImage ? kPicHeadLast
                                                                            : kPicHeadShortLast;
            };
            return head;
        }
        return PassedOnRegion(machine, command);
    };
}

BlockRegionRule Stm32HeadRegions(Machine& machine) {
    return [&machine](std::uint8_t command) -> std::optional<BlockRegion> {
        if (command == 210 || command == 211 || command == 212) {
            if (!mode::InBootLoader(machine)) return std::nullopt;
            BlockRegion head = MakeRegion(FlashTarget::Head, kStm32HeadFirst, kStm32HeadLast,
                                          "head.bin", [&machine] { RestartHead(machine); });
            // Lets a download start at or skip to any page, and lets the end block follow any
            // block.
            head.pageBlocks = kStm32PageBlocks;
            return head;
        }
        // Only command 215 depends on the selector, and only while the head passes blocks on; the
        // rest follows the common rule.
        if (command != 215 || !PassesBlocksOn(machine)) return PassedOnRegion(machine, command);
        switch (LastSelector(machine)) {
            case kSelectorCharger:
                // No pages here, so the charger's blocks must run in order from 0 to 1023 before
                // the end block is accepted.
                return MakeRegion(FlashTarget::Charger, 0, kChargerLast, "charger.bin",
                                  [&machine] { CheckChargerImage(machine); });
            case kSelectorDriveModule: return PassedOnRegion(machine, command);
            default: {
                BlockRegion mfm = MakeRegion(FlashTarget::Mfm, 0, kMfmLast, "mfm.bin");
                // Makes block 1024, where the firmware starts, a page start, so a download may
                // begin there without the boot loader's blocks.
                mfm.pageBlocks = kMfmFirmwareFirst;
                // A restart at block 1024 would otherwise erase from block 0 and take the boot
                // loader with it.
                mfm.erasesOnRestart = false;
                mfm.busyAfter = kMfmFirmwareFirst;
                // At the default of 0 the module is not busy at all.
                mfm.busyMs = machine.State().blocks.mfmEraseMs;
                return mfm;
            }
        }
    };
}

void ArmBlockFault(Machine& machine, const BlockFault& fault) {
    machine.State().blocks.faults.push_back(fault);
}

}  // namespace sim
