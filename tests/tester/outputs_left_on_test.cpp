// A tester run that a line fault ends leaves the machine's outputs on; the next connect of the
// same family switches them off (from test mode) and leaves the test mode before any window may
// post, once: the link holds, nothing is refused, and a later connect sends nothing.
#include "tester/outputs_left_on.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sim/hybrid_tester.h"
#include "sim/single_controller_hooks.h"
#include "tester/frm_dravlon_testermode.h"
#include "tester/frm_hybrid_testermode.h"
#include "tester/frm_m_kopf_stm32_tester.h"
#include "tester/frm_m_kopf_stm32_tester_t350k.h"
#include "tester/frm_testing.h"
#include "tests/support/case_names.h"
#include "tests/support/port_board.h"
#include "tests/tester/tester_rig.h"
#include "ui/loop.h"

namespace testertest {
namespace {

using LinkWort = std::pair<int, int>;

struct Linkfehlerfall {
    std::string name;
    sim::Family familie;
    int typ;
    int position;  // on the family scroll bar
    std::string menue;  // the family's tester menu
    std::function<tester::Testerfenster&(shell::Anwendung&)> fenster;
    int antrieb;                                // the drive option that switches an output on
    std::vector<LinkWort> aus;                  // the off codes and the leave, in order (or none)
    std::function<void(sim::Machine&)> fehler;  // the line fault during the run
    friend void PrintTo(const Linkfehlerfall& f, std::ostream* os) { *os << f.name; }
};

class OutputsLeftOnRig : public TesterRig {
public:
    // On the serial route, as the connect finds it.
    explicit OutputsLeftOnRig(const Linkfehlerfall& f) : TesterRig(f.familie, f.typ), fall(f) {
        sim::AskForNoRoute(M());
        if (f.familie == sim::Family::Hybrid) sim::SeedHybridRam(M());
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
        Haupt().VScroll.SetValue(fall.position);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitFor(3000);
    }
    // The computer picture while connected: a clean disconnect.
    void Trennen() {
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitFor(1000);
    }
    // Opens the tester through its menu, switches an output on, then spoils the line and tries
    // to switch it off, until the link drops.
    void LaufBisZumFehler() {
        loop.When([this] {
                      return Fenster() && W().SchleifeLaeuft() &&
                             W().OptionEin[fall.antrieb].EffectivelyEnabled();
                  },
                  [this] {
                      W().OptionEin[fall.antrieb].ClickByUser();
                      loop.When([this] { return M().State().outputs.AnyDriveOn(); },
                                [this] {
                                    fall.fehler(M());
                                    MeldungenQuittieren();
                                    // A tester with nothing ticked polls nothing: the
                                    // technician's next click meets the fault.
                                    loop.When(
                                        [this] {
                                            return P().verbindung.Online != 1 ||
                                                   W().OptionAus[fall.antrieb]
                                                       .EffectivelyEnabled();
                                        },
                                        [this] {
                                            if (P().verbindung.Online == 1)
                                                W().OptionAus[fall.antrieb].ClickByUser();
                                        });
                                });
                  });
        try {
            dynamic_cast<ui::Menu&>(*Haupt().FindControl(fall.menue)).ClickByUser();
        } catch (const ui::ExitRequested&) {
        }
        loop.WaitUntil([this] { return P().verbindung.Online == 0; });
    }
    bool Fenster() {
        try {
            return W().Loaded();
        } catch (...) {
            return false;
        }
    }
    // The machine is back on the line.
    void Heilen() {
        M().ClearFaults();
        M().EndSilence();
        M().ClearLogs();
    }
    std::size_t Testerzeilen() const { return maschine.maschine.State().outputs.log.size(); }

    const Linkfehlerfall& fall;
    testsupport::Portfeld ports;
};

class OutputsLeftOnTest : public ::testing::TestWithParam<Linkfehlerfall>,
                          public OutputsLeftOnRig {
public:
    OutputsLeftOnTest() : OutputsLeftOnRig(GetParam()) {}
};

TEST_P(OutputsLeftOnTest, TheNextConnectSwitchesTheOutputsOffAndLeavesTheTestModeOnce) {
    Starten();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);

    LaufBisZumFehler();
    ASSERT_EQ(P().verbindung.Online, 0);
    ASSERT_FALSE(W().Loaded());
    // The drop could send nothing: the machine still runs its drive in test mode.
    ASSERT_TRUE(M().State().outputs.AnyDriveOn());
    ASSERT_TRUE(A().Zustand<tester::OffeneAusgaben>().Offen());

    Heilen();
    const std::size_t meldungen = gezeigteMeldungen.size();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    if (!GetParam().aus.empty()) {
        EXPECT_EQ(Moduswoerter(), GetParam().aus);
    }
    EXPECT_FALSE(M().State().outputs.AnyDriveOn());
    EXPECT_FALSE(M().State().outputs.testMode);
    EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    // The link holds: nothing was refused, no box came.
    loop.WaitFor(5000);
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().modus.NichtErlaubt, kFalsch);
    EXPECT_EQ(gezeigteMeldungen.size(), meldungen);

    // Forgotten: disconnecting and connecting again tells the machine's tester nothing.
    Trennen();
    ASSERT_EQ(P().verbindung.Online, 0);
    M().ClearLogs();
    const std::size_t zeilen = Testerzeilen();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(Testerzeilen(), zeilen);
    EXPECT_TRUE(Moduswoerter().empty());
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

const std::vector<LinkWort> kStm32Aus{{64, 11}, {64, 13}, {64, 15}, {64, 17}, {0, 0}};
const std::vector<LinkWort> kDravlonAus{{64, 100}, {0, 0}};

void Schweigen(sim::Machine& m) { m.GoSilent(); }

INSTANTIATE_TEST_SUITE_P(
    Families, OutputsLeftOnTest,
    ::testing::Values(
        Linkfehlerfall{"standard silent machine", sim::Family::Standard, 1, 0, "mnuTestermode", StandardTester, 0,
                       {}, Schweigen},
        Linkfehlerfall{"hybrid silent machine", sim::Family::Hybrid, 11, 1, "mnuHybridTestermode", HybridTester, 0, {},
                       Schweigen},
        Linkfehlerfall{"STM32 head silent machine", sim::Family::Stm32Head, 100, 0, "mnuTestermode", KopfTester, 0,
                       {}, Schweigen},
        Linkfehlerfall{"T350K silent machine", sim::Family::Stm32Head, 150, 0, "mnuTestermode", T350KTester, 0, {},
                       Schweigen},
        Linkfehlerfall{"STM32 compact silent machine", sim::Family::Stm32Compact, 40, 4, "mnuStm32KompaktMaschinentestfunktion",
                       Stm32Tester, 1, kStm32Aus, Schweigen},
        Linkfehlerfall{"STM32 compact spoilt answers", sim::Family::Stm32Compact, 40, 4, "mnuStm32KompaktMaschinentestfunktion",
                       Stm32Tester, 1, kStm32Aus,
                       [](sim::Machine& m) {
                           m.InjectFault({sim::FaultKind::CorruptChecksum, sim::kPersistent});
                       }},
        Linkfehlerfall{"Dravlon silent machine", sim::Family::Dravlon, 32, 3, "mnuDravlonTestermode", DravlonTester, 1,
                       kDravlonAus, Schweigen},
        Linkfehlerfall{"Dravlon busy for ever", sim::Family::Dravlon, 32, 3, "mnuDravlonTestermode", DravlonTester, 1,
                       kDravlonAus,
                       [](sim::Machine& m) {
                           m.InjectFault({sim::FaultKind::AnswerBusy, sim::kPersistent});
                       }}),
    testsupport::FallName());

// A machine that refuses the owed all-off: the technician is told once that outputs may still be
// on, and the next connect sends nothing.
class RefusedOwedStopTest : public ::testing::Test, public OutputsLeftOnRig {
public:
    RefusedOwedStopTest() : OutputsLeftOnRig(kFall) {}
    static inline const Linkfehlerfall kFall{
        "standard", sim::Family::Standard, 1, 0, "mnuTestermode", StandardTester, 0, {}, Schweigen};
};

TEST_F(RefusedOwedStopTest, TheTechnicianIsToldOnceAndTheNextConnectSendsNothing) {
    Starten();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    LaufBisZumFehler();
    ASSERT_TRUE(A().Zustand<tester::OffeneAusgaben>().Offen());

    Heilen();
    M().InjectFault({sim::FaultKind::AnswerRefused, sim::kPersistent, std::uint8_t{100}});
    const std::size_t meldungen = gezeigteMeldungen.size();
    Klickverbinden();
    EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
    EXPECT_TRUE(M().State().outputs.AnyDriveOn());
    const std::string hinweis = ProgrammRig::T(41, 11);
    EXPECT_EQ(std::count(gezeigteMeldungen.begin() + static_cast<std::ptrdiff_t>(meldungen),
                         gezeigteMeldungen.end(), hinweis),
              1);

    M().ClearFaults();
    if (P().verbindung.Online == 1) Trennen();
    M().ClearLogs();
    const std::size_t nachher = gezeigteMeldungen.size();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    loop.WaitFor(3000);
    EXPECT_EQ(P().verbindung.Online, 1);
    for (const auto& r : M().Requests()) EXPECT_NE(r.command, 100);
    EXPECT_EQ(std::count(gezeigteMeldungen.begin() + static_cast<std::ptrdiff_t>(nachher),
                         gezeigteMeldungen.end(), hinweis),
              0);
}

}  // namespace
}  // namespace testertest
