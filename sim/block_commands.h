#pragma once
// The block commands: 66 payload bytes and one byte more (whatever it holds) before the
// checksum. The machine stores every block it acknowledges in MachineState::bootLoader; the
// two-step commands (200/201, 210/211) store the block of their first step when the second step
// is acknowledged, and refuse the second step when no first step came.
//
// Firmware blocks pass the checks of MachineState::blocks (block_checks.h) first: a block
// outside the region the machine's mode allows, out of order, or an end block before the last
// block is refused (status 3) and not stored.
#include "sim/machine.h"

namespace sim {

// Heads of the standard set: 200/201, 202..208, 210/211, 212..215, checked by the PIC head's
// regions (StandardHeadRegions). When the head's boot loader takes the end block of its own
// firmware, it restarts into normal operation, silent for the restart time.
void InstallHeadBlockCommands(Machine& machine);
// 202, 212, 213, each block taken as it comes.
void InstallSingleControllerBlockCommands(Machine& machine);
// Single controllers: the same in the stages of their module boot loader (module_boot_loader.h).
void InstallModuleBootLoader(Machine& machine);

// The PIC head's regions: 210/211 and 212 only in its boot loader, blocks 88..1919, the end block
// after 1919 when the image's byte 0x161F is 0xDF, else after 1791; 214 (Cleanmodul, 88..995)
// and 215 (drive module, 0..1919) only in service mode or a module's update mode.
BlockRegionRule StandardHeadRegions(Machine& machine);
// STM32 and hybrid-module heads: 210/211 and 212 only in the boot loader, blocks 320..0x1FFF in
// pages of 32 blocks (the first block may begin any page and erases the region; a block may
// jump forward to a later page); 214 as above; 215 into the module the last selector named:
// 147 the charger (blocks 0..1023; after its end block the check at head address 900), 149 the
// drive module, 146 or none the MFM module (boot loader from 0, firmware from 1024).
BlockRegionRule Stm32HeadRegions(Machine& machine);
// 214 and 215 as above, for heads whose own firmware has other regions.
std::optional<BlockRegion> PassedOnRegion(Machine& machine, std::uint8_t command);
// The head restarting after the end block of its own firmware: silent for the restart time,
// then in normal operation.
void RestartHead(Machine& machine);

// Arms a fault at a block address (block_checks.h).
void ArmBlockFault(Machine& machine, const BlockFault& fault);

}  // namespace sim
