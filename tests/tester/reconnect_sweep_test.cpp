// Every family connects, loses its link and connects again as a technician does it with the
// computer picture: connect, disconnect, connect; a link lost while idle (the machine falls
// silent, or the port goes away), then one click to connect again, three times in a row, since
// what one loss leaves behind may only stop the connect after the next. Each way ends with the
// main window showing the link's real state, no stop owed, nothing refused and the engine at
// rest; after each reconnect the link holds and the next request reaches the machine. The
// caption shows a version only of the machine on the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "tester/tester_windows.h"
#include "tests/support/case_names.h"
#include "tests/support/connectable_families.h"
#include "tests/tester/reconnect_rig.h"
#include "ui/loop.h"

namespace testertest {
namespace {

// How a link is lost while idle.
enum class Verlust {
    StilleMaschine,  // the machine falls silent: the next request finds no answer
    PortWeg,         // the port goes away under the link; a new adapter goes into the socket
};

constexpr int kVerlusteNacheinander = 3;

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

    // The link is lost while idle, the way given, and the machine is ready again.
    void Verlieren(Verlust weg) {
        if (weg == Verlust::StilleMaschine) {
            Maschine().GoSilent();
            Anfragen();
            loop.WaitFor(10000);
        } else {
            PortGehtWeg();
            loop.WaitFor(3000);
        }
        ASSERT_EQ(P().verbindung.Online, 0);
        Pruefen("dropped");
        if (weg == Verlust::StilleMaschine) {
            Maschine().EndSilence();
        } else {
            NeuEinstecken();
        }
    }

    // The next request a window posts reaches the machine and is answered.
    void LesenPruefen() {
        Maschine().ClearLogs();
        const std::uint8_t kopf = P().module.KopfAdresse;
        ASSERT_EQ(comm::LesenPosten(P(), comm::KommandoLesenAnfrage, kopf, 0, 2),
                  comm::Postergebnis::Gepostet);
        loop.WaitUntil([this] {
            return P().postfach.LeseFertig == state::kWahr || P().postfach.KommAbbruch != 0;
        });
        EXPECT_EQ(P().postfach.LeseFertig, state::kWahr) << "the read is answered";
        const auto& gehoert = Maschine().Requests();
        EXPECT_TRUE(std::any_of(gehoert.begin(), gehoert.end(), [kopf](const sim::Request& r) {
            return r.command == comm::KommandoLesenAnfrage && r.data == sim::Bytes{kopf, 0, 2};
        })) << "the machine heard the read";
    }

    // Connected, the link is lost and one click connects again, several times in a row.
    void ImmerWiederVerbinden(Verlust weg) {
        Computerbild();
        ASSERT_EQ(P().verbindung.Online, 1);
        for (int mal = 1; mal <= kVerlusteNacheinander; ++mal) {
            SCOPED_TRACE("loss " + std::to_string(mal));
            ASSERT_NO_FATAL_FAILURE(Verlieren(weg));
            Computerbild();
            ASSERT_EQ(P().verbindung.Online, 1) << "one click connects again";
            loop.WaitFor(5000);
            EXPECT_EQ(P().verbindung.Online, 1) << "the link holds";
            Pruefen("connected again");
            ASSERT_NO_FATAL_FAILURE(LesenPruefen());
            Pruefen("read");
        }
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

TEST_P(ReconnectSweepTest, ALinkDroppedBySilenceConnectsAgainWithOneClickEveryTime) {
    ImmerWiederVerbinden(Verlust::StilleMaschine);
}

TEST_P(ReconnectSweepTest, APortThatWentAwayConnectsAgainWithOneClickEveryTime) {
    ImmerWiederVerbinden(Verlust::PortWeg);
}

// The caption's version belongs to the machine that gave it: a standard machine's service module
// shows there while it is connected, and neither the offline window nor the STM32 head connected
// after the standard machine's port went away shows it any more.
class LaterMachineTest : public ::testing::Test, public Wiederverbindungsrig {
public:
    LaterMachineTest()
        : Wiederverbindungsrig(testsupport::kVerbindbareFamilien[0],
                               tester::TesterFensterRegistrieren) {}
};

TEST_F(LaterMachineTest, TheCaptionShowsOnlyTheVersionOfTheMachineOnTheLine) {
    const std::string ohne = shell::HauptfensterTitel(P().texte.HauptfensterTitelText, "");
    const std::string servicemodul = "Version:  2. 3";  // the standard machine's service module
    Computerbild();
    ASSERT_EQ(P().verbindung.Online, 1);
    EXPECT_TRUE(Haupt().Caption().ends_with(servicemodul)) << Haupt().Caption();
    Computerbild();
    ASSERT_EQ(P().verbindung.Online, 0);
    EXPECT_EQ(Haupt().Caption(), ohne) << "after disconnecting";
    Computerbild();
    ASSERT_EQ(P().verbindung.Online, 1);
    PortGehtWeg();
    loop.WaitFor(3000);
    ASSERT_EQ(P().verbindung.Online, 0);
    EXPECT_EQ(Haupt().Caption(), ohne) << "after the port went away";
    const testsupport::Verbindungsfall& kopf = testsupport::kVerbindbareFamilien[1];
    ASSERT_EQ(kopf.familie, sim::Family::Stm32Head);
    NeuEinstecken(kopf);
    Computerbild();
    ASSERT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().maschine.Steuerungsfamilie, 5);
    EXPECT_EQ(Haupt().Caption(), ohne) << "the STM32 head has no service module";
}

INSTANTIATE_TEST_SUITE_P(Families, ReconnectSweepTest,
                         ::testing::ValuesIn(testsupport::kVerbindbareFamilien),
                         testsupport::FallName());

}  // namespace
}  // namespace testertest
