// The two command sets: what every head of the standard set answers and what every single
// controller answers, each under its own command bytes.
#include "sim/block_commands.h"
#include "sim/command_word.h"
#include "sim/diagnostic_commands.h"
#include "sim/display_text_blocks.h"
#include "sim/family.h"
#include "sim/identity_commands.h"
#include "sim/memory_commands.h"
#include "sim/mode_commands.h"
#include "sim/modes.h"
#include "sim/module_boot_loader.h"

namespace sim {
namespace {

// The command word that loads the EEPROM defaults. It is a command, not a mode: the head counts
// the load and puts back the word of the mode it is in, so the service mode stays as it was.
const Bytes kCommandEepromDefaults{64, 101};
const Bytes kWordService{kCommandServiceMode, 0};

}  // namespace

void InstallStandardCommandSet(Machine& machine) {
    mode::Enter(machine, mode::kNormal);
    InstallStatusPoll(machine);
    InstallRead8(machine, 7, 8);
    InstallRead16(machine, 5, 6);
    InstallWrite8(machine, 13, 14);
    InstallWrite16(machine, 11, 12);
    InstallEepromDefaults(machine);
    InstallGreeting(machine, true);
    InstallBusConfiguration(machine);
    InstallIdentification(machine);
    InstallHeadModeRequests(machine);
    InstallHeadBlockCommands(machine);
    InstallDisplayTextGate(machine);
    InstallTester(machine);
    InstallBusMonitor(machine);
}

void InstallSingleControllerCommandSet(Machine& machine, std::uint8_t headNode) {
    mode::Enter(machine, mode::kNormal);
    InstallStatusPoll(machine);
    InstallModuleMode(machine);
    InstallRead8(machine, 7, 8);
    InstallRead8(machine, 25, 26);
    InstallRead16(machine, 29, 30);
    InstallWrite8(machine, 13, 14);
    InstallWrite8(machine, 27, 28);
    InstallWrite16(machine, 11, 12);
    InstallWrite16(machine, 31, 32);
    InstallBusMonitor(machine);
    InstallModuleBootLoader(machine);
    InstallGreeting(machine, false);
    InstallBootLoaderRequest(machine);
    InstallIdentification(machine);
    InstallDownloadEnd(machine);

    // The command word of the head switches its service mode, which the status poll reports, or
    // loads its EEPROM defaults.
    machine.State().onWrite = [&machine, headNode](std::uint8_t module, bool sixteenBit,
                                                   std::uint16_t address, const Bytes& data) {
        // In download mode the write at address 2 is the header of a stage.
        if (OpenStageByHeader(machine, module, sixteenBit, address, data)) return;
        if (module != headNode || sixteenBit || address > kCommandWordAddress ||
            address + data.size() <= kCommandWordAddress) {
            return;
        }
        const std::size_t at = kCommandWordAddress - address;
        if (data.size() >= at + 2 && data[at] == kCommandEepromDefaults[0] &&
            data[at + 1] == kCommandEepromDefaults[1]) {
            ++machine.State().eepromDefaultsLoads;
            const bool service = (mode::Bits(machine) & mode::kService) != 0;
            machine.Module(headNode).Write8(kCommandWordAddress,
                                            service ? kWordService : kWordNormal);
            return;
        }
        const bool service = data[at] & kCommandServiceMode;
        mode::Enter(machine, service ? mode::kService : mode::kNormal);
    };
}

}  // namespace sim
