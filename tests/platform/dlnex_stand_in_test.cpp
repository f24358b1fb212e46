// The CAN library stand-in's downloads against the simulated Dravlon controller and its module
// boot loader, byte by byte on the virtual clock: what goes out per call site, the pauses, the
// retry limits, the engine's frames meanwhile, and the build of a language group's slot file.
#include "platform/vendor/dlnex_stand_in.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host_files.h"
#include "platform/vendor/download_result.h"
#include "platform/vendor/download_telegram.h"
#include "platform/vendor/port_name.h"
#include "platform/vendor/text_argument.h"
#include "sim/module_boot_loader.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/case_names.h"
#include "tests/support/simulated_machine.h"
#include "tests/support/virtual_loop.h"

namespace {

namespace result = platform::vendor::download_result;
using platform::Bytes;
using platform::vendor::DlnexStandIn;

// The mode values travel as the last data byte of telegram 3, and DownloadMode checks the status
// afterwards: text mode has to show bit 0x08, the other two bit 0x04. kHead is the node the
// request is addressed to, and the simulated boot loader reports it back with each closed stage.
constexpr std::uint8_t kHead = 1;
constexpr std::uint8_t kFirmwareMode = 2;
constexpr std::uint8_t kTextMode = 4;
constexpr std::uint8_t kOperatingUnitMode = 8;
constexpr std::int32_t kTransportNotOpen = 1;
// Windows spelling of the folder that Put fills on the host; both have to name the same place, or
// the library looks for files where none were written.
constexpr const char* kFolder = "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\dravlon\\";

// File bytes that differ from block to block and from file to file.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    // The term i * 7 alone would repeat after 256 bytes, that is every fourth block, so i / 64
    // adds one more per block. With seed 5, block 0 starts with 155 and block 1 with (448 + 1 +
    // 155) & 0xFF = 92. The first 256 blocks all start differently, so a swapped or repeated block
    // shows up in a comparison.
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 64 + seed * 31) & 0xFF);
    return bytes;
}

// Rounds up to whole 64-byte blocks and fills with 0xFF, which is what the flash is expected to
// hold after a short last block: 3000 bytes become 47 blocks, 3008 bytes. A size that is already a
// multiple of 64 stays as it is.
Bytes Padded(Bytes bytes) {
    bytes.resize((bytes.size() + 63) / 64 * 64, 0xFF);
    return bytes;
}

// A text argument as the windows pass it: the text, then "@".
Bytes Argument(std::string_view text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back('@');
    return bytes;
}

// Selects the pair of start and progress functions to call. The two also end differently: a
// firmware download stays at result 0 with 100 percent, a block download follows its 100 with
// kFinished.
enum class Kind { Firmware, Block };

// Joins library, simulated machine and a temporary home folder on one virtual clock. A test
// usually runs Connect, DownloadMode, Put, a start call and then PollToEnd or PollBeyond, and
// afterwards reads the machine's request log and closed stages. The ASSERTs inside the void
// helpers leave just the helper, so the test body runs on after such a failure.
class DlnexDownloadTest : public VirtualLoopTest {
protected:
    // A Dravlon controller of `type` behind the library, which is started on COM1.
    void Connect(int type = 30) {
        // Has to exist before the library is started, because the endpoint factory given to lib
        // returns null as long as there is no machine.
        machine = std::make_unique<testsupport::Simulierte>(
            loop, platform::LineModel{.enabled = true}, sim::Family::Dravlon, type);
        ASSERT_EQ(lib.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
    }
    sim::Machine& Machine() { return machine->maschine; }

    // One telegram as the engine carries it: written, then read byte by byte.
    Bytes EngineExchange(const Bytes& frame, std::size_t answerBytes) {
        // The length argument is one less than the number of bytes in the frame: a frame of 5
        // bytes is passed with 4.
        EXPECT_EQ(lib.DLNEX_ConvWriteData(static_cast<std::int32_t>(frame.size() - 1), frame), 0);
        std::int32_t count = 0;
        // The answer arrives in virtual time, so the loop has to run until enough bytes are
        // queued. The caller states the expected length, since nothing here parses the telegram.
        loop.WaitUntil([&] {
            return lib.DLNEX_ConvGetByteCount(count) == 0 &&
                   static_cast<std::size_t>(count) >= answerBytes;
        });
        // Reads until the library has no more bytes instead of stopping at answerBytes, so surplus
        // bytes end up in the answer and fail the caller's comparison.
        Bytes answer;
        std::uint8_t byte = 0;
        while (lib.DLNEX_ConvReadData(byte) == 0) answer.push_back(byte);
        return answer;
    }

    // The window's mode request (3, then 4) to the head; the logs start empty afterwards.
    void DownloadMode(std::uint8_t mode) {
        EngineExchange(platform::vendor::FrameRequest(3, Bytes{kHead, 0, mode}), 5);
        const Bytes status = EngineExchange(platform::vendor::FrameRequest(4, {}), 11);
        // Guards the access to status[8] below.
        ASSERT_EQ(status.size(), 11u);
        ASSERT_NE(status[8] & (mode == kTextMode ? 0x08 : 0x04), 0);
        // From here on requests[0] is the first telegram of the download itself; the index-based
        // checks in the tests count on that.
        Machine().ClearLogs();
    }

    // Writes a file below the install tree; returns its path as the windows name it.
    std::string Put(const std::string& relative, const Bytes& content) {
        // The host side needs forward slashes, while the returned path keeps the backslashes of
        // `relative` behind kFolder.
        std::string host = relative;
        for (char& c : host)
            if (c == '\\') c = '/';
        home.Put("drive_c/Quorvell/Zorvik_Service/maschinendaten/dravlon/" + host,
                 std::string(content.begin(), content.end()));
        return kFolder + relative;
    }

    // The number matters for a block download alone; the firmware call takes none, so the tests
    // pass 0.
    std::int32_t Start(Kind kind, const Bytes& path, std::int32_t number) {
        return kind == Kind::Firmware ? lib.DLNEX_ConvStartFirmwareDownload(path)
                                      : lib.DLNEX_ConvStartBlockDownloadFile(path, number);
    }
    std::int32_t Poll(Kind kind, std::uint8_t& percent) {
        return kind == Kind::Firmware ? lib.DLNEX_ConvGetFirmwareDownloadProgress(percent)
                                      : lib.DLNEX_ConvGetBlockDownloadProgress(percent);
    }

    struct Polls {
        std::vector<std::uint8_t> percents;  // of the polls that returned 0
        std::int32_t last = 0;               // the result that ended the polling
        // Set when ConvGetByteCount reports bytes during the download. The answers to the blocks
        // belong to the download and must not reach the engine's receive side.
        bool engineSawBytes = false;
        std::size_t stagesClosedAtFull = 0;  // when 100 was first read
    };

    // Polls as the progress loop does, 10 ms apart, until a non-zero result; a firmware
    // download also ends at 100. The engine's byte count is read between polls.
    Polls PollToEnd(Kind kind) {
        Polls polls;
        std::uint8_t percent = 0;
        for (;;) {
            // Waiting comes first because the download advances with the virtual clock; polling
            // without it would read the same state again and again. The loop has no time limit of
            // its own and relies on the download ending.
            loop.WaitFor(10);
            std::int32_t count = 0;
            if (lib.DLNEX_ConvGetByteCount(count) == 0 && count != 0) polls.engineSawBytes = true;
            polls.last = Poll(kind, percent);
            if (polls.last != 0) return polls;
            // Taken at the first 100 alone, since later polls may still return 100. A value of 1
            // proves that the machine had already closed the stage when the library first claimed
            // completion.
            if (percent == 100 && (polls.percents.empty() || polls.percents.back() != 100))
                polls.stagesClosedAtFull = Machine().State().moduleBootLoader.closed.size();
            polls.percents.push_back(percent);
            // A firmware download has no separate finishing result, so polls.last stays 0 here and
            // that counts as success.
            if (kind == Kind::Firmware && percent == 100) return polls;
        }
    }

    // Polls, 10 ms apart, until the percentage passes `percent`.
    void PollBeyond(Kind kind, std::uint8_t percent) {
        // Ends at a value strictly above `percent`: for 20, at 21 or more. A non-zero result
        // leaves the helper early, as the download is then already over.
        std::uint8_t now = 0;
        do {
            loop.WaitFor(10);
            ASSERT_EQ(Poll(kind, now), 0);
        } while (now <= percent);
    }

    std::vector<int> Commands() const {
        std::vector<int> commands;
        for (const auto& request : machine->maschine.Requests())
            commands.push_back(request.command);
        return commands;
    }

    // The order of these three members matters. The home folder has to exist before lib is built
    // from its path, and as members are destroyed in reverse, lib goes before the machine whose
    // endpoint it may hold.
    TempFolder home;
    std::unique_ptr<testsupport::Simulierte> machine;
    // Looks at `machine` when the library asks for the port, not when lib is built, so Connect can
    // create the machine later. The port number is ignored.
    DlnexStandIn lib{[this](int) -> std::shared_ptr<platform::ByteEndpoint> {
                         return machine ? machine->WerkzeugEnde() : nullptr;
                     },
                     clock, platform::HostEnv(home.path())};
};

// ---------------------------------------------------------------------------------------------
// Each call site to 100 %.

struct CallSite {
    // One way of starting a download, together with what the machine must then see on the line and
    // hold in its flash.
    const char* name;
    Kind kind;
    // Passed to the block start, which derives the target from it. The number is not always the
    // address: 10240 and 20480 equal their first addresses, but 768 leads to 0x6000 and 1024 to
    // 0x6100.
    std::int32_t number;
    int machineType;
    std::uint8_t mode;
    std::uint8_t command;  // header code and block command
    std::uint32_t firstAddress;
    // Whether a long wait follows the first block: the second one then comes at least 4000 ms
    // after the header write, otherwise in under 500 ms.
    bool firstBlockWait;
    std::size_t fileBytes;
};
// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const CallSite& c, std::ostream* os) { *os << c.name; }

class DlnexCallSiteTest : public DlnexDownloadTest,
                          public ::testing::WithParamInterface<CallSite> {};

// Checks three views of the same download: the percentages the library reports, the stage the boot
// loader closed, and the telegrams with their times. A fault that leaves the flash correct, such
// as a skipped pause, still shows in the last one.
TEST_P(DlnexCallSiteTest, SendsTheFileAsTheSerialRouteDoesAndReportsItsProgress) {
    const CallSite& site = GetParam();
    Connect(site.machineType);
    DownloadMode(site.mode);
    const Bytes file = Pattern(site.fileBytes, 5);
    const std::string path = Put("t13n\\firmware\\CAN\\image.bin", file);

    // Read before the start call, so that the pause ahead of the header write is measured in full.
    const std::int64_t startMs = Now();
    ASSERT_EQ(Start(site.kind, Argument(path), site.number), 0);
    const Polls polls = PollToEnd(site.kind);

    // A block download says it is over with a non-zero poll after its 100.
    EXPECT_EQ(polls.last, site.kind == Kind::Block ? result::kFinished : 0);
    ASSERT_FALSE(polls.percents.empty());
    EXPECT_EQ(polls.percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(polls.percents.begin(), polls.percents.end()));
    // Guards against a progress that jumps from 0 to 100: more than ten polls have to see a value
    // in between. The smallest file in the table still has 47 blocks.
    EXPECT_GT(std::count_if(polls.percents.begin(), polls.percents.end(),
                            [](std::uint8_t p) { return p > 0 && p < 100; }),
              10);
    EXPECT_EQ(polls.stagesClosedAtFull, 1u);  // 100 only once the end block was taken
    EXPECT_FALSE(polls.engineSawBytes);

    // The flash holds the file from the target's first block on.
    const auto& closed = Machine().State().moduleBootLoader.closed;
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].node, kHead);
    EXPECT_EQ(closed[0].mode, site.mode);
    EXPECT_EQ(closed[0].command, site.command);
    EXPECT_EQ(closed[0].lowest, site.firstAddress);
    EXPECT_EQ(sim::StageBytes(Machine(), closed[0]), Padded(file));

    // Header write and commit after the pause, then the blocks; the head's time after the first.
    const auto& requests = Machine().Requests();
    // A partly filled last block counts as a whole one. For 18469 bytes that gives 289 blocks,
    // hence 2 + 289 + 1 = 292 requests: header write, commit, the blocks and the end block.
    const std::size_t blocks = (site.fileBytes + 63) / 64;
    ASSERT_EQ(requests.size(), 2 + blocks + 1);
    EXPECT_EQ(requests[0].command, 13);
    EXPECT_EQ(requests[0].data, (Bytes{kHead, 2, 2, 0, site.command}));
    EXPECT_GE(requests[0].atMs - startMs, 2000);
    EXPECT_EQ(requests[1].command, 14);
    EXPECT_EQ(requests[2].command, site.command);
    // The block address travels low byte first, so 0x6100 arrives as 0x00, 0x61.
    EXPECT_EQ(static_cast<std::uint32_t>(requests[2].data[0] | requests[2].data[1] << 8),
              site.firstAddress);
    // The end block carries the address 0xAAAA, which is why a file's own blocks must not reach
    // that address.
    EXPECT_EQ(requests.back().data[0], 0xAA);
    EXPECT_EQ(requests.back().data[1], 0xAA);
    // Index 2 is the first data block and index 3 the second. The span starts at the header write,
    // so it also contains the commit and the first block's exchange.
    const std::int64_t secondBlockAfterHeader = requests[3].atMs - requests[0].atMs;
    if (site.firstBlockWait) {
        EXPECT_GE(secondBlockAfterHeader, 4000);
    } else {
        EXPECT_LT(secondBlockAfterHeader, 500);
    }
}

// The sizes cover both kinds of file end. 18432 and 12800 fill 288 and 200 blocks exactly, while
// 18432 + 37, 3000 and 3 * 4096 + 100 leave a last block that has to be filled up with 0xFF.
INSTANTIATE_TEST_SUITE_P(CallSites, DlnexCallSiteTest,
                         ::testing::Values(CallSite{"power module firmware", Kind::Firmware, 0, 30,
                                                    kFirmwareMode, 212, 1024, true, 18432 + 37},
                                           CallSite{"operating unit", Kind::Block, 10240, 31,
                                                    kOperatingUnitMode, 213, 10240, true, 18432},
                                           CallSite{"charger boot loader", Kind::Block, 768, 35,
                                                    kOperatingUnitMode, 213, 0x6000, false, 3000},
                                           CallSite{"charger firmware", Kind::Block, 1024, 35,
                                                    kOperatingUnitMode, 213, 0x6100, true, 12800},
                                           CallSite{"display texts", Kind::Block, 20480, 34,
                                                    kTextMode, 202, 0x5000, false, 3 * 4096 + 100}),
                         testsupport::FallName{});

// Two downloads run under one mode request, so the state left by the first must not block or shift
// the second. The 47 boot loader blocks end at 0x602E, well below the firmware's start at 0x6100.
TEST_F(DlnexDownloadTest, TheChargersBootLoaderAndFirmwareFollowEachOther) {
    Connect(35);
    DownloadMode(kOperatingUnitMode);
    const Bytes bootLoader = Pattern(3000, 1);
    const Bytes firmware = Pattern(12800, 2);
    const std::string bootLoaderPath =
        Put("module\\OnboardladerTce\\BootloaderII_lader_tce.hex", bootLoader);
    const std::string firmwarePath = Put("module\\OnboardladerTce\\firmware\\tce.hex", firmware);

    ASSERT_EQ(lib.DLNEX_ConvStartBlockDownloadFile(Argument(bootLoaderPath), 768), 0);
    EXPECT_EQ(PollToEnd(Kind::Block).last, result::kFinished);
    ASSERT_EQ(lib.DLNEX_ConvStartBlockDownloadFile(Argument(firmwarePath), 1024), 0);
    EXPECT_EQ(PollToEnd(Kind::Block).last, result::kFinished);

    const auto& closed = Machine().State().moduleBootLoader.closed;
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0].lowest, 0x6000u);
    EXPECT_EQ(sim::StageBytes(Machine(), closed[0]), Padded(bootLoader));
    EXPECT_EQ(closed[1].lowest, 0x6100u);
    // 12800 bytes are exactly 200 blocks, so this comparison needs no padding.
    EXPECT_EQ(sim::StageBytes(Machine(), closed[1]), firmware);
}

// ---------------------------------------------------------------------------------------------
// The machine's answers during a firmware download: retried within the limits, else the code.

struct AnswerCase {
    // A fault put in the machine's way and the result the polling has to end with.
    const char* name;
    sim::Fault fault;
    std::int32_t expected;  // 0: the download completes
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// With after = 5 the first five matching telegrams are answered normally and the sixth meets the
// fault, so the error falls in the middle of the data. The default 212 is the block command of the
// firmware download.
sim::Fault BlockFault(sim::FaultKind kind, int times, std::uint8_t command = 212) {
    sim::Fault fault;
    fault.kind = kind;
    fault.times = times;
    fault.command = command;
    fault.after = 5;
    return fault;
}

class DlnexAnswerTest : public DlnexDownloadTest,
                        public ::testing::WithParamInterface<AnswerCase> {};

// Runs the same 30-block download against each fault. Within the limits the flash must equal the
// file in spite of the repeats; beyond them no stage may be closed and the cause has to stay
// readable.
TEST_P(DlnexAnswerTest, RetriesWithinItsLimitsAndNamesTheCauseBeyondThem) {
    const AnswerCase& c = GetParam();
    Connect();
    DownloadMode(kFirmwareMode);
    const Bytes file = Pattern(64 * 30, 9);
    const std::string path = Put("t13n\\firmware\\CAN\\fw.L_hex", file);
    Machine().InjectFault(c.fault);

    ASSERT_EQ(lib.DLNEX_ConvStartFirmwareDownload(Argument(path)), 0);
    const Polls polls = PollToEnd(Kind::Firmware);
    EXPECT_EQ(polls.last, c.expected);
    EXPECT_FALSE(polls.engineSawBytes);
    const auto& closed = Machine().State().moduleBootLoader.closed;
    if (c.expected == 0) {
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(sim::StageBytes(Machine(), closed[0]), file);
        return;
    }
    EXPECT_TRUE(closed.empty());
    // Every later call names the same cause, and nothing more goes out.
    const std::size_t heard = Machine().Requests().size();
    // Five seconds outlast the two-second answer timeout and the pause after a busy answer, so a
    // late repeat would show up in the request count.
    loop.WaitFor(5000);
    std::uint8_t percent = 0;
    EXPECT_EQ(lib.DLNEX_ConvGetFirmwareDownloadProgress(percent), c.expected);
    // The second call shows that reading the result does not use it up.
    EXPECT_EQ(lib.DLNEX_ConvGetFirmwareDownloadProgress(percent), c.expected);
    EXPECT_EQ(Machine().Requests().size(), heard);
}

// The cases come in pairs on both sides of each limit: 15 busy answers pass and 16 fail, 2
// refusals pass and 3 fail, one silence or spoiled checksum passes and two fail. Status 4 has no
// partner, because the first one already ends the download.
INSTANTIATE_TEST_SUITE_P(
    Answers, DlnexAnswerTest,
    ::testing::Values(
        AnswerCase{"busy 15 times", BlockFault(sim::FaultKind::AnswerBusy, 15), 0},
        AnswerCase{"busy 16 times", BlockFault(sim::FaultKind::AnswerBusy, 16), result::kBusy},
        AnswerCase{"refused twice", BlockFault(sim::FaultKind::AnswerRefused, 2), 0},
        AnswerCase{"refused 3 times", BlockFault(sim::FaultKind::AnswerRefused, 3),
                   result::kRefused},
        AnswerCase{"silent once", BlockFault(sim::FaultKind::Silent, 1), 0},
        AnswerCase{"silent twice", BlockFault(sim::FaultKind::Silent, 2), result::kNoAnswer},
        AnswerCase{"spoiled checksum once", BlockFault(sim::FaultKind::CorruptChecksum, 1), 0},
        AnswerCase{"spoiled checksum twice", BlockFault(sim::FaultKind::CorruptChecksum, 2),
                   result::kBadAnswer},
        AnswerCase{"status 4", BlockFault(sim::FaultKind::AnswerNotAllowed, 1),
                   result::kNotAllowed},
        AnswerCase{"header commit refused 3 times",
                   [] {
                       sim::Fault fault = BlockFault(sim::FaultKind::AnswerRefused, 3, 14);
                       // The commit goes out once ahead of the blocks, so a fault that first let
                       // five of them through would never take effect.
                       fault.after = 0;
                       return fault;
                   }(),
                   result::kRefused}),
    testsupport::FallName{});

TEST_F(DlnexDownloadTest, WaitsTwoSecondsForAMissingAnswerBeforeItSendsTheBlockAgain) {
    Connect();
    DownloadMode(kFirmwareMode);
    const std::string path = Put("t13n\\firmware\\CAN\\fw.L_hex", Pattern(64 * 8, 2));
    Machine().InjectFault(BlockFault(sim::FaultKind::Silent, 1));
    ASSERT_EQ(lib.DLNEX_ConvStartFirmwareDownload(Argument(path)), 0);
    EXPECT_EQ(PollToEnd(Kind::Firmware).last, 0);

    const auto& requests = Machine().Requests();
    // Header, commit, blocks 0..5, then block 5 once more after the silence.
    ASSERT_GT(requests.size(), 9u);
    // Index 7 is block 5, after header, commit and blocks 0 to 4; index 8 has to repeat it with
    // the same address and content.
    EXPECT_EQ(requests[8].data, requests[7].data);
    EXPECT_GE(requests[8].atMs - requests[7].atMs, 2000);
    // The upper bound shows that the block is repeated as soon as the timeout ends, with no
    // further pause added.
    EXPECT_LT(requests[8].atMs - requests[7].atMs, 2100);
}

TEST_F(DlnexDownloadTest, ABlockAnsweredBusyGoesAgainAfterAPause) {
    Connect();
    DownloadMode(kFirmwareMode);
    const std::string path = Put("t13n\\firmware\\CAN\\fw.L_hex", Pattern(64 * 8, 2));
    Machine().InjectFault(BlockFault(sim::FaultKind::AnswerBusy, 3));
    ASSERT_EQ(lib.DLNEX_ConvStartFirmwareDownload(Argument(path)), 0);
    EXPECT_EQ(PollToEnd(Kind::Firmware).last, 0);

    const auto& requests = Machine().Requests();
    ASSERT_GT(requests.size(), 10u);
    // Index 7 is the first attempt and 8 to 10 are the repeats after the three busy answers. Each
    // gap is measured from the attempt before it, so the pause has to be kept every time.
    for (std::size_t k = 8; k <= 10; ++k) {
        EXPECT_EQ(requests[k].data, requests[7].data) << k;
        EXPECT_GE(requests[k].atMs - requests[k - 1].atMs, 500) << k;
    }
}

// ---------------------------------------------------------------------------------------------
// Starts that send nothing.

struct StartCase {
    const char* name;
    Kind kind;
    // Raw bytes rather than a string, so that a case can leave out the end mark or hide a zero
    // byte in the text.
    Bytes path;
    std::int32_t number;
    std::int32_t expected;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

const std::string kSample = std::string(kFolder) + "t13n\\firmware\\CAN\\x.bin";

Bytes WithZeroBeforeEnd() {
    Bytes path = Argument(kSample);
    // Puts the zero right after "C:\" and keeps the "@" at the end, so the zero alone is the
    // reason for the refusal.
    path.insert(path.begin() + 3, 0);
    return path;
}

class DlnexStartTest : public DlnexDownloadTest, public ::testing::WithParamInterface<StartCase> {};

// A refused start must leave no trace: the polls say that there is no download, and the line stays
// silent.
TEST_P(DlnexStartTest, RefusesAndSendsNothing) {
    const StartCase& c = GetParam();
    Connect();
    Put("t13n\\firmware\\CAN\\x.bin", Pattern(4096, 1));
    Put("t13n\\firmware\\CAN\\empty.bin", {});
    // One byte more than fits: from 0x6100 there is room for 0xAAAA - 0x6100 = 18858 blocks, and
    // the extra byte needs block 18859, whose address would be 0xAAAA, that of the end block.
    Put("t13n\\firmware\\CAN\\huge.bin", Pattern((0xAAAA - 0x6100) * 64 + 1, 1));

    EXPECT_EQ(Start(c.kind, c.path, c.number), c.expected);
    std::uint8_t percent = 0;
    // 100 polls of 50 ms cover 5 seconds, longer than the two-second pause ahead of a header
    // write, so a download that had started after all would be heard.
    for (int k = 0; k < 100; ++k) {
        loop.WaitFor(50);
        EXPECT_EQ(Poll(c.kind, percent), result::kNoDownload);
    }
    // The logs are not cleared in this test, so this also shows that starting the library sends
    // nothing by itself.
    EXPECT_TRUE(Machine().Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DlnexStartTest,
    ::testing::Values(
        StartCase{"no text end", Kind::Firmware, Bytes(kSample.begin(), kSample.end()), 0,
                  result::kNoTextEnd},
        StartCase{"zero byte before the text end", Kind::Block, WithZeroBeforeEnd(), 10240,
                  result::kNoTextEnd},
        StartCase{"missing file", Kind::Firmware,
                  Argument(std::string(kFolder) + "t13n\\nichts.bin"), 0, result::kUnreadableFile},
        StartCase{"empty file", Kind::Block,
                  Argument(std::string(kFolder) + "t13n\\firmware\\CAN\\empty.bin"), 10240,
                  result::kUnreadableFile},
        StartCase{"unknown number", Kind::Block, Argument(kSample), 512, result::kUnknownNumber},
        StartCase{"blocks reaching the end address", Kind::Block,
                  Argument(std::string(kFolder) + "t13n\\firmware\\CAN\\huge.bin"), 1024,
                  result::kFileTooLarge}),
    testsupport::FallName{});

// Connect is left out on purpose. The file exists and the path is well formed, so the closed
// transport is the one reason left for refusing.
TEST_F(DlnexDownloadTest, NothingStartsWithoutAStartedLibrary) {
    const std::string path = Put("t13n\\firmware\\CAN\\x.bin", Pattern(4096, 1));
    EXPECT_EQ(lib.DLNEX_ConvStartFirmwareDownload(Argument(path)), kTransportNotOpen);
    std::uint8_t percent = 0;
    EXPECT_EQ(lib.DLNEX_ConvGetFirmwareDownloadProgress(percent), result::kNoDownload);
}

TEST_F(DlnexDownloadTest, ReadsItsPathInTheWindowsCodePage) {
    Connect();
    DownloadMode(kFirmwareMode);
    const Bytes file = Pattern(64 * 4, 3);
    // The letter e is written as \x65 because a plain e after \x9F would be read as another hex
    // digit of that escape.
    Put("t13n\\firmware\\CAN\\Gr\xC3\xBC\xC3\x9F\x65_\xE2\x82\xAC.L_hex",
        file);  // UTF-8 on the host
    // "Grüße_€.L_hex" in Windows-1252.
    const Bytes path = Argument(std::string(kFolder) +
                                "T13N\\firmware\\CAN\\Gr\xFC\xDF"
                                "e_\x80.L_hex");
    ASSERT_EQ(lib.DLNEX_ConvStartFirmwareDownload(path), 0);
    EXPECT_EQ(PollToEnd(Kind::Firmware).last, 0);
    ASSERT_EQ(Machine().State().moduleBootLoader.closed.size(), 1u);
    EXPECT_EQ(sim::StageBytes(Machine(), Machine().State().moduleBootLoader.closed[0]), file);
}

TEST(TextArgumentTest, TakesTheBytesUpToTheEndMarkAsWindows1252) {
    using platform::vendor::TextArgument;
    // The bytes sit at the edges of the code page: 0x80 and 0x9F map to characters outside
    // Latin-1, 0xA0 and 0xFF keep their value as code points. The x behind the end mark must not
    // appear in the result.
    const Bytes bytes{'a', 0x80, 0x9F, 0xA0, 0xFF, '@', 'x'};
    EXPECT_EQ(TextArgument(bytes), std::string("a\xE2\x82\xAC\xC5\xB8\xC2\xA0\xC3\xBF"));
    // An empty text is a valid argument; a missing end mark gives no value at all, as the next
    // checks show.
    EXPECT_EQ(TextArgument(Bytes{'@'}), std::string());
    EXPECT_FALSE(TextArgument(Bytes{'a', 'b'}).has_value());
    EXPECT_FALSE(TextArgument(Bytes{'a', 0, '@'}).has_value());
    EXPECT_FALSE(TextArgument(Bytes{}).has_value());
}

// ---------------------------------------------------------------------------------------------
// The engine meanwhile.

TEST_F(DlnexDownloadTest, AnEngineFrameAbandonsTheDownloadAndGoesOutAfterTheOutstandingAnswer) {
    // The engine has priority over a download. Its frame ends the download, but it may not cut
    // into an exchange already on the line, so it waits for the answer to the last block.
    Connect();
    DownloadMode(kFirmwareMode);
    const std::string path = Put("t13n\\firmware\\CAN\\fw.L_hex", Pattern(64 * 100, 4));
    ASSERT_EQ(lib.DLNEX_ConvStartFirmwareDownload(Argument(path)), 0);
    PollBeyond(Kind::Firmware, 20);
    // The block just sent is on its way; the abort's 254 waits for its answer.
    const Bytes answer = EngineExchange(platform::vendor::FrameRequest(254, {}), 5);

    EXPECT_EQ(answer, (Bytes{0xAA, 0x02, 0xFE, 0x01,
                             platform::vendor::TelegramChecksum(Bytes{0xAA, 0x02, 0xFE, 0x01})}));
    const auto& requests = Machine().Requests();
    const std::size_t heard = requests.size();
    ASSERT_GE(heard, 2u);
    EXPECT_EQ(requests[heard - 1].command, 254);
    EXPECT_EQ(requests[heard - 2].command, 212);
    // The block's answer had come before the 254 went out.
    const auto& answers = Machine().Answers();
    ASSERT_GE(answers.size(), 2u);
    // Byte 2 of an answer is the command it belongs to. The answer before the last one being for
    // 212 proves that the block was answered and not dropped.
    EXPECT_EQ(answers[answers.size() - 2][2], 212);
    EXPECT_GE(requests[heard - 1].atMs - requests[heard - 2].atMs, 1);
    std::uint8_t percent = 0;
    EXPECT_EQ(lib.DLNEX_ConvGetFirmwareDownloadProgress(percent), result::kAbandoned);
    loop.WaitFor(5000);
    EXPECT_EQ(Machine().Requests().size(), heard);
}

TEST_F(DlnexDownloadTest, AnEngineFrameDuringThePauseGoesOutAtOnce) {
    Connect();
    DownloadMode(kOperatingUnitMode);
    const std::string path = Put("t13n\\firmware\\CAN\\fw.B_hex", Pattern(64 * 10, 4));
    ASSERT_EQ(lib.DLNEX_ConvStartBlockDownloadFile(Argument(path), 10240), 0);
    // 500 ms lie inside the two-second pause before the header write, so no answer is outstanding
    // and the engine's frame has nothing to wait for.
    loop.WaitFor(500);
    const std::int64_t sentMs = Now();
    EngineExchange(platform::vendor::FrameRequest(254, {}), 5);
    loop.WaitFor(5000);
    // The wait of five seconds outlasts the pause, so the missing 13 shows that the header write
    // was cancelled and not just delayed. The ASSERT also guards the index 0 access below.
    ASSERT_EQ(Commands(), std::vector<int>{254});
    EXPECT_LT(Machine().Requests()[0].atMs - sentMs, 100);
    std::uint8_t percent = 0;
    EXPECT_EQ(lib.DLNEX_ConvGetBlockDownloadProgress(percent), result::kAbandoned);
}

TEST_F(DlnexDownloadTest, DeInitAbandonsTheDownload) {
    Connect();
    DownloadMode(kFirmwareMode);
    const std::string path = Put("t13n\\firmware\\CAN\\fw.L_hex", Pattern(64 * 100, 4));
    ASSERT_EQ(lib.DLNEX_ConvStartFirmwareDownload(Argument(path)), 0);
    // Makes sure that blocks are flowing when the library is closed, so the abort meets a running
    // transfer and not the pause before it.
    PollBeyond(Kind::Firmware, 10);
    EXPECT_EQ(lib.DLNEX_DllDeInit(), 0);
    loop.WaitFor(100);  // a block already on the line still arrives
    const std::size_t heard = Machine().Requests().size();
    loop.WaitFor(5000);
    std::uint8_t percent = 0;
    EXPECT_EQ(lib.DLNEX_ConvGetFirmwareDownloadProgress(percent), result::kAbandoned);
    EXPECT_EQ(Machine().Requests().size(), heard);
    EXPECT_TRUE(Machine().State().moduleBootLoader.closed.empty());
}

TEST_F(DlnexDownloadTest, TheEngineCarriesItsFramesAgainAfterADownload) {
    Connect();
    DownloadMode(kOperatingUnitMode);
    const std::string path = Put("t13n\\firmware\\CAN\\fw.B_hex", Pattern(64 * 10, 4));
    ASSERT_EQ(lib.DLNEX_ConvStartBlockDownloadFile(Argument(path), 10240), 0);
    EXPECT_EQ(PollToEnd(Kind::Block).last, result::kFinished);
    // Back to normal operation, as the window asks afterwards.
    EngineExchange(platform::vendor::FrameRequest(3, Bytes{kHead, 0, 0}), 5);
    // Asks directly instead of using DownloadMode, which insists on a set mode bit, whereas here
    // bit 0x04 has to be gone.
    const Bytes status = EngineExchange(platform::vendor::FrameRequest(4, {}), 11);
    ASSERT_EQ(status.size(), 11u);
    EXPECT_EQ(status[8] & 0x04, 0);
}

// ---------------------------------------------------------------------------------------------
// The build of a language group's slot file.

struct SlotFile {
    // A file laid into the language folder; its slot is what the build should read from the number
    // at the start of the name.
    const char* name;
    std::size_t bytes;
    int slot;  // -1: not part of the image
};

struct BuildCase {
    const char* name;
    const char* model;
    std::vector<SlotFile> files;
    std::int32_t expected;
    // Used to compute the expected image; failing cases hold 0, since their check ends before it
    // is needed.
    std::size_t slotBytes;  // of a success
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class DlnexBuildTest : public DlnexDownloadTest, public ::testing::WithParamInterface<BuildCase> {
protected:
    // Gives the folder without a trailing backslash, as the build call takes folder and file name
    // as separate arguments.
    std::string CanFolder(const std::string& model) {
        return std::string(kFolder) + model + "\\sprachgruppe_A\\CAN";
    }
};

TEST_P(DlnexBuildTest, PlacesEachLanguageAtItsSlotOrWritesNothing) {
    const BuildCase& c = GetParam();
    const std::string folder = std::string(c.model) + "\\sprachgruppe_A\\CAN\\";
    // An earlier result lies in the folder before the build. A failed build has to leave it byte
    // for byte, a successful one has to replace it and not take it for a language file.
    const Bytes old = Pattern(100, 99);
    Put(folder + "complete.bin", old);
    std::vector<Bytes> contents;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
        // The seed k + 1 gives each file its own content, so a language placed in the wrong slot
        // is noticed.
        contents.push_back(Pattern(c.files[k].bytes, static_cast<std::uint8_t>(k + 1)));
        Put(folder + c.files[k].name, contents.back());
    }

    EXPECT_EQ(lib.DLNEX_ConvBuildBlockDownloadBinary(Argument(CanFolder(c.model)),
                                                     Argument("complete.bin")),
              c.expected);
    const auto built = platform::ReadFileBytes(home.path() /
                                               "drive_c/Quorvell/Zorvik_Service/"
                                               "maschinendaten/dravlon" /
                                               c.model / "sprachgruppe_A/CAN/complete.bin");
    ASSERT_TRUE(built.ok());
    if (c.expected != 0) {
        EXPECT_EQ(built.value, old);  // untouched
        return;
    }
    // The image ends with the last byte of the highest slot's file, not at the slot boundary. For
    // the t13n case that is 5 * 2048 + 1000 = 11240 bytes.
    std::size_t end = 0;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
        if (c.files[k].slot >= 0)
            end = std::max(
                end, static_cast<std::size_t>(c.files[k].slot) * c.slotBytes + c.files[k].bytes);
    }
    // Starting from 0xFF covers both the slots without a file and the rest of a slot behind a
    // short file.
    Bytes expected(end, 0xFF);
    for (std::size_t k = 0; k < c.files.size(); ++k) {
        if (c.files[k].slot < 0) continue;
        std::copy(contents[k].begin(), contents[k].end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(
                                         static_cast<std::size_t>(c.files[k].slot) * c.slotBytes));
    }
    EXPECT_EQ(built.value, expected);
}

// The number before the first underscore gives the slot, with or without a leading zero, so 01_A_E
// and 1_B_E collide. 25_A_X and readme.txt are passed over without an error. The length cases
// exceed their slots by one byte: 4097 for t21f, 2049 for t19k.
INSTANTIATE_TEST_SUITE_P(
    Builds, DlnexBuildTest,
    ::testing::Values(
        BuildCase{"t21f slots of 4096",
                  "t21f",
                  {{"00_A_GB.hex", 4096, 0}, {"03_A_F.hex", 2048, 3}},
                  0,
                  4096},
        BuildCase{"t310f slots of 4096", "t310f", {{"02_A_E.t_hex", 100, 2}}, 0, 4096},
        BuildCase{"t13n slots of 2048 other names ignored",
                  "t13n",
                  {{"00_A_GB.hex", 2048, 0},
                   {"1_A_D.hex", 2048, 1},
                   {"05_A_F.hex", 1000, 5},
                   {"25_A_X.hex", 2048, -1},
                   {"readme.txt", 300, -1}},
                  0,
                  2048},
        BuildCase{"slot twice",
                  "t13n",
                  {{"01_A_E.hex", 2048, 1}, {"1_B_E.hex", 2048, 1}},
                  result::kSlotTwice,
                  0},
        BuildCase{
            "t21f file over 4096", "t21f", {{"04_A_E.hex", 4097, 4}}, result::kSlotFileTooLong, 0},
        BuildCase{"t19k file over its slot",
                  "t19k",
                  {{"00_A_E.hex", 2049, 0}},
                  result::kSlotFileTooLong,
                  0},
        BuildCase{"no slot file", "t13f", {{"readme.txt", 300, -1}}, result::kNoSlotFile, 0}),
    testsupport::FallName{});

// No Put is called, so the folder does not exist. Connect is missing too, as the build works on
// files alone and needs no started library.
TEST_F(DlnexDownloadTest, BuildingFromAMissingFolderWritesNothing) {
    EXPECT_EQ(
        lib.DLNEX_ConvBuildBlockDownloadBinary(
            Argument(std::string(kFolder) + "t13n\\sprachgruppe_A\\CAN"), Argument("complete.bin")),
        result::kUnreadableFolder);
    EXPECT_EQ(lib.DLNEX_ConvBuildBlockDownloadBinary(Bytes{'C', ':'}, Argument("complete.bin")),
              result::kNoTextEnd);
}

// Takes the built file through the whole chain: language files, slot image, download and flash.
// The flash is compared with the file as read back from disk, so build and download are checked
// against each other.
TEST_F(DlnexDownloadTest, ALanguageGroupBuiltAndLoadedFillsTheTextFlash) {
    Connect(34);
    const std::string model = "t21f\\sprachgruppe_A\\CAN\\";
    Put(model + "00_A_GB.hex", Pattern(4096, 1));
    Put(model + "01_A_D.hex", Pattern(4096, 2));
    Put(model + "03_A_F.hex", Pattern(2048, 3));
    const std::string folder = std::string(kFolder) + "t21f\\sprachgruppe_A\\CAN";
    ASSERT_EQ(lib.DLNEX_ConvBuildBlockDownloadBinary(Argument(folder), Argument("complete.bin")),
              0);
    DownloadMode(kTextMode);
    ASSERT_EQ(lib.DLNEX_ConvStartBlockDownloadFile(Argument(folder + "\\complete.bin"), 20480), 0);
    const Polls polls = PollToEnd(Kind::Block);
    EXPECT_EQ(polls.last, result::kFinished);
    EXPECT_EQ(polls.percents.back(), 100);

    const auto built =
        platform::ReadFileBytes(home.path() /
                                "drive_c/Quorvell/Zorvik_Service/maschinendaten/dravlon/t21f/"
                                "sprachgruppe_A/CAN/complete.bin");
    ASSERT_TRUE(built.ok());
    // Slot 3 is the highest and holds 2048 bytes, giving 14336 bytes or exactly 224 blocks; the
    // flash can therefore be compared without padding.
    ASSERT_EQ(built.value.size(), 3u * 4096 + 2048);
    const auto& closed = Machine().State().moduleBootLoader.closed;
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].lowest, 0x5000u);
    EXPECT_EQ(sim::StageBytes(Machine(), closed[0]), built.value);
    // Slot 2 has no file: its blocks went out as 0xFF.
    const Bytes flash = sim::StageBytes(Machine(), closed[0]);
    EXPECT_EQ(Bytes(flash.begin() + 2 * 4096, flash.begin() + 3 * 4096), Bytes(4096, 0xFF));
}

}  // namespace
