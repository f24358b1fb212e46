// The module-status views of the standard and hybrid-module families: panels and cells from the
// module table and the status bytes, and the refresh pace on the virtual clock.
#include <vector>

#include "status/frm_m_hybridmodul_modulkonfig.h"
#include "status/frm_modul_konfig.h"
#include "tests/status/view_rig.h"
#include "tests/support/case_names.h"

namespace statustest {
namespace {

using status::kHellgruen;
using status::kHellrot;
using status::kWeiss;

struct Zellerwartung {
    int panel;
    int zeile;
    std::string text;
    ui::Color farbe;  // 0: not checked
};

// b2, b3 and b4 go to StatB2, StatB3 and StatB4 and drive rows 2, 3 and 4. A set bit gives kJa in
// green in row 2, kNein in red in row 3 and kJa in red in row 4, save for modules whose rows are
// fixed.
struct Panelfall {
    std::string name;
    bool hybridmodul;
    std::vector<std::uint8_t> adressen;
    std::uint8_t b2 = 0, b3 = 0, b4 = 0;
    // A version of 0 makes that clean module count as absent even when its StatB2 bit is set; the
    // default keeps both present.
    std::uint8_t clean1 = 0x21, clean2 = 0x21;
    std::uint8_t variante0 = 0, varianteModul = 0;  // variants of the head and of the cross-check
    std::vector<Zellerwartung> zellen;
    std::vector<std::string> beschriftungen{};  // panel captions from panel 0 (empty: unchecked)
    friend void PrintTo(const Panelfall& f, std::ostream* os) { *os << f.name; }
};

class ModuleStatusPanelTest : public ViewRig, public ::testing::WithParamInterface<Panelfall> {
protected:
    ModuleStatusPanelTest() { EngineAnhalten(); }
};

TEST_P(ModuleStatusPanelTest, CellsFollowTheModuleTableAndTheStatusBytes) {
    const Panelfall& f = GetParam();
    for (std::size_t s = 0; s < f.adressen.size(); ++s) {
        p.module.ModulAdresse[s] = f.adressen[s];
        p.module.ModulVersion[s] = 0x12;
    }
    p.module.Cleanmodul1Version = f.clean1;
    p.module.Cleanmodul2Version = f.clean2;
    // Index 0 is the head here, although the module table lists the head as address 15. Its
    // partner in the cross-check is index 1 in the standard view and 3 in the hybrid-module view;
    // unequal values turn the head's row 1 red.
    p.module.ModulVarianteNachAdresse[0] = f.variante0;
    p.module.ModulVarianteNachAdresse[f.hybridmodul ? 3 : 1] = f.varianteModul;
    p.modus.StatB2 = f.b2;
    p.modus.StatB3 = f.b3;
    p.modus.StatB4 = f.b4;
    // The cast gives the conditional operator a common type; with two sibling view classes it
    // would not compile. Ansicht is called just for the family under test.
    status::Buskonfigurationsansicht& v = f.hybridmodul
                                              ? static_cast<status::Buskonfigurationsansicht&>(
                                                    Ansicht<status::M_Hybridmodul_Modulkonfig>())
                                              : Ansicht<status::frmModulKonfig>();

    // After the first pass the timer is armed for the next one.
    ZeigenBis(v, [&] { return v.TimerZyklus.Enabled(); });

    for (const Zellerwartung& z : f.zellen) {
        EXPECT_EQ(Text(v, z.panel, z.zeile), z.text) << "panel " << z.panel << " row " << z.zeile;
        if (z.farbe != 0) {
            EXPECT_EQ(Farbe(v, z.panel, z.zeile), z.farbe)
                << "panel " << z.panel << " row " << z.zeile;
        }
    }
    for (std::size_t k = 0; k < f.beschriftungen.size(); ++k)
        EXPECT_EQ(v.Frame_Modul[static_cast<int>(k)].Caption(), f.beschriftungen[k]);
    for (int k = 0; k < status::Buskonfigurationsansicht::kPanels; ++k) {
        // Panels fill from 0 without gaps, so three entries show panels 0 to 2 and arrows 0 and 1;
        // arrow k - 1 leads to panel k.
        const bool gezeigt = static_cast<std::size_t>(k) < f.adressen.size();
        EXPECT_EQ(v.Frame_Modul[k].Visible(), gezeigt) << "panel " << k;
        if (k > 0) {
            EXPECT_EQ(v.VerbindungSichtbar(k - 1), gezeigt) << "arrow " << k - 1;
        }
    }
}

// In the standard view addresses 1, 2 and 3 use bits 1, 2 and 3 of StatB2, so 4 | 8 sets both
// clean modules; address 2 is red all the same because its version is 0. Addresses 7 and 9 share
// bit 7, so 128 moves both. The head takes bit 0 of StatB4 and ignores StatB3, even at 0xFF.
// Address 11 of the hybrid-module view keeps its state with 0xFF in all three bytes. A variant
// mismatch marks head and drive in the standard view but just the head in the hybrid-module view.
INSTANTIATE_TEST_SUITE_P(
    Families, ModuleStatusPanelTest,
    ::testing::Values(
        Panelfall{"standard head alone is good",
                  false,
                  {15},
                  0,
                  0,
                  0,
                  0x21,
                  0x21,
                  0,
                  0,
                  {{0, 0, "1.2", 0},
                   {0, 1, "0", kWeiss},
                   {0, 2, kJa, kHellgruen},
                   {0, 3, kJa, kHellgruen},
                   {0, 4, kNein, kHellgruen}},
                  {"(1,2)"}},
        Panelfall{"StatB4 bit 0 turns the head's row 4 red",
                  false,
                  {15},
                  0,
                  0xFF,
                  1,
                  0x21,
                  0x21,
                  0,
                  0,
                  {{0, 2, kJa, kHellgruen}, {0, 3, kJa, kHellgruen}, {0, 4, kJa, kHellrot}}},
        Panelfall{"clean module 1 without its version counts as absent",
                  false,
                  {15, 2, 3},
                  4 | 8,
                  0,
                  0,
                  0,
                  0x21,
                  0,
                  0,
                  {{1, 2, kNein, kHellrot}, {2, 2, kJa, kHellgruen}},
                  {"(1,2)", "(3,2)-1", "(3,2)-2"}},
        Panelfall{"StatB3 bit 1 marks the drive module's configuration",
                  false,
                  {15, 1},
                  2,
                  2,
                  0,
                  0x21,
                  0x21,
                  0,
                  0,
                  {{1, 2, kJa, kHellgruen}, {1, 3, kNein, kHellrot}, {1, 4, kNein, kHellgruen}},
                  {"(1,2)", "(2,2)"}},
        Panelfall{"addresses 7 and 9 follow the same bit 7",
                  false,
                  {15, 7, 9},
                  128,
                  0,
                  128,
                  0x21,
                  0x21,
                  0,
                  0,
                  {{1, 2, kJa, kHellgruen},
                   {2, 2, kJa, kHellgruen},
                   {1, 4, kJa, kHellrot},
                   {2, 4, kJa, kHellrot}},
                  {"(1,2)", "(6,2)", "(2,2)-2"}},
        Panelfall{"the service module stays green whatever the bytes say",
                  false,
                  {15, 8},
                  0,
                  0xFF,
                  0xFF,
                  0x21,
                  0x21,
                  0,
                  0,
                  {{1, 2, kJa, kHellgruen}, {1, 3, kJa, kHellgruen}, {1, 4, kNein, kHellgruen}},
                  {"(1,2)", "(7,2)"}},
        Panelfall{"standard variant mismatch marks the head and the drive",
                  false,
                  {15, 1},
                  2,
                  0,
                  0,
                  0x21,
                  0x21,
                  2,
                  0,
                  {{0, 1, "0", kHellrot}, {1, 1, "0", kHellrot}}},
        Panelfall{"hybrid module address 11 always shows the bit-clear state",
                  true,
                  {15, 11},
                  0xFF,
                  0xFF,
                  0xFF,
                  0x21,
                  0x21,
                  0,
                  0,
                  {{1, 2, kNein, kHellrot}, {1, 3, kJa, kHellgruen}, {1, 4, kNein, kHellgruen}},
                  {"(1,2)", "(16,2)-1"}},
        Panelfall{"hybrid module service module stays green",
                  true,
                  {15, 13},
                  0,
                  0xFF,
                  0xFF,
                  0x21,
                  0x21,
                  0,
                  0,
                  {{1, 2, kJa, kHellgruen}, {1, 3, kJa, kHellgruen}, {1, 4, kNein, kHellgruen}},
                  {"(1,2)", "(7,2)"}},
        Panelfall{"hybrid module masks differ per row",
                  true,
                  {15, 1, 5, 8},
                  1 | 16 | 128,
                  0,
                  2 | 128,
                  0,
                  0x21,
                  0,
                  0,
                  {{1, 2, kJa, kHellgruen},
                   {1, 4, kJa, kHellrot},
                   {2, 2, kNein, kHellrot},
                   {3, 2, kJa, kHellgruen},
                   {3, 4, kJa, kHellrot}},
                  {"(1,2)", "(13,2)-1", "(15,2)-1", "(4,2)-2"}},
        Panelfall{"hybrid module mismatch marks only the head",
                  true,
                  {15, 3},
                  0,
                  0,
                  0,
                  0x21,
                  0x21,
                  0,
                  2,
                  {{0, 1, "0", kHellrot}, {1, 1, "0", kWeiss}}}),
    testsupport::FallName());

struct Revisionsfall {
    std::uint8_t version;
    std::string text;
    friend void PrintTo(const Revisionsfall& f, std::ostream* os) {
        *os << "version " << int(f.version) << " shows " << f.text;
    }
};

class RevisionTextTest : public ViewRig, public ::testing::WithParamInterface<Revisionsfall> {
protected:
    RevisionTextTest() { EngineAnhalten(); }
};

// Each nibble is one hexadecimal digit, so 0x2A reads 2.A and 0x05 keeps its leading zero as 0.5.
// The variant in row 1 is hexadecimal too but has no dot: 0x1F reads 1F.
TEST_P(RevisionTextTest, HighAndLowNibbleInHexadecimalInBothViews) {
    p.module.ModulAdresse[0] = 15;
    p.module.ModulVersion[0] = GetParam().version;
    p.module.ModulVariante[0] = 0x1F;
    // The views run one after the other on the same module table, so both must give the same text
    // from the same bytes.
    for (status::Buskonfigurationsansicht* v :
         {static_cast<status::Buskonfigurationsansicht*>(&Ansicht<status::frmModulKonfig>()),
          static_cast<status::Buskonfigurationsansicht*>(
              &Ansicht<status::M_Hybridmodul_Modulkonfig>())}) {
        ZeigenBis(*v, [v] { return v->TimerZyklus.Enabled(); });
        EXPECT_EQ(Text(*v, 0, 0), GetParam().text);
        EXPECT_EQ(Text(*v, 0, 1), "1F");
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, RevisionTextTest,
                         ::testing::Values(Revisionsfall{0x2A, "2.A"}, Revisionsfall{0x05, "0.5"},
                                           Revisionsfall{0xF0, "F.0"}, Revisionsfall{0x18, "1.8"}),
                         testsupport::FallName());

// --- on the virtual clock -------------------------------------------------------------------

class ModuleStatusViewTest : public ViewRig {
protected:
    ModuleStatusViewTest() { EngineAnhalten(); }
    // Sets addresses only; versions and variants keep the rig's values, so a test that depends on
    // them writes them itself.
    void Module(std::vector<std::uint8_t> adressen) {
        for (std::size_t s = 0; s < adressen.size(); ++s) p.module.ModulAdresse[s] = adressen[s];
    }
    status::frmModulKonfig& v = Ansicht<status::frmModulKonfig>();
};

TEST_F(ModuleStatusViewTest, EachPassStartsHalfASecondAfterThePreviousOneEnded) {
    Module({15, 1, 2});
    // -1 marks a time that was not recorded, so the ASSERT_GE below catches a hook that did not
    // run.
    std::int64_t passEnde = -1, rot = -1;
    loop.When([&] { return v.TimerZyklus.Enabled(); },
              [&] {
                  // The one-shot timer was started when the pass ended.
                  passEnde = v.TimerZyklus.NextDue() - v.TimerZyklus.Interval();
                  // Changed between two passes, so the red cell can only come from the next one,
                  // and the time it appears marks the start of that pass.
                  p.modus.StatB4 = 1;
              });
    ZeigenBis(
        v, [&] { return Farbe(v, 0, 4) == kHellrot; }, [&] { rot = Now(); });
    ASSERT_GE(passEnde, 0);
    EXPECT_EQ(v.TimerZyklus.Interval(), 500);
    // The lower bound shows that the pause counts from the end of a pass. Counted from its start,
    // the red cell would come sooner by the length of the pass.
    EXPECT_GE(rot - passEnde, 500);
    EXPECT_LT(rot - passEnde, 500 + 20);  // the next pass starts with the head's panel
}

struct Hoehenfall {
    int eintraege;
    double faktor;
    friend void PrintTo(const Hoehenfall& f, std::ostream* os) {
        *os << f.eintraege << " entries give " << f.faktor;
    }
};

class HeightAfterPassTest : public ModuleStatusViewTest,
                            public ::testing::WithParamInterface<Hoehenfall> {};

TEST_P(HeightAfterPassTest, TheWindowTakesTheShareOfTheScreenHeight) {
    const std::uint8_t adressen[] = {15, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The two pointers select the vector's range constructor, so the list holds the first
    // eintraege addresses. A count above 10 would read past the array.
    Module({adressen, adressen + GetParam().eintraege});
    ZeigenBis(v, [&] { return v.TimerZyklus.Enabled(); });
    EXPECT_NEAR(v.Height(), 11520 * GetParam().faktor, 1);
    EXPECT_NEAR(v.Top(), (11520 - v.Height()) / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, HeightAfterPassTest,
                         ::testing::Values(Hoehenfall{1, 0.57}, Hoehenfall{5, 0.76},
                                           Hoehenfall{8, 0.95}),
                         testsupport::FallName());

TEST_F(ModuleStatusViewTest, AnUnlistedAddressEndsThePassWithoutResizing) {
    // 12 is not an address the standard view knows, so the pass stops at slot 1. The head in slot
    // 0 is done by then, the drive in slot 2 is not reached, and the resize at the end of a pass
    // is skipped. The timer is still armed, which is what ZeigenBis waits for.
    Module({15, 12, 1});
    p.modus.StatB2 = 2;
    ZeigenBis(v, [&] { return v.TimerZyklus.Enabled(); });
    EXPECT_NEAR(v.Height(), 11520 * 0.95, 1);  // as the activation left it
    EXPECT_EQ(Text(v, 0, 4), kNein);           // the head was refreshed ...
    EXPECT_EQ(Text(v, 2, 2), "");              // ... the drive behind address 12 never
    EXPECT_EQ(v.Frame_Modul[1].Caption(), "");
}

TEST_F(ModuleStatusViewTest, AnEmptyListShowsNoPanelAndRunsNoRefresh) {
    v.Show();  // returns at once: there is nothing to refresh
    EXPECT_FALSE(v.SchleifeLaeuft());
    EXPECT_FALSE(v.TimerZyklus.Enabled());
    EXPECT_FALSE(v.Frame_Modul[0].Visible());
    EXPECT_NEAR(v.Height(), 11520 * 0.95, 1);
    v.Abbruch.ClickByUser();
}

TEST_F(ModuleStatusViewTest, AMinimisedWindowIsNotReArmedAndResizesOnceRestored) {
    Module({15});
    bool warNichtAngestossen = false;
    loop.When([&] { return v.TimerZyklus.Enabled(); },
              [&] {
                  // Minimised while the timer is armed and checked 3000 ms later, six times the
                  // pause of 500 ms, so the pending tick has long passed and a timer found
                  // disabled was not started again.
                  v.SetWindowState(ui::WindowState::Minimized);
                  const std::int64_t spaeter = Now() + 3000;
                  // spaeter is captured by value because it is a local of the outer hook, which
                  // has returned by the time this condition is polled.
                  loop.When([&, spaeter] { return Now() >= spaeter; },
                            [&] {
                                warNichtAngestossen = !v.TimerZyklus.Enabled();
                                v.SetWindowState(ui::WindowState::Normal);
                                // 5000 matches no height the view computes for one entry, so a
                                // change away from it proves a resize after the restore, to 11520
                                // * 0.57 = 6566.4.
                                v.SetHeight(5000);
                            });
              });
    ZeigenBis(v,
              [&] { return v.Height() != 5000 && warNichtAngestossen && v.TimerZyklus.Enabled(); });
    EXPECT_TRUE(warNichtAngestossen);
    EXPECT_NEAR(v.Height(), 11520 * 0.57, 1);
}

TEST_F(ModuleStatusViewTest, AMaximisedWindowKeepsItsSizeAfterAPass) {
    Module({15});
    int paesse = 0;
    ui::Twips hoehe = 0;
    ui::Twips oben = 0;
    // The user maximises the window once the first pass has ended; the next pass must leave
    // its size and place alone (a maximised window cannot even be sized).
    loop.When([&] { return v.TimerZyklus.Enabled(); },
              [&] {
                  // The height of 5000 differs from the 6566.4 that a resize for one entry would
                  // give, and hoehe and oben are read after maximising, so a later resize would
                  // show.
                  v.Move(0, 0, 15360, 5000);
                  v.SetWindowState(ui::WindowState::Maximized);
                  hoehe = v.Height();
                  oben = v.Top();
                  ++paesse;
                  // The timer is still enabled when this hook runs, so it has to be seen disabled
                  // first; waiting straight for enabled would count the first pass twice.
                  loop.When([&] { return !v.TimerZyklus.Enabled(); },
                            [&] {
                                loop.When([&] { return v.TimerZyklus.Enabled(); },
                                          [&] { ++paesse; });
                            });
              });
    ZeigenBis(v, [&] { return paesse == 2; });
    EXPECT_EQ(v.State(), ui::WindowState::Maximized);
    EXPECT_EQ(v.Height(), hoehe);
    EXPECT_EQ(v.Top(), oben);
}

TEST_F(ModuleStatusViewTest, TheCrossCheckStaysRedUntilTheNextActivation) {
    Module({15, 1});
    p.module.ModulVarianteNachAdresse[0] = 2;
    loop.When([&] { return v.TimerZyklus.Enabled(); },
              [&] { p.module.ModulVarianteNachAdresse[1] = 2; });  // they agree now
    // 3000 ms leave room for several more passes after the values agree, so the red that remains
    // is not just a cell waiting for its refresh.
    const std::int64_t ende = Now() + 3000;
    ZeigenBis(v, [&] { return Now() >= ende; });
    EXPECT_EQ(Farbe(v, 0, 1), kHellrot);
    EXPECT_EQ(Farbe(v, 1, 1), kHellrot);
    // Showing the view again activates it anew, and that is when the comparison is made; the
    // agreeing values 2 and 2 turn both cells white.
    ZeigenBis(v, [&] { return v.TimerZyklus.Enabled(); });
    EXPECT_EQ(Farbe(v, 0, 1), kWeiss);
    EXPECT_EQ(Farbe(v, 1, 1), kWeiss);
}

TEST_F(ModuleStatusViewTest, ClosingByTheCloseBoxEndsTheRefresh) {
    Module({15});
    loop.When([&] { return v.TimerZyklus.Enabled(); }, [&] { v.CloseByUser(); });
    v.Show();  // returns: the close box stops the loop
    EXPECT_FALSE(v.Visible());
    EXPECT_FALSE(v.SchleifeLaeuft());
    EXPECT_EQ(p.status.ModulKonfigAbbruch, 1);
    EXPECT_EQ(umgebung.rahmenGezeigt, 1);
    EXPECT_EQ(v.Aktiviert, kFalsch);
}

TEST_F(ModuleStatusViewTest, ActivatingTheMainWindowAndTheViewAgainStartsNoSecondLoop) {
    Module({15, 1});
    bool zurueck = false;
    int tiefe = -1;
    loop.When([&] { return v.TimerZyklus.Enabled(); },
              [&] {
                  fenster->SetFocus();
                  // Taken before the view gets the focus back. A second refresh loop would hold
                  // SetFocus until the view closes; an equal depth right after the call shows that
                  // it returned without leaving one behind.
                  tiefe = loop.Depth();
                  v.SetFocus();  // a full activation while the loop runs
                  zurueck = loop.Depth() == tiefe;
                  // Only a refresh loop that still runs can bring this change to the screen, so
                  // the red cell shows that the first loop survived the second activation.
                  p.modus.StatB3 = 2;
              });
    ZeigenBis(v, [&] { return Farbe(v, 1, 3) == kHellrot; });
    EXPECT_TRUE(zurueck);
    EXPECT_EQ(Text(v, 1, 3), kNein);
    // Two activations build the view twice although they share a single loop.
    EXPECT_EQ(v.Aufbauten(), 2);
    EXPECT_FALSE(v.SchleifeLaeuft());
}

TEST_F(ModuleStatusViewTest, ActivationSetsHelpSizeAndStopFlag) {
    Module({15});
    p.sprache.HilfeSprachPfad = "C:\\Hilfe\\";
    p.status.ModulKonfigAbbruch = 1;  // an earlier view's
    // The flag is checked in the callback, while the view is still open, because closing the view
    // can set it to 1 again.
    ZeigenBis(
        v, [&] { return v.TimerZyklus.Enabled(); },
        [&] { EXPECT_EQ(p.status.ModulKonfigAbbruch, 0); });
    // The path is put straight in front of the file name, so HilfeSprachPfad has to end in a
    // backslash.
    EXPECT_EQ(umgebung.hilfe, "C:\\Hilfe\\SERVICEHELP.HLP");
    EXPECT_EQ(v.HelpContextID(), 20);
    EXPECT_NEAR(v.Width(), 15360 * 0.75, 1);
    EXPECT_EQ(v.Abbruch.Font().name, "Arial");
}

}  // namespace
}  // namespace statustest
