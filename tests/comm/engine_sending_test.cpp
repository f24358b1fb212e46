// Going online and sending: the hello, the bus configuration and the status poll on every poll
// tick; what goes out without a tick, without a connection, by the timed rule, in 7 bits, and
// as a probe of the port search.
#include "comm/engine_sending.h"

#include "comm/engine_context.h"
#include "sim/diagnostic_commands.h"
#include "tests/comm/engine_rig.h"

namespace enginetest {
namespace {

const Bytes kStatusabfrage = Hex("AA 01 01 53");

class SendingTest : public EngineTest {};

TEST_F(SendingTest, GoingOnlineRunsHelloConfigurationAndAStatusPollPerTick) {
    engine.VerbindungAufbauen();
    EXPECT_EQ(p.verbindung.Online, 1);  // before the machine has answered
    Laufen(2600);

    const std::vector<Bytes> gehoert = Gehoert();
    ASSERT_EQ(gehoert.size(), 6u);
    EXPECT_EQ(gehoert[0], Hex("AA 01 E6 6D"));  // the hello, in the first cycle
    EXPECT_EQ(gehoert[1], Hex("AA 01 0F 45"));  // the configuration
    EXPECT_EQ(gehoert[2], Hex("AA 01 10 44"));
    for (std::size_t i = 3; i < gehoert.size(); ++i) EXPECT_EQ(gehoert[i], kStatusabfrage);

    // The poll tick is the pause between an answer and the next request.
    const auto& anfragen = Maschine().Requests();
    EXPECT_LE(anfragen[0].atMs, 2);
    for (std::size_t i = 1; i < anfragen.size(); ++i) {
        const std::int64_t abstand = anfragen[i].atMs - anfragen[i - 1].atMs;
        EXPECT_GE(abstand, 500) << i;
        EXPECT_LE(abstand, 505) << i;
    }

    EXPECT_EQ(p.maschine.MaschinentypName, "TV/X 260/470 K/J");
    EXPECT_EQ(p.modus.ModusNormal, kWahr);
    EXPECT_EQ(p.postfach.FehlerZaehler, 0);
    EXPECT_EQ(fenster->Panel("StatB1"), "(16,1)01");
    EXPECT_EQ(fenster->Panel("Mode"), "(10,1)");
    EXPECT_EQ(fenster->Label_on_offline.Caption(), "(5,1) - (10,1)");
    EXPECT_FALSE(fenster->VScroll.Enabled());
}

TEST_F(SendingTest, NoStatusPollWhileAWindowIsBusy) {
    Verbunden();
    p.postfach.Beschaeftigt = kWahr;
    Laufen(3000);
    EXPECT_TRUE(Gehoert().empty());
    // A request of the busy window still goes out on the next tick.
    p.postfach.LeseModul = 2;
    p.postfach.LeseAdresse = 40;
    p.postfach.LeseAnzahl = 10;
    p.postfach.Kommando = 7;
    Laufen(600);
    ASSERT_EQ(Gehoert().size(), 1u);
    EXPECT_EQ(Gehoert()[0], Hex("AA 04 07 02 28 0A 16"));
}

TEST_F(SendingTest, SafetyRequestGoesOutWithoutTickOrConnectionAndAgainAfterEachAnswer) {
    sim::InstallSafetyStatus(Maschine());
    kanal.setComOpen(true);
    p.postfach.Kommando = 41;
    Laufen(30);
    const auto& anfragen = Maschine().Requests();
    ASSERT_GE(anfragen.size(), 5u);
    EXPECT_LE(anfragen[0].atMs, 1);
    // Each one follows the previous answer without waiting for a poll tick.
    for (std::size_t i = 1; i < anfragen.size(); ++i)
        EXPECT_LE(anfragen[i].atMs - anfragen[i - 1].atMs, 6);
    EXPECT_EQ(p.postfach.Kommando, 41);
    EXPECT_EQ(p.postfach.SafetyDatenNeu, kWahr);
    EXPECT_EQ(p.verbindung.Online, 0);
}

// Without a connection only the service-module update's codes go out, on a poll tick.
TEST_F(SendingTest, OfflineOnlyTheServiceModuleUpdateCodesGoOut) {
    struct Fall {
        std::uint8_t kommando;
        bool gesendet;
    };
    for (const Fall fall : {Fall{212, true}, Fall{234, true}, Fall{236, true}, Fall{13, false},
                            Fall{233, false}, Fall{230, false}}) {
        SCOPED_TRACE(static_cast<int>(fall.kommando));
        Maschine().ClearLogs();
        kanal.setComOpen(true);
        p.verbindung.Online = 0;
        p.protokoll.TelegrammGesendet = kFalsch;
        p.postfach.KommFehler = 0;
        p.postfach.Kommando = fall.kommando;
        fenster->PollTaktNeuStarten();
        Laufen(520);
        EXPECT_EQ(!Maschine().Requests().empty(), fall.gesendet);
        if (fall.gesendet) {
            EXPECT_EQ(Maschine().Requests()[0].command, fall.kommando);
            EXPECT_GE(Maschine().Requests()[0].atMs, 500);  // on the tick, not before
        }
        p.postfach.Kommando = 0;
        Laufen(3000);
        kanal.setComOpen(false);
    }
}

// The identification goes out one poll interval after the last answer, without a tick.
TEST_F(SendingTest, IdentificationGoesOutByTheTimedRule) {
    Verbunden();
    Bis([&] { return !Maschine().Requests().empty() && p.protokoll.TelegrammGesendet == kFalsch; });
    const std::int64_t antwort = Now();
    fenster->PollTaktAnhalten();
    p.verbindung.Online = 0;
    p.postfach.Kommando = 250;
    Maschine().ClearLogs();
    Laufen(1000);
    ASSERT_EQ(Maschine().Requests().size(), 1u);
    EXPECT_EQ(Maschine().Requests()[0].raw, Hex("AA 01 FA 59"));
    const std::int64_t abstand = Maschine().Requests()[0].atMs - antwort;
    EXPECT_GE(abstand, 500);
    EXPECT_LE(abstand, 502);
    // The standard machine has no identification: status 20 ends it.
    EXPECT_EQ(p.postfach.Kommando, 0);
}

TEST_F(SendingTest, SevenBitFramingOnAndOff) {
    Verbunden();
    p.entwickler.Uebertragung7Bit = kWahr;
    Laufen(600);
    ASSERT_EQ(Gehoert().size(), 1u);
    EXPECT_EQ(Gehoert()[0], Hex("55 02 01 01 00 26"));
    // The answer is checked against the normal request and evaluated.
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(p.modus.ModusNormal, kWahr);
    EXPECT_EQ(engine.Intern().Telegramm.SendePuffer[0], 0xAA);
    ASSERT_EQ(fenster->symbole.size(), 1u);
    EXPECT_EQ(fenster->symbole[0], "C:\\Quorvell\\Zorvik_Service\\Grafik\\japanprot.ico");

    p.entwickler.Uebertragung7Bit = kFalsch;
    Maschine().ClearLogs();
    bauteil.gesendet.clear();
    Laufen(600);
    ASSERT_EQ(bauteil.gesendet.size(), 1u);
    EXPECT_EQ(bauteil.gesendet[0], kStatusabfrage);  // exactly L + 3 bytes again
    EXPECT_EQ(fenster->symbole.size(), 1u);          // the icon is set once
}

TEST_F(SendingTest, SevenBitFramingIsOffWhileALibraryRouteIsWanted) {
    p.entwickler.Uebertragung7Bit = kWahr;
    p.verbindung.QtrvGewuenscht = kWahr;
    p.verbindung.OfflineTestmode = kWahr;  // keeps the library from starting
    kanal.setComOpen(true);                // and the open channel keeps the wish
    NaechsterZyklus();
    EXPECT_EQ(p.verbindung.SiebenBitModus, kFalsch);
    p.verbindung.QtrvGewuenscht = kFalsch;
    NaechsterZyklus();
    EXPECT_EQ(p.verbindung.SiebenBitModus, kWahr);
}

TEST_F(SendingTest, ProbeGoesOutWhileATelegramIsInFlightAndEmptiesTheMailbox) {
    Verbunden();
    Maschine().GoSilent();
    Bis([&] { return p.protokoll.TelegrammGesendet == kWahr; });
    Laufen(20);
    ASSERT_EQ(Maschine().Requests().size(), 1u);
    Maschine().EndSilence();

    bauteil.gesendet.clear();
    p.postfach.Kommando = 1;
    p.protokoll.PortSucheAntwort = kFalsch;
    p.protokoll.PortSucheProbe = kWahr;
    NaechsterZyklus();
    EXPECT_EQ(bauteil.gesendet.size(), 1u);
    EXPECT_EQ(p.postfach.Kommando, 0);
    Bis([&] { return p.protokoll.PortSucheProbe == kFalsch; });
    EXPECT_EQ(p.protokoll.PortSucheAntwort, kWahr);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_FALSE(fenster->Timer1.Enabled());
    EXPECT_EQ(fenster->Timer1.Interval(), 300);
}

TEST_F(SendingTest, ACodeTheStandardSetLacksIsRetriedOnceThenTheConnectionIsGivenUp) {
    Verbunden();
    p.postfach.Kommando = 25;  // a hybrid-controller read
    Bis([&] { return p.postfach.KommAbbruch == 1; });
    EXPECT_TRUE(Gehoert().empty());
    EXPECT_EQ(p.postfach.KommFehler, 107);
    EXPECT_EQ(fenster->Panel("Message"), "unbekanntes Kommando, Software");
}

TEST_F(SendingTest, ACodeTheSingleControllerSetLacksIsDroppedSilently) {
    kanal.setComOpen(true);
    p.verbindung.Online = 1;
    p.verbindung.SinglesteuerungModus = kWahr;
    p.postfach.Kommando = 15;
    fenster->PollTaktNeuStarten();
    Laufen(600);
    EXPECT_TRUE(Gehoert().empty());
    EXPECT_EQ(p.postfach.Kommando, 0);
    EXPECT_EQ(p.postfach.KommFehler, 0);
}

TEST_F(SendingTest, TheSingleControllerPathOpensAClosedChannelBeforeSending) {
    p.verbindung.Online = 1;
    p.verbindung.SinglesteuerungModus = kWahr;
    p.postfach.Kommando = 230;
    p.protokoll.PollFlag = 1;
    NaechsterZyklus();
    EXPECT_TRUE(bauteil.PortOpen());
    ASSERT_EQ(bauteil.gesendet.size(), 1u);
    EXPECT_EQ(bauteil.gesendet[0], Hex("AA 01 E6 6D"));
}

// --- a CAN route that is wanted but not started ------------------------------------------------
//
// The send step of the engine cycle against the simulated machines: a request never goes over a
// CAN route that is wanted but whose library has not started.
//
// Inside a whole cycle that state lasts only from the answer that wants the route (the hello
// answer 51) to the end of that cycle, and then nothing is due, since every answer restarts the
// poll tick; the next cycle starts the library before it sends. So the test runs the send step
// on its own in that state, then lets the cycles go on.

struct Fall {
    const char* name;
    state::VbBool einzelsatz;  // SinglesteuerungModus
    std::uint8_t kommando;
    int spaeterStart;    // library inits that answer "not ready" first
    bool ueberDieRoute;  // where the waiting request goes in the next cycle
};

class CanRouteNotStartedTest : public ::testing::WithParamInterface<Fall>, public EngineTest {
protected:
    CanRouteNotStartedTest() {
        fenster->Timer3.SetEnabled(false);   // no cycle but the ones the test lets run
        canFamilie = sim::Family::Standard;  // it hears the status poll as well as the hello
    }
    void SendeSchritt() { comm::Senden(kontext); }
    std::size_t RoutenSchreibaufrufe() const {
        return dlnex.Log().Named("DLNEX_ConvWriteData").size();
    }

    comm::Enginekontext kontext{
        comm::Engineanschluesse{p, *fenster, kanal, meldungen, dlnex, qtrv, routinen, clock, loop}};
};

TEST_P(CanRouteNotStartedTest, TheRequestWaitsForTheNextCycleToStartTheLibrary) {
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
    Cases, CanRouteNotStartedTest,
    ::testing::Values(Fall{"StatusPollOverTheStartedRoute", kFalsch, 1, 0, true},
                      Fall{"SingleHelloOverTheStartedRoute", kWahr, 230, 0, true},
                      // The single-controller path opens the serial port the start had closed.
                      Fall{"SingleHelloSeriallyWhenTheLibraryIsLate", kWahr, 230, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
