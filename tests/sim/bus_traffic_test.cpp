// The module-bus traffic the head records in its bus-monitor ring: who talks by family, what a
// stretch of program time holds, and the snapshots the service link fetches of it, byte for byte
// on the virtual clock, with overruns, a test's own ring and pointer, and faults mid-chain.
#include "sim/bus_traffic.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/sim/machine_fixture.h"
#include "tests/support/case_names.h"

namespace simtest {
namespace {

using sim::BusPartner;
using sim::BusTelegram;
using sim::Family;

TEST(SimBusTrafficTest, ATelegramIsItsFiveBytesAndTheirSum) {
    EXPECT_EQ(sim::TelegramBytes({0x81, 2, 2, 8, 0}), Hex("81 02 02 08 00 8D"));
    EXPECT_EQ(sim::TelegramBytes({0xFF, 2, 6, 0xFF, 1}), Hex("FF 02 06 FF 01 07"));
}

struct PlanCase {
    const char* name;
    Family family;
    std::optional<int> machineType;
    std::vector<std::pair<int, int>> partners;  // head's source, partner's source
    int broadcast;
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

class SimBusPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SimBusPlanTest, NamesEachPartnerAsTheMonitorDecodesIt) {
    const PlanCase& c = GetParam();
    SimMachineRig rig(c.family, c.machineType);
    const sim::BusPlan plan = sim::BusPlanOf(rig.machine, c.family);
    std::vector<std::pair<int, int>> partners;
    for (const BusPartner& p : plan.partners) partners.emplace_back(p.headSource, p.ownSource);
    EXPECT_EQ(partners, c.partners);
    EXPECT_EQ(plan.broadcastSource, c.broadcast);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimBusPlanTest,
    ::testing::Values(
        // Slots 15 (head), 6, 1, 2, 8, 4, 5: the module in slot s goes by s + 1.
        PlanCase{"StandardType0",
                 Family::Standard,
                 0,
                 {{130, 2}, {131, 3}, {132, 4}, {133, 5}, {134, 6}, {135, 7}},
                 255},
        // Slots 1 (head), 2, 3, 4, 5: the module in slot s goes by s.
        PlanCase{"Stm32HeadCombustion",
                 Family::Stm32Head,
                 100,
                 {{129, 1}, {130, 2}, {131, 3}, {132, 4}},
                 255},
        // Hybrid module 1, drive modules 1 and 2, cleaning module 1, charger, service module.
        PlanCase{"HybridModule",
                 Family::HybridModule,
                 std::nullopt,
                 {{192, 128}, {196, 132}, {198, 134}, {197, 133}, {193, 129}, {228, 100}},
                 255},
        PlanCase{"Compact", Family::Compact, std::nullopt, {{193, 8}}, 193},
        PlanCase{"Dravlon", Family::Dravlon, std::nullopt, {{193, 8}}, 193},
        PlanCase{"Stm32Compact", Family::Stm32Compact, std::nullopt, {{193, 8}}, 193},
        PlanCase{"HybridControllerNode128", Family::Hybrid, std::nullopt, {{192, 8}}, 192},
        PlanCase{"SafetySensorHasNoBus", Family::SafetySensor, std::nullopt, {}, 255}),
    testsupport::FallName());

// Fifteen seconds and a little more at 100 telegrams a second, in 10 ms steps: a time
// stamp at each second, a command word every third and a parameter every fifth; every head poll
// answered at once by the partner it named, status, error and warning bytes in turn.
TEST(SimBusTrafficTest, FifteenSecondsHoldPollsAnswersAndTimedTelegrams) {
    const sim::BusPlan plan{{{130, 2}, {131, 3}}, 255};
    sim::BusTraffic traffic(plan);
    std::vector<BusTelegram> all;
    // On to 15.1 s, so that the timed telegrams of second 15 have come out.
    for (std::int64_t ms = 0; ms <= 15'100; ms += 10) {
        const std::vector<BusTelegram> step = traffic.Until(ms, 100);
        all.insert(all.end(), step.begin(), step.end());
    }
    ASSERT_EQ(all.size(), 1510u);

    std::vector<int> stamps;
    std::vector<int> commandWords;
    std::vector<int> parameterAddresses;
    std::vector<BusTelegram> polls;
    for (const BusTelegram& t : all) {
        if (t.address == 6 && t.command == 2) {
            EXPECT_EQ(t.source, 255);
            stamps.push_back(t.byte1 | t.byte2 << 8);
        } else if (t.address == 2 && t.command == 2) {
            EXPECT_EQ(t.source, 130);
            EXPECT_EQ(t.byte1, 16);
            commandWords.push_back(static_cast<int>(stamps.size()));
        } else if (t.command == 5) {
            EXPECT_GE(t.address, 16);
            parameterAddresses.push_back(static_cast<int>(stamps.size()));
        } else {
            polls.push_back(t);
        }
    }
    std::vector<int> seconds(15);
    for (int i = 0; i < 15; ++i) seconds[i] = i + 1;
    EXPECT_EQ(stamps, seconds);
    EXPECT_EQ(commandWords, (std::vector<int>{3, 6, 9, 12, 15}));  // right after those stamps
    EXPECT_EQ(parameterAddresses, (std::vector<int>{5, 10, 15}));

    const std::uint8_t addresses[] = {0, 4, 5};
    for (std::size_t i = 0; i + 1 < polls.size(); i += 2) {
        const BusTelegram& ask = polls[i];
        const BusTelegram& answer = polls[i + 1];
        const std::size_t partner = (i / 2) % 2;
        EXPECT_EQ(ask.source, plan.partners[partner].headSource) << i;
        EXPECT_EQ(answer.source, plan.partners[partner].ownSource) << i;
        EXPECT_EQ(ask.command, 1);
        EXPECT_EQ(answer.command, 1);
        EXPECT_EQ(ask.address, addresses[(i / 4) % 3]) << i;
        EXPECT_EQ(answer.address, ask.address);
    }
}

// What one snapshot fetch reports as written since the one before, as the 23 answer's word.
std::uint16_t WrittenWordOf(SimMachineRig& rig) {
    const Bytes answer = rig.Exchange(Frame("17"));
    EXPECT_EQ(answer.size(), 247u);
    return answer.size() < 6 ? 0 : static_cast<std::uint16_t>(answer[4] | answer[5] << 8);
}

struct RateCase {
    const char* name;
    int perSecond;
    std::uint16_t written;  // in the second between two snapshots
    std::uint16_t pointer;  // after the first second's telegrams
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.name; }

class SimBusRateTest : public ::testing::TestWithParam<RateCase> {};

// Snapshots a second apart: 100 telegrams a second fit the ring, 150 overrun it.
TEST_P(SimBusRateTest, ReportsTheBytesWrittenBetweenSnapshots) {
    const RateCase& c = GetParam();
    SimMachineRig rig(Family::Standard);
    sim::StartBusTraffic(rig.machine, Family::Standard, c.perSecond);
    rig.Run(5);
    rig.Exchange(Frame("15"));  // at 5 ms
    rig.Run(900);
    ASSERT_EQ(rig.Now(), 1005);
    const Bytes first = rig.Exchange(Frame("15"));  // at 1005 ms
    ASSERT_EQ(first.size(), 247u);
    EXPECT_EQ(WrittenWordOf(rig), c.written);
    // The ring holds the newest bytes up to the pointer the snapshot reported.
    const std::uint16_t pointer = static_cast<std::uint16_t>(first[4] | first[5] << 8);
    EXPECT_EQ(pointer, c.pointer);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimBusRateTest,
                         ::testing::Values(RateCase{"Rate100", 100, 600, 600},
                                           RateCase{"Rate120ExactlyTheRing", 120, 720, 0},
                                           RateCase{"Rate150Overruns", 150, 900, 180}),
                         testsupport::FallName());

// A test's own ring: bytes put anywhere, a pointer outside 0..719, a count of 721; the traffic
// then goes on at the pointer modulo 720.
TEST_F(SimMachineTest, ServesARingAndPointerATestSetUp) {
    sim::BusMonitorRing& ring = machine.State().busMonitor;
    const Bytes headError = sim::TelegramBytes({133, 1, 4, 200, 1});
    ring.Put(714, headError);  // the last telegram of the ring
    ring.SetPointer(800);
    ring.SetWritten(721);

    Bytes image(720, 0);
    std::copy(headError.begin(), headError.end(), image.begin() + 714);
    Bytes first{21, 0, 0x20, 0x03};
    first.insert(first.end(), image.begin(), image.begin() + 240);
    EXPECT_EQ(Exchange(Frame("15")), Frame(first));
    Bytes third{23, 0, 0xD1, 0x02};
    third.insert(third.end(), image.begin() + 480, image.end());
    EXPECT_EQ(Exchange(Frame("17")), Frame(third));

    ring.Record(Hex("01 02 03"));
    EXPECT_EQ(ring.Pointer(), 83);
    EXPECT_EQ(ring.Ring()[80], 0x01);
}

// Silence after the first block: the chain's later blocks go unanswered while the traffic goes
// on; when the machine talks again, they come from the snapshot the first block took.
TEST_F(SimMachineTest, FallsSilentMidChainAndServesTheKeptSnapshotAfterwards) {
    sim::StartBusTraffic(machine, Family::Standard, 100);
    Run(500);
    const Bytes block1 = Exchange(Frame("15"));
    ASSERT_EQ(block1.size(), 247u);
    const auto kept = machine.State().busMonitor.Last().ring;
    machine.GoSilent();
    EXPECT_TRUE(Exchange(Frame("16")).empty());
    Run(1000);
    machine.EndSilence();
    const Bytes block3 = Exchange(Frame("17"));
    ASSERT_EQ(block3.size(), 247u);
    EXPECT_EQ(Bytes(block3.begin() + 6, block3.end() - 1), Bytes(kept.begin() + 480, kept.end()));
    EXPECT_EQ(Bytes(block1.begin() + 6, block1.end() - 1), Bytes(kept.begin(), kept.begin() + 240));
    EXPECT_NE(machine.State().busMonitor.Ring(), kept);  // the traffic went on
}

// The cable pulled as the second block is asked for: nothing comes back until it is plugged in
// again, and the next chain sees the traffic of the time in between.
TEST_F(SimMachineTest, LosesTheChainToAPulledCableAndCountsTheTrafficMeanwhile) {
    sim::StartBusTraffic(machine, Family::Standard, 100);
    Run(500);
    ASSERT_EQ(Exchange(Frame("15")).size(), 247u);
    machine.PullCableAtRequest(1, 22);
    EXPECT_TRUE(Exchange(Frame("16")).empty());
    EXPECT_TRUE(Exchange(Frame("17")).empty());
    Run(1700);
    machine.PlugCable();
    ASSERT_EQ(Exchange(Frame("15")).size(), 247u);
    ASSERT_EQ(Now(), 2600);
    // From the first snapshot (at 500) to the second (at 2500): 200 telegrams.
    EXPECT_EQ(WrittenWordOf(*this), 200 * 6);
}

}  // namespace
}  // namespace simtest
