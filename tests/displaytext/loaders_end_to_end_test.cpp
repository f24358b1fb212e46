// The real program against machine-sim (standard family) on a pseudo-terminal linked as COM1:
// "Displaytexte laden..." opens the loader with the connected model chosen; one language goes
// out block by block to the done text. Real time, every wait bounded.
#include <gtest/gtest.h>

#include <chrono>

#include "displaytext/displaytext_windows.h"
#include "displaytext/frm_load_texte.h"
#include "tests/shell/real_program.h"
#include "ui/loop.h"

namespace loaders_end_to_end_test {

TEST(DisplayLoadersEndToEndTest, OneLanguageReachesTheStandardHead) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard"});
    ASSERT_TRUE(programm.bereit);
    ASSERT_TRUE(endtoend::BeispieleSchreiben(programm.zuhause.path(), "standard"));
    displaytext::DisplaytextFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    f.VScroll.SetValue(0);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(programm.anwendung.P().verbindung.Online, 1);

    auto& w = programm.anwendung.Fenster<displaytext::frmLoadTexte>();
    const auto& texte = programm.anwendung.P().texte.Texte;
    std::string ende;
    int modell = -1;
    programm.schleife.When([&w] { return w.Visible(); },
                           [&] {
                               modell = w.Maschinentyp.ListIndex();
                               w.Sprache1.SelectItemByUser(2);
                               const auto start = std::chrono::steady_clock::now();
                               w.Start.ClickByUser();
                               EXPECT_LT(std::chrono::steady_clock::now() - start,
                                         std::chrono::seconds(40));
                               ende = w.StatusBar1.Panel("Spalte1").Text();
                               w.Fertig.ClickByUser();
                           });
    f.mnuLoadDisplaytexte.ClickByUser();
    EXPECT_EQ(modell, programm.anwendung.P().maschine.Maschinentyp);
    EXPECT_EQ(ende, texte[10][7]);
    EXPECT_FALSE(w.Visible());
    programm.sim.Stop();
}

}  // namespace loaders_end_to_end_test
