// The bus monitor through its widgets: a supervisor opens it by its menu, clicks Start, and
// Stop while the capture waits; the machine is asked for the ring until Stop and no longer,
// and the grid shows the head's telegrams decoded.
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "diagnostics/frm_bus_spy.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

TEST(BusMonitorWidgetTest, StartCapturesTheRingUntilStopIsClicked) {
    WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.LogInAsSupervisor());
    ASSERT_TRUE(rig.Connect(0));
    rig.ChooseMenu(rig.Main().mnuBusmon);
    auto& w = rig.Window<diagnostics::BusSpy>();
    ASSERT_TRUE(rig.Until([&] { return w.Visible() && rig.Clickable(w.Start); }));
    rig.Loop().WaitFor(1000);  // the head's bus fills the ring

    // The capture runs in a wait of its own; Stop is clicked there after two snapshots.
    bool stopClicked = false;
    rig.When([&] { return w.ZyklusZaehler() >= 2; },
             [&] {
                 rig.Click(w.Stopbutton);
                 stopClicked = true;
             });
    rig.Click(w.Start);
    ASSERT_TRUE(rig.Until([&] { return stopClicked && rig.Clickable(w.Start); }));
    const std::size_t asked = rig.ReceivedOf(comm::KommandoBusmonitorBlock1).size();
    EXPECT_GE(asked, 2u);
    rig.Loop().WaitFor(1500);
    EXPECT_EQ(rig.ReceivedOf(comm::KommandoBusmonitorBlock1).size(), asked)
        << "the ring is still read after Stop";
    EXPECT_FALSE(rig.Clickable(w.Stopbutton));
    EXPECT_EQ(rig.Shows(w.Buspointer[2]), " " + std::to_string(w.ZyklusZaehler()));

    // The telegrams stand decoded in the rows on screen: who sent each one.
    int senders = 0;
    std::string shown;
    for (int row = 1; row < w.TabelleBusmon.Rows(); ++row) {
        const auto who = rig.CellShows(w.TabelleBusmon, row, 4);
        if (!who) continue;
        shown += *who + "|";
        senders += *who == "Kopf-CPU:" || *who == "Modul:";
    }
    EXPECT_GE(senders, 1) << shown;

    rig.Click(w.Exitbutton);
    EXPECT_TRUE(rig.Until([&] { return !w.Loaded(); }));
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

}  // namespace
