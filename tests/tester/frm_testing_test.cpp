#include "tester/frm_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "comm/engine.h"
#include "platform/vendor/dlnex_stand_in.h"
#include "platform/vendor/port_name.h"
#include "platform/vendor/qtrv_stand_in.h"
#include "shell/application.h"
#include "shell/frm_service.h"
#include "state/programm.h"
#include "tester/tester_windows.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/install_tree.h"
#include "tests/support/simulated_machine.h"
#include "tests/support/virtual_loop.h"
#include "ui/loop.h"

namespace testertest {
namespace {

using state::kWahr;

constexpr std::uint8_t kTestfunktion = 100;
constexpr std::uint8_t kMesswert = 150;
constexpr std::uint8_t kHallo = 230;

// The real program on the virtual clock with a simulated standard machine of type 1.
class StandardTesterTest : public ::testing::Test, public VirtualLoop {
public:
    StandardTesterTest() : maschine(loop, platform::LineModel{}, sim::Family::Standard, 1) {
        testsupport::InstallationsbaumKopieren(home.path(), testsupport::kAusgelieferterBaum);
        app.SetScreenSize(15360, 11520);
        anwendung = std::make_unique<shell::Anwendung>(app, platform::HostEnv(home.path()), dlnex,
                                                       qtrv, shell::Hashkosten::Minimal());
        tester::TesterFensterRegistrieren(*anwendung);
    }

    state::Programm& P() { return anwendung->P(); }
    sim::Machine& M() { return maschine.maschine; }
    tester::frmtesting& T() { return anwendung->Fenster<tester::frmtesting>(); }

    void Verbinden() {
        anwendung->Start();
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = kWahr;
        anwendung->Verbindung().Engine().VerbindungAufbauen();
        loop.WaitUntil(
            [this] { return P().module.BuskonfigGueltig == kWahr && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
        M().ClearLogs();
    }
    // Opens the tester through the menu; `dann` runs inside its loop and must end the run.
    void Oeffnen(std::function<void()> dann) {
        loop.When(
            [this] { return anwendung->Erstellt<tester::frmtesting>() && T().SchleifeLaeuft(); },
            std::move(dann));
        try {
            anwendung->Fenster<shell::frmService>().mnuTestermode.ClickByUser();
        } catch (const ui::ExitRequested&) {
        }
    }
    // The data bytes of every request with `command`, in order.
    std::vector<int> Gesendet(std::uint8_t command) const {
        std::vector<int> c;
        for (const auto& r : maschine.maschine.Requests())
            if (r.command == command && !r.data.empty()) c.push_back(r.data[0]);
        return c;
    }
    bool Hat(std::uint8_t command, int code) const {
        const std::vector<int> c = Gesendet(command);
        return std::find(c.begin(), c.end(), code) != c.end();
    }

    TempFolder home;
    ui::App app{loop};
    testsupport::Simulierte maschine;
    platform::vendor::DlnexStandIn dlnex{
        [this](int) -> std::shared_ptr<platform::ByteEndpoint> { return maschine.enden.first; }};
    platform::vendor::QtrvStandIn qtrv{
        [](int) -> std::shared_ptr<platform::ByteEndpoint> { return nullptr; }};
    std::unique_ptr<shell::Anwendung> anwendung;
};

TEST_F(StandardTesterTest, ADriveSwitchedOnIsOffAndTheMachineNormalAfterClosing) {
    Verbinden();
    Oeffnen([this] {
        T().OptionEin[1].ClickByUser();
        loop.When([this] { return M().State().outputs.DriveOn(1) || Hat(kTestfunktion, 103); },
                  [this] { T().CloseByUser(); });
    });
    const std::vector<int> codes = Gesendet(kTestfunktion);
    ASSERT_GE(codes.size(), 3u);
    // All off at the start, the click, all off at the end.
    EXPECT_EQ(codes.front(), 100);
    EXPECT_EQ(codes[1], 103);
    EXPECT_EQ(codes.back(), 100);
    EXPECT_FALSE(Gesendet(kHallo).empty());
    EXPECT_FALSE(M().State().outputs.AnyDriveOn());
    EXPECT_FALSE(M().State().outputs.testMode);
    EXPECT_EQ(P().tester.TesterKommando, 0);
}

TEST_F(StandardTesterTest, ATickedSupplyVoltageIsAskedWith150AndShownInVolts) {
    Verbinden();
    Oeffnen([this] {
        T().Messwerttabelle[0].ClickCell(2, 0);  // slot 0: code 150, mV shown as V
        loop.When([this] { return !T().Messwerttabelle[0].TextMatrix(2, 2).empty(); },
                  [this] { T().CloseByUser(); });
    });
    EXPECT_TRUE(Hat(kMesswert, 150));
    const double gezeigt = std::stod(T().Messwerttabelle[0].TextMatrix(2, 2));
    EXPECT_NEAR(gezeigt, P().slots.MesswertAktuell[0] / 1000.0, 0.05);
    EXPECT_GT(P().slots.MesswertAktuell[0], 0);
}

}  // namespace
}  // namespace testertest
