// The real program against machine-sim on a pseudo-terminal, in real time: the simulator is
// linked as COM1, a click on the computer picture goes online, the status bar shows what the
// simulator's status answers carry, each status poll costs the line five calls into the driver,
// and stopping the simulator (its pseudo-terminal closed under the program) drops the link as a
// port error, brings the connection-lost message once, frees the port and leaves the tool
// offline, its engine resting as before the connect. Every wait is bounded.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "comm/engine_context.h"
#include "comm/error_codes.h"
#include "shell/engine_binding.h"
#include "shell/vendor_libraries.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/engine_rest.h"
#include "tests/support/machine_sim_process.h"
#include "tests/support/real_loop_turns.h"

namespace {

namespace fs = std::filesystem;

class EnginePtyTest : public ::testing::Test {
protected:
    EnginePtyTest() { testsupport::InstallationsbaumKopieren(home); }

    // Runs the loop until `bedingung` holds or `grenze` has passed (real time).
    bool Bis(const std::function<bool()>& bedingung, std::chrono::milliseconds grenze) {
        return testsupport::TurnsUntil(loop, bedingung, grenze);
    }

    // The engine's cycles while the loop runs for `spanne` of real time. Only the program's own
    // work may run meanwhile: any other loop work (a test's timer too) wakes a resting engine.
    std::uint64_t ZyklenWaehrend(comm::Protokollengine& engine, std::chrono::seconds spanne) {
        const std::uint64_t vorher = engine.ZyklenGelaufen();
        Bis([] { return false; }, spanne);
        return engine.ZyklenGelaufen() - vorher;
    }

    // The real program's parts with its libraries, started beside a simulated standard machine on
    // COM1 (the simulator ready first).
    struct LaufendesProgramm {
        explicit LaufendesProgramm(EnginePtyTest& t)
            : sim(t.home.path(), {"--com", "1", "--family", "standard"}, t.home.path() / "sim.txt"),
              simBereit(sim.WaitForComLink(1)),
              bibliotheken(t.env, t.loop),
              a(t.app, t.env, bibliotheken.dlnex, bibliotheken.qtrv, shell::Hashkosten::Minimal()) {
            a.Start();
        }
        testsupport::SimProcess sim;
        bool simBereit;
        shell::Herstellerbibliotheken bibliotheken;
        shell::Anwendung a;
    };

    TempFolder home;
    platform::HostEnv env{home.path()};
    platform::RealClock clock;
    ui::Loop loop{clock};
    ui::App app{loop};
};

TEST_F(EnginePtyTest, StatusBytesOfTheSimulatorAndTheConnectionLostWhenItStops) {
    using namespace std::chrono_literals;
    LaufendesProgramm programm(*this);
    ASSERT_TRUE(programm.simBereit);
    testsupport::SimProcess& sim = programm.sim;
    shell::Anwendung& a = programm.a;
    shell::frmService& f = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    ASSERT_TRUE(f.Timer3.Enabled());
    comm::Protokollengine& engine = a.Verbindung().Engine();
    const std::string offline = p.texte.Texte[46][1];
    ASSERT_TRUE(Bis([&] { return f.Label_on_offline.Caption() == offline; }, 2s));
    // At rest before any connect only the program's timers wake the engine (the seconds tick,
    // the picture cycle, the end of its own sleep): a few cycles a second.
    constexpr std::chrono::seconds kRuhespanne{2};
    const std::uint64_t ruheVorher = ZyklenWaehrend(engine, kRuhespanne);
    EXPECT_LE(ruheVorher, testsupport::kRuhendeZyklenProSekunde *
                              static_cast<std::uint64_t>(kRuhespanne.count()));

    // Going online directly (the computer picture runs the detection, tested on its own).
    engine.VerbindungAufbauen();
    EXPECT_EQ(p.verbindung.Online, 1);
    ASSERT_TRUE(Bis([&] { return p.modus.ModusNormal == state::kWahr; }, 5s))
        << "no status answer; port error " << f.ComFehler();
    // The standard simulator answers the status poll with 00 01 00 00 00.
    EXPECT_EQ(f.sbrStatus.Panel("StatB0").Text(), p.texte.Texte[15][1] + "00");
    EXPECT_EQ(f.sbrStatus.Panel("StatB1").Text(), p.texte.Texte[16][1] + "01");
    EXPECT_EQ(f.sbrStatus.Panel("Mode").Text(), p.texte.Texte[10][1]);
    EXPECT_EQ(f.Label_on_offline.Caption(), p.texte.Texte[5][1] + " - " + p.texte.Texte[10][1]);
    EXPECT_EQ(p.maschine.MaschinentypName, "TV/X 260/470 K/J");
    EXPECT_EQ(p.postfach.KommFehler, 0);

    // Each status poll costs the line five calls into the driver: the discard before the
    // request, its write, the look whether it has left, the count when the answer comes and its
    // read. A cycle that meets a quiet line while the engine sleeps on its watch (the seconds
    // tick) asks the driver nothing.
    constexpr std::uint64_t kAnfragen = 8;
    const platform::SerialPort& port = f.MSComm1;
    const std::uint64_t aufrufeVorher = port.LineCalls();
    const std::uint64_t anfragenVorher = port.Writes();
    ASSERT_TRUE(Bis([&] { return port.Writes() >= anfragenVorher + kAnfragen; }, 20s));
    ASSERT_TRUE(Bis([&] { return p.protokoll.TelegrammGesendet == state::kFalsch; }, 2s));
    const std::uint64_t anfragen = port.Writes() - anfragenVorher;
    const std::uint64_t aufrufe = port.LineCalls() - aufrufeVorher;
    EXPECT_LE(aufrufe, 5 * anfragen) << aufrufe << " calls for " << anfragen << " requests";
    EXPECT_EQ(p.postfach.KommFehler, 0);

    // The simulator goes away: the connection is lost, the message comes once. The message
    // waits inside an engine cycle, so a timer watches the box from within that wait.
    const std::string verloren = p.texte.Texte[37][1];
    int gezeigt = 0;
    bool war = false;
    bool offlineBeiMeldung = false;
    ui::LoopTimer beobachter(loop);
    beobachter.SetHandler([&] {
        const bool ist = a.Erstellt<shell::frmMeldung>() &&
                         a.Fenster<shell::frmMeldung>().Visible() &&
                         a.Fenster<shell::frmMeldung>().Labelmeldung.Caption() == verloren;
        if (ist && !war) {
            ++gezeigt;
            offlineBeiMeldung =
                p.verbindung.Online == 0 && p.postfach.KommAbbruch == 1 && !f.getComOpen();
            a.Fenster<shell::frmMeldung>().Button[0].ClickByUser();  // OK
        }
        war = ist;
    });
    beobachter.SetInterval(10);
    beobachter.SetEnabled(true);
    // Its pseudo-terminal closes under the program: the line hangs up, which the engine meets
    // as a port error (not as an answer that never came), as the routes' hang-up sweep has it.
    sim.Stop();
    ASSERT_TRUE(Bis([&] { return gezeigt == 1 && !war; }, 10s));
    EXPECT_EQ(p.postfach.KommFehler, comm::KommFehlerSchnittstelle) << "not dropped by the hang-up";
    Bis([] { return false; }, 1500ms);
    EXPECT_EQ(gezeigt, 1);
    // Its ticks are loop work, which would wake the resting engine every 10 ms.
    beobachter.SetEnabled(false);
    // The engine rests as before the connect: the hung-up port is closed, and a closed port
    // promises to tell of its opening. Each timer may fall once more into one span than into
    // the other.
    constexpr std::uint64_t kVersetzteTakte = 3;
    EXPECT_LE(ZyklenWaehrend(engine, kRuhespanne), ruheVorher + kVersetzteTakte)
        << "engine cycles after the hang-up against " << ruheVorher << " before the connect";
    EXPECT_TRUE(offlineBeiMeldung);
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(f.Label_on_offline.Caption(), p.texte.Texte[9][1]);
    EXPECT_EQ(f.sbrStatus.Panel("Status").Text(), p.texte.Texte[8][1]);
    EXPECT_FALSE(f.getComOpen());
    EXPECT_FALSE(programm.bibliotheken.dlnex.IsStarted());
    EXPECT_FALSE(programm.bibliotheken.qtrv.IsStarted());
}

// The real program's libraries on the port: behind the CAN library the engine sleeps between
// the status polls, and the port's descriptor wakes it for each answer.
TEST_F(EnginePtyTest, BehindTheCanLibraryTheEngineSleepsAndEachAnswerWakesIt) {
    using namespace std::chrono_literals;
    LaufendesProgramm programm(*this);
    ASSERT_TRUE(programm.simBereit);
    shell::Anwendung& a = programm.a;
    shell::frmService& f = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    a.Verbindung().Engine().VerbindungAufbauen();
    ASSERT_TRUE(Bis([&] { return p.modus.ModusNormal == state::kWahr; }, 5s));

    p.verbindung.CanGewuenscht = state::kWahr;  // the status polls go on over the library
    ASSERT_TRUE(Bis([&] { return p.verbindung.CanAktiv == state::kWahr; }, 2s));
    EXPECT_TRUE(Bis([&] { return f.Timer3.Interval() == comm::ZyklusSchlafMs; }, 3s))
        << "the engine never slept behind the library; its interval is " << f.Timer3.Interval();

    // The next status answer reaches the sleeping engine.
    p.modus.StatB1 = 0xFF;
    EXPECT_TRUE(Bis([&] { return p.modus.StatB1 == 0x01; }, 3s));
    EXPECT_EQ(p.postfach.KommFehler, 0);
}

}  // namespace
