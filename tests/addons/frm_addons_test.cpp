// The standard family's add-on window against the simulated standard machine on program time.
#include "addons/frm_addons.h"

#include <gtest/gtest.h>

#include "comm/command_codes.h"
#include "tests/addons/addon_rig.h"

namespace {

using addontest::AddonRig;
using addontest::Drahtschreibung;

// Each test must call Rig first, since R and W dereference rig_, which is null until then.
class StandardAddonsTest : public ::testing::Test {
protected:
    // Connects at once but leaves the window closed, so a test can still change module bytes
    // before Oeffnen reads them for the preselection.
    void Rig(int typ) {
        rig_ = std::make_unique<AddonRig>(sim::Family::Standard, typ);
        rig_->Verbinden();
    }
    AddonRig& R() { return *rig_; }
    addons::frmAddons& W() { return R().A().Fenster<addons::frmAddons>(); }
    void Byte(std::uint8_t modul, std::uint8_t adresse, std::uint8_t wert) {
        R().M().Module(modul).Write8(adresse, {wert});
    }
    // Adds each comparison as 0 or 1, counting requests logged since the last ClearLogs.
    int Anzahl(int befehl) const {
        int n = 0;
        for (const auto& q : rig_->M().Requests()) n += q.command == befehl;
        return n;
    }
    std::unique_ptr<AddonRig> rig_;
};

TEST_F(StandardAddonsTest, PreselectsFromTheRawBytesAndWritesTheRunsInServiceMode) {
    Rig(0);
    // The drive writes expected below hold only for this kind of drive, so the test stops here
    // otherwise.
    ASSERT_NE(R().P().module.ModulVarianteNachAdresse[1], 2) << "a drive of the other kind";
    // The drive holds its first choice (bytes 6 = 125, 2 = 168) as the machine comes.
    Byte(0, 6, 0x11);  // beacon and low-noise on, chemical dosing off
    R().Oeffnen();
    ASSERT_TRUE(W().Visible());
    EXPECT_EQ(W().ComboAddon[0].ListIndex(), 0);
    EXPECT_EQ(W().ComboAddon[1].ListIndex(), 0);
    EXPECT_EQ(W().ComboAddon[2].ListIndex(), 1);
    EXPECT_EQ(W().ComboAddon[3].ListIndex(), 0);
    ASSERT_TRUE(W().CommandAktivieren.Enabled());

    // Drops the traffic from connecting and opening, so the exact comparison and the counts below
    // cover the activation only.
    R().M().ClearLogs();
    W().ComboAddon[1].SelectItemByUser(1);  // beacon off
    W().ComboAddon[0].SelectItemByUser(1);  // the second drive item
    W().CommandAktivieren.ClickByUser();
    EXPECT_EQ(W().LabelStatus.Caption(), R().T(3, 15));
    // Each entry is command, module, address and data, and the order counts. Beacon off clears
    // 0x01 in the head byte, so 0x11 becomes 0x10 and low-noise stays on. The second drive item
    // keeps 125 at address 6 but turns 168 at address 2 into 224.
    const std::vector<Drahtschreibung> erwartet{
        {13, 0, 6, {0x10}}, {13, 2, 18, {0}}, {13, 1, 6, {125, 125, 70}},
        {13, 1, 2, {224, 112}}, {13, 1, 12, {62}}};
    EXPECT_EQ(R().Schreibungen(), erwartet);
    EXPECT_EQ(Anzahl(comm::KommandoServiceModusEin), 1);
    // The login is counted only once the mailbox has no command pending.
    R().loop.WaitUntil([this] { return R().P().postfach.Kommando == 0; });
    EXPECT_EQ(Anzahl(comm::KommandoAnmeldung), 1);
    EXPECT_EQ(R().M().Module(0).Read8(6, 1)[0], 0x10) << "the head byte flipped";
}

TEST_F(StandardAddonsTest, Type2ThirdFilterClearsBothBitsAndSkipsTheCleanModule) {
    Rig(2);
    // Head byte 6 holds the filter's first choice (0x09) as the machine comes.
    Byte(0, 5, 0x18);  // filter present, side broom first item
    R().Oeffnen();
    ASSERT_FALSE(W().Frameaddon[3].Visible());
    EXPECT_EQ(W().ComboAddon[0].ListIndex(), 0);
    EXPECT_EQ(W().ComboAddon[2].ListIndex(), 0);
    R().M().ClearLogs();
    W().ComboAddon[2].SelectItemByUser(2);
    ASSERT_TRUE(W().CommandAktivieren.Enabled()) << "three rows need a choice on type 2";
    W().CommandAktivieren.ClickByUser();
    // The third filter choice clears 0x08 in both head bytes: 0x09 becomes 0x01, and 0x18 becomes
    // 0x10, which keeps the side broom bit.
    const std::vector<Drahtschreibung> erwartet{{13, 0, 6, {0x01}}, {13, 0, 5, {0x10}}};
    EXPECT_EQ(R().Schreibungen(), erwartet);
    EXPECT_EQ(W().LabelStatus.Caption(), R().T(3, 15));
}

TEST(StandardAsynchronousDrive, ValuesAAndBFromDriveByte25) {
    struct Fall {
        std::uint8_t byte25;
        int a;
        int b;
    };
    // 29 and 40 give the same pair as 0, so 30 is matched exactly and is no lower limit.
    for (const Fall& f : {Fall{0, 150, 200}, Fall{30, 200, 200}, Fall{29, 150, 200},
                          Fall{128, 47, 62}, Fall{40, 150, 200}}) {
        std::uint8_t a = 0, b = 0;
        addons::frmAddons::AsynchronWerte(f.byte25, a, b);
        EXPECT_EQ(a, f.a) << int{f.byte25};
        EXPECT_EQ(b, f.b) << int{f.byte25};
    }
}

}  // namespace
