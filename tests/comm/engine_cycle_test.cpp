// When the engine cycle runs. At rest, and while an answer is on its way, the engine sleeps on a
// channel that tells of arriving input; a cycle then runs when bytes arrive, when a tick or the
// watchdog fires and after any other loop work, at that very time. Measured on the virtual clock
// at 38,400 baud, in cycles, not in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "tests/comm/engine_rig.h"

namespace enginetest {
namespace {

using state::Gesetzt;

class EngineCycleTest : public EngineOnLineTest {
protected:
    // Cycles a second and requests the machine heard over `ms`.
    struct Zaehlung {
        double zyklenJeSekunde;
        std::size_t anfragen;
    };
    Zaehlung Zaehlen(std::int64_t ms, const std::function<void()>& laufen) {
        const std::int64_t z0 = zyklen;
        const std::size_t a0 = Maschine().Requests().size();
        laufen();
        return {static_cast<double>(zyklen - z0) * 1000.0 / static_cast<double>(ms),
                Maschine().Requests().size() - a0};
    }

    // Connected as a single controller, at rest with its tick pending (the single-controller
    // set has no status poll: a tick stays pending until a window posts).
    void EinzelsteuerungMitOffenemTakt() {
        Verbunden();
        Bis([&] { return !Gesetzt(p.protokoll.TelegrammGesendet); });
        p.verbindung.SinglesteuerungModus = kWahr;
        Laufen(1000);
        ASSERT_EQ(p.protokoll.PollFlag, 1);
    }

    // A tester's polling: a value request posted again whenever the last is answered, with the
    // tester's 20 ms tick while it is pending.
    void TesterPollt(std::int64_t ms) {
        const std::int64_t ende = Now() + ms;
        while (Now() < ende) {
            fenster->PollIntervallSetzen(20);
            p.postfach.Beschaeftigt = kWahr;
            p.tester.TesterMesswertKennung = 10;
            ASSERT_EQ(comm::KommandoPosten(p, comm::KommandoMesswertAnfrage),
                      comm::Postergebnis::Gepostet);
            Bis([&] {
                return (p.postfach.Kommando <= comm::KommandoStatusAbfrage &&
                        p.postfach.AntwortKommando == comm::KommandoMesswertErgebnis) ||
                       Now() >= ende;
            });
            p.postfach.AntwortKommando = 0;
            p.postfach.Beschaeftigt = kFalsch;
        }
    }

    // Connected and at rest behind a library route: the status polls go on behind the library
    // as on the serial port, and the engine sleeps between them as there.
    void RuhtHinterBibliothek(state::VbBool state::Verbindungszustand::*route,
                              const std::unique_ptr<Simulierte>& maschine) {
        Verbunden();
        p.verbindung.*route = kWahr;
        Bis([&] { return maschine && !maschine->maschine.Requests().empty(); });
        Laufen(1000);
        const std::size_t a0 = maschine->maschine.Requests().size();

        const Zaehlung z = Zaehlen(10000, [&] { Laufen(10000); });

        const std::size_t hinten = maschine->maschine.Requests().size() - a0;
        EXPECT_GE(hinten, 19u);
        EXPECT_LE(hinten, 20u);
        EXPECT_EQ(z.anfragen, 0u);  // nothing on the serial port
        // The serial route's bound (see below): a poll's own cycles and the seconds tick come to
        // about seven a second here, while a look at the library every 10 ms would be a hundred.
        EXPECT_LE(z.zyklenJeSekunde, 12.0);
    }
};

TEST_F(EngineCycleTest, ConnectedAtRestTheEngineSleepsBetweenTheStatusPolls) {
    Verbunden();
    Laufen(1000);

    const Zaehlung z = Zaehlen(10000, [&] { Laufen(10000); });

    // A status poll every 500 ms after the last answer. A poll costs its sending, the end of its
    // output and one cycle for each millisecond in which bytes of the answer arrive, and the
    // seconds tick one more: about eleven a second. Twelve leaves no room for cycles that only
    // wait: one every 10 ms would be a hundred.
    EXPECT_GE(z.anfragen, 19u);
    EXPECT_LE(z.anfragen, 20u);
    EXPECT_LE(z.zyklenJeSekunde, 12.0);
}

TEST_F(EngineCycleTest, AtRestBehindTheCanLibraryTheEngineSleepsBetweenTheStatusPolls) {
    RuhtHinterBibliothek(&state::Verbindungszustand::CanGewuenscht, canMaschine);
}

TEST_F(EngineCycleTest, AtRestBehindTheSecondLibraryTheEngineSleepsBetweenTheStatusPolls) {
    RuhtHinterBibliothek(&state::Verbindungszustand::QtrvGewuenscht, qtrvMaschine);
}

// The drop closes the route's port while the library still holds the serial port: the very
// next cycle leaves the route and frees it, though nothing else wakes the engine while the
// connection-lost message waits.
TEST_F(EngineCycleTest, ADropOnTheSecondLibrarysRouteFreesThePortInTheNextCycle) {
    Verbunden();
    p.verbindung.QtrvGewuenscht = kWahr;
    Bis([&] { return qtrvMaschine && !qtrvMaschine->maschine.Requests().empty(); });
    Laufen(1000);
    // What each cycle finds when it starts; the message waits inside the dropping cycle.
    struct Beginn {
        std::int64_t ms;
        bool online;
        bool route;
    };
    std::vector<Beginn> beginne;
    fenster->Timer3.OnTimer = [&] {
        beginne.push_back({Now(), p.verbindung.Online == 1, Gesetzt(p.verbindung.QtrvAktiv)});
        ++zyklen;
        engine.KommunikationsZyklus();
    };
    qtrvMaschine->maschine.GoSilent();
    Laufen(10000);

    const auto nachDemAbbruch =
        std::find_if(beginne.begin(), beginne.end(), [](const Beginn& b) { return !b.online; });
    ASSERT_NE(nachDemAbbruch, beginne.begin());
    ASSERT_NE(nachDemAbbruch, beginne.end());
    ASSERT_NE(nachDemAbbruch + 1, beginne.end());
    EXPECT_LE(nachDemAbbruch->ms - (nachDemAbbruch - 1)->ms, comm::ZyklusMs);
    EXPECT_FALSE((nachDemAbbruch + 1)->route) << "the first cycle after the drop leaves the route";
}

// A library route whose channel was closed while the route stays (the CAN route of a drop that
// kept its windows) holds the line, but nothing arrives for the engine, also when that line goes
// away: it rests as on a closed serial port.
TEST_F(EngineCycleTest, BehindAClosedLibraryRouteTheEngineRestsUntilTheChannelOpens) {
    Verbunden();
    p.verbindung.CanGewuenscht = kWahr;
    Bis([&] { return canMaschine && !canMaschine->maschine.Requests().empty(); });
    Laufen(1000);
    fenster->PollTaktAnhalten();
    p.protokoll.PollFlag = 0;
    Bis([&] { return !Gesetzt(p.protokoll.TelegrammGesendet); });
    kanal.setComOpen(false);
    ASSERT_EQ(p.verbindung.CanAktiv, kWahr);
    // Its line then goes too: the library can promise nothing any more.
    canMaschine->enden.second->HangUp();

    const Zaehlung z = Zaehlen(5000, [&] { Laufen(5000); });
    EXPECT_LE(z.zyklenJeSekunde, 2.0);
}

TEST_F(EngineCycleTest, WhileATesterPollsTheEngineRunsOnlyWhenSomethingIsDue) {
    Verbunden();

    const Zaehlung z = Zaehlen(5000, [&] { TesterPollt(5000); });

    // A value request and its result every 20 ms after the last answer. Each costs its tick, its
    // sending, the end of its output and the milliseconds in which its answer arrives: about four
    // and a half cycles. Five leaves no room for a look every millisecond in flight or every
    // 10 ms between the requests, which would come to more than eight.
    EXPECT_GE(z.anfragen, 180u);
    EXPECT_LE(z.zyklenJeSekunde * 5.0 / static_cast<double>(z.anfragen), 5.0);
}

TEST_F(EngineCycleTest, ASingleControllerWithNothingPostedSleepsThoughItsTickIsPending) {
    ASSERT_NO_FATAL_FAILURE(EinzelsteuerungMitOffenemTakt());

    const Zaehlung z = Zaehlen(5000, [&] { Laufen(5000); });

    // Only the poll tick (twice a second) and the seconds tick wake it: three cycles a second,
    // where a look every millisecond at the pending tick would be a thousand.
    EXPECT_EQ(z.anfragen, 0u);
    EXPECT_LE(z.zyklenJeSekunde, 4.0);
}

// A connect routine that closes the port and waits for the machine to ask for its route: no
// byte can arrive meanwhile, and the opening wakes the engine.
TEST_F(EngineCycleTest, WithThePortClosedTheEngineSleepsUntilItOpens) {
    ASSERT_NO_FATAL_FAILURE(EinzelsteuerungMitOffenemTakt());
    kanal.setComOpen(false);

    const Zaehlung z = Zaehlen(5000, [&] { Laufen(5000); });
    // Again only the two ticks wake it, three cycles a second: nothing can arrive on the closed
    // port, where a look every millisecond would be a thousand.
    EXPECT_LE(z.zyklenJeSekunde, 4.0);

    // The opening wakes it, so that it watches the port from then on.
    const std::int64_t vorher = zyklen;
    kanal.setComOpen(true);
    Laufen(1);
    EXPECT_EQ(zyklen, vorher + 1);
}

TEST_F(EngineCycleTest, AnAnswerIsTakenInTheMillisecondItsLastByteArrivesWithNoCycleBefore) {
    Verbunden();
    Maschine().SetAnswerDelayMs(200);
    std::int64_t letzterEingang = -1;
    std::size_t wartend = 0;
    const auto beobachter = loop.BeforeIdle([&] {
        const std::size_t n = seriellMaschine.enden.first->Available();
        if (n > wartend) letzterEingang = Now();
        wartend = n;
    });
    Bis([&] { return Gesetzt(p.protokoll.SendePufferLeer); });  // a status poll is out
    const std::int64_t zyklenVorher = zyklen;

    Bis([&] { return !Gesetzt(p.protokoll.TelegrammGesendet); });

    loop.Cancel(beobachter);
    EXPECT_EQ(Now(), letzterEingang);
    // The answer's bytes arrive over two milliseconds; nothing ran in the 200 ms before them.
    EXPECT_LE(zyklen - zyklenVorher, 4);
}

TEST_F(EngineCycleTest, ARequestPostedAtRestGoesOutAtOnce) {
    Verbunden();
    Bis([&] { return !Gesetzt(p.protokoll.TelegrammGesendet) && p.protokoll.PollFlag == 0; });
    Laufen(3);
    // A window's handler posts the safety readout, which needs no poll tick.
    const std::int64_t gepostet = Now() + 1;
    loop.At(gepostet, [&] { comm::KommandoPosten(p, comm::KommandoSafetyStatus); });

    Bis([&] {
        return !Maschine().Requests().empty() &&
               Maschine().Requests().back().command == comm::KommandoSafetyStatus;
    });

    // The post wakes the sleeping engine in its own millisecond, and the request's four bytes
    // take 1.04 ms on the line: the machine has it whole two milliseconds after the post.
    EXPECT_EQ(Maschine().Requests().back().atMs, gepostet + 2);
}

}  // namespace
}  // namespace enginetest
