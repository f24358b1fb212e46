// Every family connects, loses its link and connects again as a technician does it with the
// computer picture: connect, disconnect, connect; a link dropped while idle, then one click to
// connect again. Each way ends with the main window showing the link's real state, no stop
// owed, nothing refused and the engine at rest.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "comm/engine_sleep_rules.h"
#include "comm/mailbox_posting.h"
#include "sim/hybrid_tester.h"
#include "sim/single_controller_hooks.h"
#include "tester/outputs_left_on.h"
#include "tests/support/case_names.h"
#include "tests/support/connectable_families.h"
#include "tests/support/port_board.h"
#include "tests/tester/tester_rig.h"
#include "ui/loop.h"

namespace testertest {
namespace {

class ReconnectSweepTest : public ::testing::TestWithParam<testsupport::Verbindungsfall>,
                           public TesterRig {
public:
    ReconnectSweepTest() : TesterRig(GetParam().familie, GetParam().typ.value()) {
        sim::AskForNoRoute(M());
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        MeldungenQuittieren();
    }
    void Computerbild() {
        Haupt().VScroll.SetValue(GetParam().position);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitFor(3000);
    }
    // A request as any window posts one, so that a single controller (which has no status
    // poll) meets the dropped line.
    void Anfragen() {
        (void)comm::KommandoPosten(P(), comm::KommandoKennungAnfrage);
        loop.WaitFor(3000);
    }

    // What the main window shows is the link, nothing is owed or refused, and (unless `ruhe` is
    // false) nothing is posted and the engine rests.
    void Pruefen(const std::string& wann, bool ruhe = true) {
        SCOPED_TRACE(wann);
        const bool online = P().verbindung.Online == 1;
        EXPECT_EQ(Haupt().Label_on_offline.Caption().rfind("online", 0) == 0, online)
            << Haupt().Label_on_offline.Caption();
        EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
        EXPECT_EQ(P().modus.NichtErlaubt, kFalsch);
        EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
        if (ruhe) {
            EXPECT_EQ(P().postfach.Kommando, 0);
            EXPECT_TRUE(comm::EngineDarfSchlafen(
                P(), static_cast<std::int32_t>(Haupt().Timer2.Interval())));
        }
        for (const std::string& m : gezeigteMeldungen) EXPECT_NE(m, ProgrammRig::T(41, 11));
    }

    testsupport::Portfeld ports;
};

TEST_P(ReconnectSweepTest, ConnectDisconnectAndConnectAgain) {
    Computerbild();
    ASSERT_EQ(P().verbindung.Online, 1);
    Pruefen("connected");
    Computerbild();
    EXPECT_EQ(P().verbindung.Online, 0);
    Pruefen("disconnected");
    Computerbild();
    EXPECT_EQ(P().verbindung.Online, 1);
    Pruefen("connected again");
}

TEST_P(ReconnectSweepTest, ALinkDroppedWhileIdleConnectsAgainWithOneClick) {
    Computerbild();
    ASSERT_EQ(P().verbindung.Online, 1);
    M().GoSilent();
    Anfragen();
    loop.WaitFor(10000);
    ASSERT_EQ(P().verbindung.Online, 0);
    Pruefen("dropped");

    M().EndSilence();
    M().ClearLogs();
    Computerbild();
    EXPECT_EQ(P().verbindung.Online, 1) << "one click connects again";
    loop.WaitFor(5000);
    EXPECT_EQ(P().verbindung.Online, 1) << "the link holds";
    Pruefen("connected again");
}

INSTANTIATE_TEST_SUITE_P(Families, ReconnectSweepTest,
                         ::testing::ValuesIn(testsupport::kVerbindbareFamilien),
                         testsupport::FallName());

}  // namespace
}  // namespace testertest
