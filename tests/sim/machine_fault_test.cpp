// Fault injection of the simulated machine, at byte level on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::Fault;
using sim::FaultKind;

// Arms faults or cuts the connection, sends raw requests and checks which bytes arrive and when.
// Send puts a request on the channel, and nothing moves until Run advances the virtual clock; with
// the line model off an undisturbed answer arrives after 2 ms. Arrivals pile up until
// ForgetReceived, so a test clears them before it looks at the next answer. Armed faults live in
// the machine and are used up by the answers they match, which is why many tests send the same
// request again to see a clean answer or count ArmedFaults.
constexpr const char* kRead = "AA 01 07 4D";  // a command whose answer carries a status byte
constexpr const char* kReadAnswer = "AA 02 07 01 4B";

class SimMachineFaultTest : public SimMachineTest {
protected:
    SimMachineFaultTest() {
        // The handler takes over command 7 and returns just command and status; the machine adds
        // AA, length and checksum. This gives the tests a fixed answer with a status byte, which
        // the poll's answer does not have.
        machine.SetHandler(
            7, [](const sim::Request&) -> std::optional<Bytes> { return Hex("07 01"); });
    }
};

// For a case without an answer arrivalMs stays 0 and is not compared. For a split answer it is the
// time of the first piece.
struct SpoilCase {
    const char* name;
    Fault fault;
    const char* request;
    const char* answer;      // what arrives, "" for nothing
    std::int64_t arrivalMs;  // when its first byte arrives (line model off)
};

void PrintTo(const SpoilCase& c, std::ostream* out) { *out << c.name; }

class SimSpoiledAnswerTest : public SimMachineFaultTest,
                             public ::testing::WithParamInterface<SpoilCase> {};

TEST_P(SimSpoiledAnswerTest, SpoilsTheNextAnswerOnly) {
    const SpoilCase& c = GetParam();
    machine.InjectFault(c.fault);

    Send(c.request);
    Run(500);
    EXPECT_EQ(Received(), Hex(c.answer));
    // Dropped and silent cases record no arrival, and front() on an empty vector is undefined.
    if (!arrivals.empty()) {
        EXPECT_EQ(arrivals.front().atMs, c.arrivalMs);
    }
    // The request is heard once even when nothing comes back: these faults spoil the answer, not
    // the hearing.
    EXPECT_EQ(machine.Requests().size(), 1u);

    // Spent: the same request is answered properly.
    ForgetReceived();
    Send(c.request);
    Run(500);
    // The std::string makes this compare the text and not the two pointers.
    EXPECT_EQ(Received(), Hex(c.request == std::string(kPoll) ? kPollAnswer : kReadAnswer));
}

// CorruptChecksum inverts the last byte, D6 to 29. WrongEcho and StrayAddress carry a checksum
// that fits the changed byte, D5, so the frame looks valid and only its content gives it away.
// Status 20 is sent as 14, and a delay of 300 adds to the usual 2 ms to make 302.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimSpoiledAnswerTest,
    ::testing::Values(
        SpoilCase{"Drop", {.kind = FaultKind::DropAnswer}, kPoll, "", 0},
        SpoilCase{"CorruptChecksum",
                  {.kind = FaultKind::CorruptChecksum},
                  kPoll,
                  "AA 06 01 00 01 76 00 00 29",
                  2},
        SpoilCase{
            "WrongEcho", {.kind = FaultKind::WrongEcho}, kPoll, "AA 06 02 00 01 76 00 00 D5", 2},
        // The fourth payload byte, where a read answer echoes its address, one higher.
        SpoilCase{"StrayAddress",
                  {.kind = FaultKind::StrayAddress},
                  kPoll,
                  "AA 06 01 00 01 77 00 00 D5",
                  2},
        SpoilCase{"Busy", {.kind = FaultKind::AnswerBusy}, kRead, "AA 02 07 02 4A", 2},
        SpoilCase{"Refused", {.kind = FaultKind::AnswerRefused}, kRead, "AA 02 07 03 49", 2},
        SpoilCase{"NotAllowed", {.kind = FaultKind::AnswerNotAllowed}, kRead, "AA 02 07 04 48", 2},
        SpoilCase{"AnyStatus",
                  {.kind = FaultKind::AnswerStatus, .status = 20},
                  kRead,
                  "AA 02 07 14 38",
                  2},
        SpoilCase{"Silent", {.kind = FaultKind::Silent}, kPoll, "", 0},
        SpoilCase{"Truncate",
                  {.kind = FaultKind::TruncateAnswer, .bytes = 5},
                  kPoll,
                  "AA 06 01 00 01",
                  2},
        SpoilCase{"Delay", {.kind = FaultKind::DelayAnswer, .ms = 300}, kPoll, kPollAnswer, 302},
        SpoilCase{"Split",
                  {.kind = FaultKind::SplitAnswer, .ms = 30, .bytes = 4},
                  kPoll,
                  kPollAnswer,
                  2}),
    testsupport::FallName());

// Nine bytes in pieces of four make 4 + 4 + 1, and the 30 ms lie between neighbouring pieces: 2,
// 32 and 62.
TEST_F(SimMachineFaultTest, DeliversASplitAnswerInPiecesAtThePlannedTimes) {
    machine.InjectFault({.kind = FaultKind::SplitAnswer, .ms = 30, .bytes = 4});

    Send(kPoll);
    Run(200);

    // Has to be an ASSERT, since the lines below index three arrivals.
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[0].atMs, 2);
    EXPECT_EQ(arrivals[0].bytes, Hex("AA 06 01 00"));
    EXPECT_EQ(arrivals[1].atMs, 32);
    EXPECT_EQ(arrivals[1].bytes, Hex("01 76 00 00"));
    EXPECT_EQ(arrivals[2].atMs, 62);
    EXPECT_EQ(arrivals[2].bytes, Hex("D6"));
}

TEST_F(SimMachineFaultTest, CountsPersistsAndFiltersFaults) {
    // Two answers dropped, the third goes out.
    machine.InjectFault({.kind = FaultKind::DropAnswer, .times = 2});
    for (int i = 0; i < 3; ++i) {
        Send(kPoll);
        Run(100);
    }
    EXPECT_EQ(Received(), Hex(kPollAnswer));

    // A fault for command 7 leaves the polls alone; a busy fault waits for an answer that
    // carries a status byte.
    ForgetReceived();
    machine.InjectFault({.kind = FaultKind::DropAnswer, .command = 7});
    machine.InjectFault({.kind = FaultKind::AnswerBusy});
    Send(kPoll);
    Run(100);
    EXPECT_EQ(Received(), Hex(kPollAnswer));
    // Both are still armed: the drop is bound to another command, and the busy fault found no
    // status byte in the poll's answer to change.
    EXPECT_EQ(machine.ArmedFaults(), 2u);

    // The dropped answer leaves the busy fault armed for the next one.
    ForgetReceived();
    Send(kRead);
    Run(100);
    Send(kRead);
    Run(100);
    // Two reads but one answer: the first was dropped and the second came back busy.
    EXPECT_EQ(Received(), Hex("AA 02 07 02 4A"));
    EXPECT_EQ(machine.ArmedFaults(), 0u);

    // Persistent until cleared.
    ForgetReceived();
    machine.InjectFault({.kind = FaultKind::AnswerBusy, .times = sim::kPersistent});
    for (int i = 0; i < 4; ++i) {
        Send(kRead);
        Run(100);
    }
    machine.ClearFaults();
    Send(kRead);
    Run(100);
    EXPECT_EQ(Received(),
              Hex("AA 02 07 02 4A AA 02 07 02 4A AA 02 07 02 4A AA 02 07 02 4A AA 02 07 01 4B"));
}

TEST_F(SimMachineFaultTest, LetsTheGivenNumberOfItsAnswersPassFirst) {
    // Two answers to 7 pass, the third is busy; the polls between them are not counted.
    machine.InjectFault({.kind = FaultKind::AnswerBusy, .command = 7, .after = 2});
    // The third read is the busy one, and the fourth is answered properly because the fault counts
    // for a single answer.
    for (const char* request : {kRead, kPoll, kRead, kPoll, kRead, kRead}) {
        Send(request);
        Run(100);
    }
    EXPECT_EQ(Received(), Hex(std::string(kReadAnswer) + " " + kPollAnswer + " " + kReadAnswer +
                              " " + kPollAnswer + " AA 02 07 02 4A " + kReadAnswer));
    EXPECT_EQ(machine.ArmedFaults(), 0u);
}

// Uses the plain fixture because command 7 must really start a read here; the fixed handler of
// SimMachineFaultTest would replace it.
TEST_F(SimMachineTest, StatusFaultsKeepTheLengthTheToolWaitsFor) {
    machine.Module(2).Write8(0, Hex("11 22 33"));
    // Asks module 2 for three bytes from address 0. Command 8 then fetches them, and its answer
    // repeats 02 00 03 before the data.
    Send("AA 04 07 02 00 03 45");
    Run(100);
    ForgetReceived();
    machine.InjectFault({.kind = FaultKind::AnswerNotAllowed, .command = 8});
    Send("AA 01 08 4C");
    Run(100);
    // The spoiled answer keeps the nine payload bytes of a good one, with status 04 and zeros
    // behind it. The fetch after it still brings 11 22 33, so the fault does not use up the data.
    EXPECT_EQ(Received(), Hex("AA 09 08 04 00 00 00 00 00 00 00 40"));

    ForgetReceived();
    Send("AA 01 08 4C");
    Run(100);
    EXPECT_EQ(Received(), Hex("AA 09 08 01 02 00 03 11 22 33 00 D7"));
}

// The silent fault was armed second but acts first, and it spends neither the drop nor the
// corruption. The reads that follow use those up one at a time, ending in B4, the inverse of 4B.
TEST_F(SimMachineFaultTest, SilenceWinsOverADropAndLeavesTheOtherFaultsArmed) {
    machine.InjectFault({.kind = FaultKind::DropAnswer});
    machine.InjectFault({.kind = FaultKind::Silent, .command = 7});
    machine.InjectFault({.kind = FaultKind::CorruptChecksum});
    Send(kRead);
    Run(100);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(machine.ArmedFaults(), 2u);
    Send(kRead);
    Run(100);
    EXPECT_TRUE(Received().empty());  // dropped
    Send(kRead);
    Run(100);
    EXPECT_EQ(Received(), Hex("AA 02 07 01 B4"));
}

// The poll's answer is held until 102 ms. The read sent at 10 ms would be ready long before that,
// but it waits behind, so the order of requests is kept.
TEST_F(SimMachineFaultTest, AnswersLeaveInTurnWithoutOvertaking) {
    machine.InjectFault({.kind = FaultKind::DelayAnswer, .ms = 100});
    Send(kPoll);
    Run(10);
    Send(kRead);
    Run(300);

    EXPECT_EQ(Received(), Hex(std::string(kPollAnswer) + " " + kReadAnswer));
}

// The first silence ends by itself after 500 ms, the one without an argument lasts until
// EndSilence. The final check finds a single poll answer, so requests heard during the silence are
// not answered late.
TEST_F(SimMachineFaultTest, HearsButDoesNotAnswerWhileSilent) {
    machine.GoSilent(500);
    Send(kPoll);
    Run(100);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(machine.Requests().size(), 1u);

    Run(500);
    Send(kPoll);
    Run(100);
    EXPECT_EQ(Received(), Hex(kPollAnswer));

    ForgetReceived();
    machine.GoSilent();
    Send(kPoll);
    Run(5000);
    EXPECT_TRUE(Received().empty());
    machine.EndSilence();
    Send(kPoll);
    Run(100);
    EXPECT_EQ(Received(), Hex(kPollAnswer));
}

TEST_F(SimMachineFaultTest, APulledCableCutsTheAnswerAndHearsNothingUntilPluggedIn) {
    machine.InjectFault({.kind = FaultKind::SplitAnswer, .ms = 30, .bytes = 4});
    Send(kPoll);
    Run(10);
    // At 10 ms the first piece, due at 2 ms, has arrived, and the next is due at 32 ms. It is
    // lost, not kept for later: after plugging in again just the new answer arrives.
    machine.PullCable();
    Run(100);
    EXPECT_EQ(Received(), Hex("AA 06 01 00"));

    ForgetReceived();
    Send(kPoll);
    Run(100);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(machine.Requests().size(), 1u);

    machine.PlugCable();
    Send(kPoll);
    Run(100);
    EXPECT_EQ(Received(), Hex(kPollAnswer));
}

TEST_F(SimMachineFaultTest, APulledCableLosesAHalfHeardRequest) {
    // Half a request in, then the cable goes: the rest is lost and nothing is answered.
    Send("AA 01");
    // One millisecond lets the first two bytes reach the machine before the cable goes.
    Run(1);
    machine.PullCable();
    Send("01 53");
    Run(100);
    machine.PlugCable();
    Send(kPoll);
    Run(100);
    // The half request must be forgotten. If AA 01 were kept, the AA of this poll would be taken
    // for its command byte and the poll would be lost.
    EXPECT_EQ(Received(), Hex(kPollAnswer));
    EXPECT_EQ(machine.Requests().size(), 1u);
}

TEST_F(SimMachineOnLineTest, APulledCableLosesTheRestOfAnAnswerOnTheLine) {
    Send(kPoll);
    Run(5);  // the answer left at 4 ms and is on the line until 7 ms
    machine.PullCable();
    Run(100);

    const Bytes full = Hex(kPollAnswer);
    const Bytes got = Received();
    EXPECT_FALSE(got.empty());
    // The test asks for a true beginning of the answer, at least one byte and fewer than nine, and
    // does not fix how many bytes got through by 5 ms.
    EXPECT_LT(got.size(), full.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), full.begin()));
}

}  // namespace
}  // namespace simtest
