// Every family connects, loses its link and connects again as a technician does it with the
// computer picture: connect, disconnect, connect; a link dropped while idle, then one click to
// connect again. Each way ends with the main window showing the link's real state, no stop
// owed, nothing refused and the engine at rest.
#include <gtest/gtest.h>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "tester/tester_windows.h"
#include "tests/support/case_names.h"
#include "tests/support/connectable_families.h"
#include "tests/tester/reconnect_rig.h"
#include "ui/loop.h"

namespace testertest {
namespace {

class ReconnectSweepTest : public ::testing::TestWithParam<testsupport::Verbindungsfall>,
                           public Wiederverbindungsrig {
public:
    ReconnectSweepTest() : Wiederverbindungsrig(GetParam(), tester::TesterFensterRegistrieren) {}

    // A request as any window posts one, so that a single controller (which has no status
    // poll) meets the dropped line.
    void Anfragen() {
        (void)comm::KommandoPosten(P(), comm::KommandoKennungAnfrage);
        loop.WaitFor(3000);
    }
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
