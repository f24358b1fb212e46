// The standard family's add-on window through its widgets: opened by its menu, the beacon
// switched off in its closed list, "aktivieren" clicked; the head byte goes out with the beacon
// bit cleared and the status shows the done text.
#include <string>
#include <vector>

#include "addons/frm_addons.h"
#include "addons/stm32_addon_kinds.h"
#include "comm/command_codes.h"
#include "shell/frm_meldung.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

TEST(AddonsWidgetTest, TheBeaconChoiceIsWrittenToTheHead) {
    WidgetRig rig(sim::Family::Standard, 0);
    // Beacon and low-noise on, chemical dosing off, as the machine comes.
    rig.Machine().Module(0).Write8(6, {0x11});
    ASSERT_TRUE(rig.Connect(0));
    rig.ChooseMenu(rig.Main().mnuAddons);
    auto& w = rig.Window<addons::frmAddons>();
    ASSERT_TRUE(rig.Until([&] { return w.Visible() && rig.Clickable(w.CommandAktivieren); }));
    ASSERT_EQ(w.ComboAddon[1].ListIndex(), 0);

    rig.ChooseItem(w.ComboAddon[1], 1);  // beacon off
    ASSERT_TRUE(rig.Until([&] { return w.ComboAddon[1].ListIndex() == 1; }));
    rig.ClearReceived();
    rig.Click(w.CommandAktivieren);
    const std::string done = rig.Text(3, 15);
    ASSERT_TRUE(rig.Until([&] { return rig.Shows(w.LabelStatus) == done; }))
        << rig.Shows(w.LabelStatus);

    std::vector<platform::Bytes> headWrites;
    for (const sim::Request& r : rig.ReceivedOf(comm::KommandoSchreibenAnfrage))
        if (r.data.size() >= 3 && r.data[0] == 0 && r.data[1] == 6) headWrites.push_back(r.data);
    ASSERT_EQ(headWrites.size(), 1u);
    EXPECT_EQ(headWrites[0].back(), 0x10) << "the beacon bit cleared, the others kept";
    EXPECT_EQ(rig.Machine().Module(0).Read8(6, 1)[0], 0x10);

    rig.Click(w.CommandAbbruch);
    EXPECT_TRUE(rig.Until([&] { return !w.Visible() && rig.P().postfach.Kommando == 0; }));
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

// The T24KL window in the offline test mode, opened twice: while its opening waits on the box
// that says the charger's battery table is missing, its status line is empty, never the design
// caption nor the outcome of the last visit's write.
TEST(AddonsWidgetTest, TheT24KLStatusLineStartsEmptyEachOpening) {
    WidgetRig rig(sim::Family::Stm32Head, 160);
    rig.Start();
    rig.ChooseMenu(rig.Main().mnuofflinemode);
    ASSERT_TRUE(rig.Until([&] { return rig.P().verbindung.OfflineTestmode == state::kWahr; }));
    auto& w = rig.Window<addons::M_KopfSTM32_Addons_T24KL>();
    auto& box = rig.Window<shell::frmMeldung>();
    const auto oeffnen = [&](std::string& waehrendDesOeffnens) {
        rig.Plan({{[&] { return box.Visible() && rig.Clickable(box.Button[0]); },
                   [&] {
                       waehrendDesOeffnens = rig.Shows(w.LabelStatus);
                       rig.Click(box.Button[0]);
                   }}});
        rig.A().Verzeichnis().Zeigen("M_KopfSTM32_Addons_T24KL", ui::ShowMode::Modeless);
        return rig.Until([&] { return rig.PlanDone() && rig.Clickable(w.CommandAbbruch); });
    };
    std::string erstes = "-", zweites = "-";
    ASSERT_TRUE(oeffnen(erstes));
    EXPECT_EQ(erstes, "") << "on the first opening";

    rig.ChooseItem(w.ComboAddon[1], 1);
    ASSERT_TRUE(rig.Until([&] { return rig.Clickable(w.CommandAktivieren); }));
    rig.Click(w.CommandAktivieren);
    const std::string done = rig.Text(3, 15);
    ASSERT_TRUE(rig.Until([&] { return rig.Shows(w.LabelStatus) == done; }))
        << rig.Shows(w.LabelStatus);
    rig.Click(w.CommandAbbruch);
    ASSERT_TRUE(rig.Until([&] { return !w.Visible(); }));

    ASSERT_TRUE(oeffnen(zweites));
    EXPECT_EQ(zweites, "") << "opened again";
    rig.Click(w.CommandAbbruch);
    EXPECT_TRUE(rig.Until([&] { return !w.Visible(); }));
}

}  // namespace
