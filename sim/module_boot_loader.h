#pragma once
// The module boot loader of a single controller. A node enters download mode by a mode request
// (3) with 2 (firmware), 4 (display texts) or 8 (graphics); there the write of 0, c at its
// address 2 (13/14) opens a stage for block command c. Within the stage a block of that command
// whose 16-bit address is at most one above the highest taken so far (the first at any address)
// is stored at that address, in one flash per node and mode value; the end block closes the stage.
// Outside a stage a block is not allowed (4); a gap or another command is refused (3).
//
// From the first block of a firmware stage (mode 2) to its end block the node's firmware is
// incomplete: it stays in its boot loader, takes the requests with 0 and 254 but keeps its
// download mode, and identifies with version 0 (Dravlon and STM32 compact controllers also with
// code 0), so it can be connected and loaded again.
//
// The operating panel's program goes in graphics mode (8) as well, from block 10240 up to the
// display graphics at 0x5000. From the first block of such a stage to the end block of one the
// panel's program is incomplete (ModuleBootLoader::incompletePanel): a stage closed otherwise (a
// mode request, 254, the next header) leaves it so. The node's own firmware is whole, so it
// identifies as before and returns to normal operation when asked.
//
// On demand, a compact or hybrid node that a mode request takes from a download mode back to normal
// operation restarts and answers the next module-status read (4) busy once
// (ModuleBootLoader::busyStatusAfterDownload).
#include <cstdint>
#include <string>

#include "sim/machine.h"
#include "sim/module_stage.h"

namespace sim {

// The flash of a node in a download mode (mode 2, 4 or 8).
FlashImage& NodeFlash(Machine& machine, std::uint8_t node, std::uint8_t mode);
// The bytes a closed stage wrote, from its lowest to its highest block.
Bytes StageBytes(Machine& machine, const ModuleStage& stage);
// The file a closed stage is dumped to (machine-sim --flash-dir).
std::string StageDumpName(const ModuleStage& stage);

// Handles a committed write; true when it was the header of a stage.
bool OpenStageByHeader(Machine& machine, std::uint8_t module, bool sixteenBit,
                       std::uint16_t address, const Bytes& data);
// A mode request (3) of `node` with `mode`, as carrying it out changes the node.
void RequestNodeMode(Machine& machine, std::uint8_t node, std::uint8_t mode);
// 254: every node back to normal operation, but for nodes with incomplete firmware.
void EndDownloads(Machine& machine);

// The status a block gets (nothing: take it) and taking it.
std::optional<std::uint8_t> CheckStageBlock(Machine& machine, std::uint8_t command,
                                            const Bytes& payload);
void TakeStageBlock(Machine& machine, std::uint8_t command, const Bytes& payload,
                    std::uint8_t filler);

}  // namespace sim
