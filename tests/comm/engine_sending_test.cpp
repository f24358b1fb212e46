// The send step of the engine cycle against the simulated machines: a request never goes over a
// CAN route that is wanted but whose library has not started.
//
// Inside a whole cycle that state lasts only from the answer that wants the route (the hello
// answer 51) to the end of that cycle, and then nothing is due, since every answer restarts the
// poll tick; the next cycle starts the library before it sends. So the test runs the send step
// on its own in that state, then lets the cycles go on.
#include "comm/engine_sending.h"

#include "comm/engine_context.h"
#include "tests/comm/engine_rig.h"

namespace enginetest {
namespace {

struct Fall {
    const char* name;
    state::VbBool einzelsatz;  // SinglesteuerungModus
    std::uint8_t kommando;
    int spaeterStart;    // library inits that answer "not ready" first
    bool ueberDieRoute;  // where the waiting request goes in the next cycle
};

class CanRouteNotStarted : public ::testing::WithParamInterface<Fall>, public EngineTest {
protected:
    CanRouteNotStarted() {
        fenster->Timer3.SetEnabled(false);   // no cycle but the ones the test lets run
        canFamilie = sim::Family::Standard;  // it hears the status poll as well as the hello
    }
    void SendeSchritt() { comm::Senden(kontext); }
    std::size_t RoutenSchreibaufrufe() const {
        return dlnex.Log().Named("DLNEX_ConvWriteData").size();
    }

    comm::Enginekontext kontext{
        comm::Engineanschluesse{p, *fenster, kanal, meldungen, dlnex, qtrv, routinen, clock}};
};

TEST_P(CanRouteNotStarted, TheRequestWaitsForTheNextCycleToStartTheLibrary) {
    const Fall& fall = GetParam();
    dlnex.StartLate(fall.spaeterStart);
    bauteil.SetPortOpen(true);
    p.verbindung.Online = 1;
    p.verbindung.SinglesteuerungModus = fall.einzelsatz;
    p.postfach.Kommando = fall.kommando;
    p.protokoll.PollFlag = 1;
    p.verbindung.CanGewuenscht = kWahr;  // just wanted; the library has not started

    SendeSchritt();
    Laufen(20);
    EXPECT_TRUE(Maschine().Requests().empty());
    EXPECT_TRUE(bauteil.gesendet.empty());
    EXPECT_EQ(RoutenSchreibaufrufe(), 0u);
    EXPECT_EQ(p.protokoll.TelegrammGesendet, kFalsch);
    EXPECT_EQ(p.postfach.Kommando, fall.kommando);  // it waits in the mailbox
    EXPECT_EQ(p.protokoll.PollFlag, 1);

    fenster->Timer3.SetEnabled(true);
    NaechsterZyklus();
    Laufen(20);
    if (fall.ueberDieRoute) {
        // The cycle started the library first, then sent over its route.
        EXPECT_EQ(p.verbindung.CanAktiv, kWahr);
        EXPECT_TRUE(Maschine().Requests().empty());
        ASSERT_NE(canMaschine, nullptr);
        ASSERT_EQ(canMaschine->maschine.Requests().size(), 1u);
        EXPECT_EQ(canMaschine->maschine.Requests()[0].command, fall.kommando);
    } else {
        // A start that failed gave the wish up: the serial route is in force again.
        EXPECT_EQ(p.verbindung.CanGewuenscht, kFalsch);
        EXPECT_EQ(canMaschine, nullptr);
        ASSERT_EQ(Maschine().Requests().size(), 1u);
        EXPECT_EQ(Maschine().Requests()[0].command, fall.kommando);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanRouteNotStarted,
    ::testing::Values(Fall{"StatusPollOverTheStartedRoute", kFalsch, 1, 0, true},
                      Fall{"SingleHelloOverTheStartedRoute", kWahr, 230, 0, true},
                      // The single-controller path opens the serial port the start had closed.
                      Fall{"SingleHelloSeriallyWhenTheLibraryIsLate", kWahr, 230, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
