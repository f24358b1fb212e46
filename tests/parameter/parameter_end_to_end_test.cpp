// The real program against machine-sim on a pseudo-terminal linked as COM1, in real time:
// connect, "Modulparameter", the drive module read, a value changed and written, read back
// from the machine after reopening, and the machine back in normal operation when the
// selection closes. Every wait is bounded.
#include <chrono>
#include <functional>

#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/parameter_windows.h"
#include "tests/parameter/parameter_program.h"
#include "tests/shell/real_program.h"
#include "tests/support/real_loop_turns.h"

namespace {

using namespace std::chrono_literals;

TEST(ParameterEndToEndTest, TheDriveModuleIsReadChangedWrittenAndReadBack) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard", "--type", "0"});
    ASSERT_TRUE(programm.bereit);
    parameter::ParameterFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    shell::frmService& f = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    // Should a wait never end, the request ends as on a lost link.
    const auto notbremse = programm.NotbremseSetzen(30000);

    // A box waits for a person: the default file's notice is closed; should the checksum
    // box come, it is closed too, and the status tells.
    parametertest::JedeMeldungSchliessen(a, programm.schleife);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    f.mnumodparameter.ClickByUser();
    auto& auswahl = a.Fenster<parameter::frmparameter_auswahl>();
    ASSERT_TRUE(auswahl.Visible());
    EXPECT_EQ(auswahl.Maschinentyp.ListIndex(), 0);
    const int fahr = parametertest::ModulZeile(auswahl, p, 1);
    ASSERT_GE(fahr, 0);
    auswahl.Modultyp.SelectItemByUser(fahr);
    auswahl.ok.ClickByUser();
    auto& editor = a.Fenster<parameter::frmparameter_modul>();
    ASSERT_TRUE(editor.Visible());
    ASSERT_EQ(editor.Statuszeile.Caption(), p.texte.Texte[18][6]);

    // Row 5 has the factor 0.5: 11.5 is the raw byte 23.
    const std::uint8_t neu = p.abbilder.ParameterWerte[5][1] == 23 ? 24 : 23;
    editor.Tabelle.ClickCell(6, 10);
    for (char c : std::to_string(neu / 2) + (neu % 2 ? ".5" : "")) {
        int taste = c == '.' ? 190 : c;
        editor.Tabelle.HandleKeyDown(taste, 0);
    }
    int enter = 13;
    editor.Tabelle.HandleKeyDown(enter, 0);
    ASSERT_EQ(p.abbilder.ParameterWerte[5][1], neu);
    editor.WriteMaschine.ClickByUser();
    EXPECT_EQ(editor.Statuszeile.Caption(), p.texte.Texte[21][6]);

    editor.CloseByUser();
    ASSERT_TRUE(auswahl.Visible());
    p.abbilder.ParameterWerte[5][1] = 0;
    auswahl.Modultyp.SelectItemByUser(fahr);
    auswahl.ok.ClickByUser();
    EXPECT_EQ(p.abbilder.ParameterWerte[5][1], neu);
    editor.CloseByUser();

    auswahl.CloseByUser();
    testsupport::TurnsUntil(
        programm.schleife, [&] { return p.modus.ModusNormal == state::kWahr; }, 5s);
    EXPECT_EQ(p.modus.ModusNormal, state::kWahr);
    programm.schleife.Cancel(notbremse);
    f.DisplayComputer[0].ClickByUser();
}

}  // namespace
