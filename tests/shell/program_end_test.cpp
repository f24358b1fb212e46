// Ending the program: every way out de-initialises both maker libraries in order and ends at
// once, even while a question waits.
#include "shell/program_end.h"

#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"

namespace {

// Ends a started program through its menu entry or by closing the main window, then checks what is
// left: the exit exception that reaches the caller, the recorded library calls, the end flag and a
// loop that throws again. The second test does the same from inside a waiting question.
class ProgramEndTest : public ShellTest {};

struct Ende {
    const char* wie;
    bool canGewuenscht;
};

TEST_F(ProgramEndTest, EveryWayOutDeinitialisesBothLibrariesInOrderAndEndsAtOnce) {
    const Ende faelle[] = {{"menu", false}, {"menu", true}, {"close", false}, {"close", true}};
    for (const Ende& f : faelle) {
        SCOPED_TRACE(std::string(f.wie) + (f.canGewuenscht ? " with CAN" : ""));
        EigenesProgramm prog(Installationsbaum());
        prog.A().Start();
        prog.A().P().verbindung.CanGewuenscht = f.canGewuenscht ? state::kWahr : state::kFalsch;
        shell::frmService& haupt = prog.A().Fenster<shell::frmService>();
        if (std::string(f.wie) == "menu") {
            EXPECT_THROW(haupt.mnuFileExit.ClickByUser(), ui::ExitRequested);
        } else {
            EXPECT_THROW(haupt.CloseByUser(), ui::ExitRequested);
        }
        // With CAN wanted the DLNEX call is expected twice, giving QTRV, DLNEX, DLNEX; comparing
        // whole vectors checks order and number at once.
        std::vector<std::string> erwartet{"QTRV_Dll_DeInit", "DLNEX_DllDeInit"};
        if (f.canGewuenscht) erwartet.push_back("DLNEX_DllDeInit");
        EXPECT_EQ(prog.bibliotheken.aufrufe, erwartet);
        EXPECT_EQ(prog.A().P().shell.ProgrammEnde, 1);
        EXPECT_THROW(prog.loop.DoEvents(), ui::ExitRequested);
    }
}

TEST_F(ProgramEndTest, ClosingTheMainWindowEndsTheProgramWhileAQuestionWaits) {
    Starten();
    bool zurueck = false;
    // Registered before the question is asked, because that call does not return here: the exit
    // exception passes straight through it.
    Wenn("Parameter schreiben?", [this] { Haupt().CloseByUser(); });
    EXPECT_THROW(
        {
            Meldung().JaNeinFragen(state::Farbart::Keine, "Parameter schreiben?");
            zurueck = true;
        },
        ui::ExitRequested);
    EXPECT_FALSE(zurueck);
    EXPECT_TRUE(loop.ExitIsRequested());
    EXPECT_EQ(bibliotheken.aufrufe,
              (std::vector<std::string>{"QTRV_Dll_DeInit", "DLNEX_DllDeInit"}));
}

}  // namespace
