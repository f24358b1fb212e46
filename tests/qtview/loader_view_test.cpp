// A display-text loader as the Qt view shows it during a transfer: a long text in the first
// status panel leaves the progress in the last one on the bar.
#include <QCoreApplication>

#include "displaytext/displaytext_windows.h"
#include "displaytext/frm_load_texte.h"
#include "layout_content_checks.h"
#include "qt_program.h"
#include "shell/frm_service.h"

namespace {

TEST(LoaderViewTest, TheProgressPanelStaysOnTheBarBesideALongFirstPanel) {
    QtProgramm programm;
    shell::Anwendung& a = programm.Starten();
    programm.app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
    displaytext::DisplaytextFensterRegistrieren(a);
    a.Start();
    a.Fenster<shell::frmService>().mnuofflinemode_Click();
    auto& w = a.Fenster<displaytext::frmLoadTexte>();
    w.Show();
    programm.loop.Post([] {});
    programm.loop.DoEvents();
    ASSERT_TRUE(w.Visible());
    w.StatusBar1.Panel("Spalte1").SetText(
        "Tabelle 3 von 18: Displaytexte werden in die Maschine übertragen ...");
    w.StatusBar1.Panel("Spalte2").SetText("Block 17/32");
    w.StatusBar1.Panel("Spalte3").SetText("||||||||||||||||||||||||      79 % übertragen");
    programm.view->Sync();
    QCoreApplication::processEvents();  // the bar lays its panels out anew
    QWidget* bar = programm.view->WidgetOf(w.StatusBar1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(layoutcheck::StatusPanelFault(*bar), "");
    w.Unload();
}

}  // namespace
