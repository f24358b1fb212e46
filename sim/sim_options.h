#pragma once
// Command line of machine-sim:  --com N  [--family NAME]  [--type N]  [--machine-code N]
//                                [--boot-loader-only]  [--loading-busy N]  [--silent-to N]...
//                                [--busy-to N]...  [--lose-commits N]  [--add-module N]...
//                                [--wrong-checksum N]...  [--drive-variant [ADDR=]N]...
//                                [--software N]
//                                [--ignore-service-mode]  [--no-route]  [--flash-dir DIR]
//                                [--correction N]  [--hybrid-drive N]  [--lose-write N]
//                                [--can]  [--no-boot-update]  [--erase-time MS]
//                                [--not-ready-time MS]  [--address2-version N]
//                                [--head-version N]  [--service-module-version N]
//                                [--no-display-mode]  [--busy-block N]  [--busy-answers N]
//                                [--pull-cable-at-block N]  [--refuse-output-commands N]
//                                [--silent-at-all-off MS]  [--bus-rate N]  [--trace]
//                                [--home DIR]  [--remove-module N]...
//                                [--battery-block-reads N|never]  [--bad-battery-checksum]
//                                [--still-sensor]  [--busy-after-download]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/family.h"
#include "sim/identity.h"

namespace sim {

inline constexpr int kDefaultBusRate = 100;
inline constexpr int kMostBusTelegramsPerSecond = 10000;
// The software version at bus address 2 of the STM32 head machine-sim serves: below 80 (and
// from 1 on) the tool loads no head image of the later generation.
inline constexpr int kServedAddress2Version = 80;

// One drive's own variant (--drive-variant ADDR=N).
struct DriveVariantAt {
    std::uint8_t address = 0;
    std::uint8_t variant = 0;
};

struct SimOptions {
    int comPort = 0;
    Family family = Family::Standard;
    std::optional<int> machineType;  // the family's default type when empty
    // Single controllers: the machine code of the head's identification entry, in place of
    // the type's own (for example 13, the T17F variant L, or a code no type has).
    std::optional<int> machineCode;
    // Single controllers: the head identifies itself from its boot loader (code 0, version 0).
    bool bootLoaderOnly = false;
    // Heads of the standard set: answers to 10 that stay busy after each 9 while the defaults load.
    int loadingBusyAnswers = 3;
    // Command bytes the machine hears but never answers (a persistent silence fault each), for
    // example 1: a machine found only by the download end.
    std::vector<std::uint8_t> silentTo;
    // Command bytes each of whose requests is answered busy once before it is served.
    std::vector<std::uint8_t> busyTo;
    // Commit steps of writes (14, 12, 28) that are lost: heard, neither carried out nor answered.
    int lostCommits = 0;
    // Standard family, STM32 heads and hybrid modules: modules put on the bus in addition to the
    // type's (3, 7, 9 ...). Standard, STM32 head, hybrid-module and Dravlon T310F machines, and the
    // compact, Dravlon and STM32 compact controllers (node 1): modules (or the head) whose block
    // carries a wrong checksum byte.
    std::vector<std::uint8_t> addModules;
    std::vector<std::uint8_t> wrongChecksum;
    // STM32 heads and hybrid modules: the variant the drive modules report (2, 3), and after it
    // the variants of single drives (STM32 head 3 and 4; hybrid module 1, 3 and 4), in order.
    std::optional<std::uint8_t> driveVariant;
    std::vector<DriveVariantAt> driveVariants;
    // Single controllers: the head's software byte (hybrid 18 or 19, compact 32 ...).
    std::optional<int> software;
    // Single controllers: the head never enters the service mode its command word asks for;
    // standard family: the head acknowledges 231 and stays as it is.
    bool ignoreServiceMode = false;
    // Compact controllers: the correction byte at 125.
    std::optional<std::uint8_t> correction;
    // Hybrid: word 46 = 9850 and word 32's low byte this (80 or 0).
    std::optional<std::uint8_t> hybridDrive;
    // From the N-th write on (counted by their data steps), the commit steps of that write's
    // command are heard but neither carried out nor answered: a machine gone in a run of writes.
    std::optional<int> loseWrite;
    // Dravlon and STM32 compact controllers: the hello does not ask for the CAN route.
    bool noRoute = false;
    // Each flash is written into this folder after its end block (file offset = block address
    // x 64): head.bin, cleanmodule.bin, drivemodule.bin, mfm.bin, charger.bin,
    // servicemodule.bin; a single controller's closed stage as nodeN-modeM-blockA.bin.
    std::optional<std::string> flashDir;
    // servicemodule: the kind with CAN (the whole image in either update mode); the variant that
    // never answers 236.
    bool can = false;
    bool noBootUpdate = false;
    // Single controllers: blocks answered busy this long after a stage's first block; STM32
    // heads: after the MFM module's first firmware block.
    std::int64_t eraseMs = 0;
    // Single controllers: "not ready" this long after entering a download mode.
    std::int64_t notReadyMs = 0;
    // STM32 heads: the software version of bus address 2 (kServedAddress2Version unless set;
    // the family's own machine has 0x23 there).
    std::optional<int> address2Version;
    // Heads of the standard set (standard, hybridmodule, stm32head): the head's software version
    // in the bus configuration; standard and hybridmodule: the service module's.
    std::optional<int> headVersion;
    std::optional<int> serviceModuleVersion;
    // Heads of the standard set: 232 is acknowledged but the display-text mode never reported.
    bool noDisplayMode = false;
    // Heads of the standard set: the first display block with this block number (byte 1; 170
    // the end block) is answered busy `busyBlockAnswers` times in a row, then served.
    std::optional<int> busyBlock;
    int busyBlockAnswers = 6;
    // Heads of the standard set: the cable comes out as the first display block with this block
    // number arrives.
    std::optional<int> pullCableAtBlock;
    // STM32 heads of kinds 2 and 3: the tester's output commands refused before they are taken
    // again; the machine silent from the tester's all-off write on, for this long (0: for good).
    int refusedOutputCommands = 0;
    std::optional<std::int64_t> silentAtAllOffMs;
    // STM32 heads: modules taken off the type's bus (12 of a T350K, 7 of a battery head).
    std::vector<std::uint8_t> removeModules;
    // Dravlon: reads of the battery block window after a selection before it shows the type
    // (empty: the default; -1: never), and a window whose checksum byte is wrong.
    std::optional<int> batteryBlockReads;
    bool badBatteryChecksum = false;
    // safetysensor: the module's bytes stand still instead of moving with every answer.
    bool stillSensor = false;
    // compact, hybrid: the status read (4) after leaving a download mode is answered busy once.
    bool busyAfterDownload = false;
    // Telegrams a second the head records in its bus-monitor ring (sim/bus_traffic.h); 0 none.
    int busTelegramsPerSecond = kDefaultBusRate;
    bool trace = false;
    std::optional<std::string> home;
    bool help = false;
};

struct ParsedOptions {
    std::optional<SimOptions> options;
    std::string error;  // set when options is empty
};

ParsedOptions ParseSimOptions(const std::vector<std::string>& args);
// Applies --machine-code, --boot-loader-only and --software to an installed single controller.
void ApplyIdentificationOptions(const SimOptions& options, Identity& identity);
// Applies --loading-busy, --silent-to, --busy-to, --lose-commits, --add-module,
// --drive-variant, --wrong-checksum, --ignore-service-mode, --correction, --hybrid-drive,
// --lose-write, --no-route, --flash-dir, --can, --no-boot-update, --erase-time,
// --not-ready-time, --address2-version, the display-text options (versions, mode, busy block,
// pulled cable), the head tester's faults, --remove-module, the Dravlon battery block
// options, the safety sensor's motion (--still-sensor) and --busy-after-download to an installed
// machine
// (std::invalid_argument for a module it cannot take).
void ApplyBehaviourOptions(const SimOptions& options, Machine& machine);
std::string SimUsage();

}  // namespace sim
