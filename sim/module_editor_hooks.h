#pragma once
// Changes to an STM32 head or hybrid-module machine that tests and machine-sim make to try the
// tool's module parameter editor and factory settings against: modules the head kind knows but
// the type does not fit, drive variants (alike or per drive), a head block with a wrong checksum,
// and faults or a pulled cable that set in after some write pieces went through.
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
// The variant of one module, so that two drives can differ (an STM32 head's kind 1 also knows
// variants 4 and 5, two drives of one kind): on an STM32 head the drive at 3 or 4, which also
// holds the block of that variant; on a hybrid module hybrid module 1 or the drive at 3 or 4,
// which only report it. Throws
// std::invalid_argument on another machine, for another address or when no module is there.
void SetDriveVariantAt(Machine& machine, std::uint8_t address, std::uint8_t variant);

inline constexpr std::uint8_t kHighestHybridModuleAddress = 13;  // the service module

// Puts a module at a bus address 1..13 on a hybrid-module machine's bus: into memory with its
// block, into the status byte where the head reports it, and into the bus configuration while it
// has room. The configuration answer names ten modules, the head among them; a module beyond
// them answers reads and writes all the same, but detection cannot see it. Nothing happens when
// the module is there. Throws std::invalid_argument on another machine or for another address.
void AddHybridModule(Machine& machine, std::uint8_t address);
// Every address 1..13, in rising order: the configuration names the head, 1, 3, 4, 5, 11, 13
// (those of a fresh machine), 2, 6 and 7.
void AddEveryHybridModule(Machine& machine);

// Makes byte 263 of the head's block (STM32 head or hybrid module) differ from the checksum of
// bytes 0..262. Throws std::invalid_argument on another machine.
void SpoilHeadChecksum(Machine& machine);

// Runs `action` once, right after the `writes`-th write from now was carried out (its answer
// still goes out unless the action spoils it or pulls the cable). Each piece of a block and each
// command write counts.
void AfterWrites(Machine& machine, int writes, std::function<void()> action);
// Arms `fault` after that many writes: it spoils the answers that follow.
void ArmFaultAfterWrites(Machine& machine, int writes, const Fault& fault);

}  // namespace sim
