// The port search on the virtual clock, with sixteen test ports behind the channel: simulated
// machines on some, nothing or another program's hold on the others. What goes over each port
// is checked at byte level; every search ends with the channel closed and nothing pending.
#include "comm/port_search.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "comm/main_window_timers.h"
#include "sim/fault.h"
#include "tests/comm/engine_rig.h"
#include "tests/support/case_names.h"
#include "tests/support/port_board.h"

namespace enginetest {
namespace {

const std::string kStatusabfrageText = "AA 01 01 53";
const std::string kDownloadEnde = "AA 01 FE 55";
const std::string kAnmeldung = "AA 01 E6 6D";

class PortSearchTest : public EngineTest {
protected:
    PortSearchTest() { kanal.SeriellSetzen(ports); }

    // A machine of the family on port `port`.
    sim::Machine& MaschineAn(int port, sim::Family familie = sim::Family::Standard) {
        maschinen.push_back(std::make_unique<Simulierte>(loop, platform::LineModel{}, familie));
        ports.Anschliessen(port, maschinen.back()->WerkzeugEnde());
        return maschinen.back()->maschine;
    }
    // A single controller that never answers the status poll but answers the download end.
    sim::Machine& NurEinzelsteuerungAn(int port) {
        sim::Machine& m = MaschineAn(port, sim::Family::Hybrid);
        m.InjectFault({.kind = sim::FaultKind::Silent,
                       .times = sim::kPersistent,
                       .command = comm::KommandoStatusAbfrage});
        return m;
    }

    comm::Portsuchergebnis Suchen() {
        return comm::PortsDurchsuchen({p, kanal, ports, *fenster, engine, loop,
                                       [this](int port) { gezeigt.push_back(port); },
                                       [this] { vonAussenBeendet = true; }});
    }
    // Port `port` opens, but nothing answers there.
    void StummAn(int port) {
        auto stumm = std::make_unique<Simulierte>(loop);
        stumm->maschine.GoSilent();
        ports.Anschliessen(port, stumm->WerkzeugEnde());
        maschinen.push_back(std::move(stumm));
    }
    bool ZuletztGesendet(const std::string& zeile) const {
        return !ports.protokoll.empty() && ports.protokoll.back() == zeile;
    }
    // Ports opened so far, in order.
    std::vector<std::string> Oeffnungen() const {
        std::vector<std::string> zeilen;
        for (const std::string& z : ports.protokoll)
            if (z.rfind("open ", 0) == 0) zeilen.push_back(z);
        return zeilen;
    }
    // The search's end state: channel closed, nothing pending, the watchdog and poll tick off.
    void RuhtDanach() {
        EXPECT_FALSE(kanal.getComOpen());
        EXPECT_FALSE(ports.PortOpen());
        EXPECT_EQ(p.protokoll.PortSucheProbe, kFalsch);
        EXPECT_EQ(p.postfach.Kommando, 0);
        EXPECT_FALSE(fenster->Timer1.Enabled());
        EXPECT_FALSE(fenster->Timer2.Enabled());
    }
    // What went over port `port`, in order.
    std::vector<std::string> Verkehr(int port) const {
        const std::string n = std::to_string(port);
        std::vector<std::string> zeilen;
        for (const std::string& z : ports.protokoll) {
            if (z == "open " + n || z == "close " + n || z.rfind(n + ": ", 0) == 0)
                zeilen.push_back(z);
        }
        return zeilen;
    }

    testsupport::Portfeld ports;
    std::vector<std::unique_ptr<Simulierte>> maschinen;
    std::vector<int> gezeigt;
    bool vonAussenBeendet = false;
};

// --- the edge cases as a table -----------------------------------------------------------------

struct Suchfall {
    const char* name;
    std::vector<int> maschinen;  // ports with a standard machine
    std::vector<int> gehalten;   // ports held by another program
    int alterPort;
    int gefunden;
    bool belegt;
};

void PrintTo(const Suchfall& f, std::ostream* os) { *os << f.name; }

class PortSearchCases : public PortSearchTest, public ::testing::WithParamInterface<Suchfall> {};

TEST_P(PortSearchCases, FindsTheFirstPortThatAnswersElseKeepsTheOldOne) {
    const Suchfall& f = GetParam();
    for (int port : f.maschinen) MaschineAn(port);
    for (int port : f.gehalten) ports.Belegen(port);
    ASSERT_EQ(ports.SetCommPort(f.alterPort), 0);

    const comm::Portsuchergebnis e = Suchen();

    EXPECT_EQ(e.gefunden, f.gefunden);
    EXPECT_EQ(e.portBelegt, f.belegt);
    EXPECT_EQ(ports.CommPort(), f.gefunden == 0 ? f.alterPort : f.gefunden);
    // Each port is shown as it is tried, up to the one found.
    std::vector<int> versucht;
    for (int n = 1; n <= (f.gefunden == 0 ? 16 : f.gefunden); ++n) versucht.push_back(n);
    EXPECT_EQ(gezeigt, versucht);
    RuhtDanach();
}

INSTANTIATE_TEST_SUITE_P(
    PortSearchTest, PortSearchCases,
    ::testing::Values(
        Suchfall{"a machine on COM16 is found like any other", {16}, {}, 2, 16, false},
        Suchfall{"the first of two machines is found", {9, 4}, {}, 1, 4, false},
        Suchfall{"no machine anywhere keeps the old port", {}, {}, 7, 0, false},
        Suchfall{"a port held by another program is reported when nothing is found",
                 {},
                 {5},
                 3,
                 0,
                 true},
        Suchfall{"a held port before the machine's is passed over", {12}, {2}, 1, 12, true}),
    testsupport::FallName());

// --- probes at byte level ----------------------------------------------------------------------

TEST_F(PortSearchTest, AStandardMachineAnswersProbeAOnly) {
    sim::Machine& m = MaschineAn(3);
    EXPECT_EQ(Suchen().gefunden, 3);
    EXPECT_EQ(Verkehr(3),
              (std::vector<std::string>{"open 3", "3: " + kStatusabfrageText, "close 3"}));
    ASSERT_EQ(m.Requests().size(), 1u);
    EXPECT_EQ(m.Requests()[0].raw, Hex(kStatusabfrageText));
    // Ports without a device were never opened.
    EXPECT_EQ(Verkehr(1), std::vector<std::string>{});
}

TEST_F(PortSearchTest, AMachineAnsweringOnlyTheDownloadEndIsFoundByProbeBAndHearsTheGreeting) {
    sim::Machine& m = NurEinzelsteuerungAn(6);
    std::int64_t probeA = -1, probeB = -1;
    loop.When([&] { return m.Requests().size() == 1; }, [&] { probeA = Now(); });
    loop.When([&] { return m.Requests().size() == 2; }, [&] { probeB = Now(); });

    EXPECT_EQ(Suchen().gefunden, 6);

    // Probe A waits one watchdog interval for its answer before probe B goes out; the greeting
    // follows the answer to probe B while the port is still open.
    EXPECT_EQ(Verkehr(6),
              (std::vector<std::string>{"open 6", "6: " + kStatusabfrageText, "close 6", "open 6",
                                        "6: " + kDownloadEnde, "6: " + kAnmeldung, "close 6"}));
    ASSERT_EQ(m.Requests().size(), 3u);
    EXPECT_EQ(m.Requests()[2].raw, Hex(kAnmeldung));
    EXPECT_EQ(m.State().downloadEnds, 1);
    EXPECT_GE(probeB - probeA, 500);
    EXPECT_LT(probeB - probeA, 600);
    EXPECT_EQ(p.verbindung.SinglesteuerungModus, kWahr);
    RuhtDanach();
}

TEST_F(PortSearchTest, APortWithoutAMachineCostsOneWatchdogIntervalPerProbe) {
    StummAn(2);
    MaschineAn(3);
    const std::int64_t anfang = Now();

    EXPECT_EQ(Suchen().gefunden, 3);

    EXPECT_EQ(Verkehr(2), (std::vector<std::string>{"open 2", "2: " + kStatusabfrageText, "close 2",
                                                    "open 2", "2: " + kDownloadEnde, "close 2"}));
    EXPECT_GE(Now() - anfang, 1000);
    EXPECT_LT(Now() - anfang, 1200);
}

// --- a connection open at the start ------------------------------------------------------------

TEST_F(PortSearchTest, AnOpenConnectionIsTakenDownFirstAndCanBeOpenedAgainAfterwards) {
    sim::Machine& m = MaschineAn(4);
    ASSERT_EQ(ports.SetCommPort(4), 0);
    engine.VerbindungAufbauen();
    Bis([&] { return p.module.BuskonfigGueltig == kWahr && p.postfach.Kommando == 0; });
    const int aufgebaut = fenster->aufgebaut;

    EXPECT_EQ(Suchen().gefunden, 4);

    // Offline as going offline leaves it: nothing can wait on the closed port.
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(engine.Intern().OnlineSitzung, kFalsch);
    EXPECT_EQ(p.maschine.Maschinentyp, -1);
    EXPECT_EQ(fenster->aufgebaut, aufgebaut + 1);
    EXPECT_TRUE(fenster->VScroll.Enabled());
    RuhtDanach();

    // The technician connects again as usual.
    m.ClearLogs();
    engine.VerbindungAufbauen();
    Bis([&] { return p.module.BuskonfigGueltig == kWahr && p.postfach.Kommando == 0; });
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(m.Requests().front().command, comm::KommandoAnmeldung);
    Laufen(2000);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_GT(m.Requests().size(), 3u);  // the status poll runs
}

// --- the link the search found --------------------------------------------------------------

// The search leaves the answer watchdog at the interval it starts with, so a link it found
// treats a missed answer as any link does: the request goes out once more one poll tick after
// the watchdog, is answered, and the link holds. (A probe's short watchdog fired again before
// the retry could go out, and the link dropped.)
TEST_F(PortSearchTest, ALinkTheSearchFoundAsksForAMissedAnswerAgainAndHolds) {
    sim::Machine& m = MaschineAn(4);
    ASSERT_EQ(Suchen().gefunden, 4);
    EXPECT_EQ(fenster->Timer1.Interval(), comm::hauptfenstertakt::kAntwortWaechterMs);

    engine.VerbindungAufbauen();
    Bis([&] { return p.module.BuskonfigGueltig == kWahr && p.postfach.Kommando == 0; });
    m.ClearLogs();
    m.InjectFault({.kind = sim::FaultKind::Silent, .command = comm::KommandoStatusAbfrage});
    Laufen(6000);

    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    ASSERT_GE(m.Requests().size(), 3u);
    // The poll it kept quiet about, the same poll again after the watchdog and one tick, then
    // the poll goes on.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(m.Requests()[i].raw, Hex(kStatusabfrageText));
    const std::int64_t wiederholtNach = m.Requests()[1].atMs - m.Requests()[0].atMs;
    EXPECT_GE(wiederholtNach, comm::hauptfenstertakt::kAntwortWaechterMs);
    EXPECT_LT(wiederholtNach, comm::hauptfenstertakt::kAntwortWaechterMs + 1000);
}

// --- a link routine or a second search during a probe ----------------------------------------

enum class Linkroutine { Aufbauen, Trennen, Zuruecksetzen };

struct Endefall {
    const char* name;
    Linkroutine routine;
    bool verbunden;  // the routine connects on the old port, where a machine answers
};

void PrintTo(const Endefall& f, std::ostream* os) { *os << f.name; }

class PortSearchEndCases : public PortSearchTest, public ::testing::WithParamInterface<Endefall> {
protected:
    void Ausfuehren(Linkroutine r) {
        switch (r) {
            case Linkroutine::Aufbauen: engine.VerbindungAufbauen(); break;
            case Linkroutine::Trennen: engine.VerbindungTrennen(); break;
            case Linkroutine::Zuruecksetzen: engine.KommunikationZuruecksetzen(); break;
        }
    }
};

TEST_P(PortSearchEndCases, ALinkRoutineEndsTheSearchWhichStoresNothingAndLeavesTheOldPort) {
    const Endefall& f = GetParam();
    StummAn(1);
    StummAn(2);
    sim::Machine& m = MaschineAn(4);
    ASSERT_EQ(ports.SetCommPort(4), 0);
    bool waehrendDerSonde = false;
    loop.When([&] { return ZuletztGesendet("2: " + kStatusabfrageText); },
              [&] {
                  waehrendDerSonde = state::Gesetzt(p.protokoll.PortSucheProbe);
                  Ausfuehren(f.routine);
                  // The routine found the line as the search had found it.
                  EXPECT_TRUE(vonAussenBeendet);
                  EXPECT_FALSE(engine.PortsucheLaeuft());
                  EXPECT_EQ(p.protokoll.PortSucheProbe, kFalsch);
              });

    const comm::Portsuchergebnis e = Suchen();

    ASSERT_TRUE(waehrendDerSonde);
    EXPECT_TRUE(e.abgebrochen);
    EXPECT_EQ(e.gefunden, 0);
    EXPECT_EQ(gezeigt, (std::vector<int>{1, 2}));
    EXPECT_EQ(ports.CommPort(), 4);
    // Port 2 was closed first; the search tried nothing more.
    const std::vector<std::string> geoeffnet = Oeffnungen();
    EXPECT_EQ(std::vector<std::string>(geoeffnet.begin(), geoeffnet.begin() + 3),
              (std::vector<std::string>{"open 1", "open 1", "open 2"}));
    EXPECT_EQ(geoeffnet.size(), f.verbunden ? 4u : 3u);
    EXPECT_EQ(kanal.getComOpen(), f.verbunden);

    if (!f.verbunden) engine.VerbindungAufbauen();
    // The hello goes to the machine on the old port and its answer is the connection's.
    Bis([&] { return p.module.BuskonfigGueltig == kWahr && p.postfach.Kommando == 0; });
    EXPECT_EQ(p.verbindung.Online, 1);
    ASSERT_FALSE(m.Requests().empty());
    EXPECT_EQ(m.Requests().front().command, comm::KommandoAnmeldung);
    EXPECT_EQ(p.protokoll.PortSucheProbe, kFalsch);
    Laufen(2000);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_EQ(p.verbindung.Online, 1);
}

INSTANTIATE_TEST_SUITE_P(
    PortSearchTest, PortSearchEndCases,
    ::testing::Values(Endefall{"connecting", Linkroutine::Aufbauen, true},
                      Endefall{"going offline", Linkroutine::Trennen, false},
                      Endefall{"the link reset of a family change", Linkroutine::Zuruecksetzen,
                               false}),
    testsupport::FallName());

TEST_F(PortSearchTest, ASecondSearchIsRefusedWhileOneRunsAndTheFirstGoesOn) {
    StummAn(1);
    MaschineAn(3);
    comm::Portsuchergebnis zweite;
    std::size_t vorher = 0, nachher = 0;
    loop.When([&] { return ZuletztGesendet("1: " + kStatusabfrageText); },
              [&] {
                  vorher = ports.protokoll.size();
                  zweite = Suchen();
                  nachher = ports.protokoll.size();
              });

    const comm::Portsuchergebnis erste = Suchen();

    EXPECT_TRUE(zweite.abgebrochen);
    EXPECT_EQ(zweite.gefunden, 0);
    EXPECT_EQ(nachher, vorher);  // the second touched no port
    EXPECT_FALSE(erste.abgebrochen);
    EXPECT_EQ(erste.gefunden, 3);
    EXPECT_EQ(ports.CommPort(), 3);
    EXPECT_FALSE(vonAussenBeendet);
    EXPECT_FALSE(engine.PortsucheLaeuft());
    RuhtDanach();
}

}  // namespace
}  // namespace enginetest
