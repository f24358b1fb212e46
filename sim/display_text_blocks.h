#pragma once
// The display-text mode of a head of the standard set, as its display block commands see it.
//
// The head takes display data (200..208) only in its display-text mode (232 enters it and the
// status poll reports bit 3; the hello 230 leaves it). Outside the mode each of these commands
// is answered 4, not allowed, and nothing is stored, so a tool that skipped the mode request
// fails visibly. In the mode a fault armed at a display block (block_checks.h) strikes before
// the block is looked at; otherwise the block goes to the handler installed before.
#include "sim/machine.h"

namespace sim {

// Wraps the handlers of 200..208 that InstallHeadBlockCommands installed.
void InstallDisplayTextGate(Machine& machine);

// Arms a fault at a display block (busy answers, or the cable pulled as it arrives).
void ArmDisplayBlockFault(Machine& machine, const DisplayBlockFault& fault);

}  // namespace sim
