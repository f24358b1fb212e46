// The real program against machine-sim on a pseudo-terminal linked as COM1: connected by the
// computer picture, "Bus-Konfiguration ermitteln..." shows one panel per simulated module with
// good status cells, and `Abbruch` brings the main window's frames back. Real time, every wait
// bounded.
#include "status/frm_dravlon_konfiguration.h"
#include "status/frm_hybrid_konfiguration.h"
#include "status/frm_kompakt_konfiguration.h"
#include "status/frm_m_hybridmodul_modulkonfig.h"
#include "status/frm_m_kopf_stm32_modulkonfig.h"
#include "status/frm_modul_konfig.h"
#include "status/frm_stm32_kompakt_modulkonfig.h"
#include "status/status_windows.h"
#include "tests/shell/real_program.h"
#include "tests/support/case_names.h"

namespace {

TEST(BusViewEndToEndTest, TheStandardMachinesModulesShowWithGoodStatusCells) {
    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard", "--type", "0"});
    ASSERT_TRUE(programm.bereit);
    status::StatusFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);

    status::frmModulKonfig& v = programm.anwendung.Fenster<status::frmModulKonfig>();
    int module = 0;
    // The module count is the number of addresses before the first zero, at most ten. It decides
    // how many panels the test expects below.
    for (std::size_t s = 0; s < 10 && p.module.ModulAdresse[s] != 0; ++s) ++module;
    ASSERT_GE(module, 2);
    // True once the cycle timer runs and rows 2 to 4 of column 1 are light green in the grid of
    // each counted module. A cell without a background colour of its own counts as 0 and so as not
    // yet good.
    const auto gut = [&] {
        if (!v.TimerZyklus.Enabled()) return false;
        for (int k = 0; k < module; ++k) {
            for (int zeile = 2; zeile <= 4; ++zeile) {
                if (v.MSFlexGrid[k].Cell(zeile, 1).back.value_or(0) != status::kHellgruen)
                    return false;
            }
        }
        return true;
    };
    bool rahmenVerborgen = false, gesehen = false;
    // The watcher has to be in place before the menu click, because that click returns only after
    // the view has closed. The loop runs the check and the closing from inside it.
    programm.schleife.When(gut, [&] {
        gesehen = true;
        // Sampled before the click on Abbruch, which makes the frames visible again; after that
        // there would be nothing left to observe.
        rahmenVerborgen = !f.Frame_on_offline.Visible() && !f.FrameToolbox.Visible();
        v.Abbruch.ClickByUser();
    });
    // Should the cells never turn good, the view is closed all the same.
    const auto notbremse = programm.schleife.At(programm.uhr.NowMs() + 10000, [&] {
        if (v.Visible()) v.Abbruch.ClickByUser();
    });
    f.mnuBuskonfiguration.ClickByUser();  // returns when the view closes
    // The callback refers to local variables, so it must not stay scheduled once the view has
    // closed normally.
    programm.schleife.Cancel(notbremse);

    EXPECT_TRUE(gesehen) << "not every status cell turned good";
    EXPECT_TRUE(rahmenVerborgen);
    // Panels fill from index 0 without gaps: with two modules, panels 0 and 1 are visible and 2 to
    // 9 hidden.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(v.Frame_Modul[k].Visible(), k < module) << k;
    EXPECT_EQ(v.Frame_Modul[0].Caption(), p.texte.Texte[1][2]);
    EXPECT_FALSE(v.Visible());
    EXPECT_TRUE(f.Frame_on_offline.Visible());
    EXPECT_TRUE(f.FrameToolbox.Visible());
    EXPECT_EQ(p.status.ModulKonfigAbbruch, 1);
}

}  // namespace

namespace {

struct Busansichtfall {
    std::string familie;
    int position;  // of the family scroll bar; -1: found by detection
    // A plain function pointer lets one table hold a different window class per case, each handed
    // back as the common base.
    status::Buskonfigurationsansicht& (*ansicht)(shell::Anwendung&);
    friend void PrintTo(const Busansichtfall& f, std::ostream* os) { *os << f.familie; }
};

// One instantiation per window class gives the function pointer stored in the case; the returned
// reference converts to the base view.
template <class F>
status::Buskonfigurationsansicht& Ansicht(shell::Anwendung& a) {
    return a.Fenster<F>();
}

class BusViewFamilyEndToEndTest : public ::testing::TestWithParam<Busansichtfall> {};

TEST_P(BusViewFamilyEndToEndTest, TheMenuOpensTheFamilysViewWithItsPanelsAndAbbruchClosesIt) {
    const Busansichtfall& fall = GetParam();
    endtoend::EchtesProgramm programm({"--com", "1", "--family", fall.familie});
    ASSERT_TRUE(programm.bereit);
    status::StatusFensterRegistrieren(programm.anwendung);
    programm.Starten();
    shell::frmService& f = programm.anwendung.Fenster<shell::frmService>();
    state::Programm& p = programm.anwendung.P();
    // A family found by detection leaves the scroll bar untouched; the others are chosen before
    // the connecting click, so that the connection already knows the family.
    if (fall.position >= 0) f.VScroll.SetValue(fall.position);
    f.DisplayComputer[0].ClickByUser();
    const auto bis = programm.uhr.NowMs() + 5000;
    // The machine type may still be -1 when the click returns, so events are pumped until it is
    // set, for five seconds at most. If the type is already known the loop does not run.
    while (p.maschine.Maschinentyp == -1 && programm.uhr.NowMs() < bis)
        programm.schleife.DoEvents();
    ASSERT_EQ(p.verbindung.Online, 1);

    status::Buskonfigurationsansicht* v = &fall.ansicht(programm.anwendung);
    bool gezeigt = false;
    // Waiting for the timer as well as for visibility means the view has finished opening before
    // it is closed. The first panel is recorded here, while the view is still up.
    programm.schleife.When([&] { return v->Visible() && v->TimerZyklus.Enabled(); },
                           [&] {
                               gezeigt = v->Frame_Modul[0].Visible();
                               v->Abbruch.ClickByUser();
                           });
    const auto notbremse = programm.schleife.At(programm.uhr.NowMs() + 10000, [&] {
        if (v->Visible()) v->Abbruch.ClickByUser();
    });
    f.Imagetool[0].ClickByUser();  // the toolbox's bus-configuration icon
    programm.schleife.Cancel(notbremse);
    // Stays false if the emergency stop had to close the view, so a view that never got its timer
    // running fails here instead of hanging.
    EXPECT_TRUE(gezeigt);
    EXPECT_FALSE(v->Visible());
    EXPECT_TRUE(f.Frame_on_offline.Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Families, BusViewFamilyEndToEndTest,
    ::testing::Values(
        Busansichtfall{"hybridmodule", -1, &Ansicht<status::M_Hybridmodul_Modulkonfig>},
        Busansichtfall{"stm32head", -1, &Ansicht<status::M_KopfSTM32_Modulkonfig>},
        Busansichtfall{"hybrid", 1, &Ansicht<status::hybridKonfiguration>},
        Busansichtfall{"compact", 2, &Ansicht<status::kompaktKonfiguration>},
        Busansichtfall{"dravlon", 3, &Ansicht<status::dravlonKonfiguration>},
        Busansichtfall{"stm32compact", 4, &Ansicht<status::STM32_Kompakt_Modulkonfig>}),
    testsupport::FallName());

}  // namespace
