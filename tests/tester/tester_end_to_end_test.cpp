// The real program against machine-sim on a pseudo-terminal linked as COM1: connect, open the
// STM32 compact tester by its menu, tick rows, switch drive 0 on, close; the simulator's trace
// shows the tester commands and every drive switched off. Real time, every wait bounded.

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "tester/frm_stm32_kompakt_testermode.h"
#include "tester/frm_testing.h"
#include "tester/tester_windows.h"
#include "tests/shell/real_program.h"
#include "ui/loop.h"

namespace {

using namespace std::chrono_literals;
using endtoend::EchtesProgramm;

// The write of [64, code] (or [0, 0]) into the mode word of node 1, as the trace shows its bytes.
std::string Moduswort(int high, int code) {
    // Bytes are spelled as in the trace: 0D is the 8-bit write, and Moduswort(64, 10) gives "0D 01
    // 02 02 40 0A". Both arguments must lie between 0 and 255, which keeps the text at 17
    // characters.
    char text[32];
    std::snprintf(text, sizeof text, "0D 01 02 02 %02X %02X", high, code);
    return text;
}

// The clicks are queued first and run later inside the tester's own loop: the menu's OnClick opens
// the window and comes back only after CloseByUser. Whatever has to happen while the tester is
// open must therefore be registered through When before that call.
TEST(TesterEndToEndTest, TheSimulatedMachineSeesTheDriveSwitchedAndEverythingOffAtTheClose) {
    EchtesProgramm programm({"--com", "1", "--family", "stm32compact", "--trace"});
    ASSERT_TRUE(programm.bereit);
    tester::TesterFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    // Position 4 is the STM32 compact family and has to agree with the --family option above. It
    // is set before the click that connects.
    f.VScroll.SetValue(4);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);

    auto& t = programm.anwendung.Fenster<tester::STM32_KompaktTestermode>();
    const auto start = std::chrono::steady_clock::now();
    const auto vergangen = [start] { return std::chrono::steady_clock::now() - start; };
    programm.schleife.When(
        [&] { return t.SchleifeLaeuft(); },
        [&] {
            // Rows 0 and 1 stand above the values, so row 2 is the first value row; column 0 holds
            // the tick.
            t.Messwerttabelle[0].ClickCell(2, 0);
            t.Messwerttabelle[1].ClickCell(2, 0);
            t.OptionEin[0].ClickByUser();
            // Closes on the first digital reading or after 10 s. Without the time limit a missing
            // reading would keep OnClick from ever returning.
            programm.schleife.When(
                [&] { return !t.Messwerttabelle[1].TextMatrix(2, 2).empty() || vergangen() > 10s; },
                [&] { t.CloseByUser(); });
        });
    ASSERT_TRUE(f.mnuTestermode.OnClick);
    f.mnuTestermode.OnClick();
    EXPECT_LT(vergangen(), 20s);
    EXPECT_FALSE(t.Messwerttabelle[0].TextMatrix(2, 2).empty());
    programm.sim.Stop();

    std::ifstream log(programm.zuhause.path() / "machine-sim.txt");
    std::stringstream s;
    s << log.rdbuf();
    const std::string spur = s.str();
    std::size_t ab = spur.find(Moduswort(64, 10));
    ASSERT_NE(ab, std::string::npos) << spur.substr(0, 2000);
    // Drive n goes off with code 11 + 2n, so these are drives 0 to 3. Each search starts at the
    // previous hit, so an off code logged before drive 0 went on, or out of this order, does not
    // count.
    for (int code : {11, 13, 15, 17}) {
        ab = spur.find(Moduswort(64, code), ab);
        ASSERT_NE(ab, std::string::npos) << "no off code " << code << " after drive 0 on";
    }
    // The mode word must return to [0, 0] after the last off code, 17; an earlier one does not
    // satisfy this.
    EXPECT_NE(spur.find(Moduswort(0, 0), ab), std::string::npos);
}

// The standard tester against machine-sim's standard machine: entered through the menu (235),
// suction turbine on, lift 0 raised until the tool stops it at its end switch, then closed.
TEST(TesterEndToEndTest, TheStandardMachineRunsTheClicksAndEndsWithEverythingOffInNormalMode) {
    EchtesProgramm programm({"--com", "1", "--family", "standard", "--trace"});
    ASSERT_TRUE(programm.bereit);
    tester::TesterFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    f.VScroll.SetValue(0);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);

    auto& t = programm.anwendung.Fenster<tester::frmtesting>();
    const auto start = std::chrono::steady_clock::now();
    const auto vergangen = [start] { return std::chrono::steady_clock::now() - start; };
    programm.schleife.When([&] { return t.SchleifeLaeuft(); },
                           [&] {
                               t.Messwerttabelle[0].ClickCell(2, 0);
                               t.OptionEin[1].ClickByUser();
                               t.Option1ES[0].ClickByUser();
                               // The test never clicks Option2ES[0]; the tester selects it itself
                               // when the lift is stopped at its end switch. The 15 s limit closes
                               // the window even if that does not happen, and the check after the
                               // run then fails.
                               programm.schleife.When(
                                   [&] { return t.Option2ES[0].Value() || vergangen() > 15s; },
                                   [&] { t.CloseByUser(); });
                           });
    ASSERT_TRUE(f.mnuTestermode.OnClick);
    f.mnuTestermode.OnClick();
    EXPECT_LT(vergangen(), 25s);
    EXPECT_TRUE(t.Option2ES[0].Value());
    EXPECT_FALSE(t.Messwerttabelle[0].TextMatrix(2, 2).empty());
    programm.sim.Stop();

    std::ifstream log(programm.zuhause.path() / "machine-sim.txt");
    std::stringstream s;
    s << log.rdbuf();
    const std::string spur = s.str();
    std::size_t ab = 0;
    // The lines must appear in this order, with others allowed in between, because each search
    // begins at the last hit. So code 130 counts only after the lift reached its upper end, which
    // shows the stop was a reaction to the switch, and code 100 with drive 1 off only after the
    // lift stopped.
    for (const char* zeile :
         {"tester: test mode on", "tester: code 103", "tester: drive 1 on", "tester: code 131",
          "tester: lift 0 moves", "tester: lift 0 at its upper", "tester: code 130",
          "tester: lift 0 stopped", "tester: code 100", "tester: drive 1 off",
          "tester: test mode ends"}) {
        const std::size_t hier = spur.find(zeile, ab);
        ASSERT_NE(hier, std::string::npos) << "missing after the last step: " << zeile << "\n"
                                           << spur.substr(0, 4000);
        ab = hier;
    }
}

}  // namespace
