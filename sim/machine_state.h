#pragma once
// What a simulated controller knows beyond the memory of its bus modules: who it is, the blocks
// its boot loaders took, its tester values, its bus-monitor ring and its modes. Tests set and read
// it; the handlers of the family answer from it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "sim/block_checks.h"
#include "sim/boot_loader.h"
#include "sim/bus_monitor_ring.h"
#include "sim/dravlon_battery_state.h"
#include "sim/identity.h"
#include "sim/module_stage.h"
#include "sim/tester_outputs.h"
#include "sim/tester_values.h"

namespace sim {

// The update mode of the service module, asked for with 234 (application) or 236 (boot loader).
enum class ServiceModuleMode { None, Application, BootLoader };

// A node of a single controller, as its mode request (3) left it.
struct NodeMode {
    std::uint8_t mode = 0;  // 0 normal, 2 firmware download, 4 display texts, 8 graphics or panel
    bool notReady = false;  // reported in bit 0 of the status high byte
    std::int64_t notReadyUntilMs = -1;  // and until then after entering a download mode
};

// The module states an STM32 head reports one nibble per status answer (StatB2) and the error
// numbers it reports in halves (StatB3 low nibble, StatB4 high nibble), cycling through both.
// Which bits and which error index stand for a module is in sim/stm32_head_modules.h.
struct Stm32HeadStatus {
    std::array<std::uint8_t, 3> communication{};  // nibbles 0..5; a set bit: reached
    std::array<std::uint8_t, 3> configured{};     // nibbles 6..11; a set bit: configuration fault
    std::array<std::uint8_t, 2> errorActive{};    // nibbles 12..15
    // By error index, which is not always the bus address (a battery head's charger at 7
    // reports under 12).
    std::array<std::uint8_t, 16> errorNumber{};
    int nextNibble = 0;
    int nextError = 0;
};

// What an STM32 head machine of head kind 2 or 3 shows its tester (sim/stm32_head_tester.h): the
// head's analog and digital blocks, the modules' values by (node, 8-bit address), the direction
// a battery head's lift 4 was last given, and the faults armed.
struct Stm32HeadTesterState {
    std::vector<std::uint8_t> analog;   // 26 bytes at 16-bit 1000 of the head
    std::vector<std::uint8_t> digital;  // 20 bytes at 16-bit 1020 of the head
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::uint16_t> moduleValues;
    bool lift4Up = true;
    int refusedCommandsLeft = 0;  // output commands refused before they are taken again
    std::optional<std::int64_t> silenceAtAllOffMs;  // armed: 0 until the silence is ended
};

// What a T350K, T24KL or T470K head shows its model tester (sim/stm32_model_tester.h): the
// head's analog and digital blocks, its equipment bytes 0 and 1, and the modules' values by
// (node, 8-bit address), as numbers (the module puts them on the wire).
struct Stm32ModelTesterState {
    std::vector<std::uint8_t> analog;   // 26 bytes at 16-bit 2000 of the head
    std::vector<std::uint8_t> digital;  // 8 bytes (11 on the T470K) at 16-bit 2020
    std::array<std::uint8_t, 2> equipment{};
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::uint16_t> moduleValues;
};

// The safety sensor of machine-sim moves on with every answer it gives
// (sim/safety_sensor_motion.h); a frozen one keeps answering the same bytes.
struct SafetySensorMotion {
    bool frozen = false;
    int answers = 0;                            // given since the motion was installed
    std::array<int, 4> direction{1, 1, -1, 1};  // of each sensor's distance step
};

// Called after a write was committed, with the module, whether the address was 16-bit, the start
// address and the bytes written.
using WriteObserver = std::function<void(std::uint8_t module, bool sixteenBit,
                                         std::uint16_t address, const Bytes& data)>;

struct MachineState {
    Identity identity;
    BootLoader bootLoader;
    BlockChecks blocks;                 // what the boot loaders check before they take a block
    ModuleBootLoader moduleBootLoader;  // single controllers
    TesterValues tester;
    BusMonitorRing busMonitor;
    std::array<std::uint8_t, 5> safetyStatus{};      // answer bytes of the safety-sensor module
    std::optional<SafetySensorMotion> safetyMotion;  // set when the sensor moves
    // The head's boot loader takes the one-step block command; reported with the boot mode.
    bool oneStepBootLoader = false;
    ServiceModuleMode serviceModuleMode = ServiceModuleMode::None;
    // The service module connected in place of a machine: the kind with CAN takes the whole
    // image in either update mode; a variant never answers 236.
    bool serviceModuleCan = false;
    bool serviceModuleIgnoresBootUpdate = false;
    // EEPROM-default loads: each acknowledged 9 of a head of the standard set, two zero bytes at
    // 16-bit 700 of an STM32 head, the command word 64, 101 of a single controller's head.
    int eepromDefaultsLoads = 0;
    // Answers to 10 that stay busy after each acknowledged 9, while the head loads its defaults
    // (armed as a busy fault on 10).
    int eepromLoadingBusyAnswers = 0;
    int rfidTagCopies = 0;  // two zero bytes at 16-bit 405 of an STM32 head
    Bytes rfidTag;          // the key-tag image of an STM32 head (sim/rfid_tag.h)
    // The head's material and serial numbers as text (sim/head_numbers.h).
    Bytes materialNumber;
    Bytes serialNumber;
    int downloadEnds = 0;   // answers to 254
    std::map<std::uint8_t, NodeMode> nodes;
    std::optional<Stm32HeadStatus> headStatus;       // set on an STM32 head
    std::optional<Stm32HeadTesterState> headTester;  // set on head kinds 2 and 3
    std::optional<Stm32ModelTesterState> modelTester;  // set on the model types
    // The writes at 16-bit address 2 of an STM32 head's charger, as they came.
    std::vector<Bytes> chargerFollowUps;
    std::optional<DravlonBatteryState> dravlonBattery;  // set on a Dravlon controller
    WriteObserver onWrite;
    // The outputs the tester switches and the log of its commands.
    TesterOutputs outputs;
};

// Runs `after` behind what the machine already does after a write.
inline void AddWriteObserver(MachineState& state, WriteObserver after) {
    state.onWrite = [before = std::move(state.onWrite), after = std::move(after)](
                        std::uint8_t module, bool sixteenBit, std::uint16_t address,
                        const Bytes& data) {
        if (before) before(module, sixteenBit, address, data);
        after(module, sixteenBit, address, data);
    };
}

}  // namespace sim
