// Command line of machine-sim.
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "sim/dravlon_battery_blocks.h"
#include "tests/sim/machine_fixture.h"

namespace {

using Args = std::vector<std::string>;

// Feeds argument lists to the parser and looks at what comes out: the parsed options, the start of
// an error message, or the changed behaviour of a simulated machine. The tests that go as far as a
// machine parse first, build a rig, apply the options to it and then exchange telegrams or look
// into its state. Two functions do the applying, one on the identity and one on the whole machine,
// and a test calls the ones its options need. Parsing judges the command line alone; whether the
// machine has the module an option names shows only when the options are applied.
TEST(SimOptionsTest, ReadsTheCommandLine) {
    // Mixes both spellings, "--name value" and "--name=value". The flag --trace stands before
    // --home to show that it does not take the next argument as its value.
    const auto parsed = sim::ParseSimOptions(
        {"--com", "3", "--family=stm32head", "--type", "170", "--trace", "--home", "/x"});
    // Has to stop the test, since the lines below dereference the options; the parser's message is
    // printed as the reason.
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->comPort, 3);
    EXPECT_EQ(parsed.options->family, sim::Family::Stm32Head);
    EXPECT_EQ(parsed.options->machineType, 170);
    EXPECT_TRUE(parsed.options->trace);
    EXPECT_EQ(parsed.options->home, "/x");
}

TEST(SimOptionsTest, RejectsWhatItCannotServe) {
    struct Case {
        Args args;
        // The start of the expected message, so a long one may be cut short here, as with the list
        // of families for --wrong-checksum.
        const char* error;
    };
    // Rows without --family are judged as the standard family, which is why type 4 is refused in
    // its name. Many rows sit just outside a limit: COM 17 where 16 is taken in a test below, 256
    // for a byte, 1001 for the busy answers. Where an option belongs to certain families, one row
    // gives it to a wrong family, and another may give a bad value to a right one. In
    // "--drive-variant 5=N" the N is part of the message, not the number that was given.
    for (const Case& c :
         {Case{{}, "--com N is required"},
          Case{{"--com", "0"}, "invalid COM port '0'"},
          Case{{"--com", "17"}, "invalid COM port '17'"},
          Case{{"--com", "2x"}, "invalid COM port '2x'"},
          Case{{"--com"}, "--com needs a value"},
          Case{{"--com", "1", "--family", "dravlonx"}, "unknown family 'dravlonx'"},
          Case{{"--com", "1", "--type", "x2"}, "invalid machine type 'x2'"},
          Case{{"--com", "1", "--type", "4"}, "machine type 4 is not one of the standard family"},
          Case{{"--com", "1", "--family", "dravlon", "--type", "33"},
               "machine type 33 is not one of the dravlon family"},
          Case{{"--com", "1", "--baud", "9600"}, "unknown option '--baud'"},
          Case{{"--com", "1", "--family", "dravlon", "--machine-code", "256"},
               "invalid machine code '256'"},
          Case{{"--com", "1", "--loading-busy", "-1"}, "invalid busy answer count '-1'"},
          Case{{"--com", "1", "--loading-busy", "1001"}, "invalid busy answer count '1001'"},
          Case{{"--com", "1", "--silent-to", "256"}, "invalid command byte '256'"},
          Case{{"--com", "1", "--silent-to"}, "--silent-to needs a value"},
          Case{{"--com", "1", "--boot-loader-only"},
               "--machine-code and --boot-loader-only are for single controllers only"},
          Case{{"--com", "1", "--busy-to", "300"}, "invalid command byte '300'"},
          Case{{"--com", "1", "--lose-commits", "x"}, "invalid commit count 'x'"},
          Case{{"--com", "1", "--add-module", "21"}, "invalid bus address '21'"},
          Case{{"--com", "1", "--wrong-checksum", "-1"}, "invalid bus address '-1'"},
          Case{{"--com", "1", "--family", "dravlon", "--add-module", "3"},
               "--add-module is for the standard, stm32head and hybridmodule families only"},
          Case{{"--com", "1", "--family", "hybridmodule", "--add-module", "14"},
               "--add-module takes 1..13 on the hybridmodule family"},
          Case{{"--com", "1", "--family", "stm32head", "--drive-variant", "5=2"},
               "--drive-variant 5=N: no drive variant at that address"},
          Case{{"--com", "1", "--family", "hybridmodule", "--drive-variant", "2=2"},
               "--drive-variant 2=N: no drive variant at that address"},
          Case{{"--com", "1", "--family", "stm32head", "--drive-variant", "3=8"},
               "invalid drive variant '3=8'"},
          Case{{"--com", "1", "--family", "stm32head", "--drive-variant", "=2"},
               "invalid drive variant '=2'"},
          Case{{"--com", "1", "--drive-variant", "3=2"},
               "--drive-variant is for the stm32head and hybridmodule families only"},
          Case{{"--com", "1", "--family", "dravlon", "--wrong-checksum", "2"},
               "--wrong-checksum is for the standard, stm32head"},
          Case{{"--com", "1", "--drive-variant", "2"},
               "--drive-variant is for the stm32head and hybridmodule families only"},
          Case{{"--com", "1", "--family", "stm32head", "--drive-variant", "8"},
               "invalid drive variant '8'"},

          Case{{"--com", "1", "--family", "compact", "--wrong-checksum", "2"},
               "--wrong-checksum is for the standard, stm32head"},
          Case{{"--com", "1", "--family", "hybrid", "--wrong-checksum", "1"},
               "--wrong-checksum is for the standard, stm32head"},
          Case{{"--com", "1", "--software", "19"}, "--software is for single controllers only"},
          Case{{"--com", "1", "--family", "stm32head", "--ignore-service-mode"},
               "--ignore-service-mode is for the standard family and single controllers only"},
          Case{{"--com", "1", "--family", "compact", "--correction", "256"},
               "invalid correction byte '256'"},
          Case{{"--com", "1", "--family", "hybrid", "--correction", "5"},
               "--correction is for the compact family only"},
          Case{{"--com", "1", "--family", "hybrid", "--hybrid-drive", "81"},
               "invalid hybrid drive variant '81'"},
          Case{{"--com", "1", "--lose-write", "0"}, "invalid write number '0'"},
          Case{{"--com", "1", "--family", "compact", "--hybrid-drive", "80"},
               "--hybrid-drive is for the hybrid family only"},
          Case{{"--com", "1", "--family", "hybrid", "--software", "256"},
               "invalid software byte '256'"},
          Case{{"--com", "1", "--family", "compact", "--no-route"},
               "--no-route is for the dravlon, stm32compact and stm32head families only"},
          Case{{"--com", "1", "--can"},
               "--can and --no-boot-update are for the servicemodule family only"},
          Case{{"--com", "1", "--flash-dir", ""}, "--flash-dir needs a folder"},
          Case{{"--com", "1", "--erase-time", "-5"}, "invalid time '-5'"},
          Case{{"--com", "1", "--not-ready-time", "100"},
               "--not-ready-time is for single controllers only"},
          Case{{"--com", "1", "--address2-version", "80"},
               "--address2-version is for the stm32head family only"},
          Case{{"--com", "1", "--head-version", "256"}, "invalid version '256'"},
          Case{{"--com", "1", "--head-version", "0x1G"}, "invalid version '0x1G'"},
          Case{{"--com", "1", "--family", "dravlon", "--head-version", "48"},
               "--head-version, --no-display-mode, --busy-block and --pull-cable-at-block are"},
          Case{{"--com", "1", "--family", "compact", "--no-display-mode"},
               "--head-version, --no-display-mode, --busy-block and --pull-cable-at-block are"},
          Case{{"--com", "1", "--family", "stm32head", "--service-module-version", "34"},
               "--service-module-version is for the standard and hybridmodule families only"},
          Case{{"--com", "1", "--busy-block", "x"}, "invalid block number 'x'"},
          Case{{"--com", "1", "--pull-cable-at-block", "-1"}, "invalid block number '-1'"},
          Case{{"--com", "1", "--busy-answers", "0"}, "invalid busy answer count '0'"},
          Case{{"--com", "1", "--refuse-output-commands", "2"},
               "--refuse-output-commands and --silent-at-all-off are for the stm32head"},
          Case{{"--com", "1", "--family", "dravlon", "--silent-at-all-off", "0"},
               "--refuse-output-commands and --silent-at-all-off are for the stm32head"},
          Case{{"--com", "1", "--family", "stm32head", "--refuse-output-commands", "-1"},
               "invalid command count '-1'"},
          Case{{"--com", "1", "--family", "stm32head", "--silent-at-all-off", "x"},
               "invalid time 'x'"},
          Case{{"--com", "1", "--remove-module", "12"},
               "--remove-module is for the stm32head family only"},
          Case{{"--com", "1", "--family", "stm32head", "--remove-module", "1"},
               "invalid bus address '1'"},
          Case{{"--com", "1", "--family", "stm32compact", "--bad-battery-checksum"},
               "--battery-block-reads and --bad-battery-checksum are for the dravlon"},
          Case{{"--com", "1", "--family", "dravlon", "--battery-block-reads", "-1"},
               "invalid read count '-1'"}}) {
        const auto parsed = sim::ParseSimOptions(c.args);
        EXPECT_FALSE(parsed.options);
        // With start position 0, rfind can match at the front of the message only: it returns 0
        // for a matching prefix and npos for anything else, even if the text occurs further on.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    }
}

TEST(SimOptionsTest, IdentificationOfTheSingleControllerHead) {
    const auto code = sim::ParseSimOptions(
        {"--com", "1", "--family", "dravlon", "--type", "32", "--machine-code", "13"});
    ASSERT_TRUE(code.options) << code.error;
    sim::Identity identity;
    // Both entries begin with the same machine code, so that a change to the first which spilled
    // over to the second would show.
    identity.identification.entries = {{1, 10, 10, 0x21}, {2, 10, 10, 0x11}};
    sim::ApplyIdentificationOptions(*code.options, identity);
    // The code changes to 13 while the version stays 0x21: --machine-code replaces one field of
    // the entry and not the entry as a whole.
    EXPECT_EQ(identity.identification.entries[0].machineCode, 13);
    EXPECT_EQ(identity.identification.entries[0].version, 0x21);
    EXPECT_EQ(identity.identification.entries[1].machineCode, 10);  // only the head

    const auto boot =
        sim::ParseSimOptions({"--com", "1", "--family", "stm32compact", "--boot-loader-only"});
    ASSERT_TRUE(boot.options) << boot.error;
    // Applied to the same identity, which still holds code 13 and version 0x21 from above, so the
    // two zeros below can come from --boot-loader-only alone.
    sim::ApplyIdentificationOptions(*boot.options, identity);
    EXPECT_EQ(identity.identification.entries[0].machineCode, 0);
    EXPECT_EQ(identity.identification.entries[0].version, 0);
}

// The service module's kind and variant and the folder of the flash dumps, applied to a machine.
TEST(SimOptionsTest, ServiceModuleAndFlashDumpsOfTheServedMachine) {
    const auto parsed = sim::ParseSimOptions({"--com", "1", "--family", "servicemodule", "--can",
                                              "--no-boot-update", "--flash-dir", "/tmp/f"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    simtest::SimMachineRig rig(parsed.options->family);
    sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
    EXPECT_TRUE(rig.machine.State().serviceModuleCan);
    // The folder is compared as a path only; this test sends no flash block.
    EXPECT_EQ(rig.machine.State().blocks.flashDir, std::filesystem::path("/tmp/f"));
    // EC is command 236, the boot loader's update, and an empty answer means silence. The EA that
    // follows (234, the application's update) is answered, so the machine has not gone silent
    // altogether.
    EXPECT_TRUE(rig.Exchange(simtest::Frame("EC")).empty());
    EXPECT_EQ(rig.Exchange(simtest::Frame("EA")), simtest::Frame("EA 01"));
}

// The boot loaders' erase and "not ready" times and the version of bus address 2.
TEST(SimOptionsTest, BootLoaderTimesAndVersionsOfTheServedMachine) {
    const auto compact = sim::ParseSimOptions(
        {"--com", "1", "--family", "compact", "--erase-time", "3000", "--not-ready-time=500"});
    ASSERT_TRUE(compact.options) << compact.error;
    simtest::SimMachineRig rig(compact.options->family, 21);
    sim::ApplyBehaviourOptions(*compact.options, rig.machine);
    // The erase time is checked in the state, whereas the "not ready" time is checked through the
    // answers below.
    EXPECT_EQ(rig.machine.State().moduleBootLoader.eraseMs, 3000);
    EXPECT_EQ(rig.Exchange(simtest::Frame("03 01 00 02")), simtest::Frame("03 01"));
    // Command 4 is sent twice with 500 ms of simulated time between, as long as --not-ready-time
    // says. The last byte but one goes from 05 to 04 without command 3 being sent again. A change
    // to the default time does not touch this test, because the option sets its own.
    EXPECT_EQ(rig.Exchange(simtest::Frame("04")), simtest::Frame("04 01 01 00 00 00 05 00"));
    rig.Run(500);
    EXPECT_EQ(rig.Exchange(simtest::Frame("04")), simtest::Frame("04 01 01 00 00 00 04 00"));

    const auto head = sim::ParseSimOptions(
        {"--com", "1", "--family", "stm32head", "--address2-version", "80", "--no-route"});
    ASSERT_TRUE(head.options) << head.error;
    simtest::SimMachineRig stm32(head.options->family);
    sim::ApplyBehaviourOptions(*head.options, stm32.machine);
    const platform::Bytes configuration = stm32.Exchange(simtest::Frame("10"));
    // The highest index read below is 8, so nine bytes are the least the answer may have.
    ASSERT_GE(configuration.size(), 9u);
    // The configuration answer gives each slot two bytes, descriptor then version, starting at
    // index 5. Slot n therefore lies at 5 + 2 * (n - 1), which puts the second at 7 and 8.
    EXPECT_EQ(configuration[7], 2 + 0 * 32);  // descriptor of the second slot: address 2
    EXPECT_EQ(configuration[8], 80);
    // With --no-route the hello gets status 1 at once, where a machine that wants a route would
    // first answer with its route status.
    EXPECT_EQ(stm32.Exchange(simtest::Frame("E6")), simtest::Frame("E6 01"));
}

// The loading time of the EEPROM defaults and the commands the machine never answers, applied to
// a machine and seen in its answers.
TEST(SimOptionsTest, BehaviourOfTheServedMachine) {
    struct Case {
        Args args;
        // Three is what a machine has when --loading-busy is not given, as the first three rows
        // show; 0 is a valid count and must not be taken for "not given".
        int loadingBusyAnswers;
        bool answersPoll;
        bool answersDownloadEnd;
    };
    // --silent-to takes a command byte in decimal and may be repeated: 1 is the poll and 254 is
    // FE, the download end. The last two rows name no silent command and still expect nothing to
    // FE, because the standard machine does not answer it by itself.
    for (const Case& c :
         {Case{{"--com", "16", "--family", "dravlon"}, 3, true, true},
          Case{{"--com", "16", "--family", "dravlon", "--silent-to", "1"}, 3, false, true},
          Case{
              {"--com=2", "--family=compact", "--silent-to=1", "--silent-to=254"}, 3, false, false},
          Case{{"--com", "1", "--loading-busy", "0"}, 0, true, false},
          Case{{"--com", "1", "--loading-busy=7"}, 7, true, false}}) {
        const auto parsed = sim::ParseSimOptions(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        simtest::SimMachineRig rig(parsed.options->family);
        sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
        EXPECT_EQ(rig.machine.State().eepromLoadingBusyAnswers, c.loadingBusyAnswers);
        // An answered poll is nine bytes long and a silent one is empty, so the size alone tells
        // the two apart.
        EXPECT_EQ(rig.Exchange(simtest::Frame("01")).size(), c.answersPoll ? 9u : 0u);
        EXPECT_EQ(rig.Exchange(simtest::Frame("FE")),
                  c.answersDownloadEnd ? simtest::Frame("FE 01") : platform::Bytes{});
        // Polls once more after FE, so that a download end which changed how the machine answers
        // or keeps silent would be noticed.
        EXPECT_EQ(rig.Exchange(simtest::Frame("01")).size(), c.answersPoll ? 9u : 0u);
    }
}

// The parameter editor's hooks on a standard machine of type 1 (no clean module 2, charger or
// second drive): the modules put on the bus, the wrong checksum byte, the busy answers and the
// lost commit steps, seen in the answers.
TEST(SimOptionsTest, ParameterHooksOfTheServedMachine) {
    const auto parsed =
        sim::ParseSimOptions({"--com", "1", "--type", "1", "--add-module", "7", "--add-module=9",
                              "--wrong-checksum", "9", "--busy-to", "7", "--lose-commits", "1"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    // The rig is built from literals here, so they have to agree with the command line: no
    // --family means standard, and --type is 1.
    simtest::SimMachineRig rig(sim::Family::Standard, 1);
    sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
    using simtest::Frame;

    // Reads 33 bytes (hex 21) at address 0 of module 7. --busy-to names the command byte 7, not
    // the module: the first request gets status 2, the same one repeated gets status 1, and then
    // 08 fetches the data.
    EXPECT_EQ(rig.Exchange(Frame("07 07 00 21")), Frame("07 02"));
    EXPECT_EQ(rig.Exchange(Frame("07 07 00 21")), Frame("07 01"));
    const platform::Bytes charger = rig.Exchange(Frame("08"));
    ASSERT_EQ(charger.size(), 42u);
    // The answer has seven bytes before the data, so block bytes 0..31 lie at 7..38 and the
    // checksum byte 32 at 39. The charger's must be right, which shows that --wrong-checksum 9
    // leaves other modules alone.
    EXPECT_EQ(charger[39], sim::ChecksumOf(charger, 7, 39));

    // The busy answer comes again for the second drive, so it was not used up by the charger's
    // read.
    EXPECT_EQ(rig.Exchange(Frame("07 09 00 21")), Frame("07 02"));
    EXPECT_EQ(rig.Exchange(Frame("07 09 00 21")), Frame("07 01"));
    const platform::Bytes drive = rig.Exchange(Frame("08"));
    ASSERT_EQ(drive.size(), 42u);
    EXPECT_NE(drive[39], sim::ChecksumOf(drive, 7, 39));

    EXPECT_EQ(rig.Exchange(Frame("0D 09 00 01 00")), Frame("0D 01"));
    // The one lost commit gets no answer at all. The repeated 0E is acknowledged without a new 0D,
    // so the pending write outlives the loss and a tool may simply repeat the commit.
    EXPECT_EQ(rig.Exchange(Frame("0E")), platform::Bytes{});
    EXPECT_EQ(rig.Exchange(Frame("0E")), Frame("0E 01"));
}

// The single controllers' variants, applied to a machine and seen in its answers: the hybrid's
// software byte, the STM32 compact head that never reports service mode, the Dravlon head that
// asks for no route and the compact block whose checksum byte is wrong.
TEST(SimOptionsTest, SingleControllerVariantsOfTheServedMachine) {
    using simtest::Frame;
    struct Case {
        Args args;
        platform::Bytes request;
        std::size_t at;  // the byte of the last answer that shows the option
        std::uint8_t shown;
    };
    // The second and third rows form a pair: the same family and poll with and without
    // --ignore-service-mode, giving 0x01 and 0x10 at index 4. Without the third row the second
    // would also pass on a machine that never left 0x01.
    for (const Case& c :
         {Case{{"--com", "1", "--family", "hybrid", "--software", "19"}, Frame("FB"), 8, 19},
          Case{{"--com", "1", "--family", "stm32compact", "--ignore-service-mode"},
               Frame("01"),
               4,
               0x01},
          Case{{"--com", "1", "--family", "stm32compact"}, Frame("01"), 4, 0x10},
          Case{{"--com", "1", "--family", "dravlon", "--no-route"}, Frame("E6"), 3, 1}}) {
        const auto parsed = sim::ParseSimOptions(c.args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        simtest::SimMachineRig rig(parsed.options->family);
        // Both functions are applied to every row, so a row need not say which of them carries out
        // its option.
        sim::ApplyIdentificationOptions(*parsed.options, rig.machine.State().identity);
        sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
        // Writes 02 00 at address 2 of module 1 and commits it before the request that is judged.
        // These answers are left unchecked, as the rows look at the last answer alone.
        rig.Exchange(Frame("0D 01 02 02 02 00"));
        rig.Exchange(Frame("0E"));
        const platform::Bytes answer = rig.Exchange(c.request);
        ASSERT_GT(answer.size(), c.at);
        EXPECT_EQ(answer[c.at], c.shown);
    }

    const auto compact =
        sim::ParseSimOptions({"--com", "1", "--family", "compact", "--wrong-checksum", "1"});
    ASSERT_TRUE(compact.options) << compact.error;
    simtest::SimMachineRig rig(sim::Family::Compact, 20);
    sim::ApplyBehaviourOptions(*compact.options, rig.machine);
    // Reads the module's memory directly, without a telegram, so there is no header to skip. The
    // compact block starts at 16: its 32 bytes are 16..47 and its checksum byte is 48, which is
    // index 32 of the area.
    const platform::Bytes area = rig.machine.Module(1).Read8(16, 33);
    EXPECT_NE(area[32], sim::ChecksumOf(area, 0, 32));
}
// The display-text options, applied to a machine and seen in its answers: the versions of the
// configuration answer, 232 acknowledged without the mode, and the armed display-block faults.
TEST(SimOptionsTest, DisplayTextOptionsOfTheServedMachine) {
    // Versions are taken in hex as well as in decimal: 0x2F must arrive as 47 and 33 as 33.
    const auto parsed =
        sim::ParseSimOptions({"--com", "1", "--family", "hybridmodule", "--head-version", "0x2F",
                              "--service-module-version=33", "--no-display-mode", "--busy-block",
                              "40", "--busy-answers", "13", "--pull-cable-at-block=60"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    simtest::SimMachineRig rig(parsed.options->family);
    sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
    const platform::Bytes configuration = rig.Exchange(simtest::Frame("10"));
    ASSERT_GE(configuration.size(), 25u);
    EXPECT_EQ(configuration[5], 0x0F);  // the head, first in its configuration
    // With two bytes per slot from index 5 on, the seventh slot starts at 5 + 2 * 6 = 17 and its
    // version follows at 18.
    EXPECT_EQ(configuration[6], 47);
    EXPECT_EQ(configuration[17], 13);  // the service module, seventh
    EXPECT_EQ(configuration[18], 33);
    EXPECT_EQ(rig.Exchange(simtest::Frame("E8")), simtest::Frame("E8 01"));
    // The poll has to follow the acknowledged E8, since the answer to E8 looks the same whether or
    // not the mode was entered; index 4 of the poll is what shows it.
    EXPECT_EQ(rig.Exchange(simtest::Frame("01"))[4], 0x01);

    const auto& faults = rig.machine.State().blocks.displayFaults;
    // Stops here if a fault is missing, because both are indexed below. Three options make two
    // faults: --busy-answers adds none of its own but sets how often the busy one is repeated.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].kind, sim::DisplayBlockFaultKind::Busy);
    EXPECT_EQ(faults[0].block, 40);
    EXPECT_EQ(faults[0].times, 13);
    EXPECT_FALSE(faults[0].item);
    EXPECT_EQ(faults[1].kind, sim::DisplayBlockFaultKind::PullCable);
    EXPECT_EQ(faults[1].block, 60);
}

// The head tester's faults, armed by options and seen at byte level: the first output command
// refused, the second taken; the all-off unanswered and the machine silent after it.
TEST(SimOptionsTest, HeadTesterFaultsOfTheServedMachine) {
    using simtest::Frame;
    const auto parsed =
        sim::ParseSimOptions({"--com", "1", "--family", "stm32head", "--type", "100",
                              "--refuse-output-commands", "1", "--silent-at-all-off=0"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    simtest::SimMachineRig rig(parsed.options->family, parsed.options->machineType);
    sim::ApplyBehaviourOptions(*parsed.options, rig.machine);
    // A 16-bit write, command 11: module 4, address 2 with the low byte first, two data bytes 00
    // 13.
    const platform::Bytes command = Frame("0B 04 02 00 02 00 13");  // output 7 on at module 4
    // The refusal uses up the count of 1, so the identical telegram is taken the next time.
    EXPECT_EQ(rig.Exchange(command), Frame("0B 03"));
    EXPECT_EQ(rig.Exchange(command), Frame("0B 01"));
    EXPECT_EQ(rig.Exchange(Frame("0C")), Frame("0C 01"));
    // Checked after the commit step 0C, since the write on its own is only acknowledged and not
    // yet carried out.
    EXPECT_TRUE(rig.machine.State().outputs.DriveOn(7));
    // The all-off goes to module 1 at address 0x044C, which is 1100, with two zero bytes. The
    // option's value is a time, and 0 makes the silence start with this very telegram.
    EXPECT_TRUE(rig.Exchange(Frame("0B 01 4C 04 02 00 00")).empty());
    EXPECT_TRUE(rig.Exchange(Frame("01")).empty());
    // Output 7 is still on, so the unanswered all-off was not carried out either: whoever waits
    // for an answer must not take the outputs for switched off.
    EXPECT_TRUE(rig.machine.State().outputs.DriveOn(7));
}

TEST(SimOptionsTest, AddonVariantsOfTheServedMachine) {
    const auto t350k = sim::ParseSimOptions(
        {"--com", "1", "--family", "stm32head", "--type", "150", "--remove-module", "12"});
    ASSERT_TRUE(t350k.options) << t350k.error;
    simtest::SimMachineRig head(t350k.options->family, t350k.options->machineType);
    sim::ApplyBehaviourOptions(*t350k.options, head.machine);
    EXPECT_EQ(head.machine.FindModule(12), nullptr);
    // Module 7 is the counter-check: one module was removed, not the whole set of add-ons.
    EXPECT_NE(head.machine.FindModule(7), nullptr);
    // The module must be gone from the configuration slots too, or the machine would go on listing
    // a module that no longer exists on its bus.
    for (const sim::ModuleSlot& slot : head.machine.State().identity.configuration.slots)
        EXPECT_NE(slot.address, 12);

    const auto dravlon = sim::ParseSimOptions({"--com", "1", "--family", "dravlon",
                                               "--battery-block-reads", "never",
                                               "--bad-battery-checksum"});
    ASSERT_TRUE(dravlon.options) << dravlon.error;
    // The command line has no --type, so the machine is built with the type that parsing left in
    // the options.
    simtest::SimMachineRig controller(dravlon.options->family, dravlon.options->machineType);
    sim::ApplyBehaviourOptions(*dravlon.options, controller.machine);
    const sim::DravlonBatteryState& battery = sim::DravlonBattery(controller.machine);
    // The option takes the word "never" as well as a count. With "never" the field reads as false,
    // with 5 it holds 5, and a negative count is refused by the parser.
    EXPECT_FALSE(battery.readsBeforeShown);
    EXPECT_TRUE(battery.spoilChecksum);

    const auto counted = sim::ParseSimOptions(
        {"--com", "1", "--family", "dravlon", "--battery-block-reads", "5"});
    ASSERT_TRUE(counted.options) << counted.error;
    // A fresh rig, so that neither "never" nor the spoiled checksum of the one above can reach
    // this check.
    simtest::SimMachineRig five(counted.options->family, counted.options->machineType);
    sim::ApplyBehaviourOptions(*counted.options, five.machine);
    EXPECT_EQ(sim::DravlonBattery(five.machine).readsBeforeShown, 5);
}

TEST(SimOptionsTest, RefusesAModuleTheMachineDoesNotHave) {
    // Parsing succeeds because 3 is a valid bus address; the parser does not know which modules
    // the machine will have.
    const auto parsed = sim::ParseSimOptions({"--com", "1", "--wrong-checksum", "3"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    simtest::SimMachineRig rig;
    // The missing module is reported by an exception and not by an error text, so a caller has to
    // handle failure in both steps.
    EXPECT_THROW(sim::ApplyBehaviourOptions(*parsed.options, rig.machine), std::invalid_argument);
}

}  // namespace
