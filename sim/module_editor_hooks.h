#pragma once
// Changes to an STM32 head or hybrid-module machine that tests and machine-sim make to try the
// tool's module parameter editor against: modules the head kind knows but the type does not
// fit, drive variants, a head block with a wrong checksum, and faults that set in after some
// write pieces went through.
#include <cstdint>
#include <functional>

#include "sim/fault.h"
#include "sim/machine.h"

namespace sim {

// Puts a module of the STM32 head's kind on the bus: into the bus configuration (a drive with
// the variant of the drive at 3), into memory with its block, and reached in the status images
// where the kind reports it. Nothing happens when the address is already there. Throws
// std::invalid_argument on another machine, for an address the kind has no parameters for
// (class 1: 3..12; classes 2 and 3: the addresses of their modules), or when the configuration
// is full.
void AddHeadModule(Machine& machine, std::uint8_t address);

// The drive variant (2 asynchronous, 3 dual permanent-magnet) the drive modules report and hold
// the block of: the modules at 3 and 4 of an STM32 head, hybrid module 1 of a hybrid-module
// machine. Throws std::invalid_argument on another machine.
void SetDriveVariant(Machine& machine, std::uint8_t variant);

// Makes byte 263 of the head's block (STM32 head or hybrid module) differ from the checksum of
// bytes 0..262. Throws std::invalid_argument on another machine.
void SpoilHeadChecksum(Machine& machine);

// Runs `action` once, right after the `writes`-th write from now was carried out (its answer
// still goes out unless the action spoils it). Each piece of a block and each command write
// counts.
void AfterWrites(Machine& machine, int writes, std::function<void()> action);
// Arms `fault` after that many writes: it spoils the answers that follow.
void ArmFaultAfterWrites(Machine& machine, int writes, const Fault& fault);

}  // namespace sim
