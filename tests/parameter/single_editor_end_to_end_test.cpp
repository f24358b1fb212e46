// The real program against machine-sim simulating a Dravlon T310F on a pseudo-terminal, behind
// the CAN library's stand-in: the technician opens "Modulparameter", chooses the controller,
// reads it, changes a value, writes it and reads it back, then chooses the charger, which opens
// in the STM32 module editor reached by its name. Real time, every wait bounded.
#include <chrono>
#include <initializer_list>

#include "parameter/frm_dravlon_parameter.h"
#include "parameter/frm_dravlon_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/parameter_windows.h"
#include "tests/shell/real_program.h"

namespace {

using namespace std::chrono_literals;
using endtoend::EchtesProgramm;

TEST(SingleEditorEndToEndTest, TheT310FControllerIsReadWrittenAndItsChargerChosen) {
    EchtesProgramm programm({"--com", "1", "--family", "dravlon", "--type", "35"});
    ASSERT_TRUE(programm.bereit);
    shell::Anwendung& a = programm.anwendung;
    parameter::ParameterFensterRegistrieren(a);
    programm.Starten();
    shell::frmService& f = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    f.VScroll.SetValue(3);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    ASSERT_EQ(p.maschine.Maschinentyp, 35);

    auto& auswahl = a.Fenster<parameter::DravlonParameter_Auswahl>();
    auto& editor = a.Fenster<parameter::DravlonParameter>();
    auto text = [&](int i, int g) {
        return p.texte.Texte[static_cast<std::size_t>(i)][static_cast<std::size_t>(g)];
    };
    // No default image ships: its notice is closed as a person closes it.
    shell::frmMeldung& box = a.Fenster<shell::frmMeldung>();
    auto schliessen = [&] {
        programm.schleife.When(
            [&] { return box.Visible() && box.Labelmeldung.Caption() == text(15, 6); },
            [&] { box.CloseByUser(); });
    };
    schliessen();
    f.mnuDravlonKompaktparameter.ClickByUser();
    ASSERT_TRUE(auswahl.Visible());
    ASSERT_GE(auswahl.Modultyp.ListCount(), 2);
    auswahl.Modultyp.SelectItemByUser(0);
    auswahl.ok.ClickByUser();
    ASSERT_TRUE(editor.Visible());
    EXPECT_EQ(editor.Statuszeile.Caption(), text(18, 6));

    editor.Tabelle.ClickCell(4, 10);
    for (int taste : std::initializer_list<int>{'4', '2', 13})
        editor.Tabelle.HandleKeyDown(taste, 0);
    ASSERT_EQ(p.abbilder.KompaktWerte[3], 42);
    editor.WriteMaschine.ClickByUser();
    EXPECT_EQ(editor.Statuszeile.Caption(), text(21, 6));
    p.abbilder.KompaktWerte[3] = 0;
    editor.ReadMaschine.ClickByUser();
    EXPECT_EQ(editor.Statuszeile.Caption(), text(18, 6));
    EXPECT_EQ(p.abbilder.KompaktWerte[3], 42);
    editor.Abbruch.ClickByUser();
    EXPECT_FALSE(editor.Visible());

    auswahl.Show();
    schliessen();  // nor do the charger's
    auswahl.Modultyp.SelectItemByUser(1);
    auswahl.ok.ClickByUser();
    EXPECT_FALSE(auswahl.Visible());
    EXPECT_EQ(p.auswahl.LeseAnzahlGesamt, 33);
    EXPECT_EQ(p.auswahl.ModulTyp, 2);
    EXPECT_TRUE(a.Fenster<parameter::M_KopfSTM32_Parameter_Modul>().Visible());
}

}  // namespace
