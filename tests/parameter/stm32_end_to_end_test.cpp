// The real program against machine-sim (an STM32 head of type 150) on a pseudo-terminal
// linked as COM1, in real time: "Modulparameter", the head read, a changed value written, and
// the machine holding it with a right checksum when it is read again. Every wait is bounded.
#include <chrono>

#include "comm/checksum.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/parameter_windows.h"
#include "tests/shell/real_program.h"
#include "tests/support/real_loop_turns.h"

namespace {

TEST(Stm32EndToEndTest, TheHeadIsReadChangedWrittenAndHeldWithItsChecksum) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "stm32head", "--type", "150"});
    ASSERT_TRUE(programm.bereit);
    parameter::ParameterFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    state::Programm& p = a.P();
    const auto notbremse = programm.NotbremseSetzen(30000);
    // No STM32 defaults ship: the notice about the missing file is closed as a person does.
    programm.schleife.When(
        [&] { return a.Erstellt<shell::frmMeldung>() && a.Fenster<shell::frmMeldung>().Visible(); },
        [&] { a.Fenster<shell::frmMeldung>().CloseByUser(); });

    shell::frmService& f = a.Fenster<shell::frmService>();
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    // The head's kind and modules come with the detection that follows the connect.
    testsupport::TurnsUntil(
        programm.schleife, [&] { return p.module.BuskonfigGueltig == state::kWahr; },
        std::chrono::seconds(10));
    ASSERT_EQ(p.maschine.Maschinentyp, 150);
    f.mnumodparameter.ClickByUser();
    auto& auswahl = a.Fenster<parameter::M_KopfSTM32_Parameter_Auswahl>();
    ASSERT_TRUE(auswahl.Visible());
    ASSERT_GE(auswahl.Modultyp.ListCount(), 1);
    ASSERT_EQ(p.auswahl.ModulTypZuordnung[0], 1);  // the head comes first
    auswahl.Modultyp.SelectItemByUser(0);
    auswahl.ok.ClickByUser();
    auto& editor = a.Fenster<parameter::M_KopfSTM32_Parameter_Modul>();
    ASSERT_TRUE(editor.Visible());
    ASSERT_EQ(editor.Statuszeile.Caption(), p.texte.Texte[18][6]);

    // A byte row of the list whose limits allow another value.
    auto& l = a.Zustand<parameter::Parameterlisten>();
    auto& werte = p.abbilder.ParameterWerte;
    int zeile = -1;
    for (int r = 1; r < 263 && zeile < 0; ++r) {
        const auto z = static_cast<std::size_t>(r);
        if (l.ParameterTyp[z][1] == 1 && l.ParameterMax[z][1] > l.ParameterMin[z][1] &&
            l.ParameterMax[z][1] <= 255 && l.ParameterMin[z][1] >= 0)
            zeile = r;
    }
    ASSERT_GE(zeile, 0);
    const auto z = static_cast<std::size_t>(zeile);
    const std::uint8_t neu = static_cast<std::uint8_t>(
        werte[z][1] == l.ParameterMin[z][1] ? l.ParameterMin[z][1] + 1 : l.ParameterMin[z][1]);
    werte[z][1] = neu;
    editor.WriteMaschine.ClickByUser();
    EXPECT_EQ(editor.Statuszeile.Caption(), p.texte.Texte[21][6]);

    werte[z][1] = static_cast<std::uint8_t>(neu + 1);
    editor.ReadMaschine.ClickByUser();
    EXPECT_EQ(editor.Statuszeile.Caption(), p.texte.Texte[18][6]);
    const auto& gelesen = p.abbilder.ParameterWerteMaschine;
    EXPECT_EQ(gelesen[z][1], neu);
    std::vector<std::uint8_t> block;
    for (std::size_t i = 0; i < 263; ++i) block.push_back(gelesen[i][1]);
    EXPECT_EQ(gelesen[263][1], comm::PruefsummeUeber(block));

    editor.CloseByUser();
    auswahl.CloseByUser();
    programm.schleife.Cancel(notbremse);
    f.DisplayComputer[0].ClickByUser();
}

}  // namespace
