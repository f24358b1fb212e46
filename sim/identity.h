#pragma once
// Who a simulated controller says it is: the status of its hello, the bus configuration of a head
// (answer 16) and the identification of a single controller (answer 251).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/byte_channel.h"

namespace sim {

using platform::Bytes;

// One module of the bus configuration: bus address, hardware variant and software version.
struct ModuleSlot {
    std::uint8_t address = 0;
    std::uint8_t variant = 0;
    std::uint8_t version = 0;
};

inline constexpr std::uint8_t kFamilyCodeStandard = 0;  // standard controller and hybrid module
inline constexpr std::uint8_t kFamilyCodeStm32Head = 5;
// Where the head of the standard controller and of the hybrid module (bus module 0) stands in
// its bus configuration.
inline constexpr std::uint8_t kStandardHeadAddress = 15;
inline constexpr std::size_t kConfigurationSlots = 10;

struct BusConfiguration {
    std::uint8_t familyCode = kFamilyCodeStandard;  // low nibble of the family byte
    std::uint8_t headKind = 0;                      // high nibble: the STM32 head kind 1..3
    std::uint8_t machineType = 0;
    std::vector<ModuleSlot> slots;  // the first ten go out; missing slots are zero
    // The module count the answer reports; the number of slots unless set.
    std::optional<std::uint8_t> reportedCount;
};

// The descriptor byte of a slot: variant in the high nibble and address in the low nibble, or,
// on an STM32 head, variant times 32 plus an address of 0..31.
std::uint8_t Descriptor(const BusConfiguration& configuration, const ModuleSlot& slot);

// The 25 bytes that follow the status byte of answer 16: module count, ten descriptor and version
// pairs, machine type, family byte and two bytes nobody reads (0).
Bytes BusConfigurationData(const BusConfiguration& configuration);

// One node of an identification: node address, module type, machine code, software version.
struct IdentEntry {
    std::uint8_t node = 0;
    std::uint8_t moduleType = 0;
    std::uint8_t machineCode = 0;
    std::uint8_t version = 0;
};

// The compact controller puts these where the fifth entry would stand.
struct CompactTrailer {
    bool dVersion = false;  // a "/D" head
    std::uint8_t headVersion = 0;
};

struct Identification {
    std::vector<IdentEntry> entries;  // the first five go out (four with a compact trailer)
    std::optional<CompactTrailer> compact;
};

// The 21 bytes that follow the status byte of answer 251: one byte nobody reads (0) and the five
// entries of four bytes.
Bytes IdentificationData(const Identification& identification);

// The same bytes of a busy answer 251 from a service module: 1 in the first byte, the version in
// the fifth (answer position 8).
Bytes ServiceModuleBusyData(std::uint8_t serviceModuleVersion);

// Hello statuses of a machine that wants a library route: the second library's (STM32 head) or
// the CAN route (Dravlon and STM32 compact controllers).
inline constexpr std::uint8_t kGreetingWantsQtrvRoute = 50;
inline constexpr std::uint8_t kGreetingWantsCanRoute = 51;

// How a machine that wants a route knows that it is reached over it. Behind a library stand-in
// of its own (tests) the test marks it; on one port for every route (machine-sim) it counts as
// reached over the route from the hello it answered with the route status until the line has
// been quiet for `quietMs` (a new connection).
struct RouteState {
    bool reached = false;      // set: the hello is acknowledged (1), as over the route
    std::int64_t quietMs = 0;  // 0: only `reached` tells
    bool asked = false;        // the route status went out; the tool is expected on the route
    std::int64_t lastHeardMs = 0;
};

// The quiet time for a machine whose serial port and library routes share one line: a hello
// soon after the route status comes over the route, one after a pause starts a new connection.
inline constexpr std::int64_t kOneLineRouteQuietMs = 3000;

struct Identity {
    std::uint8_t greetingStatus = 1;      // status of the hello in normal operation
    std::uint8_t bootGreetingStatus = 0;  // status of the hello from the boot loader; 0: as normal
    BusConfiguration configuration;       // answered to 15/16 by heads of the standard set
    // Status of the answer to 250: 1 for a single controller, 20 for a machine that has no
    // identification to give.
    std::uint8_t identificationStatus = 1;
    Identification identification;
    // Set when a service module stands on the line: it answers 251 busy with its version.
    std::optional<std::uint8_t> serviceModuleVersion;
    RouteState route;
};

}  // namespace sim
