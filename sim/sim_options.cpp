/*
 * Turns the simulator's command line into a SimOptions and then applies that to a machine. The
 * parser walks the arguments once and checks each value alone. Whatever depends on the controller
 * family is checked after the loop, so --family may stand anywhere on the line. The first bad
 * argument ends the parse with a message and no options. The two apply functions take the parsed
 * result: one rewrites the identification the machine answers with, the other sets state, faults
 * and handlers. They cast and dereference without checking ranges again, so the options must have
 * come through the parser.
 */
#include "sim/sim_options.h"

#include <charconv>

#include "sim/display_text_blocks.h"
#include "sim/dravlon_battery_blocks.h"
#include "sim/display_text_hooks.h"
#include "sim/addon_kits.h"
#include "sim/hybrid_module_blocks.h"
#include "sim/module_editor_hooks.h"
#include "sim/safety_sensor_motion.h"
#include "sim/single_controller_hooks.h"
#include "sim/standard_hooks.h"
#include "sim/stm32_head_addons.h"
#include "sim/stm32_head_blocks.h"
#include "sim/stm32_head_tester.h"
#include "sim/write_faults.h"

namespace sim {
namespace {

// Used for both the range check of --com and the range printed in the usage text, so the two
// cannot drift apart.
constexpr int kHighestComPort = 16;
constexpr int kMostLoadingBusyAnswers = 1000;
// Also the upper limit of the write number of --lose-write, not only of the commit count of
// --lose-commits.
constexpr int kMostLostCommits = 1000;
// Accepted addresses are narrowed to std::uint8_t after the check, so this limit has to stay at or
// below 255. The same holds for kHighestVariant.
constexpr int kHighestBusAddress = 20;
constexpr int kHighestVariant = 7;
// Ten minutes. One limit for the three options that take milliseconds: --erase-time,
// --not-ready-time and --silent-at-all-off.
constexpr int kLongestWaitMs = 600'000;
constexpr int kMostBusyBlockAnswers = 1000;
constexpr int kMostRefusedOutputCommands = 1000;
constexpr int kMostBatteryBlockReads = 1000;

// The families that accept the options about the head version and the display-text blocks. It
// gathers them for one check after the parse loop; a family added here gains all four of those
// options at once.
bool HasStandardSetHead(Family family) {
    return family == Family::Standard || family == Family::HybridModule ||
           family == Family::Stm32Head;
}

// Takes the whole text as a decimal int or nothing. from_chars skips no blanks and takes no plus
// sign, so " 5" and "+5" fail, as do the empty text and a number too large for int. A minus sign
// is accepted: "-1" gives -1, and the caller has to check the range.
std::optional<int> NumberOf(const std::string& text) {
    int number = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    // The second test refuses trailing characters: for "12x" from_chars succeeds with 12 but stops
    // at the x, short of the end.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return number;
}

// "N" (every drive alike) or "ADDR=N" (one drive); the address empty in the first form.
struct DriveVariantText {
    // Empty as well when the text before the equals sign is no number, so it cannot tell the two
    // forms apart by itself; perDrive does that.
    std::optional<int> address;
    // Empty when that part of the text is no number, in either form. The range is left to the
    // caller.
    std::optional<int> variant;
    // True as soon as there is an equals sign. With "=2" it is true and the address empty, which
    // the parser refuses instead of taking it for the form that means every drive.
    bool perDrive = false;
};

// "2" gives no address, variant 2 and perDrive false; "3=2" gives address 3, variant 2 and
// perDrive true. Only the first equals sign splits, so in "3=2=1" the variant text is "2=1", which
// is no number.
DriveVariantText ReadDriveVariant(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) return {std::nullopt, NumberOf(text), false};
    return {NumberOf(text.substr(0, eq)), NumberOf(text.substr(eq + 1)), true};
}

// The addresses that have a drive variant in each family. The parser asks only after its loop,
// when the family is settled; a family not named here has no such address.
bool TakesDriveVariantAt(Family family, int address) {
    if (family == Family::Stm32Head) return address == 3 || address == 4;
    if (family == Family::HybridModule) return address == 1 || address == 3 || address == 4;
    return false;
}

// A version byte, decimal or with "0x" in hex, as the versions are usually written.
std::optional<int> VersionByteOf(const std::string& text) {
    // rfind with position 0 tests only the start of the text. A bare "0x" has just two characters,
    // so it goes to the decimal reading, which stops at the x and fails.
    if (text.size() <= 2 || (text.rfind("0x", 0) != 0 && text.rfind("0X", 0) != 0))
        return NumberOf(text);
    int number = 0;
    const char* end = text.data() + text.size();
    // from_chars knows no "0x" prefix, even with base 16, so the reading starts two characters in:
    // "0x2F" is read from "2F" and gives 47. The result may lie outside a byte, as "0x100" gives
    // 256; the caller refuses that.
    const auto result = std::from_chars(text.data() + 2, end, number, 16);
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return number;
}

}  // namespace

// The COM port limit, the family names and the bus rates are put in from the constants and
// FamilyNames(). The other numbers are plain text, such as the defaults 3, 80 and 6, and have to
// be changed by hand along with the code they describe.
std::string SimUsage() {
    return "usage: machine-sim --com N [--family NAME] [--type N] [--loading-busy N]\n"
           "                   [--silent-to N]... [--busy-to N]... [--lose-commits N]\n"
           "                   [--add-module N]... [--wrong-checksum N]...\n"
           "                   [--drive-variant [ADDR=]N]... [--software N]\n"
           "                   [--ignore-service-mode]\n"
           "                   [--correction N] [--hybrid-drive N] [--lose-write N]\n"
           "                   [--no-route] [--flash-dir DIR] [--can] [--no-boot-update]\n"
           "                   [--erase-time MS] [--not-ready-time MS] [--address2-version N]\n"
           "                   [--head-version N] [--service-module-version N]\n"
           "                   [--no-display-mode] [--busy-block N] [--busy-answers N]\n"
           "                   [--pull-cable-at-block N] [--refuse-output-commands N]\n"
           "                   [--silent-at-all-off MS] [--bus-rate N] [--trace] [--home DIR]\n"
           "                   [--remove-module N]... [--battery-block-reads N|never]\n"
           "                   [--bad-battery-checksum] [--still-sensor]\n"
           "                   [--busy-after-download]\n"
           "  --com N        serve the machine as COM port N (1.." +
           std::to_string(kHighestComPort) +
           ")\n"
           "  --family NAME  controller family: " +
           FamilyNames() +
           " (default standard)\n"
           "  --type N       machine type within the family (default per family)\n"
           "  --machine-code N    single controllers: the machine code they identify with\n"
           "  --boot-loader-only  single controllers: identify from the boot loader (code 0,\n"
           "                      version 0)\n"
           "  --loading-busy N    heads of the standard set: answers to 10 that stay busy\n"
           "                      while the EEPROM defaults load (default 3)\n"
           "  --silent-to N  never answer command byte N (0..255); may be given more than once\n"
           "  --busy-to N    answer each request of command byte N busy once before serving it;\n"
           "                 may be given more than once\n"
           "  --lose-commits N    the next N commit steps of writes (14, 12 and 28 each) go\n"
           "                      unanswered and are not carried out\n"
           "  --add-module N      standard family: put the module at bus address N (1..9) on\n"
           "                      the bus as well (3 clean module 2, 7 charger, 9 second\n"
           "                      drive); stm32head: a module the head class knows (4 second\n"
           "                      drive, 6, 8, 9, 10, 11 on class 1; 6 on class 2);\n"
           "                      hybridmodule: 1..13 (the bus configuration names ten\n"
           "                      modules, the head among them); may be given more than once\n"
           "  --wrong-checksum N  the parameter block of the module at bus address N has a\n"
           "                      wrong checksum byte (standard; stm32head, 1 the head;\n"
           "                      hybridmodule, 0 the head; dravlon type 35, 2 the charger;\n"
           "                      compact, dravlon, stm32compact: 1 the controller);\n"
           "                      may be given more than once\n"
           "  --drive-variant N   stm32head: the variant of the drive modules at 3 and 4\n"
           "                      (2 asynchronous, 3 dual permanent-magnet); hybridmodule:\n"
           "                      that of hybrid module 1\n"
           "  --drive-variant ADDR=N  the variant of one module: stm32head the drive at 3 or\n"
           "                      4 (class 1 also knows 4 and 5, two drives of one kind);\n"
           "                      hybridmodule 1, 3 or 4; may be given more than once,\n"
           "                      applied after the form without ADDR\n"
           "  --software N   single controllers: the head's software byte (hybrid 18 or 19:\n"
           "                 with or without service mode; compact 32: the technician switches)\n"
           "  --ignore-service-mode  single controllers: never enter the service mode; standard:\n"
           "                 acknowledge 231 and stay in the mode the head is in\n"
           "  --correction N compact: the correction byte at address 125 (0..255, default 0)\n"
           "  --hybrid-drive N    hybrid: word 46 = 9850 and word 32's low byte N (80 or 0),\n"
           "                      the drive variant of the add-on kits\n"
           "  --lose-write N      from the N-th write on (1 the first), that write command's\n"
           "                      commit steps go unanswered and are not carried out\n"
           "  --no-route     dravlon, stm32compact: the hello does not ask for the CAN route;\n"
           "                 stm32head: nor for the second library's route\n"
           "  --flash-dir DIR  write each flash into DIR after its end block (head.bin,\n"
           "                 cleanmodule.bin, drivemodule.bin, mfm.bin, charger.bin,\n"
           "                 servicemodule.bin; file offset = block address x 64); single\n"
           "                 controllers: each closed stage as nodeN-modeM-blockA.bin, from its\n"
           "                 lowest block A on\n"
           "  --can          servicemodule: the kind with CAN (whole image in either update mode)\n"
           "  --no-boot-update  servicemodule: never answer 236 (the boot loader's update)\n"
           "  --erase-time MS   single controllers: blocks are answered busy for MS after a\n"
           "                 stage's first block; stm32head: after the MFM module's block 1024\n"
           "  --not-ready-time MS  single controllers: a node reports \"not ready\" for MS after\n"
           "                 entering a download mode\n"
           "  --address2-version N  stm32head: the software version of bus address 2 (default\n"
           "                 80; from 1 to 79 no later-generation head image loads)\n"
           "  --head-version N  standard, hybridmodule, stm32head: the head's software version\n"
           "                 in the bus configuration, decimal or 0x.. (0x2F, 0xA0: two\n"
           "                 language slots; 0x30, 0xA1: indexed)\n"
           "  --service-module-version N  standard, hybridmodule: the service module's version,\n"
           "                 decimal or 0x.. (below 34 the head takes texts in two steps)\n"
           "  --no-display-mode  standard, hybridmodule, stm32head: acknowledge 232 but never\n"
           "                 report the display-text mode\n"
           "  --busy-block N  standard, hybridmodule, stm32head: answer the first display block\n"
           "                 with block number N (170: the end block) busy, --busy-answers times\n"
           "                 in a row (default 6)\n"
           "  --pull-cable-at-block N  standard, hybridmodule, stm32head: the cable comes out\n"
           "                 as the first display block with block number N arrives\n"
           "  --refuse-output-commands N  stm32head: refuse the next N output commands of the\n"
           "                 tester (0, code at address 2 of a module); nothing switches\n"
           "  --silent-at-all-off MS  stm32head: from the tester's all-off write at 1100 on,\n"
           "                 hear but neither carry out nor answer anything for MS (0: for\n"
           "                 good)\n"
           "  --remove-module N  stm32head: take the module at bus address N off the type's bus\n"
           "                 (12 of a T350K, 7 of a battery head); may be given more than once\n"
           "  --battery-block-reads N  dravlon: reads of the battery block at 190 after a\n"
           "                 selection before the selected type shows (default 2; never: it\n"
           "                 never does)\n"
           "  --bad-battery-checksum  dravlon: the battery block at 190 carries a wrong checksum\n"
           "  --still-sensor safetysensor: the module answers the same bytes every time (it\n"
           "                 moves on with every answer otherwise)\n"
           "  --busy-after-download  compact, hybrid: the module-status read after leaving a\n"
           "                 download mode is answered busy once (the controller restarts)\n"
           "  --bus-rate N   telegrams a second the head records in its bus-monitor ring (0.." +
           std::to_string(kMostBusTelegramsPerSecond) + ", default " +
           std::to_string(kDefaultBusRate) +
           "; 0: a silent bus)\n"
           "  --trace        print every telegram in hex (what the tester switches is\n"
           "                 printed with or without it)\n"
           "  --home DIR     where the dosdevices links live (default $ZORVIK_HOME or ~/.zorvik)\n";
}

// Gives either options with an empty message or no options with a message. When an option that
// holds one value is given twice, the later one wins; the options kept in lists collect every
// value they are given.
ParsedOptions ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    // Everything parsed so far is dropped on failure. That is why some branches below may store a
    // value in the options first and check it afterwards.
    auto fail = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A copy, because the split below cuts the value off the name. args[i] keeps the full text
        // for the message about an unknown option.
        std::string name = args[i];
        std::optional<std::string> value;
        // Accepts "--com=5" beside "--com 5". The first equals sign splits, so
        // "--drive-variant=3=2" gives the value "3=2". Arguments without the two dashes are left
        // whole.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Every name in this list needs a branch below, and every branch that reads *value needs
        // its name here: for a name left out, value could be empty when the branch dereferences
        // it.
        const bool takesValue =
            name == "--com" || name == "--family" || name == "--type" || name == "--home" ||
            name == "--machine-code" || name == "--loading-busy" || name == "--silent-to" ||
            name == "--busy-to" || name == "--lose-commits" || name == "--add-module" ||
            name == "--wrong-checksum" || name == "--drive-variant" || name == "--software" ||
            name == "--flash-dir" || name == "--erase-time" || name == "--not-ready-time" ||
            name == "--address2-version" || name == "--head-version" ||
            name == "--service-module-version" || name == "--busy-block" ||
            name == "--busy-answers" || name == "--pull-cable-at-block" ||
            name == "--correction" || name == "--hybrid-drive" || name == "--lose-write" ||
            name == "--refuse-output-commands" || name == "--silent-at-all-off" ||
            name == "--remove-module" || name == "--battery-block-reads" ||
            name == "--bus-rate";
        // The next argument is taken as the value whatever it looks like, even with leading
        // dashes, and ++i keeps the loop from reading it again as an option. A value already given
        // after an equals sign leaves the next argument alone.
        if (takesValue && !value) {
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            value = args[++i];
        }
        if (name == "--com") {
            const std::optional<int> port = NumberOf(*value);
            // The empty test comes first in this and the later range checks, since the comparisons
            // dereference the number.
            if (!port || *port < 1 || *port > kHighestComPort) {
                return fail("invalid COM port '" + *value + "' (1.." +
                            std::to_string(kHighestComPort) + ")");
            }
            options.comPort = *port;
        } else if (name == "--family") {
            const auto family = FamilyFromName(*value);
            if (!family)
                return fail("unknown family '" + *value + "' (known: " + FamilyNames() + ")");
            options.family = *family;
        } else if (name == "--type") {
            // Any whole number passes here, even a negative one. Whether it is a type of the
            // family can be judged only after the loop, because --family may still follow.
            options.machineType = NumberOf(*value);
            if (!options.machineType) return fail("invalid machine type '" + *value + "'");
        } else if (name == "--machine-code") {
            // Kept as an int although it is a byte on the wire; this check is what makes the later
            // cast to std::uint8_t lossless. The software byte and the versions are handled the
            // same way.
            options.machineCode = NumberOf(*value);
            if (!options.machineCode || *options.machineCode < 0 || *options.machineCode > 255)
                return fail("invalid machine code '" + *value + "' (0..255)");
        } else if (name == "--loading-busy") {
            const std::optional<int> answers = NumberOf(*value);
            if (!answers || *answers < 0 || *answers > kMostLoadingBusyAnswers)
                return fail("invalid busy answer count '" + *value + "' (0.." +
                            std::to_string(kMostLoadingBusyAnswers) + ")");
            options.loadingBusyAnswers = *answers;
        } else if (name == "--silent-to") {
            const std::optional<int> command = NumberOf(*value);
            if (!command || *command < 0 || *command > 255)
                return fail("invalid command byte '" + *value + "' (0..255)");
            // The range has to be checked before the cast: 256 would otherwise wrap to command 0.
            options.silentTo.push_back(static_cast<std::uint8_t>(*command));
        } else if (name == "--busy-to") {
            const std::optional<int> command = NumberOf(*value);
            if (!command || *command < 0 || *command > 255)
                return fail("invalid command byte '" + *value + "' (0..255)");
            options.busyTo.push_back(static_cast<std::uint8_t>(*command));
        } else if (name == "--lose-commits") {
            const std::optional<int> commits = NumberOf(*value);
            if (!commits || *commits < 0 || *commits > kMostLostCommits)
                return fail("invalid commit count '" + *value + "' (0.." +
                            std::to_string(kMostLostCommits) + ")");
            options.lostCommits = *commits;
        } else if (name == "--add-module" || name == "--wrong-checksum") {
            // Only the widest range is checked while the family is still open. 0 has to pass
            // because --wrong-checksum uses it for the head of the hybridmodule family; narrower
            // rules for each family follow after the loop.
            const std::optional<int> address = NumberOf(*value);
            if (!address || *address < 0 || *address > kHighestBusAddress)
                return fail("invalid bus address '" + *value + "' (0.." +
                            std::to_string(kHighestBusAddress) + ")");
            (name == "--add-module" ? options.addModules : options.wrongChecksum)
                .push_back(static_cast<std::uint8_t>(*address));
        } else if (name == "--drive-variant") {
            const DriveVariantText text = ReadDriveVariant(*value);
            // The address is tested only in the form that has one. "9" fails because variants end
            // at 7, "=2" because its address is empty, and "21=2" because addresses end at 20.
            if (!text.variant || *text.variant < 0 || *text.variant > kHighestVariant ||
                (text.perDrive &&
                 (!text.address || *text.address < 0 || *text.address > kHighestBusAddress)))
                return fail("invalid drive variant '" + *value + "' (0.." +
                            std::to_string(kHighestVariant) + ", or ADDR=0.." +
                            std::to_string(kHighestVariant) + ")");
            const auto variant = static_cast<std::uint8_t>(*text.variant);
            // Variants for single drives are collected in the order given, while the form for
            // every drive overwrites its earlier value. Both kinds can be present together.
            if (text.perDrive) {
                options.driveVariants.push_back(
                    {static_cast<std::uint8_t>(*text.address), variant});
            } else {
                options.driveVariant = variant;
            }
        } else if (name == "--software") {
            options.software = NumberOf(*value);
            if (!options.software || *options.software < 0 || *options.software > 255)
                return fail("invalid software byte '" + *value + "' (0..255)");
        } else if (name == "--correction") {
            const std::optional<int> correction = NumberOf(*value);
            if (!correction || *correction < 0 || *correction > 255)
                return fail("invalid correction byte '" + *value + "' (0..255)");
            // A correction of 0 still counts as given, since the field is tested for presence and
            // not for its value; on a family other than compact even 0 is refused.
            options.correction = static_cast<std::uint8_t>(*correction);
        } else if (name == "--lose-write") {
            // Counts from 1, so 0 is refused: 1 loses the first write and everything after it.
            options.loseWrite = NumberOf(*value);
            if (!options.loseWrite || *options.loseWrite < 1 ||
                *options.loseWrite > kMostLostCommits)
                return fail("invalid write number '" + *value + "' (1.." +
                            std::to_string(kMostLostCommits) + ")");
        } else if (name == "--hybrid-drive") {
            // Only two values make sense here, not a range: the variant constant, and 0. Zero is
            // stored as a given value too, so the words are then written with 0 and not left
            // alone.
            const std::optional<int> variant = NumberOf(*value);
            if (!variant || (*variant != 0 && *variant != sim::kHybridDriveVariant))
                return fail("invalid hybrid drive variant '" + *value + "' (80 or 0)");
            options.hybridDrive = static_cast<std::uint8_t>(*variant);
        } else if (name == "--ignore-service-mode" && !value) {
            // Switches match only without a value. "--ignore-service-mode=1" fits no branch and
            // ends as an unknown option, rather than being taken silently for on or off.
            options.ignoreServiceMode = true;
        } else if (name == "--no-route" && !value) {
            options.noRoute = true;
        } else if (name == "--boot-loader-only" && !value) {
            options.bootLoaderOnly = true;
        } else if (name == "--flash-dir") {
            // Catches "--flash-dir=" and an empty argument after the name.
            if (value->empty()) return fail("--flash-dir needs a folder");
            options.flashDir = *value;
        } else if (name == "--erase-time" || name == "--not-ready-time") {
            // One check for both times, and the name then picks the field. 600000 is the last
            // value accepted.
            const std::optional<int> ms = NumberOf(*value);
            if (!ms || *ms < 0 || *ms > kLongestWaitMs)
                return fail("invalid time '" + *value + "' (0.." + std::to_string(kLongestWaitMs) +
                            " ms)");
            (name == "--erase-time" ? options.eraseMs : options.notReadyMs) = *ms;
        } else if (name == "--address2-version") {
            options.address2Version = NumberOf(*value);
            if (!options.address2Version || *options.address2Version < 0 ||
                *options.address2Version > 255)
                return fail("invalid version '" + *value + "' (0..255)");
        } else if (name == "--head-version" || name == "--service-module-version") {
            // The only options read with VersionByteOf, so "0x30" and "48" mean the same here.
            // --address2-version takes decimal only.
            const std::optional<int> version = VersionByteOf(*value);
            if (!version || *version < 0 || *version > 255)
                return fail("invalid version '" + *value + "' (0..255 or 0x00..0xFF)");
            (name == "--head-version" ? options.headVersion : options.serviceModuleVersion) =
                version;
        } else if (name == "--busy-block" || name == "--pull-cable-at-block") {
            // Block 0 can be named: both fields are optionals, and later code tests whether they
            // are set, not whether they are zero.
            const std::optional<int> block = NumberOf(*value);
            if (!block || *block < 0 || *block > 255)
                return fail("invalid block number '" + *value + "' (0..255)");
            (name == "--busy-block" ? options.busyBlock : options.pullCableAtBlock) = block;
        } else if (name == "--busy-answers") {
            const std::optional<int> answers = NumberOf(*value);
            if (!answers || *answers < 1 || *answers > kMostBusyBlockAnswers)
                return fail("invalid busy answer count '" + *value + "' (1.." +
                            std::to_string(kMostBusyBlockAnswers) + ")");
            // Has an effect only together with --busy-block, as the count is read when that fault
            // is armed. Alone it is accepted and changes nothing.
            options.busyBlockAnswers = *answers;
        } else if (name == "--refuse-output-commands") {
            const std::optional<int> commands = NumberOf(*value);
            if (!commands || *commands < 0 || *commands > kMostRefusedOutputCommands)
                return fail("invalid command count '" + *value + "' (0.." +
                            std::to_string(kMostRefusedOutputCommands) + ")");
            options.refusedOutputCommands = *commands;
        } else if (name == "--silent-at-all-off") {
            const std::optional<int> ms = NumberOf(*value);
            if (!ms || *ms < 0 || *ms > kLongestWaitMs)
                return fail("invalid time '" + *value + "' (0.." + std::to_string(kLongestWaitMs) +
                            " ms)");
            // 0 is stored as a given value and means silence for good, so it must not be mistaken
            // for the option being absent.
            options.silentAtAllOffMs = *ms;
        } else if (name == "--remove-module") {
            const std::optional<int> address = NumberOf(*value);
            // Starts at 2 because address 1 is the head itself in the stm32head family, the only
            // one that takes this option.
            if (!address || *address < 2 || *address > kHighestBusAddress)
                return fail("invalid bus address '" + *value + "' (2.." +
                            std::to_string(kHighestBusAddress) + ")");
            options.removeModules.push_back(static_cast<std::uint8_t>(*address));
        } else if (name == "--battery-block-reads") {
            // "never" is kept as -1 in the same field as the counts. The word is remembered
            // separately so that a typed "-1" is still refused: there never is false and the
            // negative test applies.
            const bool never = *value == "never";
            const std::optional<int> reads = never ? -1 : NumberOf(*value);
            if (!reads || (!never && *reads < 0) || *reads > kMostBatteryBlockReads)
                return fail("invalid read count '" + *value + "' (0.." +
                            std::to_string(kMostBatteryBlockReads) + " or never)");
            // Three cases live in this one field: empty for not given, -1 for never, and 0 or more
            // for a count of reads. ApplyBehaviourOptions sorts them out again.
            options.batteryBlockReads = reads;
        } else if (name == "--bad-battery-checksum" && !value) {
            options.badBatteryChecksum = true;
        } else if (name == "--still-sensor" && !value) {
            options.stillSensor = true;
        } else if (name == "--busy-after-download" && !value) {
            options.busyAfterDownload = true;
        } else if (name == "--bus-rate") {
            const std::optional<int> rate = NumberOf(*value);
            if (!rate || *rate < 0 || *rate > kMostBusTelegramsPerSecond)
                return fail("invalid bus rate '" + *value + "' (0.." +
                            std::to_string(kMostBusTelegramsPerSecond) + " telegrams a second)");
            options.busTelegramsPerSecond = *rate;
        } else if (name == "--no-display-mode" && !value) {
            options.noDisplayMode = true;
        } else if (name == "--can" && !value) {
            options.can = true;
        } else if (name == "--no-boot-update" && !value) {
            options.noBootUpdate = true;
        } else if (name == "--home") {
            options.home = *value;
        } else if (name == "--trace" && !value) {
            options.trace = true;
        } else if ((name == "--help" || name == "-h") && !value) {
            // Returns at once, before the checks after the loop, so --help works without --com. A
            // bad argument standing before it is still reported instead, because the arguments are
            // read in order.
            options.help = true;
            return {options, {}};
        } else {
            // Here args[i] is still the argument as typed, equals sign and value included: only
            // options that take a value move i on, and each of those has its own branch above.
            return fail("unknown option '" + args[i] + "'");
        }
    }
    // A given port is at least 1, so 0 can only mean that --com was absent.
    if (options.comPort == 0) return fail("--com N is required");
    // Placed after the loop so that "--type N --family NAME" works as well as the other order.
    // Without --type nothing is checked and the family's default stands.
    if (options.machineType && !IsMachineTypeOf(options.family, *options.machineType)) {
        return fail("machine type " + std::to_string(*options.machineType) + " is not one of the " +
                    std::string(FamilyName(options.family)) + " family");
    }
    // The four families with a single controller. Several of the checks that follow rest on this,
    // so a new family of that kind has to be added here.
    const bool single = options.family == Family::Hybrid || options.family == Family::Compact ||
                        options.family == Family::Dravlon || options.family == Family::Stm32Compact;
    if ((options.machineCode || options.bootLoaderOnly) && !single)
        return fail("--machine-code and --boot-loader-only are for single controllers only");
    if (options.software && !single) return fail("--software is for single controllers only");
    if (options.ignoreServiceMode && !single && options.family != Family::Standard)
        return fail("--ignore-service-mode is for the standard family and single controllers only");
    if (options.correction && options.family != Family::Compact)
        return fail("--correction is for the compact family only");
    if (options.hybridDrive && options.family != Family::Hybrid)
        return fail("--hybrid-drive is for the hybrid family only");
    if (options.noRoute && options.family != Family::Dravlon &&
        options.family != Family::Stm32Compact && options.family != Family::Stm32Head)
        return fail("--no-route is for the dravlon, stm32compact and stm32head families only");
    // Tests the value, not whether the option was given: --not-ready-time 0 passes on every
    // family, because it asks for nothing.
    if (options.notReadyMs > 0 && !single)
        return fail("--not-ready-time is for single controllers only");
    // The two halves differ on zero. Refusing 0 commands asks for nothing and passes anywhere, but
    // a silence of 0 ms means for good, so there the mere presence of the option counts.
    if ((options.refusedOutputCommands > 0 || options.silentAtAllOffMs) &&
        options.family != Family::Stm32Head)
        return fail(
            "--refuse-output-commands and --silent-at-all-off are for the stm32head family only");
    if (options.address2Version && options.family != Family::Stm32Head)
        return fail("--address2-version is for the stm32head family only");
    if ((options.headVersion || options.noDisplayMode || options.busyBlock ||
         options.pullCableAtBlock) &&
        !HasStandardSetHead(options.family))
        return fail(
            "--head-version, --no-display-mode, --busy-block and --pull-cable-at-block are for "
            "the standard, hybridmodule and stm32head families only");
    if (options.serviceModuleVersion && options.family != Family::Standard &&
        options.family != Family::HybridModule)
        return fail("--service-module-version is for the standard and hybridmodule families only");
    if (!options.addModules.empty() && options.family != Family::Standard &&
        options.family != Family::Stm32Head && options.family != Family::HybridModule)
        return fail("--add-module is for the standard, stm32head and hybridmodule families only");
    // Only the hybridmodule family gets a narrower address range here. The first check let 0
    // through, which is the head in this family and no module to add.
    for (std::uint8_t address : options.addModules) {
        if (options.family == Family::HybridModule &&
            (address < 1 || address > kHighestHybridModuleAddress))
            return fail("--add-module takes 1.." + std::to_string(kHighestHybridModuleAddress) +
                        " on the hybridmodule family");
    }
    // For these machines each module's parameter block can be spoiled, so any address accepted
    // earlier passes. The dravlon case needs --type 35 on the command line: with no type given,
    // comparing the empty optional with 35 is false.
    const bool modulesChecksummed =
        options.family == Family::Standard || options.family == Family::Stm32Head ||
        options.family == Family::HybridModule ||
        (options.family == Family::Dravlon && options.machineType == 35);
    // These families have one checksum to spoil, that of the controller at address 1. Dravlon with
    // --type 35 is covered by both conditions, so there address 2 passes as well as 1.
    const bool controllerChecksummed = options.family == Family::Compact ||
                                       options.family == Family::Dravlon ||
                                       options.family == Family::Stm32Compact;
    // Each address is judged alone and one bad one fails the whole line: on compact
    // "--wrong-checksum 1" passes, while 2 is refused.
    for (std::uint8_t address : options.wrongChecksum) {
        if (modulesChecksummed || (controllerChecksummed && address == 1)) continue;
        return fail(
            "--wrong-checksum is for the standard, stm32head, hybridmodule and dravlon type 35 "
            "machines, or 1 for the compact, dravlon and stm32compact controllers");
    }
    if (!options.removeModules.empty() && options.family != Family::Stm32Head)
        return fail("--remove-module is for the stm32head family only");
    if ((options.batteryBlockReads || options.badBatteryChecksum) &&
        options.family != Family::Dravlon)
        return fail("--battery-block-reads and --bad-battery-checksum are for the dravlon family "
                    "only");
    if (options.stillSensor && options.family != Family::SafetySensor)
        return fail("--still-sensor is for the safetysensor family only");
    if (options.busyAfterDownload && options.family != Family::Compact &&
        options.family != Family::Hybrid)
        return fail("--busy-after-download is for the compact and hybrid families only");
    if ((options.can || options.noBootUpdate) && options.family != Family::ServiceModule)
        return fail("--can and --no-boot-update are for the servicemodule family only");
    if ((options.driveVariant || !options.driveVariants.empty()) &&
        options.family != Family::Stm32Head && options.family != Family::HybridModule)
        return fail("--drive-variant is for the stm32head and hybridmodule families only");
    // Only the variants with an address need this; the form for every drive has none to check. On
    // stm32head "1=2" fails here although 1 and 2 are both in range, because address 1 has no
    // drive variant.
    for (const DriveVariantAt& drive : options.driveVariants) {
        if (!TakesDriveVariantAt(options.family, drive.address))
            return fail("--drive-variant " + std::to_string(drive.address) +
                        "=N: no drive variant at that address (stm32head 3, 4; hybridmodule "
                        "1, 3, 4)");
    }
    // The served head is of the later generation, as a head that asks for the second library's
    // route is: its module at bus address 2 lets a later-generation head image load, and such
    // images are all that route may carry.
    if (options.family == Family::Stm32Head && !options.address2Version)
        options.address2Version = kServedAddress2Version;
    return {options, {}};
}

// Overwrites the first identification entry, the head's, with the values given on the command
// line. Options that are absent leave the family's own values in place.
void ApplyIdentificationOptions(const SimOptions& options, Identity& identity) {
    // front() on an empty list is undefined, so an identity without entries is left as it is.
    if (identity.identification.entries.empty()) return;
    IdentEntry& head = identity.identification.entries.front();
    if (options.machineCode) head.machineCode = static_cast<std::uint8_t>(*options.machineCode);
    if (options.software) head.version = static_cast<std::uint8_t>(*options.software);
    // The compact identification holds the head version a second time. It is copied from the entry
    // just set, so both places report the same byte.
    if (identity.identification.compact && options.software)
        identity.identification.compact->headVersion = head.version;
    // Comes last so that the zeros win over --machine-code and --software when they are given
    // together.
    if (options.bootLoaderOnly) {
        head.machineCode = 0;
        head.version = 0;
    }
}

// Carries the options over to a machine in a fixed order: modules are added first, then drive
// variants are set, then checksums are spoiled. The later steps may name an address that the first
// one added, so keep that order.
void ApplyBehaviourOptions(const SimOptions& options, Machine& machine) {
    machine.State().eepromLoadingBusyAnswers = options.loadingBusyAnswers;
    for (std::uint8_t command : options.silentTo) {
        // A persistent fault: the command stays unanswered for the whole run, unlike --busy-to,
        // which holds up a command only once.
        machine.InjectFault({.kind = FaultKind::Silent, .times = kPersistent, .command = command});
    }
    for (std::uint8_t command : options.busyTo) machine.SetBusyBeforeServing(command, 1);
    LoseCommitSteps(machine, options.lostCommits);
    const bool stm32Head = options.family == Family::Stm32Head;
    for (std::uint8_t address : options.addModules) {
        if (stm32Head) {
            AddHeadModule(machine, address);
        } else if (options.family == Family::HybridModule) {
            AddHybridModule(machine, address);
        } else {
            // Only the standard family gets here, because the parser refuses --add-module on
            // families other than the three handled in this chain.
            AddStandardModule(machine, address);
        }
    }
    // The variant for every drive goes first, so that the ones with an address can override it.
    // With "--drive-variant 3 --drive-variant 4=2" on stm32head, the drive at 4 ends with 2,
    // whatever the order on the command line.
    if (options.driveVariant) SetDriveVariant(machine, *options.driveVariant);
    for (const DriveVariantAt& drive : options.driveVariants)
        SetDriveVariantAt(machine, drive.address, drive.variant);
    // The head has a different address in the two families whose head block is spoiled by a call
    // of its own: by the usage text 1 on stm32head and 0 on hybridmodule. For other families the
    // value goes unused, as headBlock is false.
    const std::uint8_t headNode = stm32Head ? kStm32HeadNode : kHybridHeadNode;
    const bool headBlock = stm32Head || options.family == Family::HybridModule;
    for (std::uint8_t address : options.wrongChecksum) {
        // The same address can mean different blocks: 1 is the head on stm32head but a module on
        // hybridmodule. On compact 1 is the controller, and it takes the other branch because that
        // family has no separate head block.
        if (headBlock && address == headNode) {
            SpoilHeadChecksum(machine);
        } else {
            SpoilBlockChecksum(machine, address);
        }
    }
    if (options.ignoreServiceMode) {
        if (options.family == Family::Standard) {
            IgnoreServiceModeRequest(machine);
        } else {
            // The single controllers, since the parser lets no others but the standard family
            // through. They need a call of their own: the standard head acknowledges the request
            // and stays in its mode.
            IgnoreServiceModeRequests(machine);
        }
    }
    if (options.correction) SetCompactCorrection(machine, *options.correction);
    if (options.hybridDrive) SetHybridDriveWords(machine, *options.hybridDrive);
    if (options.loseWrite) {
        // kPersistent is what makes this "from the N-th write on". With a limited count the commit
        // steps would be answered again after some losses.
        FaultOnWrite(machine, *options.loseWrite,
                     {.kind = FaultKind::Silent, .times = kPersistent});
    }
    if (options.noRoute) AskForNoRoute(machine);
    if (options.flashDir) machine.State().blocks.flashDir = *options.flashDir;
    // Set for every family, but read by the service module alone. Its handlers look at this flag
    // and the next one when a request arrives, not when they are installed, so setting them here
    // reaches handlers that already exist.
    machine.State().serviceModuleCan = options.can;
    machine.State().serviceModuleIgnoresBootUpdate = options.noBootUpdate;
    // One option feeds two places: the module boot loader of the single controllers, and the MFM
    // module's erase wait on stm32head in the line after.
    machine.State().moduleBootLoader.eraseMs = options.eraseMs;
    machine.State().blocks.mfmEraseMs = options.eraseMs;
    machine.State().moduleBootLoader.notReadyMs = options.notReadyMs;
    // Filled in by the parser for every stm32head machine, so this runs there even without
    // --address2-version. If no slot has address 2, nothing changes.
    if (options.address2Version) {
        for (ModuleSlot& slot : machine.State().identity.configuration.slots) {
            if (slot.address == 2)
                slot.version = static_cast<std::uint8_t>(*options.address2Version);
        }
    }
    if (options.headVersion)
        SetHeadVersion(machine, options.family, static_cast<std::uint8_t>(*options.headVersion));
    if (options.serviceModuleVersion)
        SetServiceModuleVersion(machine, options.family,
                                static_cast<std::uint8_t>(*options.serviceModuleVersion));
    if (options.noDisplayMode) IgnoreDisplayTextModeRequests(machine);
    if (options.refusedOutputCommands > 0)
        RefuseOutputCommands(machine, options.refusedOutputCommands);
    if (options.silentAtAllOffMs) SilenceAtAllOff(machine, *options.silentAtAllOffMs);
    for (std::uint8_t address : options.removeModules) RemoveHeadModule(machine, address);
    // Undoes the -1 used for "never": it becomes an empty optional, while 0 and above are passed
    // on as a count. The explicit std::optional<int> is needed because nullopt and a plain int
    // have no common type in a conditional expression.
    if (options.batteryBlockReads) {
        SetDravlonBlockDelay(machine, *options.batteryBlockReads < 0
                                          ? std::nullopt
                                          : std::optional<int>(*options.batteryBlockReads));
    }
    if (options.badBatteryChecksum) DravlonBattery(machine).spoilChecksum = true;
    // Depends on the family and not on an option, as the sensor's answers move by default. The
    // install has to come first, because the line after it dereferences safetyMotion;
    // --still-sensor then only freezes the motion.
    if (options.family == Family::SafetySensor) {
        InstallSafetySensorMotion(machine);
        machine.State().safetyMotion->frozen = options.stillSensor;
    }
    if (options.busyAfterDownload) machine.State().moduleBootLoader.busyStatusAfterDownload = true;
    // Tests whether a block was named, so block 0 arms the fault too. The busy count comes from
    // --busy-answers or its default, and this is the one place that uses it.
    if (options.busyBlock)
        ArmDisplayBlockFault(machine, {.kind = DisplayBlockFaultKind::Busy,
                                       .block = static_cast<std::uint8_t>(*options.busyBlock),
                                       .times = options.busyBlockAnswers});
    // Independent of the busy fault above, so both can be armed in one run, for instance busy at
    // block 3 and the cable out at block 10.
    if (options.pullCableAtBlock)
        ArmDisplayBlockFault(machine,
                             {.kind = DisplayBlockFaultKind::PullCable,
                              .block = static_cast<std::uint8_t>(*options.pullCableAtBlock)});
}

}  // namespace sim
