// The machine-sim program on a real pseudo-terminal, reached the way the tool reaches it: through
// the COM link in a ZORVIK_HOME of the test's own. Real time, every wait bounded.
#include "tests/support/machine_sim_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/platform/temp_folder.h"
#include "tests/sim/machine_fixture.h"

namespace simtest {
namespace {

namespace fs = std::filesystem;
using testsupport::SimProcess;
using testsupport::WaitFor;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Opens the port as the tool does: exclusively, raw; sends a request (a status poll unless told
// otherwise) and reads its answer.
Bytes PollThroughPort(const fs::path& link, const Bytes& request = Hex("AA 01 01 53"),
                      std::size_t answerSize = 9) {
    const int fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open " << link << ": " << std::strerror(errno);
        return {};
    }
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(ioctl(fd, TIOCEXCL), 0);
    termios settings{};
    tcgetattr(fd, &settings);
    cfmakeraw(&settings);
    cfsetspeed(&settings, B38400);
    tcsetattr(fd, TCSANOW, &settings);
    tcflush(fd, TCIOFLUSH);

    // Sent again once when nothing comes back, as the tool retries: the simulator empties the
    // line when it notices the previous user's close, and on a busy machine it may notice that
    // only after this request arrived.
    Bytes answer;
    for (int attempt = 0; attempt < 2 && answer.empty(); ++attempt) {
        EXPECT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
        const auto end = Clock::now() + 2s;
        while (answer.size() < answerSize && Clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            std::uint8_t buffer[64];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) answer.insert(answer.end(), buffer, buffer + n);
        }
    }
    close(fd);
    return answer;
}

// The exclusive-use flag the last user set, seen through a fresh open.
bool ExclusiveFlagSet(const fs::path& link) {
    const int fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
    int exclusive = 0;
    ioctl(fd, TIOCGEXCL, &exclusive);
    close(fd);
    return exclusive != 0;
}

class MachineSimProcessTest : public ::testing::Test {
protected:
    std::string Output() const {
        std::ifstream in(home / "output.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder folder;
    const fs::path& home = folder.path();
};

TEST_F(MachineSimProcessTest, ServesTheStatusPollAcrossReopeningAndCleansUp) {
    const fs::path link = home / "dosdevices" / "com4";
    SimProcess sim(home, {"--com", "4", "--trace"}, home / "output.txt");
    ASSERT_TRUE(sim.Started());
    ASSERT_TRUE(WaitFor([&] { return fs::is_symlink(link) || !sim.Running(); }, 5s));
    ASSERT_TRUE(sim.Running()) << Output();

    EXPECT_EQ(PollThroughPort(link), Hex("AA 06 01 00 01 76 00 00 D6"));
    // Closed by its user, the port is free again for an exclusive open.
    EXPECT_TRUE(WaitFor([&] { return !ExclusiveFlagSet(link); }, 2s));
    EXPECT_EQ(PollThroughPort(link), Hex("AA 06 01 00 01 76 00 00 D6"));

    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.WaitForExit(5s), 0);
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_NE(Output().find("-> AA 01 01 53"), std::string::npos) << Output();
    EXPECT_NE(Output().find("<- AA 06 01 00 01 76 00 00 D6"), std::string::npos) << Output();
}

TEST_F(MachineSimProcessTest, ServesTheChosenFamilyAndType) {
    const fs::path link = home / "dosdevices" / "com5";
    SimProcess sim(home, {"--com", "5", "--family", "stm32head", "--type", "170"},
                   home / "output.txt");
    ASSERT_TRUE(sim.Started());
    ASSERT_TRUE(WaitFor([&] { return fs::is_symlink(link) || !sim.Running(); }, 5s));
    ASSERT_TRUE(sim.Running()) << Output();

    // The STM32 head greets with 50 and reports type 170 (0xAA) with head kind 1.
    EXPECT_EQ(PollThroughPort(link, Hex("AA 01 E6 6D"), 5), Hex("AA 02 E6 32 3A"));
    const Bytes configuration = PollThroughPort(link, Hex("AA 01 10 44"), 30);
    ASSERT_EQ(configuration.size(), 30u);
    EXPECT_EQ(configuration[25], 170);
    EXPECT_EQ(configuration[26], 0x15);

    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.WaitForExit(5s), 0);
    EXPECT_NE(Output().find("stm32head machine, type 170"), std::string::npos) << Output();
}

// The head records its module-bus traffic while it serves: the first block of a bus-monitor
// snapshot shows a write index that has moved and the head's first poll (source 130, a read of
// the status word); with --bus-rate 0 the bus stays silent.
TEST_F(MachineSimProcessTest, RecordsBusTrafficAtTheRateAskedFor) {
    struct RateRun {
        const char* com;
        const char* rate;
        bool traffic;
    };
    for (const RateRun& run : {RateRun{"8", "100", true}, RateRun{"9", "0", false}}) {
        const fs::path link = home / "dosdevices" / (std::string("com") + run.com);
        SimProcess sim(home, {"--com", run.com, "--bus-rate", run.rate}, home / "output.txt");
        ASSERT_TRUE(sim.Started());
        ASSERT_TRUE(WaitFor([&] { return fs::is_symlink(link) || !sim.Running(); }, 5s));
        ASSERT_TRUE(sim.Running()) << Output();
        std::this_thread::sleep_for(300ms);
        const Bytes block = PollThroughPort(link, Frame("15"), 247);
        ASSERT_EQ(block.size(), 247u) << run.rate;
        const int pointer = block[4] | block[5] << 8;
        EXPECT_EQ(pointer != 0, run.traffic) << run.rate;
        EXPECT_EQ(Bytes(block.begin() + 6, block.begin() + 9),
                  run.traffic ? Hex("82 01 00") : Hex("00 00 00"))
            << run.rate;
        sim.Signal(SIGTERM);
        EXPECT_EQ(sim.WaitForExit(5s), 0);
    }
}

// The highest port the tool searches, and a machine that stays silent to the status poll, the
// first probe of the search, but ends a download: the poll and the download end go out together
// and only the download end is answered.
TEST_F(MachineSimProcessTest, ServesComSixteenSilentToTheStatusPoll) {
    const fs::path link = home / "dosdevices" / "com16";
    SimProcess sim(home, {"--com", "16", "--family", "dravlon", "--silent-to", "1"},
                   home / "output.txt");
    ASSERT_TRUE(sim.Started());
    ASSERT_TRUE(WaitFor([&] { return fs::is_symlink(link) || !sim.Running(); }, 5s));
    ASSERT_TRUE(sim.Running()) << Output();

    EXPECT_EQ(PollThroughPort(link, Concat(Hex("AA 01 01 53"), Frame("FE")), 5), Frame("FE 01"));

    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.WaitForExit(5s), 0);
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_NE(Output().find("COM16"), std::string::npos) << Output();
}

// What the tester switches shows in the output without --trace, so a person sees it beside the
// tool.
TEST_F(MachineSimProcessTest, PrintsTheTesterWritesAndTheDrivesTheySwitch) {
    const fs::path link = home / "dosdevices" / "com6";
    SimProcess sim(home, {"--com", "6", "--family", "stm32compact"}, home / "output.txt");
    ASSERT_TRUE(sim.Started());
    ASSERT_TRUE(WaitFor([&] { return fs::is_symlink(link) || !sim.Running(); }, 5s));
    ASSERT_TRUE(sim.Running()) << Output();

    EXPECT_EQ(PollThroughPort(link, Frame("0D 01 02 02 40 0A"), 5), Frame("0D 01"));
    EXPECT_EQ(PollThroughPort(link, Frame("0E"), 5), Frame("0E 01"));
    EXPECT_EQ(PollThroughPort(link, Frame("0D 01 02 02 00 00"), 5), Frame("0D 01"));
    EXPECT_EQ(PollThroughPort(link, Frame("0E"), 5), Frame("0E 01"));

    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.WaitForExit(5s), 0);
    const std::string output = Output();
    const auto write = output.find("tester: mode word 64, 10");
    const auto drive = output.find("tester: drive 0 on");
    const auto leave = output.find("tester: mode word 0, 0: tester mode ends");
    ASSERT_NE(write, std::string::npos) << output;
    ASSERT_NE(drive, std::string::npos) << output;
    ASSERT_NE(leave, std::string::npos) << output;
    EXPECT_LT(write, drive);
    EXPECT_LT(drive, leave);
    EXPECT_EQ(output.find("-> AA"), std::string::npos) << output;  // no trace
}

// The STM32 head's output commands, its all-off and the end of test mode show the same way.
TEST_F(MachineSimProcessTest, PrintsTheHeadTestersCommandsAllOffAndModeChanges) {
    const fs::path link = home / "dosdevices" / "com7";
    SimProcess sim(home, {"--com", "7", "--family", "stm32head", "--type", "107", "--no-route"},
                   home / "output.txt");
    ASSERT_TRUE(sim.Started());
    ASSERT_TRUE(WaitFor([&] { return fs::is_symlink(link) || !sim.Running(); }, 5s));
    ASSERT_TRUE(sim.Running()) << Output();

    EXPECT_EQ(PollThroughPort(link, Frame("EB"), 5), Frame("EB 01"));
    EXPECT_EQ(PollThroughPort(link, Frame("0B 06 02 00 02 00 30"), 5), Frame("0B 01"));
    EXPECT_EQ(PollThroughPort(link, Frame("0C"), 5), Frame("0C 01"));
    EXPECT_EQ(PollThroughPort(link, Frame("0B 01 4C 04 02 00 00"), 5), Frame("0B 01"));
    EXPECT_EQ(PollThroughPort(link, Frame("0C"), 5), Frame("0C 01"));
    EXPECT_EQ(PollThroughPort(link, Frame("E6"), 5), Frame("E6 01"));

    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.WaitForExit(5s), 0);
    const std::string output = Output();
    std::size_t at = 0;
    for (const char* line :
         {"tester: test mode on", "tester: module 6 code 48", "tester: output 4 on",
          "tester: all outputs off (1100)", "tester: output 4 off", "tester: test mode ends"}) {
        const std::size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << output;
        at = found;
    }
    EXPECT_EQ(output.find("-> AA"), std::string::npos) << output;  // no trace
}

// A T470K's head outputs by address and its all-off at 2100 show like module codes.
TEST_F(MachineSimProcessTest, PrintsTheModelTestersHeadOutputsAndAllOff) {
    const fs::path link = home / "dosdevices" / "com8";
    SimProcess sim(home, {"--com", "8", "--family", "stm32head", "--type", "170", "--no-route"},
                   home / "output.txt");
    ASSERT_TRUE(sim.Started());
    ASSERT_TRUE(WaitFor([&] { return fs::is_symlink(link) || !sim.Running(); }, 5s));
    ASSERT_TRUE(sim.Running()) << Output();

    EXPECT_EQ(PollThroughPort(link, Frame("EB"), 5), Frame("EB 01"));
    for (const char* write : {"0B 01 35 08 02 00 00", "0B 06 02 00 02 00 01",
                              "0B 01 34 08 02 00 00"}) {
        EXPECT_EQ(PollThroughPort(link, Frame(write), 5), Frame("0B 01")) << write;
        EXPECT_EQ(PollThroughPort(link, Frame("0C"), 5), Frame("0C 01")) << write;
    }
    EXPECT_EQ(PollThroughPort(link, Frame("E6"), 5), Frame("E6 01"));

    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.WaitForExit(5s), 0);
    const std::string output = Output();
    std::size_t at = 0;
    for (const char* line :
         {"tester: test mode on", "tester: module 1 code 2101", "tester: output 4 on",
          "tester: module 6 code 1", "tester: output 6 on", "tester: all outputs off (2100)",
          "tester: output 4 off", "tester: output 6 off", "tester: test mode ends"}) {
        const std::size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << output;
        at = found;
    }
}

TEST_F(MachineSimProcessTest, RejectsATypeTheFamilyDoesNotHave) {
    SimProcess sim(home, {"--com", "4", "--family", "hybrid", "--type", "20"}, home / "output.txt");
    ASSERT_TRUE(sim.Started());
    EXPECT_EQ(sim.WaitForExit(5s), 2);
    EXPECT_NE(Output().find("machine type 20 is not one of the hybrid family"), std::string::npos)
        << Output();
}

TEST_F(MachineSimProcessTest, RejectsAnUnknownFamily) {
    SimProcess sim(home, {"--com", "4", "--family", "nonesuch"}, home / "output.txt");
    ASSERT_TRUE(sim.Started());
    EXPECT_EQ(sim.WaitForExit(5s), 2);
    EXPECT_NE(Output().find("unknown family 'nonesuch'"), std::string::npos) << Output();
    EXPECT_FALSE(fs::exists(home / "dosdevices" / "com4"));
}

}  // namespace
}  // namespace simtest
