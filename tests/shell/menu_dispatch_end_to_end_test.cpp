// The real program against machine-sim on a pseudo-terminal linked as COM1: connected by the
// computer picture, "Maschinentestfunktion" asks the machine for its test mode and opens the
// tester window registered under its name. Real time, every wait bounded.
#include "tests/shell/real_program.h"

namespace {

using namespace std::chrono_literals;

class Testerfenster final : public ui::Form {
public:
    Testerfenster(ui::App& app, shell::Anwendung&) : Form(app, "frmtesting") {}
};

TEST(MenuDispatchEndToEndTest, TheTesterMenuPuts235AndOpensTheTesterWhenTheMachineReportsTestMode) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard", "--type", "0"});
    ASSERT_TRUE(programm.bereit);
    programm.anwendung.FensterRegistrieren<Testerfenster>("frmtesting");
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();

    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    ASSERT_EQ(p.maschine.Maschinentyp, 0);

    bool gepostet = false;
    programm.schleife.When([&] { return p.postfach.Kommando == 235; }, [&] { gepostet = true; });
    // Should the machine never answer, the request ends as on a lost link.
    const auto notbremse = programm.NotbremseSetzen(10000);
    f.mnuTestermode.ClickByUser();
    programm.schleife.Cancel(notbremse);

    EXPECT_TRUE(gepostet);
    EXPECT_EQ(p.modus.TestmodusAktiv, state::kWahr);
    EXPECT_EQ(p.shell.TestmodusWarten, state::kFalsch);
    EXPECT_TRUE(programm.anwendung.Fenster<Testerfenster>().Visible());
    EXPECT_TRUE(f.Imagetool[2].Enabled());
}

}  // namespace
