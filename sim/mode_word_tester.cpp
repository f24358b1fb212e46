/*
 * Watches writes to the head's memory and turns those that cover the whole mode word into a tester
 * command, the end of tester mode or nothing, with the test flag and log of the outputs as shared
 * state.
 */
#include "sim/mode_word_tester.h"

#include <string>

namespace sim {
namespace {

constexpr std::uint8_t kEepromDefaultsCode = 101;

}  // namespace

void InstallModeWordTester(Machine& machine, std::uint8_t headNode, TesterCodeHandler handler) {
    AddWriteObserver(machine.State(), [&machine, headNode, handler = std::move(handler)](
                                          std::uint8_t module, bool sixteenBit,
                                          std::uint16_t address, const Bytes& data) {
        // Bytes 2 and 3 must both lie in the write: four bytes at address 0 give at = 2, while a
        // write of either byte alone is ignored.
        if (module != headNode || sixteenBit || address > kModeWordAddress ||
            address + data.size() < kModeWordAddress + 2u) {
            return;
        }
        const std::size_t at = kModeWordAddress - address;
        const std::uint8_t high = data[at];
        const std::uint8_t code = data[at + 1];
        TesterOutputs& outputs = machine.State().outputs;
        if (high == kModeWordTester && code != kEepromDefaultsCode) {
            outputs.Note("tester: mode word 64, " + std::to_string(code));
            outputs.testMode = true;
            // Tester mode is already on here, so it stays on after a code the handler turns down.
            if (!handler(machine, code))
                outputs.Note("tester: code " + std::to_string(code) + " unknown, nothing done");
        } else if (high == 0 && code == 0) {
            // Also the leave of the service mode; the outputs stay as they are either way.
            outputs.Note(outputs.testMode ? "tester: mode word 0, 0: tester mode ends"
                                          : "tester: mode word 0, 0: normal operation");
            outputs.testMode = false;
        }
    });
}

}  // namespace sim
