// Service mode of the single controllers, switched through the head's command word at address 2.
#include "comm/single_service_mode.h"

#include "sim/modes.h"
#include "tests/comm/detection_rig.h"
#include "tests/support/case_names.h"

namespace enginetest {
namespace {

using state::kFalsch;
using state::kWahr;

// The writes the machine heard: node, address, count and the data bytes.
std::vector<Bytes> Befehlsworte(const sim::Machine& m) {
    // Picks the requests with command 13 out of the machine's log, in the order they arrived. An
    // entry such as {1, 2, 2, 2, 0} reads: node 1, address 2, two data bytes, 2 and 0. Other
    // requests are dropped, so a test that must rule out any traffic checks Requests() itself.
    std::vector<Bytes> worte;
    for (const auto& r : m.Requests()) {
        if (r.command == 13) worte.push_back(r.data);
    }
    return worte;
}

// Asks the simulated machine for its own mode bits, not the program's ServiceModusAktiv flag. The
// tests compare both, because the flag could change without the machine having followed.
bool ImServiceModus(const sim::Machine& m) {
    return (sim::mode::Bits(m) & sim::mode::kService) != 0;
}

// version is the version the machine will report, schaltet whether service mode may be switched
// with it; position is the choice handed to FamilieWaehlen.
struct VersionFall {
    sim::Family familie;
    int typ;
    int position;
    std::uint8_t version;
    bool schaltet;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VersionFall. The int cast is needed because a std::uint8_t would be streamed as a character.
void PrintTo(const VersionFall& fall, std::ostream* os) {
    *os << sim::FamilyName(fall.familie) << " version " << int(fall.version)
        << (fall.schaltet ? " switches" : " does not switch");
}

// WithParamInterface adds the parameter to a fixture that has none of its own. GoogleTest sets the
// parameter before it constructs the fixture, so GetParam() can already be used for the base class
// and in the constructor.
class SingleControllerServiceModeTest : public ::testing::WithParamInterface<VersionFall>,
                                        public DetectionTest {
protected:
    // The version must be in the machine before Klick() connects, since the program learns it from
    // there. Clearing the logs afterwards leaves only the requests of the switching itself, which
    // the counts below rely on.
    SingleControllerServiceModeTest() : DetectionTest(GetParam().familie, GetParam().typ) {
        Maschine().State().identity.identification.entries[0].version = GetParam().version;
        FamilieWaehlen(GetParam().position);
        Klick();
        EXPECT_EQ(p.verbindung.Online, 1);
        Maschine().ClearLogs();
    }
    // Any family other than Hybrid goes to the Kompakt routine here and in Aus(), so a case for a
    // third family needs its own branch in both.
    void Ein() {
        if (GetParam().familie == sim::Family::Hybrid)
            comm::HybridServiceModusEin(p, loop);
        else
            comm::KompaktServiceModusEin(p, loop);
    }
    void Aus() {
        if (GetParam().familie == sim::Family::Hybrid)
            comm::HybridServiceModusAus(p, loop);
        else
            comm::KompaktServiceModusAus(p, loop);
    }
};

// At or above the minimum version, switching on and off leaves two command words in the log: data
// 2, 0 for on and 0, 0 for off. Below it neither call may send anything.
TEST_P(SingleControllerServiceModeTest, SwitchedOnlyFromTheMinimumVersion) {
    const std::uint8_t kopf = p.module.KopfAdresse;
    Ein();
    if (GetParam().schaltet) {
        EXPECT_EQ(p.modus.ServiceModusAktiv, kWahr);
        EXPECT_TRUE(ImServiceModus(Maschine()));
        Aus();
        EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
        EXPECT_EQ(p.modus.ModusNormal, kWahr);
        EXPECT_FALSE(ImServiceModus(Maschine()));
        ASSERT_EQ(Befehlsworte(Maschine()).size(), 2u);
        EXPECT_EQ(Befehlsworte(Maschine())[0].front(), kopf);
        EXPECT_EQ(Befehlsworte(Maschine())[0], (Bytes{kopf, 2, 2, 2, 0}));
        EXPECT_EQ(Befehlsworte(Maschine())[1], (Bytes{kopf, 2, 2, 0, 0}));
    } else {
        EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
        Aus();
        EXPECT_EQ(p.modus.ModusNormal, kWahr);  // untouched since connecting
        // Checks all requests, not only command 13, so a status read sent without a write would
        // fail too.
        EXPECT_TRUE(Maschine().Requests().empty());
    }
}

// Two pairs, one on each side of a limit: Hybrid switches from 19 and refuses 18, Compact switches
// from 33 and refuses 32. A changed minimum needs both cases of its pair moved.
INSTANTIATE_TEST_SUITE_P(Thresholds, SingleControllerServiceModeTest,
                         ::testing::Values(VersionFall{sim::Family::Hybrid, 10, 1, 19, true},
                                           VersionFall{sim::Family::Hybrid, 10, 1, 18, false},
                                           VersionFall{sim::Family::Compact, 20, 2, 33, true},
                                           VersionFall{sim::Family::Compact, 20, 2, 32, false}),
                         testsupport::FallName());

class HybridServiceModeAbortTest : public DetectionTest {
protected:
    HybridServiceModeAbortTest() : DetectionTest(sim::Family::Hybrid, 10) {
        FamilieWaehlen(1);
        Klick();
    }
};

// The machine goes silent only after the constructor has connected, so it is the write that fails.
// The flag must follow the outcome of the write, not the mere attempt.
TEST_F(HybridServiceModeAbortTest, DroppedWriteLeavesServiceModeUnset) {
    Maschine().GoSilent();
    comm::HybridServiceModusEin(p, loop);
    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
}

TEST_F(HybridServiceModeAbortTest, OfflineTestModeSetsItAsIfWritten) {
    p.verbindung.OfflineTestmode = kWahr;
    // This fixture's constructor does not clear the log, so the requests of connecting must go
    // before the check for an empty one.
    Maschine().ClearLogs();
    comm::HybridServiceModusEin(p, loop);
    EXPECT_EQ(p.modus.ServiceModusAktiv, kWahr);
    // Turns the loop on, so that a request posted now but sent later would also be found.
    Laufen(2000);
    EXPECT_TRUE(Maschine().Requests().empty());
}

class DravlonServiceModeTest : public DetectionTest {
protected:
    // The controller under test is the second machine, set up by CanMaschineMit before Klick()
    // connects. The type check makes sure that the connection reached it; otherwise the log checks
    // would look at the wrong machine.
    DravlonServiceModeTest() : DetectionTest(sim::Family::Dravlon, 35) {
        CanMaschineMit([](sim::Machine& m) {
            sim::InstallFamily(m, sim::Family::Dravlon, 35);
            m.State().identity.greetingStatus = 1;
        });
        FamilieWaehlen(3);
        Klick();
        EXPECT_EQ(p.maschine.Maschinentyp, 35);
        CanMaschine().ClearLogs();
    }
    sim::Machine& CanMaschine() { return canMaschine->maschine; }
};

// With ModulTyp 2 the command word goes to node 2 first and to the head, node 1, second. The list
// compares the complete log, so an additional request or another order fails.
TEST_F(DravlonServiceModeTest, ChargerChosenWritesNodeTwoThenTheHeadThenReadsTheStatus) {
    p.auswahl.ModulTyp = 2;
    comm::DravlonServiceModusEin(p, loop);
    EXPECT_EQ(p.modus.ServiceModusAktiv, kWahr);
    std::vector<int> befehle;
    for (const auto& r : CanMaschine().Requests()) befehle.push_back(r.command);
    EXPECT_EQ(befehle, (std::vector<int>{13, 14, 13, 14, 3, 4}));
    ASSERT_EQ(Befehlsworte(CanMaschine()).size(), 2u);
    EXPECT_EQ(Befehlsworte(CanMaschine())[0], (Bytes{2, 2, 2, 2, 0}));
    EXPECT_EQ(Befehlsworte(CanMaschine())[1], (Bytes{1, 2, 2, 2, 0}));

    // Without this the two writes of switching on would still be in the log and the count would be
    // 4. Switching off keeps the node order, 2 before 1.
    CanMaschine().ClearLogs();
    comm::DravlonServiceModusAus(p, loop);
    EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
    ASSERT_EQ(Befehlsworte(CanMaschine()).size(), 2u);
    EXPECT_EQ(Befehlsworte(CanMaschine())[0], (Bytes{2, 2, 2, 0, 0}));
    EXPECT_EQ(Befehlsworte(CanMaschine())[1], (Bytes{1, 2, 2, 0, 0}));
}

// With ModulTyp 1 the write to node 2 is left out, and the only one goes to node 1.
TEST_F(DravlonServiceModeTest, ControllerChosenWritesOnlyTheHead) {
    p.auswahl.ModulTyp = 1;
    comm::DravlonServiceModusEin(p, loop);
    EXPECT_EQ(p.modus.ServiceModusAktiv, kWahr);
    ASSERT_EQ(Befehlsworte(CanMaschine()).size(), 1u);
    EXPECT_EQ(Befehlsworte(CanMaschine())[0].front(), 1);
}

TEST_F(DravlonServiceModeTest, StatusBitClearLeavesServiceModeOff) {
    // The head takes the write but keeps its command word: the status reports no service mode.
    CanMaschine().State().onWrite = nullptr;
    CanMaschine().Module(1).Write8(2, {0, 0});
    bool zurueckgesetzt = false;
    // Zeroes the command word again between the write and the status answer, once command 3 is the
    // newest request. Doing it only beforehand would not be enough, as the write puts its value
    // there.
    loop.When(
        [&] {
            // The log is empty after the constructor, and back() needs an entry, so the emptiness
            // check comes first.
            return !CanMaschine().Requests().empty() &&
                   CanMaschine().Requests().back().command == 3;
        },
        [&] {
            CanMaschine().Module(1).Write8(2, {0, 0});
            zurueckgesetzt = true;
        });
    comm::DravlonServiceModusEin(p, loop);
    // Proves that the reset ran; without it the flag below could be unset for some other reason.
    ASSERT_TRUE(zurueckgesetzt);
    EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
}

class Stm32CompactServiceModeTest : public DetectionTest {
protected:
    Stm32CompactServiceModeTest() : DetectionTest(sim::Family::Stm32Compact, 40) {
        CanMaschineMit([](sim::Machine& m) {
            sim::InstallFamily(m, sim::Family::Stm32Compact, 40);
            m.State().identity.greetingStatus = 1;
        });
        FamilieWaehlen(4);
        Klick();
        EXPECT_EQ(p.maschine.Maschinentyp, 40);
        CanMaschine().ClearLogs();
    }
    sim::Machine& CanMaschine() { return canMaschine->maschine; }
};

// The last request is a command 1 poll, not the write: the status answer decides when the call
// returns true.
TEST_F(Stm32CompactServiceModeTest, PollsUntilTheStatusReportsServiceMode) {
    EXPECT_TRUE(comm::Stm32KompaktServiceModusEin(p, loop));
    EXPECT_EQ(p.modus.ServiceModusAktiv, kWahr);
    EXPECT_EQ(CanMaschine().Requests().back().command, 1);
    comm::Stm32KompaktServiceModusAus(p, loop);
    EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
    EXPECT_FALSE(ImServiceModus(CanMaschine()));
}

// Now() counts milliseconds. The window of 9000 to 11500 leaves room around the ten seconds for
// the poll that is under way when the limit passes.
TEST_F(Stm32CompactServiceModeTest, ControllerThatNeverReportsItEndsAfterTenSeconds) {
    CanMaschine().State().onWrite = nullptr;  // takes the write, stays in normal operation
    const std::int64_t start = Now();
    EXPECT_FALSE(comm::Stm32KompaktServiceModusEin(p, loop));
    EXPECT_GE(Now() - start, 9000);
    EXPECT_LE(Now() - start, 11500);
    int polls = 0;
    // The comparison adds 1 for each poll and 0 for other requests.
    for (const auto& r : CanMaschine().Requests()) polls += r.command == 1;
    EXPECT_GT(polls, 3);
    EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
}

// A silent machine ends the wait through KommAbbruch instead of the time limit. abbruch starts at
// -1, so the ASSERT_GE below fails if the link was never given up.
TEST_F(Stm32CompactServiceModeTest, StopsAtOnceWhenTheLinkIsGivenUp) {
    CanMaschine().State().onWrite = nullptr;
    CanMaschine().GoSilent();
    std::int64_t abbruch = -1;
    loop.When([&] { return p.postfach.KommAbbruch == 1; }, [&] { abbruch = Now(); });
    const std::int64_t start = Now();
    EXPECT_FALSE(comm::Stm32KompaktServiceModusEin(p, loop));
    ASSERT_GE(abbruch, 0);
    EXPECT_LT(abbruch - start, 9000);  // before the 10 s limit
    // Ends once the lost-connection message is closed, with no further poll posted.
    EXPECT_EQ(p.postfach.Kommando, 0);
    ASSERT_EQ(meldungen.anzeigen.size(), 1u);
    // Measured from the end of the message, because the call stays open while it is shown.
    EXPECT_LE(Now() - meldungen.anzeigen[0].endeMs, 50);
}

}  // namespace
}  // namespace enginetest
