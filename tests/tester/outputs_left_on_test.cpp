// A tester run that a line fault ends leaves the machine's outputs on; the next connect of the
// same family switches them off and leaves the test mode before any window may post, once.
#include "tester/outputs_left_on.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sim/single_controller_hooks.h"
#include "tester/frm_dravlon_testermode.h"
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
    std::function<tester::Testerfenster&(shell::Anwendung&)> fenster;
    LinkWort an;                                // the mode word of drive 1 on
    std::vector<LinkWort> aus;                  // the off codes and the leave, in order
    std::function<void(sim::Machine&)> fehler;  // the line fault during the run
    friend void PrintTo(const Linkfehlerfall& f, std::ostream* os) { *os << f.name; }
};

class OutputsLeftOnTest : public ::testing::TestWithParam<Linkfehlerfall>, public TesterRig {
public:
    // On the serial route, as the connect finds it.
    OutputsLeftOnTest() : TesterRig(GetParam().familie, GetParam().typ) { sim::AskForNoRoute(M()); }
    tester::Testerfenster& W() { return GetParam().fenster(A()); }

    // As a technician connects: the family scroll bar, then the computer picture.
    void Klickverbinden() {
        Haupt().VScroll.SetValue(GetParam().position);
        Haupt().DisplayComputer[0].ClickByUser();
    }
    // Runs the tester until drive 1 is on, then spoils the line until the link drops.
    void LaufBisZumFehler() {
        loop.When([this] { return W().SchleifeLaeuft(); },
                  [this] {
                      W().OptionEin[1].ClickByUser();
                      loop.When([this] { return M().State().outputs.AnyDriveOn(); },
                                [this] {
                                    GetParam().fehler(M());
                                    MeldungenQuittieren();
                                });
                  });
        try {
            W().Show();
        } catch (const ui::ExitRequested&) {
        }
        loop.WaitUntil([this] { return P().verbindung.Online == 0; });
    }

    testsupport::Portfeld ports;
};

TEST_P(OutputsLeftOnTest, TheNextConnectSwitchesTheOutputsOffAndLeavesTheTestModeOnce) {
    A().Start();
    Haupt().Kanal().SeriellSetzen(ports);
    ports.Anschliessen(1, maschine.WerkzeugEnde());
    ASSERT_EQ(ports.SetCommPort(1), 0);
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);

    LaufBisZumFehler();
    ASSERT_EQ(P().verbindung.Online, 0);
    ASSERT_FALSE(W().Loaded());
    const std::vector<LinkWort> vorher = Moduswoerter();
    ASSERT_NE(std::find(vorher.begin(), vorher.end(), GetParam().an), vorher.end());
    // The drop could send nothing: the machine still runs its drive in test mode.
    ASSERT_TRUE(M().State().outputs.AnyDriveOn());
    ASSERT_TRUE(M().State().outputs.testMode);

    M().ClearFaults();
    M().EndSilence();
    M().ClearLogs();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    // Done inside the connect's click, before a menu could open a window.
    EXPECT_EQ(Moduswoerter(), GetParam().aus);
    EXPECT_FALSE(M().State().outputs.AnyDriveOn());
    EXPECT_FALSE(M().State().outputs.testMode);
    EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);

    // Forgotten: disconnecting and connecting again sends no mode word.
    Haupt().DisplayComputer[0].ClickByUser();
    ASSERT_EQ(P().verbindung.Online, 0);
    M().ClearLogs();
    Klickverbinden();
    ASSERT_EQ(P().verbindung.Online, 1);
    EXPECT_TRUE(Moduswoerter().empty());
}

tester::Testerfenster& Stm32Tester(shell::Anwendung& a) {
    return a.Fenster<tester::STM32_KompaktTestermode>();
}
tester::Testerfenster& DravlonTester(shell::Anwendung& a) {
    return a.Fenster<tester::DravlonTestermode>();
}

const std::vector<LinkWort> kStm32Aus{{64, 11}, {64, 13}, {64, 15}, {64, 17}, {0, 0}};
const std::vector<LinkWort> kDravlonAus{{64, 100}, {0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Families, OutputsLeftOnTest,
    ::testing::Values(
        Linkfehlerfall{"STM32 compact silent machine",
                       sim::Family::Stm32Compact,
                       40,
                       4,
                       Stm32Tester,
                       {64, 12},
                       kStm32Aus,
                       [](sim::Machine& m) { m.GoSilent(); }},
        Linkfehlerfall{"STM32 compact spoilt answers",
                       sim::Family::Stm32Compact,
                       40,
                       4,
                       Stm32Tester,
                       {64, 12},
                       kStm32Aus,
                       [](sim::Machine& m) {
                           m.InjectFault({sim::FaultKind::CorruptChecksum, sim::kPersistent});
                       }},
        Linkfehlerfall{"Dravlon silent machine",
                       sim::Family::Dravlon,
                       32,
                       3,
                       DravlonTester,
                       {64, 3},
                       kDravlonAus,
                       [](sim::Machine& m) { m.GoSilent(); }},
        Linkfehlerfall{"Dravlon busy for ever",
                       sim::Family::Dravlon,
                       32,
                       3,
                       DravlonTester,
                       {64, 3},
                       kDravlonAus,
                       [](sim::Machine& m) {
                           m.InjectFault({sim::FaultKind::AnswerBusy, sim::kPersistent});
                       }}),
    testsupport::FallName());

}  // namespace
}  // namespace testertest
