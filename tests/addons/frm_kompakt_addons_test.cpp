// The compact add-on window against the simulated compact controller on program time.
#include "addons/frm_kompakt_addons.h"

#include <gtest/gtest.h>

#include "sim/addon_kits.h"
#include "tests/addons/addon_rig.h"

namespace {

using addontest::AddonRig;
using addontest::Drahtschreibung;

class CompactAddonsTest : public ::testing::Test {
protected:
    AddonRig rig{sim::Family::Compact, 20};

    addons::kompaktAddons& W() { return rig.A().Fenster<addons::kompaktAddons>(); }
    // The table's rows hold the battery the machine holds (its correction byte is 0).
    void MaschinenbatterieInZeilen(std::initializer_list<int> zeilen) {
        const auto bytes = sim::SampleCompactBatteryValues(20);
        rig.TabelleSchreiben(
            addontest::Beispieltabelle(zeilen, std::vector<int>(bytes.begin(), bytes.end())));
    }
    void SetUp() override {
        rig.ImmerOk(rig.T(2, 14));
        rig.ImmerOk(rig.T(1, 14));
    }
};

TEST_F(CompactAddonsTest, PreselectsTheLastMatchingRowAndWritesTheChosenOne) {
    rig.Verbinden();
    MaschinenbatterieInZeilen({1, 3});
    rig.Oeffnen();
    ASSERT_TRUE(W().Visible());
    // Type 20 offers rows 0, 1, 3, 4; rows 1 and 3 are equal: the later one wins.
    EXPECT_EQ(W().ComboAddon[0].ListCount(), 4);
    EXPECT_EQ(W().ComboAddon[0].ListIndex(), 2);
    EXPECT_EQ(W().LabelStatus.Caption(), rig.T(7, 15));
    EXPECT_TRUE(W().CommandAktivieren.Enabled());

    rig.M().ClearLogs();
    W().ComboAddon[0].SelectItemByUser(3);
    W().CommandAktivieren.ClickByUser();
    EXPECT_EQ(W().LabelStatus.Caption(), rig.T(3, 15));
    const std::vector<int> w = addontest::Zeilenwerte(4);
    const auto b = [&w](int von, int bis) {
        return std::vector<std::uint8_t>(w.begin() + von, w.begin() + bis);
    };
    const int K = rig.P().module.KopfAdresse;
    const std::vector<Drahtschreibung> erwartet{
        {13, K, 24, b(0, 6)}, {13, K, 32, b(6, 7)}, {13, K, 34, b(7, 10)}, {13, K, 38, b(10, 14)},
        {13, K, 43, b(14, 15)}};
    EXPECT_EQ(rig.Schreibungen(), erwartet);
}

TEST_F(CompactAddonsTest, AFailedReadPreselectsNothing) {
    rig.Verbinden();
    MaschinenbatterieInZeilen({1, 3});
    rig.M().InjectFault({sim::FaultKind::Silent, sim::kPersistent, std::uint8_t{7}});
    rig.Oeffnen();
    EXPECT_EQ(W().ComboAddon[0].ListIndex(), -1);
    // The silent machine costs the link, which closes the window while the correction byte is
    // read: the reading of the machine's state never starts on the closed window.
    EXPECT_FALSE(W().Loaded());
    EXPECT_NE(W().LabelStatus.Caption(), rig.T(6, 15));
    EXPECT_EQ(rig.P().postfach.Beschaeftigt, state::kFalsch);
}

TEST_F(CompactAddonsTest, AWriteThatFailsShowsFailureNeverDone) {
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        AddonRig r{sim::Family::Compact, 20};
        r.ImmerOk(r.T(2, 14));
        r.ImmerOk(r.T(1, 14));
        r.Verbinden();
        r.Oeffnen();
        addons::kompaktAddons& w = r.A().Fenster<addons::kompaktAddons>();
        w.ComboAddon[0].SelectItemByUser(0);
        // The machine falls silent at the n-th battery write: the link is given up.
        r.M().InjectFault({sim::FaultKind::Silent, sim::kPersistent, std::uint8_t{13}, n});
        bool fertigGezeigt = false;
        r.loop.When([&] { return w.LabelStatus.Caption() == r.T(3, 15); },
                    [&] { fertigGezeigt = true; });
        w.CommandAktivieren.ClickByUser();
        EXPECT_FALSE(fertigGezeigt);
        EXPECT_NE(w.LabelStatus.Caption(), r.T(3, 15));
        // A lost link unloads the window; one that stays open shows the failure.
        if (w.Loaded()) {
            EXPECT_EQ(w.LabelStatus.Caption(), r.T(5, 15));
        }
    }
}

TEST_F(CompactAddonsTest, AnUnwritableValueKeepsTheWindowClosed) {
    std::string t = addontest::Beispieltabelle();
    t.replace(t.find(";11;"), 4, ";256;");  // row 0, value 1
    rig.TabelleSchreiben(t);
    rig.Verbinden();
    const bool& gezeigt = rig.SchliessenWenn(rig.T(3, 9));
    rig.Oeffnen();
    EXPECT_FALSE(W().Visible());
    EXPECT_TRUE(gezeigt);
}

TEST_F(CompactAddonsTest, AMissingTableKeepsTheWindowClosedAndIsNotCreated) {
    const std::string pfad = rig.A().HostPfad(rig.P().pfade.MaschinendatenPfad + "Batterie.txt");
    (void)platform::RemoveFile(pfad);
    rig.Verbinden();
    const bool& gezeigt = rig.SchliessenWenn(rig.T(3, 9));
    rig.Oeffnen();
    EXPECT_FALSE(W().Visible());
    EXPECT_TRUE(gezeigt);
    EXPECT_FALSE(platform::PathExists(pfad));
}

struct Korrekturfall {
    std::uint8_t byte;
    int wert7;
    int wert16;
    int erwartet;
};

TEST(CompactCorrection, AdjustsValueSevenOfEveryRow) {
    const Korrekturfall faelle[] = {
        {0x05, 100, 7, 105}, {0xFA, 100, 7, 95}, {0x00, 100, 7, 107}, {0xFF, 100, -7, 93},
        {0x80, 100, 0, 100},  // -127: its magnitude is not below 100
        {0x05, 0, 7, 0},      {0x00, 5, 5, 5},
    };
    for (const Korrekturfall& f : faelle) {
        state::Anbausatzzustand t;
        t.BatterieParameter[0][6] = f.wert7;
        t.BatterieParameter[0][15] = f.wert16;
        int korrektur = 0;
        addons::kompaktAddons::KorrekturAnwenden(t, f.byte, korrektur);
        EXPECT_EQ(t.BatterieParameter[0][6], f.erwartet) << int{f.byte} << " " << f.wert7;
    }
}

}  // namespace

namespace {

TEST(CompactAddonsLock, ClosingWhileThePromptWaitsIsRefused) {
    AddonRig rig{sim::Family::Compact, 21};
    rig.Verbinden();
    // A controller up to software 32 is switched to service mode by the technician.
    rig.P().module.SingleModulVersion[0] = 32;
    rig.Oeffnen();
    addons::kompaktAddons& w = rig.A().Fenster<addons::kompaktAddons>();
    ASSERT_TRUE(w.Visible());
    w.ComboAddon[0].SelectItemByUser(0);
    bool nochOffen = false;
    rig.loop.When([&] { return rig.BoxZeigt(rig.T(2, 14)); },
                  [&] {
                      EXPECT_TRUE(w.Gesperrt);
                      EXPECT_FALSE(w.CommandAbbruch.Enabled());
                      w.CloseByUser();
                      nochOffen = w.Visible();
                      rig.Box().Button[0].ClickByUser();
                  });
    rig.ImmerOk(rig.T(1, 14));
    w.CommandAktivieren.ClickByUser();
    EXPECT_TRUE(nochOffen);
    EXPECT_EQ(w.LabelStatus.Caption(), rig.T(3, 15));
    EXPECT_FALSE(w.Gesperrt);
    EXPECT_TRUE(w.CommandAbbruch.Enabled());
}

}  // namespace
