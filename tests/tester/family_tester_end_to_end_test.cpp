// The real program against machine-sim on a pseudo-terminal linked as COM1, a Dravlon T21F on
// its CAN route, a hybrid ZW23 machine and an STM32 head machine of type 107: connect, open the
// tester by its menu, tick rows, switch a drive (and a lift), close; the simulator's log shows the
// writes and the stop. Real time, every wait bounded.

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tester/frm_dravlon_testermode.h"
#include "tester/frm_hybrid_testermode.h"
#include "tester/frm_m_kopf_stm32_tester.h"
#include "tester/frm_m_kopf_stm32_tester_t470k.h"
#include "tester/tester_windows.h"
#include "tests/shell/real_program.h"
#include "ui/loop.h"

namespace {

using namespace std::chrono_literals;
using endtoend::EchtesProgramm;

// One whole session: starts the program and the simulator, connects, opens the tester, runs
// `schalten` once the window's loop turns, closes when `fertig` holds, and returns the simulator's
// log for the order check. `position` is the family's place on the main window's scroll bar.
template <class F>
std::string Lauf(const std::vector<std::string>& simArgs, int position,
                 const std::function<void(F&)>& schalten, const std::function<bool(F&)>& fertig) {
    EchtesProgramm programm(simArgs);
    EXPECT_TRUE(programm.bereit);
    // EXPECT only records a failure, and ASSERT cannot be used in a function that returns a value,
    // so the early return is written out. The empty log then fails the caller's order check as
    // well.
    if (!programm.bereit) return {};
    tester::TesterFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    // The family has to be chosen before the click on the computer picture, because that click
    // connects.
    f.VScroll.SetValue(position);
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(programm.anwendung.P().verbindung.Online, 1);

    auto& t = programm.anwendung.Fenster<F>();
    // The clock starts before the window opens, so the 15 s and 25 s limits below count the
    // opening too.
    const auto start = std::chrono::steady_clock::now();
    const auto vergangen = [start] { return std::chrono::steady_clock::now() - start; };
    // Registered before the menu click on purpose: the click opens the tester and its loop runs
    // inside that call, so nothing written after the call could act on the open window.
    programm.schleife.When([&] { return t.SchleifeLaeuft(); },
                           [&] {
                               // Column 0 is the tick of a row, and row 2 is the first measured
                               // row of both tables. Their values are expected in column 2 after
                               // the close.
                               t.Messwerttabelle[0].ClickCell(2, 0);
                               t.Messwerttabelle[1].ClickCell(2, 0);
                               schalten(t);
                               programm.schleife.When(
                                   [&] { return fertig(t) || vergangen() > 15s; },
                                   [&] { t.CloseByUser(); });
                           });
    EXPECT_TRUE(f.mnuTestermode.OnClick);
    if (f.mnuTestermode.OnClick) f.mnuTestermode.OnClick();
    EXPECT_LT(vergangen(), 25s);
    // Read after the close, so the cells must have been filled during the run and must keep their
    // text when the window goes.
    EXPECT_FALSE(t.Messwerttabelle[0].TextMatrix(2, 2).empty());
    EXPECT_FALSE(t.Messwerttabelle[1].TextMatrix(2, 2).empty());
    // Stopped before the log is read, so that the file is not still being written and the lines of
    // the closing stop can be in it.
    programm.sim.Stop();
    std::ifstream log(programm.zuhause.path() / "machine-sim.txt");
    std::stringstream s;
    s << log.rdbuf();
    return s.str();
}

// Each text in order, the next searched after the one before.
void InFolge(const std::string& spur, const std::vector<std::string>& texte) {
    std::size_t ab = 0;
    for (const std::string& t : texte) {
        ab = spur.find(t, ab);
        // ASSERT leaves only this helper, at the first text not found; the message shows at most
        // the first 3000 characters of the log.
        ASSERT_NE(ab, std::string::npos) << "missing in order: " << t << "\n"
                                         << spur.substr(0, 3000);
    }
}

TEST(FamilyTesterEndToEndTest, TheDravlonDriveAndLiftRunAndStopAtTheClose) {
    using tester::DravlonTestermode;
    const std::string spur = Lauf<DravlonTestermode>(
        {"--com", "1", "--family", "dravlon", "--type", "34"}, 3,
        [](DravlonTestermode& t) {
            t.OptionEin[1].ClickByUser();
            t.Heben[0].ClickByUser();
        },
        // The lift has reached its end and the tester stopped it.
        [](DravlonTestermode& t) { return t.Halt[0].Value(); });
    // The drive click sends 3 and the lift click 11; 13 stops the lift at its end switch. The
    // close brings 100, which turns drive 1 off, and then the word 0, 0. Lines in between are
    // ignored, such as the 16 that stops the second lift.
    InFolge(spur, {"tester: mode word 64, 100", "tester: mode word 64, 100",
                   "tester: mode word 64, 3", "tester: mode word 64, 11",
                   "tester: lift 0 at its upper end switch", "tester: mode word 64, 13",
                   "tester: mode word 64, 100", "tester: drive 1 off", "tester: mode word 0, 0"});
}

TEST(FamilyTesterEndToEndTest, TheHybridDrivesRunAndTheLeaveRewritesTheWords) {
    using tester::HybridTestermode;
    // The end condition is polled many times, so this flag keeps the click inside it to a single
    // one. It lives outside the lambda to last from one poll to the next.
    bool geschaltet = false;
    const std::string spur = Lauf<HybridTestermode>(
        {"--com", "1", "--family", "hybrid", "--type", "11"}, 1,
        // The drives wait for the start sequence.
        [](HybridTestermode&) {},
        [&geschaltet](HybridTestermode& t) {
            // The start sequence has ended: switch the turbine, which brings the brush along.
            if (!geschaltet && t.FrameAntrieb[1].Enabled() && t.FrameAntrieb[0].Enabled() &&
                !t.Messwerttabelle[0].TextMatrix(2, 2).empty()) {
                t.OptionEin[1].ClickByUser();
                geschaltet = true;
                // The click has only just been made; its sequence needs further loop turns before
                // its end can be judged.
                return false;
            }
            // The follow-up sequence of the brush has ended too.
            return geschaltet && t.OptionEin[0].Value() && t.FrameAntrieb[0].Enabled() &&
                   t.Warteschlange().Leer();
        });
    // Output word 0006 is 0002 with 0004 added: the second switch keeps the bit of the first. The
    // last three texts are the words written again on leaving.
    InFolge(spur,
            {"tester: control word 0000", "tester: control word 8000", "tester: output word 0002",
             "tester: output bit 1 on", "tester: output word 0006", "tester: control word 0000",
             "tester: output word 00FF", "tester: word at 1548 0000"});
}

// An STM32 head machine is known only after the detection that follows the connect. Each click
// goes once the one before is through; the simulator's log comes back.
template <class F>
std::string KopfLauf(const std::string& typ, const std::vector<std::function<void(F&)>>& klicks) {
    // The type goes in as text because it is a command line argument; further down the detected
    // number is turned into text to compare with it.
    EchtesProgramm programm({"--com", "1", "--family", "stm32head", "--type", typ});
    EXPECT_TRUE(programm.bereit);
    if (!programm.bereit) return {};
    tester::TesterFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(p.verbindung.Online, 1);
    const auto start = std::chrono::steady_clock::now();
    const auto vergangen = [start] { return std::chrono::steady_clock::now() - start; };
    // Waits for the bus configuration to become valid, at most 10 s. On a timeout the run goes on,
    // and the type check below shows whether the detection got through.
    while (p.module.BuskonfigGueltig != state::kWahr && vergangen() < 10s)
        programm.schleife.DoEvents();
    EXPECT_EQ(std::to_string(p.maschine.Maschinentyp), typ);

    auto& t = programm.anwendung.Fenster<F>();
    std::size_t schritt = 0;
    // The window can take the next click when no command waits, its queue is empty and the click
    // lock is off. All three are needed, since a click may still be pending in any of them.
    const auto frei = [&t] {
        return !state::Gesetzt(t.KommandoWartet) && t.Warteschlange().Leer() &&
               !state::Gesetzt(t.KlickSperre);
    };
    programm.schleife.When([&] { return t.SchleifeLaeuft(); },
                           [&] {
                               t.Messwerttabelle[0].ClickCell(2, 0);
                               t.Messwerttabelle[1].ClickCell(2, 0);
                               programm.schleife.When(
                                   [&] {
                                       // The condition itself makes the clicks, one per poll at
                                       // most. `frei()` is asked again afterwards, so a click that
                                       // has just queued something holds the close back. With two
                                       // clicks `schritt` goes 0, 1, 2, and the close waits for 2,
                                       // a free window and both cells filled.
                                       if (schritt < klicks.size() && frei()) klicks[schritt++](t);
                                       return (schritt == klicks.size() && frei() &&
                                               !t.Messwerttabelle[0].TextMatrix(2, 2).empty() &&
                                               !t.Messwerttabelle[1].TextMatrix(2, 2).empty()) ||
                                              vergangen() > 25s;
                                   },
                                   [&] { t.CloseByUser(); });
                           });
    EXPECT_TRUE(f.mnuTestermode.OnClick);
    if (f.mnuTestermode.OnClick) f.mnuTestermode.OnClick();
    EXPECT_LT(vergangen(), 30s);
    // After the 25 s limit the window closes whatever was done, so this check tells a finished run
    // from one that was cut off.
    EXPECT_EQ(schritt, klicks.size());
    EXPECT_FALSE(t.Messwerttabelle[0].TextMatrix(2, 2).empty());
    EXPECT_FALSE(t.Messwerttabelle[1].TextMatrix(2, 2).empty());
    programm.sim.Stop();
    std::ifstream log(programm.zuhause.path() / "machine-sim.txt");
    std::stringstream spur;
    spur << log.rdbuf();
    return spur.str();
}

TEST(FamilyTesterEndToEndTest, TheHeadTestersOutputChainAndLiftGoOutAndTheCloseSwitchesAllOff) {
    using tester::M_KopfSTM32_Tester;
    const std::string spur = KopfLauf<M_KopfSTM32_Tester>(
        "107", {// A chain: its own code, then outputs 8 and 9 off.
                [](M_KopfSTM32_Tester& t) { t.OptionEin[7].ClickByUser(); },
                [](M_KopfSTM32_Tester& t) { t.Heben[0].ClickByUser(); }});
    // Module 4 code 19 is the option's own, 13 and 15 are the two outputs its chain switches off,
    // and module 5 code 9 is the lift. The second click waits for the chain, which keeps the
    // lift's code behind it.
    InFolge(spur, {"tester: module 4 code 19", "tester: module 4 code 13",
                   "tester: module 4 code 15", "tester: module 5 code 9",
                   "tester: all outputs off (1100)", "tester: test mode ends"});
}

TEST(FamilyTesterEndToEndTest, TheT470KDriveAndLiftGoOutAndTheCloseSwitchesAllOff) {
    using tester::M_KopfSTM32_Tester_T470K;
    const std::string spur = KopfLauf<M_KopfSTM32_Tester_T470K>(
        "170", {[](M_KopfSTM32_Tester_T470K& t) { t.OptionEin[0].ClickByUser(); },
                [](M_KopfSTM32_Tester_T470K& t) { t.Heben[0].ClickByUser(); }});
    // The all-off text stands once before the drive and lift codes and once after them, so both
    // the start and the close have to send it.
    InFolge(spur, {"tester: test mode on", "tester: all outputs off (2100)",
                   "tester: module 5 code 11", "tester: module 7 code 20",
                   "tester: all outputs off (2100)", "tester: test mode ends"});
}

}  // namespace
