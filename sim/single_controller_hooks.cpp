/*
 * Alters an installed single controller by changing its identity or by adding an observer behind
 * its write handling. Install the family first: that sets the greeting and the identification
 * entries that these functions overwrite or read. Added observers stack, each running after those
 * set before it.
 */
#include "sim/single_controller_hooks.h"

#include <memory>

#include "sim/command_word.h"
#include "sim/modes.h"
#include "sim/single_controller_blocks.h"

namespace sim {
namespace {

std::uint8_t HeadNode(const Machine& machine) {
    const auto& entries = machine.State().identity.identification.entries;
    return entries.empty() ? kSingleHeadNode : entries.front().node;
}

// Runs `after` behind what the controller already does after a write.
void AfterEachWrite(Machine& machine, WriteObserver after) {
    // The earlier observer is moved into the new one, so assigning onWrite directly later would
    // drop the whole chain.
    WriteObserver before = machine.State().onWrite;
    machine.State().onWrite = [before = std::move(before), after = std::move(after)](
                                  std::uint8_t module, bool sixteenBit, std::uint16_t address,
                                  const Bytes& data) {
        if (before) before(module, sixteenBit, address, data);
        after(module, sixteenBit, address, data);
    };
}

}  // namespace

void SetHeadSoftware(Machine& machine, std::uint8_t version) {
    Identification& identification = machine.State().identity.identification;
    if (!identification.entries.empty()) identification.entries.front().version = version;
    if (identification.compact) identification.compact->headVersion = version;
}

void IgnoreServiceModeRequests(Machine& machine) {
    const std::uint8_t head = HeadNode(machine);
    AfterEachWrite(machine, [&machine, head](std::uint8_t module, bool sixteenBit,
                                             std::uint16_t address, const Bytes& data) {
        // Passes any 8-bit write that covers the command word's first byte, so a two-byte write
        // starting one address below it counts too.
        if (module != head || sixteenBit || address > kCommandWordAddress ||
            address + data.size() <= kCommandWordAddress) {
            return;
        }
        // Runs after the earlier observers, so a service mode they have just entered is left again
        // here.
        machine.Module(head).Write8(kCommandWordAddress, kWordNormal);
        if (mode::Bits(machine) & mode::kService) mode::Enter(machine, mode::kNormal);
    });
}

void AskForNoRoute(Machine& machine) { machine.State().identity.greetingStatus = 1; }

void ArmFaultAfterBlockWrites(Machine& machine, int blocks, const Fault& fault) {
    if (blocks <= 0) {
        machine.InjectFault(fault);
        return;
    }
    const std::uint8_t head = HeadNode(machine);
    // Copies of the observer share this count. With blocks = 2 the first write leaves 1, the
    // second injects the fault, and later ones return early.
    auto left = std::make_shared<int>(blocks);
    AfterEachWrite(machine, [&machine, head, left, fault](std::uint8_t module, bool,
                                                          std::uint16_t address, const Bytes&) {
        if (module != head || address < kSingleBlockAddress || *left <= 0) return;
        if (--*left == 0) machine.InjectFault(fault);
    });
}

}  // namespace sim
