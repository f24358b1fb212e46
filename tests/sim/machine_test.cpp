// The simulated machine at byte level: framing, checksum, resynchronisation, handler table.
#include <gtest/gtest.h>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

TEST_F(SimMachineOnLineTest, AnswersTheStatusPollWithItsStatusBytes) {
    const Bytes status = Hex("12 34 56 78 9A");
    for (int i = 0; i < 5; ++i) machine.SetStatB(i, status[i]);

    Send("AA 01 01 53");
    Run(20);

    EXPECT_EQ(Received(), Hex("AA 06 01 12 34 56 78 9A 9E"));
    ASSERT_EQ(machine.Requests().size(), 1u);
    EXPECT_EQ(machine.Requests()[0].command, 1);
    EXPECT_TRUE(machine.Requests()[0].data.empty());
}

TEST_F(SimMachineOnLineTest, AnswersAfterItsProcessingTimeAndTheLineTime) {
    Send("AA 01 01 53");
    Run(20);

    // The request (4 bytes, 1.04 ms) is in at 2 ms; the answer leaves 2 ms later and its nine
    // bytes take 2.34 ms, the first arriving within the 5th ms, the last within the 7th.
    ASSERT_FALSE(arrivals.empty());
    EXPECT_EQ(arrivals.front().atMs, 5);
    EXPECT_EQ(arrivals.back().atMs, 7);
    EXPECT_EQ(Received(), Hex("AA 06 01 00 01 76 00 00 D6"));
}

TEST_F(SimMachineTest, AnswersA7BitRequestInNormalFraming) {
    Send("55 02 01 01 00 26");
    Run(20);

    EXPECT_EQ(Received(), Hex("AA 06 01 00 01 76 00 00 D6"));
    ASSERT_EQ(machine.Requests().size(), 1u);
    EXPECT_EQ(machine.Requests()[0].framing, sim::Framing::SevenBit);
}

TEST_F(SimMachineTest, RestoresBit7Of7BitPayloadBytesFromTwoBitBytes) {
    // Payload 0D 81 AA 05 FF 80 7F C3 (L = 8, so two bit bytes).
    Send("55 0A 02 0D 01 2A 05 7F 00 7F 43 36 01 67");
    Run(20);

    ASSERT_EQ(machine.Requests().size(), 1u);
    EXPECT_EQ(machine.Requests()[0].command, 0x0D);
    EXPECT_EQ(machine.Requests()[0].data, Hex("81 AA 05 FF 80 7F C3"));
}

struct InputCase {
    const char* name;
    const char* bytes;
    std::size_t requests;  // requests heard
    const char* answer;    // what arrives at the tool
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class SimMachineInputTest : public SimMachineTest,
                            public ::testing::WithParamInterface<InputCase> {};

TEST_P(SimMachineInputTest, HearsAndAnswersOnlyWhatItCanRead) {
    Send(GetParam().bytes);
    Run(50);

    EXPECT_EQ(machine.Requests().size(), GetParam().requests);
    EXPECT_EQ(Received(), Hex(GetParam().answer));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimMachineInputTest,
    ::testing::Values(InputCase{"BadChecksum", "AA 01 01 54", 0, ""},
                      InputCase{"BadChecksumOf7BitFrame", "55 02 01 01 00 27", 0, ""},
                      InputCase{"GarbageBeforeFrame", "00 13 FF 42 AA 01 01 53", 1, kPollAnswer},
                      InputCase{"StrayStartBytesBeforeFrame", "55 55 AA 01 01 53", 1, kPollAnswer},
                      InputCase{"BadFrameThenGoodFrame", "AA 01 01 54 AA 01 01 53", 1, kPollAnswer},
                      InputCase{"EmptyLengthThenGoodFrame", "AA 00 AA 01 01 53", 1, kPollAnswer},
                      InputCase{"HighBitInside7BitFrameThenGoodFrame", "55 02 81 AA 01 01 53", 1,
                                kPollAnswer},
                      InputCase{"TwoRequestsBackToBack", "AA 01 01 53 55 02 01 01 00 26", 2,
                                "AA 06 01 00 01 76 00 00 D6 AA 06 01 00 01 76 00 00 D6"},
                      InputCase{"UnknownCommand", "AA 01 63 F0", 1, ""},
                      InputCase{"StatusPollCarryingData", "AA 02 01 00 52", 1, ""}),
    testsupport::FallName());

TEST_F(SimMachineTest, GivesUpAFrameWhoseBytesStopComing) {
    // A corrupted length byte announces more bytes than come; the retry after a pause is heard.
    Send("AA 09 01");
    Run(500);
    Send("AA 01 01 53");
    Run(50);
    EXPECT_EQ(Received(), Hex(kPollAnswer));

    // Pieces of one request within the gap time-out still make one request.
    ForgetReceived();
    Send("AA 01");
    Run(50);
    Send("01 53");
    Run(50);
    EXPECT_EQ(Received(), Hex(kPollAnswer));
}

TEST_F(SimMachineTest, AnswersThroughTheHandlerOfTheCommandByte) {
    sim::Request seen;
    machine.SetHandler(7, [&](const sim::Request& request) -> std::optional<Bytes> {
        seen = request;
        return Hex("07 01");
    });

    Send("AA 04 07 02 28 0A 16");
    Run(20);

    EXPECT_EQ(Received(), Hex("AA 02 07 01 4B"));
    EXPECT_EQ(seen.data, Hex("02 28 0A"));
    EXPECT_EQ(seen.raw, Hex("AA 04 07 02 28 0A 16"));
}

TEST_F(SimMachineTest, TracesWhatItHearsAndSays) {
    std::vector<std::string> lines;
    machine.SetTrace([&](const std::string& line) { lines.push_back(line); });

    Send("13 AA 01 01 53");
    Run(20);

    EXPECT_EQ(lines, (std::vector<std::string>{"-- skipped: 13", "-> AA 01 01 53",
                                               "<- AA 06 01 00 01 76 00 00 D6"}));
}

}  // namespace
}  // namespace simtest
