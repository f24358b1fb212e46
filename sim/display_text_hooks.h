#pragma once
// Changes to a head of the standard set (standard, hybrid-module and STM32 heads) that tests and
// machine-sim make to try the tool's display-text loaders against: the software versions of the
// bus configuration that sort the heads (head 0x2F, 0x30, 0xA0, 0xA1; service module 33, 34)
// and a head that acknowledges the display-text mode request but never enters the mode. Busy
// answers and a pulled cable at a chosen display block are faults (display_text_blocks.h).
#include <cstdint>

#include "sim/family.h"
#include "sim/machine.h"

namespace sim {

// The software version of the head in the bus configuration answer (16). Throws
// std::invalid_argument for a family without a head of the standard set.
void SetHeadVersion(Machine& machine, Family family, std::uint8_t version);

// The software version of the service module in the bus configuration answer; on a standard
// machine also the version its busy identification answer carries. Throws std::invalid_argument
// for a family without a head of the standard set, or when the service module is not on the bus.
void SetServiceModuleVersion(Machine& machine, Family family, std::uint8_t version);

// 232 is acknowledged, but the head stays in the mode it is in, so the status poll never reports
// the display-text mode (and display blocks stay not allowed).
void IgnoreDisplayTextModeRequests(Machine& machine);

}  // namespace sim
