// The Dravlon add-on window against the simulated Dravlon controller on program time, on the
// serial and the CAN route: preselection and identification, the write trace, the block poll
// that never switches, the brush rows, and closing during the block write.
#include "addons/dravlon_addons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sim/dravlon_battery_blocks.h"
#include "tests/addons/stm32_addon_rig.h"

namespace {

using addontest::Stm32AddonRig;
using addontest::Stm32Schreibung;
using Bytes = std::vector<std::uint8_t>;

// A row of the type code's sample battery the controller shows (name "SAMPLE DRAV n", ID
// 1000 + n, value i = 10 i + n), with the ID `id`.
std::string DravlonZeile(int typ, bool mitId, int id) {
    std::string s = std::to_string(typ) + ";\"SAMPLE DRAV " + std::to_string(typ) + "\"";
    if (mitId) s += ";" + std::to_string(id);
    for (int i = 1; i <= 22; ++i) s += ";" + std::to_string(10 * i + typ);
    return s + ";1;1;1;1;1\n";
}

// Type 3 (the present one) twice, first with a wrong ID; then types 5 and 7, and 1.
std::string DravlonTabelle(bool mitId) {
    return DravlonZeile(3, mitId, 999) + DravlonZeile(3, mitId, 1003) + DravlonZeile(5, mitId, 1005) +
           DravlonZeile(7, mitId, 1007) + DravlonZeile(1, mitId, 1001);
}

class DravlonAddonsTest : public ::testing::Test {
protected:
    std::unique_ptr<Stm32AddonRig> rig;

    addons::dravlonAddons& W() { return rig->A().Fenster<addons::dravlonAddons>(); }
    void Oeffnen(int typ, bool seriell) {
        rig = std::make_unique<Stm32AddonRig>(sim::Family::Dravlon, typ, seriell);
        rig->Ablegen("dravlon\\BatterieDravlon.txt", DravlonTabelle(false));
        rig->Ablegen("dravlon\\BatterieDravlon_IdVonta.txt", DravlonTabelle(true));
        rig->Verbinden();
        rig->Oeffnen();
        ASSERT_TRUE(W().Visible());
    }
    std::vector<Stm32Schreibung> Schreibungen() const {
        std::vector<Stm32Schreibung> s;
        return rig->Schreibungen();
    }
    int ServicemodusAus() const {
        int n = 0;
        for (const Stm32Schreibung& w : rig->Schreibungen(true))
            if (w.adresse == 2 && w.daten == Bytes{0, 0}) ++n;
        return n;
    }
};

TEST_F(DravlonAddonsTest, SerialRouteIdentifiesTheBatteryAndWritesBlockListAndTypeCode) {
    Oeffnen(30, true);
    auto& w = W();
    EXPECT_FALSE(w.BatterieIdVariante);
    // Both type-3 rows match by name, type and values: the first is selected.
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), 0);
    EXPECT_EQ(w.ComboAddon[1].ListIndex(), 0);  // display mode bit 1 set
    EXPECT_EQ(w.ComboAddon[2].ListIndex(), 1);  // beacon 0x0A
    EXPECT_EQ(w.ComboAddon[3].ListIndex(), 1);  // brush type 1
    EXPECT_EQ(w.LabelStatus.Caption(), rig->T(7, 15));
    EXPECT_TRUE(w.CommandAktivieren.Enabled());

    w.ComboAddon[0].SelectItemByUser(2);  // type 5
    w.ComboAddon[1].SelectItemByUser(1);
    w.ComboAddon[2].SelectItemByUser(0);
    rig->M().ClearLogs();
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig->T(3, 15));
    const auto& b = sim::DravlonBattery(rig->M());
    ASSERT_EQ(b.serialWrites.size(), 1u);
    EXPECT_TRUE(b.serialWrites[0].checksumRight);
    EXPECT_EQ(b.serialWrites[0].bytes[61], 5);
    const auto s = Schreibungen();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(std::make_tuple(s[0].befehl, s[0].adresse, s[0].daten.size()),
              std::make_tuple(13, 192, std::size_t{62}));
    const std::vector<Stm32Schreibung> danach{
        {13, 1, 16, {0x08}}, {13, 1, 80, {1}}, {13, 1, 93, {0x00}}, {13, 1, 18, {5}}};
    EXPECT_EQ(std::vector<Stm32Schreibung>(s.begin() + 1, s.end()), danach);
    EXPECT_EQ(ServicemodusAus(), 1);
}

TEST_F(DravlonAddonsTest, TheIdVariantSelectsOnlyTheRowWithTheRightId) {
    Oeffnen(35, true);
    EXPECT_TRUE(W().BatterieIdVariante);
    EXPECT_EQ(W().ComboAddon[0].ListIndex(), 1);
    EXPECT_EQ(W().ComboAddon[3].ListCount(), 2);
    EXPECT_EQ(W().ComboAddon[3].ListIndex(), 1);
}

TEST_F(DravlonAddonsTest, ABrushByteOf2OnT310FSelectsNothing) {
    rig = std::make_unique<Stm32AddonRig>(sim::Family::Dravlon, 35, true);
    rig->M().Module(1).Write8(86, {2});
    rig->Ablegen("dravlon\\BatterieDravlon_IdVonta.txt", DravlonTabelle(true));
    rig->Verbinden();
    rig->Oeffnen();
    EXPECT_EQ(W().ComboAddon[3].ListIndex(), -1);
    EXPECT_EQ(W().ComboAddon[2].ListIndex(), 1);
}

// The simulated controller has no T19K: the window runs offline.
TEST_F(DravlonAddonsTest, T19KHasNoBrushRowAndItsTickTakesNoPart) {
    rig = std::make_unique<Stm32AddonRig>(sim::Family::Dravlon, 30, true);
    rig->Ablegen("dravlon\\BatterieDravlon.txt", DravlonTabelle(false));
    rig->A().Start();
    rig->P().verbindung.OfflineTestmode = state::kWahr;
    rig->P().maschine.Maschinentyp = 33;
    auto& w = W();
    w.Show();
    rig->loop.DoEvents();
    ASSERT_TRUE(w.Visible());
    EXPECT_TRUE(w.Frameaddon[2].Visible());
    EXPECT_FALSE(w.Frameaddon[3].Visible());
    EXPECT_EQ(w.AuswahlAddon[3].Value(), 0);
    EXPECT_FALSE(w.ComboAddon[3].Enabled());
    w.ComboAddon[0].SelectItemByUser(0);
    ASSERT_TRUE(w.CommandAktivieren.Enabled());
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig->T(3, 15));
    EXPECT_EQ(w.Eintraege[1].auftrag, 0);  // no brush entry
    EXPECT_NE(w.Eintraege[0].auftrag, 0);
    EXPECT_TRUE(rig->M().Requests().empty());
}

TEST_F(DravlonAddonsTest, APollThatNeverSwitchesEndsAfterTenSecondsWithTheModeRowsSelected) {
    rig = std::make_unique<Stm32AddonRig>(sim::Family::Dravlon, 30, true);
    sim::SetDravlonBlockDelay(rig->M(), std::nullopt);
    rig->Ablegen("dravlon\\BatterieDravlon.txt", DravlonTabelle(false));
    rig->Verbinden();
    const std::int64_t start = rig->loop.NowMs();
    rig->Oeffnen();
    auto& w = W();
    EXPECT_GE(rig->loop.NowMs() - start, 10000);
    EXPECT_LT(rig->loop.NowMs() - start, 13000);
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), -1);
    EXPECT_EQ(w.ComboAddon[2].ListIndex(), 1);
    EXPECT_TRUE(w.ComboAddon[0].Enabled());
    EXPECT_EQ(w.LabelStatus.BackColor(), addons::kAddonHellrot);
}

// Closed while it reads the beacon byte or polls the battery block (at a read or between two):
// no read goes out after the close, and the busy flag is free.
TEST_F(DravlonAddonsTest, ClosingWhileItReadsSendsNoFurtherReadAndFreesTheBusyFlag) {
    struct Fall {
        int adresse;  // close once this many reads of the address went out
        int lesungen;
    };
    const auto lesungen = [this](int adresse) {
        return std::ranges::count_if(rig->M().Requests(), [adresse](const sim::Request& r) {
            return r.command == 7 && r.data.size() > 1 && r.data[1] == adresse;
        });
    };
    const auto alleLesungen = [this] {
        return std::ranges::count_if(rig->M().Requests(),
                                     [](const sim::Request& r) { return r.command == 7; });
    };
    for (const Fall f : {Fall{16, 1}, Fall{190, 1}, Fall{190, 2}, Fall{190, 3}}) {
        SCOPED_TRACE(::testing::Message() << f.adresse << " " << f.lesungen);
        rig = std::make_unique<Stm32AddonRig>(sim::Family::Dravlon, 30, true);
        sim::SetDravlonBlockDelay(rig->M(), std::nullopt);
        rig->Ablegen("dravlon\\BatterieDravlon.txt", DravlonTabelle(false));
        rig->Verbinden();
        std::ptrdiff_t beimSchliessen = -1;
        rig->loop.When([&] { return lesungen(f.adresse) >= f.lesungen; },
                       [&] {
                           beimSchliessen = alleLesungen();
                           W().CommandAbbruch.ClickByUser();
                       });
        rig->Oeffnen();
        rig->loop.WaitUntil([&] { return rig->P().postfach.Kommando == 0; });
        rig->loop.WaitFor(3000);
        EXPECT_FALSE(W().Visible());
        EXPECT_EQ(alleLesungen(), beimSchliessen);
        EXPECT_EQ(rig->P().postfach.Beschaeftigt, state::kFalsch);
    }
}

TEST_F(DravlonAddonsTest, ASpoiledChecksumSelectsNoBattery) {
    rig = std::make_unique<Stm32AddonRig>(sim::Family::Dravlon, 30, true);
    sim::DravlonBattery(rig->M()).spoilChecksum = true;
    rig->Ablegen("dravlon\\BatterieDravlon.txt", DravlonTabelle(false));
    rig->Verbinden();
    rig->Oeffnen();
    EXPECT_EQ(W().ComboAddon[0].ListIndex(), -1);
    EXPECT_EQ(W().ComboAddon[1].ListIndex(), 0);
    EXPECT_EQ(W().LabelStatus.Caption(), rig->T(7, 15));
    EXPECT_EQ(W().LabelStatus.BackColor(), addons::kAddonHellrot);
}

TEST_F(DravlonAddonsTest, CanRouteReadsNoTypeWritesTheCanBlockAndTheTypeCodeAt21) {
    Oeffnen(34, false);
    auto& w = W();
    EXPECT_EQ(w.ComboAddon[0].ListIndex(), -1);  // never preselected on CAN
    EXPECT_EQ(w.ComboAddon[2].ListIndex(), 1);
    EXPECT_EQ(w.ComboAddon[3].ListIndex(), 1);
    w.ComboAddon[0].SelectItemByUser(3);  // type 7
    rig->M().ClearLogs();
    w.CommandAktivieren.ClickByUser();
    EXPECT_EQ(w.LabelStatus.Caption(), rig->T(3, 15));
    const auto& b = sim::DravlonBattery(rig->M());
    ASSERT_EQ(b.canWrites.size(), 1u);
    EXPECT_TRUE(b.canWrites[0].checksumRight);
    EXPECT_EQ(b.canWrites[0].bytes[70], 7);
    const auto s = Schreibungen();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(std::make_tuple(s.back().adresse, s.back().daten), std::make_tuple(21, Bytes{7}));
    for (const auto& r : rig->M().Requests()) EXPECT_NE(r.command, 7) << "no 8-bit read on CAN";
}

// What a write leaves is what the window shows when it is opened again: on the serial route the
// battery too, on CAN (where the type is not read) the mode rows only.
TEST_F(DravlonAddonsTest, ReopeningShowsWhatWasActivated) {
    for (const bool seriell : {true, false}) {
        SCOPED_TRACE(seriell ? "serial route" : "CAN route");
        Oeffnen(seriell ? 30 : 34, seriell);
        auto& w = W();
        ASSERT_NE(w.ComboAddon[0].ListIndex(), 2);
        const int anzeige = 1 - w.ComboAddon[1].ListIndex();
        const int rundum = 1 - w.ComboAddon[2].ListIndex();
        const int buerste = 1 - w.ComboAddon[3].ListIndex();
        w.ComboAddon[0].SelectItemByUser(2);  // type 5
        w.ComboAddon[1].SelectItemByUser(anzeige);
        w.ComboAddon[2].SelectItemByUser(rundum);
        w.ComboAddon[3].SelectItemByUser(buerste);
        w.CommandAktivieren.ClickByUser();
        EXPECT_EQ(w.LabelStatus.Caption(), rig->T(3, 15));
        w.CommandAbbruch.ClickByUser();
        rig->loop.WaitUntil([&] { return rig->P().postfach.Kommando == 0; });
        ASSERT_FALSE(w.Visible());

        rig->Oeffnen();
        ASSERT_TRUE(w.Visible());
        EXPECT_EQ(w.ComboAddon[0].ListIndex(), seriell ? 2 : -1);
        EXPECT_EQ(w.ComboAddon[1].ListIndex(), anzeige);
        EXPECT_EQ(w.ComboAddon[2].ListIndex(), rundum);
        EXPECT_EQ(w.ComboAddon[3].ListIndex(), buerste);
    }
}

// With the shipped sample tables: "SAMPLE Dv 04" activated, then the window opened again. The
// serial route reads the battery back and selects it; the CAN route reads no battery, so its row
// is never preselected.
TEST_F(DravlonAddonsTest, TheSampleBatteryActivatedIsSelectedOnReopeningOverTheSerialRoute) {
    for (const int typ : {30, 35}) {
        for (const bool seriell : {true, false}) {
            SCOPED_TRACE(testing::Message() << typ << (seriell ? " serial route" : " CAN route"));
            rig = std::make_unique<Stm32AddonRig>(sim::Family::Dravlon, typ, seriell);
            const std::string befehl =
                std::string("python3 '") + ZORVIK_SOURCE_DIR +
                "/tools/make-battery-samples/make_battery_samples.py' --home '" +
                rig->home.path().string() + "'";
            ASSERT_EQ(std::system(befehl.c_str()), 0);
            rig->Verbinden();
            rig->Oeffnen();
            auto& w = W();
            ASSERT_TRUE(w.Visible());
            int gewaehlt = -1;
            for (int k = 0; k < w.ComboAddon[0].ListCount(); ++k)
                if (w.ComboAddon[0].List(k).rfind(typ == 30 ? "SAMPLE Dv 04" : "SAMPLE Dv 01", 0) == 0)
                    gewaehlt = k;
            ASSERT_GE(gewaehlt, 0);
            ASSERT_NE(w.ComboAddon[0].ListIndex(), gewaehlt);
            w.ComboAddon[0].SelectItemByUser(gewaehlt);
            w.CommandAktivieren.ClickByUser();
            EXPECT_EQ(w.LabelStatus.Caption(), rig->T(3, 15));
            w.CommandAbbruch.ClickByUser();
            rig->loop.WaitUntil([&] { return rig->P().postfach.Kommando == 0; });
            ASSERT_FALSE(w.Visible());
            rig->Oeffnen();
            ASSERT_TRUE(w.Visible());
            EXPECT_EQ(w.ComboAddon[0].ListIndex(), seriell ? gewaehlt : -1);
        }
    }
}

TEST_F(DravlonAddonsTest, ClosingDuringTheBlockWriteLetsItCompletePostsNothingMoreAndLeavesOnce) {
    Oeffnen(30, true);
    auto& w = W();
    w.ComboAddon[0].SelectItemByUser(2);
    rig->M().ClearLogs();
    rig->loop.When(
        [&] {
            return std::ranges::any_of(rig->M().Requests(), [](const auto& r) {
                return r.command == 13 && r.data.size() > 2 && r.data[1] == 192;
            });
        },
        [&] { w.CommandAbbruch.ClickByUser(); });
    w.CommandAktivieren.ClickByUser();
    rig->loop.WaitUntil([&] { return rig->P().postfach.Kommando == 0; });
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(sim::DravlonBattery(rig->M()).serialWrites.size(), 1u);
    const auto s = Schreibungen();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].adresse, 192);
    EXPECT_EQ(ServicemodusAus(), 1);
}

// On CAN the block goes out in two writes; closing during either lets that one complete and
// posts nothing after it but leaving service mode once (the tail alone makes the block whole).
TEST_F(DravlonAddonsTest, ClosingDuringTheCanBlockWriteLetsThatWriteCompleteAndLeavesOnce) {
    struct Fall {
        int schliessenBei;
        std::vector<int> geschrieben;
        std::size_t bloecke;
    };
    for (const Fall& f : {Fall{512, {512}, 0}, Fall{576, {512, 576}, 1}}) {
        SCOPED_TRACE(f.schliessenBei);
        Oeffnen(34, false);
        auto& w = W();
        w.ComboAddon[0].SelectItemByUser(3);
        rig->M().ClearLogs();
        rig->loop.When(
            [&] {
                return std::ranges::any_of(rig->Schreibungen(), [&](const Stm32Schreibung& d) {
                    return d.adresse == f.schliessenBei;
                });
            },
            [&] { w.CommandAbbruch.ClickByUser(); });
        w.CommandAktivieren.ClickByUser();
        rig->loop.WaitUntil([&] { return rig->P().postfach.Kommando == 0; });
        EXPECT_FALSE(w.Visible());
        std::vector<int> adressen;
        for (const Stm32Schreibung& d : Schreibungen()) adressen.push_back(d.adresse);
        EXPECT_EQ(adressen, f.geschrieben);
        const auto& b = sim::DravlonBattery(rig->M());
        ASSERT_EQ(b.canWrites.size(), f.bloecke);
        for (const auto& c : b.canWrites) EXPECT_TRUE(c.checksumRight);
        EXPECT_EQ(ServicemodusAus(), 1);
    }
}

}  // namespace
