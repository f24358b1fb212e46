// A tester run that a line fault ends leaves the machine's outputs on; the next connect of the
// same family and machine type switches them off (from test mode) and leaves the test mode
// before any window may post, once: the link holds, nothing is refused, and a later connect sends
// nothing. Every family runs on every route it takes, the simulator's default among them: on the
// second library's route the link is up before the identification names the type, and the stop
// waits for it. A stop that cannot reach its machine (another type, a refusal) is said once; one
// the line cuts is said in a notice that stays until its OK and stays owed.
#include "tester/outputs_left_on.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sim/family.h"
#include "sim/hybrid_tester.h"
#include "sim/identity.h"
#include "sim/single_controller_hooks.h"
#include "tester/frm_dravlon_testermode.h"
#include "tester/frm_hybrid_testermode.h"
#include "tester/frm_m_kopf_stm32_tester.h"
#include "tester/frm_m_kopf_stm32_tester_t350k.h"
#include "tester/frm_m_kopf_stm32_tester_t470k.h"
#include "tester/frm_testing.h"
#include "tests/support/case_names.h"
#include "tests/support/connectable_families.h"
#include "tests/support/port_board.h"
#include "tests/tester/tester_rig.h"
#include "ui/loop.h"

namespace testertest {
namespace {

using testsupport::Route;
using testsupport::Verbindungsfall;

struct Linkfehlerfall {
    std::string name;
    Verbindungsfall maschine;
    std::string menue;  // the family's tester menu
    std::function<tester::Testerfenster&(shell::Anwendung&)> fenster;
    int antrieb;  // the drive option that switches an output on
    // What the machine hears of the owed stop, in order (see Stoppanfragen).
    std::vector<std::string> stopp;
    std::function<void(sim::Machine&)> fehler;  // the line fault during the run
    friend void PrintTo(const Linkfehlerfall& f, std::ostream* os) { *os << f.name; }
};

class OutputsLeftOnRig : public TesterRig {
public:
    // The machine on one line that the serial port and both libraries share, on the case's route.
    explicit OutputsLeftOnRig(const Linkfehlerfall& f)
        : TesterRig(f.maschine.familie, *f.maschine.typ, testsupport::Leitungen::BeideBibliotheken),
          fall(f) {
        f.maschine.MaschineEinrichten(M());
        if (f.maschine.familie == sim::Family::Hybrid) sim::SeedHybridRam(M());
    }
    tester::Testerfenster& W() { return fall.fenster(A()); }

    void Starten() {
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        ASSERT_EQ(ports.SetCommPort(1), 0);
    }
    // As a technician connects: the family scroll bar, then the computer picture, and the
    // connect's own steps run out.
    void Klickverbinden() {
        Haupt().VScroll.SetValue(fall.maschine.position);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitFor(3000);
    }
    // The link stands on the case's route.
    void RoutePruefen() {
        EXPECT_EQ(state::Gesetzt(P().verbindung.QtrvAktiv),
                  fall.maschine.route == Route::ZweiteBibliothek);
        EXPECT_EQ(state::Gesetzt(P().verbindung.CanAktiv), fall.maschine.route == Route::Can);
    }
    // The computer picture while connected: a clean disconnect.
    void Trennen() {
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitFor(1000);
    }
    // Once the tester polls, the case's output switched on; when the machine has it on, the
    // line spoilt as the case says and then `danach`.
    void AusgangEinDann(std::function<void()> danach) {
        loop.When(
            [this] {
                return Fenster() && W().SchleifeLaeuft() && W().OptionEin[fall.antrieb].Reachable();
            },
            [this, danach] {
                W().OptionEin[fall.antrieb].ClickByUser();
                loop.When([this] { return M().State().outputs.AnyDriveOn(); },
                          [this, danach] {
                              fall.fehler(M());
                              danach();
                          });
            });
    }
    // Opens the tester through its menu, switches an output on, then spoils the line and tries
    // to switch it off, until the link drops.
    void LaufBisZumFehler() {
        AusgangEinDann([this] {
            MeldungenQuittieren();
            // A tester with nothing ticked polls nothing: the technician's next click meets
            // the fault.
            loop.When(
                [this] {
                    return P().verbindung.Online != 1 || W().OptionAus[fall.antrieb].Reachable();
                },
                [this] {
                    if (P().verbindung.Online == 1) W().OptionAus[fall.antrieb].ClickByUser();
                });
        });
        try {
            dynamic_cast<ui::Menu&>(*Haupt().FindControl(fall.menue)).ClickByUser();
        } catch (const ui::ExitRequested&) {
        }
        loop.WaitUntil([this] { return P().verbindung.Online == 0; });
    }
    // The next connect sends the owed stop: the case's requests, the outputs off, the test mode
    // left, nothing owed any more.
    void StoppGehtMitDemVerbinden() {
        Klickverbinden();
        ASSERT_EQ(P().verbindung.Online, 1);
        RoutePruefen();
        EXPECT_EQ(Stoppanfragen(), fall.stopp);
        EXPECT_FALSE(M().State().outputs.AnyDriveOn());
        EXPECT_FALSE(M().State().outputs.testMode);
        EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
    }
    // A run until the line fault drops the link with the stop owed, and the line healed.
    void BisZumOffenenStopp() {
        Starten();
        Klickverbinden();
        ASSERT_EQ(P().verbindung.Online, 1);
        LaufBisZumFehler();
        ASSERT_TRUE(A().Zustand<tester::OffeneAusgaben>().Offen());
        Heilen();
    }
    bool Fenster() {
        try {
            return W().Loaded();
        } catch (...) {
            return false;
        }
    }
    // The machine is back on the line, after a pause as long as one that starts a new
    // connection on a shared line.
    void Heilen() {
        M().ClearFaults();
        M().EndSilence();
        loop.WaitFor(sim::kOneLineRouteQuietMs);
        M().ClearLogs();
    }
    std::size_t Testerzeilen() const { return maschine.maschine.State().outputs.log.size(); }

    // What the machine heard after the connect's identification answer (16 in the standard set,
    // 251 of a single controller), as words: the test mode request "235", a tester code of the
    // standard set "100 code C", a write "11 node N at A" (16 bits) or "13 node N at A", a write
    // of a single controller's mode word "mode H C", the hello "230". Status polls and the
    // second steps of requests are left out.
    std::vector<std::string> Stoppanfragen() const {
        const auto& r = maschine.maschine.Requests();
        auto it = std::find_if(r.begin(), r.end(),
                               [](const auto& a) { return a.command == 16 || a.command == 251; });
        std::vector<std::string> w;
        if (it == r.end()) return w;
        for (++it; it != r.end(); ++it) {
            const auto& d = it->data;
            switch (it->command) {
                case 235:
                case 230: w.push_back(std::to_string(it->command)); break;
                case 100:
                    if (!d.empty()) w.push_back("100 code " + std::to_string(d[0]));
                    break;
                case 11:
                    if (d.size() >= 3)
                        w.push_back("11 node " + std::to_string(d[0]) + " at " +
                                    std::to_string(d[1] + 256 * d[2]));
                    break;
                case kSchreiben8:
                    if (d.size() >= 5 && d[1] == 2)
                        w.push_back("mode " + std::to_string(d[3]) + " " + std::to_string(d[4]));
                    else if (d.size() >= 2)
                        w.push_back("13 node " + std::to_string(d[0]) + " at " +
                                    std::to_string(d[1]));
                    break;
                default: break;
            }
        }
        return w;
    }
    // How often the machine heard the status poll.
    std::ptrdiff_t Statusabfragen() const {
        const auto& r = maschine.maschine.Requests();
        return std::count_if(r.begin(), r.end(), [](const auto& a) { return a.command == 1; });
    }
    std::ptrdiff_t Hinweise(std::size_t ab) {
        const std::string hinweis = ProgrammRig::T(41, 11);
        return std::count(gezeigteMeldungen.begin() + static_cast<std::ptrdiff_t>(ab),
                          gezeigteMeldungen.end(), hinweis);
    }

    const Linkfehlerfall& fall;
    testsupport::Portfeld ports;
};

class OutputsLeftOnTest : public ::testing::TestWithParam<Linkfehlerfall>, public OutputsLeftOnRig {
public:
    OutputsLeftOnTest() : OutputsLeftOnRig(GetParam()) {}
};

TEST_P(OutputsLeftOnTest, TheNextConnectSwitchesTheOutputsOffAndLeavesTheTestModeOnce) {
    Starten();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    RoutePruefen();

    LaufBisZumFehler();
    ASSERT_EQ(P().verbindung.Online, 0);
    ASSERT_FALSE(W().Loaded());
    // The drop could send nothing: the machine still runs its drive in test mode.
    ASSERT_TRUE(M().State().outputs.AnyDriveOn());
    ASSERT_TRUE(A().Zustand<tester::OffeneAusgaben>().Offen());

    Heilen();
    const std::size_t meldungen = gezeigteMeldungen.size();
    ASSERT_NO_FATAL_FAILURE(StoppGehtMitDemVerbinden());
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    // The link holds and the status polls are answered: nothing was refused, no box came.
    const std::ptrdiff_t abfragen = Statusabfragen();
    loop.WaitFor(5000);
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().modus.NichtErlaubt, kFalsch);
    EXPECT_EQ(gezeigteMeldungen.size(), meldungen);
    if (fall.maschine.familie == sim::Family::Standard ||
        fall.maschine.familie == sim::Family::Stm32Head) {
        EXPECT_GT(Statusabfragen(), abfragen);
    }

    // Forgotten: disconnecting and connecting again tells the machine's tester nothing.
    Trennen();
    ASSERT_EQ(P().verbindung.Online, 0);
    loop.WaitFor(sim::kOneLineRouteQuietMs);
    M().ClearLogs();
    const std::size_t zeilen = Testerzeilen();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    RoutePruefen();
    EXPECT_EQ(Testerzeilen(), zeilen);
    EXPECT_TRUE(Stoppanfragen().empty()) << ::testing::PrintToString(Stoppanfragen());
}

tester::Testerfenster& StandardTester(shell::Anwendung& a) {
    return a.Fenster<tester::frmtesting>();
}
tester::Testerfenster& HybridTester(shell::Anwendung& a) {
    return a.Fenster<tester::HybridTestermode>();
}
tester::Testerfenster& Stm32Tester(shell::Anwendung& a) {
    return a.Fenster<tester::STM32_KompaktTestermode>();
}
tester::Testerfenster& DravlonTester(shell::Anwendung& a) {
    return a.Fenster<tester::DravlonTestermode>();
}
tester::Testerfenster& KopfTester(shell::Anwendung& a) {
    return a.Fenster<tester::M_KopfSTM32_Tester>();
}
tester::Testerfenster& T350KTester(shell::Anwendung& a) {
    return a.Fenster<tester::M_KopfSTM32_Tester_T350K>();
}
tester::Testerfenster& T470KTester(shell::Anwendung& a) {
    return a.Fenster<tester::M_KopfSTM32_Tester_T470K>();
}

// Test mode first (the connect has just left it), the all-off, the leave.
const std::vector<std::string> kOffenStandardStopp{"235", "100 code 100", "230"};
const std::vector<std::string> kOffenKopfStopp{"235", "11 node 1 at 1100", "230"};
const std::vector<std::string> kOffenModellkopfStopp{"235", "11 node 1 at 2100", "230"};
// The single controllers: every output's off code in the mode word, then the leave.
const std::vector<std::string> kOffenStm32Stopp{"mode 64 11", "mode 64 13", "mode 64 15",
                                                "mode 64 17", "mode 0 0"};
const std::vector<std::string> kOffenDravlonStopp{"mode 64 100", "mode 0 0"};

void Schweigen(sim::Machine& m) { m.GoSilent(); }
void Verderben(sim::Machine& m) {
    m.InjectFault({sim::FaultKind::CorruptChecksum, sim::kPersistent});
}
void Beschaeftigt(sim::Machine& m) {
    m.InjectFault({sim::FaultKind::AnswerBusy, sim::kPersistent});
}

const Verbindungsfall kOffenStandard{"standard", sim::Family::Standard, 1, 0};
const Verbindungsfall kOffenHybrid{"hybrid", sim::Family::Hybrid, 11, 1};
const Verbindungsfall kOffenKopfSeriell{"STM32 head serial", sim::Family::Stm32Head, 100, 0};
const Verbindungsfall kOffenKopf{"STM32 head", sim::Family::Stm32Head, 102, 0,
                                 Route::ZweiteBibliothek};
const Verbindungsfall kOffenT350KSeriell{"T350K serial", sim::Family::Stm32Head, 150, 0};
const Verbindungsfall kOffenT470K{"T470K", sim::Family::Stm32Head, 170, 0, Route::ZweiteBibliothek};
const Verbindungsfall kOffenStm32Seriell{"STM32 compact serial", sim::Family::Stm32Compact, 40, 4};
const Verbindungsfall kOffenStm32Can{"STM32 compact", sim::Family::Stm32Compact, 40, 4, Route::Can};
const Verbindungsfall kOffenDravlonSeriell{"Dravlon serial", sim::Family::Dravlon, 32, 3};
const Verbindungsfall kOffenDravlonCan{"Dravlon", sim::Family::Dravlon, 32, 3, Route::Can};

constexpr const char* kOffenTestermenue = "mnuTestermode";
constexpr const char* kOffenStm32Menue = "mnuStm32KompaktMaschinentestfunktion";
constexpr const char* kOffenDravlonMenue = "mnuDravlonTestermode";

INSTANTIATE_TEST_SUITE_P(
    Families, OutputsLeftOnTest,
    ::testing::Values(
        Linkfehlerfall{"standard silent machine", kOffenStandard, kOffenTestermenue, StandardTester,
                       0, kOffenStandardStopp, Schweigen},
        Linkfehlerfall{"hybrid silent machine",
                       kOffenHybrid,
                       "mnuHybridTestermode",
                       HybridTester,
                       0,
                       {},
                       Schweigen},
        Linkfehlerfall{"STM32 head serial silent machine", kOffenKopfSeriell, kOffenTestermenue,
                       KopfTester, 0, kOffenKopfStopp, Schweigen},
        // The water pump, the first drive the 102 has.
        Linkfehlerfall{"STM32 head second library silent machine", kOffenKopf, kOffenTestermenue,
                       KopfTester, 2, kOffenKopfStopp, Schweigen},
        Linkfehlerfall{"T350K serial silent machine", kOffenT350KSeriell, kOffenTestermenue,
                       T350KTester, 0, kOffenModellkopfStopp, Schweigen},
        Linkfehlerfall{"T470K second library silent machine", kOffenT470K, kOffenTestermenue,
                       T470KTester, 0, kOffenModellkopfStopp, Schweigen},
        Linkfehlerfall{"STM32 compact serial silent machine", kOffenStm32Seriell, kOffenStm32Menue,
                       Stm32Tester, 1, kOffenStm32Stopp, Schweigen},
        Linkfehlerfall{"STM32 compact serial spoilt answers", kOffenStm32Seriell, kOffenStm32Menue,
                       Stm32Tester, 1, kOffenStm32Stopp, Verderben},
        Linkfehlerfall{"STM32 compact CAN route silent machine", kOffenStm32Can, kOffenStm32Menue,
                       Stm32Tester, 1, kOffenStm32Stopp, Schweigen},
        Linkfehlerfall{"Dravlon serial silent machine", kOffenDravlonSeriell, kOffenDravlonMenue,
                       DravlonTester, 1, kOffenDravlonStopp, Schweigen},
        Linkfehlerfall{"Dravlon serial busy for ever", kOffenDravlonSeriell, kOffenDravlonMenue,
                       DravlonTester, 1, kOffenDravlonStopp, Beschaeftigt},
        Linkfehlerfall{"Dravlon CAN route silent machine", kOffenDravlonCan, kOffenDravlonMenue,
                       DravlonTester, 1, kOffenDravlonStopp, Schweigen}),
    testsupport::FallName());

// A machine that refuses the owed all-off: the technician is told once that outputs may still be
// on, and the next connect sends nothing.
class RefusedOwedStopTest : public ::testing::Test, public OutputsLeftOnRig {
public:
    RefusedOwedStopTest() : OutputsLeftOnRig(kFall) {}
    static inline const Linkfehlerfall kFall{
        "standard", kOffenStandard,      kOffenTestermenue, StandardTester,
        0,          kOffenStandardStopp, Schweigen};
};

TEST_F(RefusedOwedStopTest, TheTechnicianIsToldOnceAndTheNextConnectSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(BisZumOffenenStopp());
    M().InjectFault({sim::FaultKind::AnswerRefused, sim::kPersistent, std::uint8_t{100}});
    const std::size_t meldungen = gezeigteMeldungen.size();
    Klickverbinden();
    EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
    EXPECT_TRUE(M().State().outputs.AnyDriveOn());
    EXPECT_EQ(Hinweise(meldungen), 1);

    M().ClearFaults();
    if (P().verbindung.Online == 1) Trennen();
    M().ClearLogs();
    const std::size_t nachher = gezeigteMeldungen.size();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    loop.WaitFor(3000);
    EXPECT_EQ(P().verbindung.Online, 1);
    for (const auto& r : M().Requests()) EXPECT_NE(r.command, 100);
    EXPECT_EQ(Hinweise(nachher), 0);
}

// Another machine of the family on the line when the link comes back: another type, also one the
// same tester serves (standard 0 then 2, hybrid 10 then 11, Dravlon 30 then 32, STM32 head 102
// then 103), or another model (a T350K where a T470K ran, both on the second library's route),
// whose outputs are not the run's, or the Dravlon controller answering from its boot loader,
// which takes no test mode. Nothing of the stop goes out, the outputs stay as they are, the
// technician is told once that the earlier machine's outputs may still be on, and nothing is
// owed any more.
struct Anderemaschinefall {
    std::string name;
    Linkfehlerfall lauf;
    std::function<void(sim::Machine&)> umstellen;   // the machine that answers next
    std::function<bool(state::Programm&)> erkannt;  // the connect found it as such
    friend void PrintTo(const Anderemaschinefall& f, std::ostream* os) { *os << f.name; }
};

class OwedStopOfAnotherMachineTest : public ::testing::TestWithParam<Anderemaschinefall>,
                                     public OutputsLeftOnRig {
public:
    OwedStopOfAnotherMachineTest() : OutputsLeftOnRig(GetParam().lauf) {}
};

TEST_P(OwedStopOfAnotherMachineTest, NothingIsSentAndTheTechnicianIsToldOnce) {
    ASSERT_NO_FATAL_FAILURE(BisZumOffenenStopp());
    GetParam().umstellen(M());
    const std::size_t meldungen = gezeigteMeldungen.size();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    RoutePruefen();
    EXPECT_TRUE(GetParam().erkannt(P()));
    EXPECT_TRUE(Stoppanfragen().empty()) << ::testing::PrintToString(Stoppanfragen());
    for (const auto& r : M().Requests()) EXPECT_NE(r.command, 235);
    EXPECT_TRUE(M().State().outputs.AnyDriveOn());
    EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
    EXPECT_EQ(Hinweise(meldungen), 1);

    // Told once: the next connect says nothing more.
    Trennen();
    loop.WaitFor(sim::kOneLineRouteQuietMs);
    const std::size_t nachher = gezeigteMeldungen.size();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(Hinweise(nachher), 0);
}

// The run on `lauf`, then the machine on the line names itself as `typ` of its family.
Anderemaschinefall AndererTyp(std::string name, Linkfehlerfall lauf, int typ) {
    const sim::Family familie = lauf.maschine.familie;
    return {std::move(name), std::move(lauf),
            [familie, typ](sim::Machine& m) { sim::NameMachineType(m, familie, typ); },
            [typ](state::Programm& p) { return p.maschine.Maschinentyp == typ; }};
}

const Verbindungsfall kOffenStandard0{"standard 0", sim::Family::Standard, 0, 0};
const Verbindungsfall kOffenHybrid10{"hybrid 10", sim::Family::Hybrid, 10, 1};
const Verbindungsfall kOffenDravlon30{"Dravlon 30", sim::Family::Dravlon, 30, 3, Route::Can};

INSTANTIATE_TEST_SUITE_P(
    Machines, OwedStopOfAnotherMachineTest,
    ::testing::Values(
        AndererTyp("standard 0 then 2",
                   {"standard 0", kOffenStandard0, kOffenTestermenue, StandardTester, 0,
                    kOffenStandardStopp, Schweigen},
                   2),
        AndererTyp(
            "hybrid 10 then 11",
            {"hybrid 10", kOffenHybrid10, "mnuHybridTestermode", HybridTester, 0, {}, Schweigen},
            11),
        AndererTyp("Dravlon 30 then 32",
                   {"Dravlon 30", kOffenDravlon30, kOffenDravlonMenue, DravlonTester, 1,
                    kOffenDravlonStopp, Schweigen},
                   32),
        AndererTyp("STM32 head 102 then 103",
                   {"STM32 head", kOffenKopf, kOffenTestermenue, KopfTester, 2, kOffenKopfStopp,
                    Schweigen},
                   103),
        AndererTyp("T470K then a T350K",
                   {"T470K", kOffenT470K, kOffenTestermenue, T470KTester, 0, kOffenModellkopfStopp,
                    Schweigen},
                   150),
        Anderemaschinefall{
            "Dravlon then its boot loader",
            {"Dravlon", kOffenDravlonCan, kOffenDravlonMenue, DravlonTester, 1, kOffenDravlonStopp,
             Schweigen},
            [](sim::Machine& m) {
                sim::IdentEntry& kopf = m.State().identity.identification.entries.front();
                kopf.machineCode = 0;
                kopf.version = 0;
            },
            [](state::Programm& p) { return state::Gesetzt(p.maschine.CanBootloaderModus); }}),
    testsupport::FallName());

// The owed stop cut by the line right after the machine took its 235: the warning that outputs may
// still be on stays until the technician's OK, whatever comes after it (the lost-link message
// waits behind it), and the stop stays owed, so the next connect sends it.
class OwedStopCutByTheLineTest : public ::testing::TestWithParam<Linkfehlerfall>,
                                 public OutputsLeftOnRig {
public:
    OwedStopCutByTheLineTest() : OutputsLeftOnRig(GetParam()) {}

    // The cable comes out with the first request after the machine has answered 235.
    void NachDemTestmodusAbreissen() {
        const sim::Machine::Handler testmodus = M().HandlerOf(235);
        ASSERT_TRUE(testmodus);
        M().SetHandler(235, [this, testmodus](const sim::Request& r) -> std::optional<sim::Reply> {
            std::optional<sim::Reply> antwort = testmodus(r);
            if (antwort) {
                antwort->effect = [this, effekt = std::move(antwort->effect)] {
                    if (effekt) effekt();
                    M().PullCableAtRequest(1);
                };
            }
            return antwort;
        });
        urTestmodus_ = testmodus;
    }
    void KabelWiederEinstecken() {
        KabelZurueck();
        Heilen();
    }
    // The machine answers again, without waiting for the line's pause.
    void KabelZurueck() {
        M().SetHandler(235, urTestmodus_);
        M().PlugCable();
        M().ClearFaults();
        M().EndSilence();
    }
    shell::frmMeldung& Box() { return A().Fenster<shell::frmMeldung>(); }
    // What the box shows, "" when it is not on screen.
    std::string Boxtext() {
        return A().Erstellt<shell::frmMeldung>() && Box().Visible() ? Box().Labelmeldung.Caption()
                                                                    : std::string();
    }
    // Every change of what the box shows, at the end of a turn of the loop.
    struct Boxwechsel {
        std::int64_t ms;
        std::string text;
    };
    std::vector<Boxwechsel> wechsel;
    void BoxAufzeichnen() {
        loop.BeforeIdle([this] {
            const std::string text = Boxtext();
            if (wechsel.empty() || wechsel.back().text != text)
                wechsel.push_back({loop.clock().NowMs(), text});
        });
    }

private:
    sim::Machine::Handler urTestmodus_;
};

TEST_P(OwedStopCutByTheLineTest, TheWarningStaysUntilItsOkAndTheNextConnectSendsTheStop) {
    ASSERT_NO_FATAL_FAILURE(BisZumOffenenStopp());
    meldungenOffenLassen = true;  // from here on the technician reads each box
    NachDemTestmodusAbreissen();
    BoxAufzeichnen();
    // The technician answers the box 20 s after the drop, well past the lost-link message's own
    // seconds.
    std::int64_t okMs = -1;
    std::string textBeimOk;
    loop.When([this] { return P().verbindung.Online == 0; },
              [this, &okMs, &textBeimOk] {
                  loop.After(20000, [this, &okMs, &textBeimOk] {
                      okMs = loop.clock().NowMs();
                      textBeimOk = Boxtext();
                      if (!textBeimOk.empty()) Box().Button[0].ClickByUser();
                  });
              });
    Klickverbinden();
    loop.WaitUntil([&] { return okMs >= 0 && Boxtext().empty(); });
    ASSERT_FALSE(Stoppanfragen().empty());
    EXPECT_EQ(Stoppanfragen().front(), "235");

    // The warning came while the stop waited for the test mode and stayed until its OK; the
    // lost-link message waited behind it and then closed itself after its seconds.
    const std::string warnung = ProgrammRig::T(41, 11);
    const std::string verloren = ProgrammRig::T(37, 1);
    EXPECT_EQ(textBeimOk, warnung);
    std::vector<std::string> texte;
    for (const Boxwechsel& w : wechsel) texte.push_back(w.text);
    ASSERT_EQ(texte, (std::vector<std::string>{"", warnung, verloren, ""}));
    EXPECT_EQ(wechsel[2].ms, okMs);
    EXPECT_GE(wechsel[3].ms - okMs, 7000);
    EXPECT_LE(wechsel[3].ms - okMs, 9000);
    EXPECT_TRUE(A().Zustand<tester::OffeneAusgaben>().Offen());
    EXPECT_TRUE(M().State().outputs.AnyDriveOn());

    // Still owed: the next connect sends the stop, once.
    KabelWiederEinstecken();
    meldungenOffenLassen = false;
    const std::size_t meldungen = gezeigteMeldungen.size();
    ASSERT_NO_FATAL_FAILURE(StoppGehtMitDemVerbinden());
    EXPECT_EQ(Hinweise(meldungen), 0);
}

// The same cut, but the technician does not answer the warning: he connects again while it
// stands, with the lost-link message still waiting behind it. The stop is still owed, so the new
// link sends it at once; the lost-link message, whose link is back, never comes, and the main
// window shows the machine as it is: online, in normal operation, its outputs off. Nothing is
// owed afterwards, and the warning still stands until its OK.
TEST_P(OwedStopCutByTheLineTest, AConnectUnderTheStandingWarningSendsTheStop) {
    ASSERT_NO_FATAL_FAILURE(BisZumOffenenStopp());
    meldungenOffenLassen = true;
    NachDemTestmodusAbreissen();
    BoxAufzeichnen();
    bool neuVerbunden = false;
    loop.When([this] { return P().verbindung.Online == 0; },
              [this, &neuVerbunden] {
                  KabelZurueck();
                  loop.After(sim::kOneLineRouteQuietMs, [this, &neuVerbunden] {
                      M().ClearLogs();
                      neuVerbunden = true;
                      Haupt().DisplayComputer[0].ClickByUser();
                  });
              });
    Klickverbinden();
    loop.WaitUntil([&] { return neuVerbunden && P().verbindung.Online == 1; });
    // On the second library's route the identification and the stop take some seconds.
    loop.WaitFor(8000);

    const std::string warnung = ProgrammRig::T(41, 11);
    ASSERT_EQ(P().verbindung.Online, 1);
    RoutePruefen();
    EXPECT_EQ(Stoppanfragen(), GetParam().stopp);
    EXPECT_FALSE(M().State().outputs.AnyDriveOn());
    EXPECT_FALSE(M().State().outputs.testMode);
    EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
    EXPECT_EQ(Haupt().Label_on_offline.Caption(),
              ProgrammRig::T(5, 1) + " - " + ProgrammRig::T(10, 1));
    EXPECT_EQ(Boxtext(), warnung);

    // The warning's OK: no lost-link message follows over the link that is up.
    Box().Button[0].ClickByUser();
    loop.WaitFor(10000);
    std::vector<std::string> texte;
    for (const Boxwechsel& w : wechsel) texte.push_back(w.text);
    EXPECT_EQ(texte, (std::vector<std::string>{"", warnung, ""}));
    EXPECT_EQ(P().verbindung.Online, 1);

    // Sent once: the next connect sends nothing.
    meldungenOffenLassen = false;
    Trennen();
    loop.WaitFor(sim::kOneLineRouteQuietMs);
    M().ClearLogs();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    EXPECT_TRUE(Stoppanfragen().empty()) << ::testing::PrintToString(Stoppanfragen());
}

INSTANTIATE_TEST_SUITE_P(
    Families, OwedStopCutByTheLineTest,
    ::testing::Values(Linkfehlerfall{"standard", kOffenStandard, kOffenTestermenue, StandardTester,
                                     0, kOffenStandardStopp, Schweigen},
                      // The water pump, the first drive the 102 has.
                      Linkfehlerfall{"STM32 head second library", kOffenKopf, kOffenTestermenue,
                                     KopfTester, 2, kOffenKopfStopp, Schweigen}),
    testsupport::FallName());

// The close's own stop cut by the line between its two steps: the write of the off code is
// answered, then the machine falls silent, so the step that carries it out goes unanswered. The
// machine keeps its output on; the technician is warned at the cut in a notice that stays until
// its OK, and the stop stays owed until the machine acknowledges it: the next connect sends it.
class StopAtTheCloseCutByTheLineTest : public OwedStopCutByTheLineTest {
public:
    // Connected, the tester opened through its menu, the case's output switched on, then the
    // case's fault armed and the window closed as the technician closes it; boxes stay and are
    // recorded.
    void AusgangEinUndSchliessen() {
        Starten();
        Klickverbinden();
        ASSERT_EQ(P().verbindung.Online, 1);
        meldungenOffenLassen = true;
        BoxAufzeichnen();
        AusgangEinDann([this] { W().CloseByUser(); });
        dynamic_cast<ui::Menu&>(*Haupt().FindControl(fall.menue)).ClickByUser();
    }
};

// The close tests' two families (standard with its off code, the STM32 head on the second
// library with its all-off write), each with the fault armed for the close.
auto SchliessfaelleMit(void (*standardfehler)(sim::Machine&), void (*kopffehler)(sim::Machine&)) {
    return ::testing::Values(Linkfehlerfall{"standard", kOffenStandard, kOffenTestermenue,
                                            StandardTester, 0, kOffenStandardStopp, standardfehler},
                             Linkfehlerfall{"STM32 head second library", kOffenKopf,
                                            kOffenTestermenue, KopfTester, 2, kOffenKopfStopp,
                                            kopffehler});
}

// Arms the silence: the first request of `befehl` that `passt` takes is answered, and from then
// on the machine says nothing.
void StilleNachDemAnfang(sim::Machine& m, std::uint8_t befehl,
                         std::function<bool(const sim::Request&)> passt) {
    const sim::Machine::Handler vorher = m.HandlerOf(befehl);
    auto scharf = std::make_shared<bool>(true);
    m.SetHandler(befehl, [&m, vorher, passt, scharf](const sim::Request& r) {
        std::optional<sim::Reply> antwort = vorher(r);
        if (antwort && *scharf && passt(r)) {
            *scharf = false;
            antwort->effect = [&m, effekt = std::move(antwort->effect)] {
                if (effekt) effekt();
                m.GoSilent();
            };
        }
        return antwort;
    });
}
// The standard set's off code 100 (its carrying out is the 101 after it).
void StilleNachDemAuscode(sim::Machine& m) {
    StilleNachDemAnfang(m, 100, [](const sim::Request& r) { return !r.data.empty() && r.data[0] == 100; });
}
// The STM32 head's all-off write at 1100 (its commit is the 12 after it).
void StilleNachDemAllesAus(sim::Machine& m) {
    StilleNachDemAnfang(m, 11, [](const sim::Request& r) {
        return r.data.size() >= 3 && r.data[1] + 256 * r.data[2] == 1100;
    });
}

TEST_P(StopAtTheCloseCutByTheLineTest, TheWarningStandsAtTheCutAndTheNextConnectSendsTheStop) {
    ASSERT_NO_FATAL_FAILURE(AusgangEinUndSchliessen());
    loop.WaitUntil([this] { return P().verbindung.Online == 0; });
    // Twenty seconds after the drop, well past the lost-link message's own seconds.
    loop.WaitFor(20000);

    const std::string warnung = ProgrammRig::T(41, 11);
    EXPECT_EQ(Boxtext(), warnung);
    EXPECT_TRUE(M().State().outputs.AnyDriveOn());
    EXPECT_TRUE(A().Zustand<tester::OffeneAusgaben>().Offen());
    if (!Boxtext().empty()) Box().Button[0].ClickByUser();
    loop.WaitFor(10000);

    // Still owed: the next connect sends the stop.
    Heilen();
    meldungenOffenLassen = false;
    ASSERT_NO_FATAL_FAILURE(StoppGehtMitDemVerbinden());
}

INSTANTIATE_TEST_SUITE_P(Families, StopAtTheCloseCutByTheLineTest,
                         SchliessfaelleMit(StilleNachDemAuscode, StilleNachDemAllesAus),
                         testsupport::FallName());

// The close's own stop turned down by the machine: a refused answer ends the link, the outputs
// are still on, and the technician is warned once, after the lost-link message, in a notice that
// stays until its OK; the stop stays owed to the next connect.
class StopAtTheCloseRefusedTest : public StopAtTheCloseCutByTheLineTest {};

void AuscodeAbweisen(sim::Machine& m) {
    m.InjectFault({sim::FaultKind::AnswerRefused, sim::kPersistent, std::uint8_t{100}});
}
void AllesAusAbweisen(sim::Machine& m) {
    m.InjectFault({sim::FaultKind::AnswerRefused, sim::kPersistent, std::uint8_t{11}});
}

TEST_P(StopAtTheCloseRefusedTest, TheTechnicianIsWarnedOnceAndTheStopStaysOwed) {
    ASSERT_NO_FATAL_FAILURE(AusgangEinUndSchliessen());
    loop.WaitFor(20000);

    EXPECT_EQ(P().verbindung.Online, 0);
    EXPECT_TRUE(M().State().outputs.AnyDriveOn());
    EXPECT_TRUE(A().Zustand<tester::OffeneAusgaben>().Offen());
    const std::string warnung = ProgrammRig::T(41, 11);
    EXPECT_EQ(std::count_if(wechsel.begin(), wechsel.end(),
                            [&](const Boxwechsel& w) { return w.text == warnung; }),
              1);
    EXPECT_EQ(Boxtext(), warnung);
}

INSTANTIATE_TEST_SUITE_P(Families, StopAtTheCloseRefusedTest,
                         SchliessfaelleMit(AuscodeAbweisen, AllesAusAbweisen),
                         testsupport::FallName());

// On the second library's route the link is up before the identification names the type. A
// technician who clicks the computer picture again in that moment ends the connect: the stop
// stays owed, unsent and unsaid, and the next connect sends it.
class OwedStopWhileTheTypeIsUnknownTest : public ::testing::Test, public OutputsLeftOnRig {
public:
    OwedStopWhileTheTypeIsUnknownTest() : OutputsLeftOnRig(kFall) {}
    static inline const Linkfehlerfall kFall{
        "STM32 head", kOffenKopf, kOffenTestermenue, KopfTester, 2, kOffenKopfStopp, Schweigen};
};

TEST_F(OwedStopWhileTheTypeIsUnknownTest, ADisconnectBeforeTheTypeKeepsItOwed) {
    ASSERT_NO_FATAL_FAILURE(BisZumOffenenStopp());
    bool geklickt = false;
    loop.When(
        [this] {
            return P().verbindung.Online == 1 && state::Gesetzt(P().verbindung.QtrvGewuenscht) &&
                   P().maschine.Maschinentyp == -1;
        },
        [this, &geklickt] {
            geklickt = true;
            Haupt().DisplayComputer[0].ClickByUser();
        });
    const std::size_t meldungen = gezeigteMeldungen.size();
    Klickverbinden();
    ASSERT_TRUE(geklickt);
    EXPECT_EQ(P().verbindung.Online, 0);
    EXPECT_TRUE(Stoppanfragen().empty()) << ::testing::PrintToString(Stoppanfragen());
    for (const auto& r : M().Requests()) EXPECT_NE(r.command, 235);
    EXPECT_TRUE(M().State().outputs.AnyDriveOn());
    EXPECT_TRUE(A().Zustand<tester::OffeneAusgaben>().Offen());
    EXPECT_EQ(Hinweise(meldungen), 0);

    loop.WaitFor(sim::kOneLineRouteQuietMs);
    M().ClearLogs();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    RoutePruefen();
    EXPECT_EQ(Stoppanfragen(), kOffenKopfStopp);
    EXPECT_FALSE(M().State().outputs.AnyDriveOn());
    EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
    EXPECT_EQ(Hinweise(meldungen), 0);
}

// A standard machine's tester run owes its stop to the standard set (family 0), which the STM32
// head is found through as well. The head on its own route is named family 5 only by the
// identification; the stop must wait for it and then leave the head alone, still owed to the
// standard set.
class StopOwedToTheStandardSetTest : public ::testing::Test, public OutputsLeftOnRig {
public:
    StopOwedToTheStandardSetTest() : OutputsLeftOnRig(kFall) {}
    static inline const Linkfehlerfall kFall{
        "STM32 head", kOffenKopf, kOffenTestermenue, KopfTester, 2, kOffenKopfStopp, Schweigen};
};

TEST_F(StopOwedToTheStandardSetTest, IsNotSentToAHead) {
    Starten();
    (void)A().Fenster<tester::frmtesting>();
    A().Zustand<tester::OffeneAusgaben>().Merken("frmtesting", 0, 1);
    const std::size_t meldungen = gezeigteMeldungen.size();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    RoutePruefen();
    EXPECT_EQ(P().maschine.Steuerungsfamilie, 5);
    EXPECT_TRUE(Stoppanfragen().empty()) << ::testing::PrintToString(Stoppanfragen());
    EXPECT_FALSE(M().State().outputs.testMode);
    EXPECT_TRUE(A().Zustand<tester::OffeneAusgaben>().Gilt("frmtesting", 0));
    EXPECT_EQ(Hinweise(meldungen), 0);
}

}  // namespace
}  // namespace testertest
