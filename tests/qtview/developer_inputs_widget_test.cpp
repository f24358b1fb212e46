// The developer test inputs through their widgets: a supervisor opens them by their menu. On a
// head of the standard set a display option clicked writes its cell of module 0; on a single
// controller, which has no module 0, the display settings show disabled, take no click and the
// link holds.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "comm/command_codes.h"
#include "diagnostics/frm_entwickler.h"
#include "widget_rig.h"

namespace {

using diagnostics::frmEntwickler;
using widgetrig::WidgetRig;

frmEntwickler& Oeffnen(WidgetRig& rig) {
    rig.ChooseMenu(rig.Main().mnutesteingaben);
    auto& w = rig.Window<frmEntwickler>();
    EXPECT_TRUE(rig.Until([&] { return w.Visible() && rig.Clickable(w.Ostasia); }));
    rig.ClearReceived();
    return w;
}

TEST(DeveloperInputsWidgetTest, OnAStandardHeadADisplayOptionWritesItsCell) {
    WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.Connect(0));
    ASSERT_TRUE(rig.LogInAsSupervisor());
    frmEntwickler& w = Oeffnen(rig);
    ASSERT_TRUE(rig.Clickable(w.Bias[5]));
    rig.Click(w.Bias[5]);
    ASSERT_TRUE(rig.Until([&] { return !rig.ReceivedOf(comm::KommandoSchreiben16Ergebnis).empty(); }))
        << rig.HeardCommands();
    const auto writes = rig.ReceivedOf(comm::KommandoSchreiben16Anfrage);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].data, (sim::Bytes{0, 55, 0, 1, 0x55}));
}

TEST(DeveloperInputsWidgetTest, OnASingleControllerTheDisplaySettingsTakeNoClick) {
    WidgetRig rig(sim::Family::Hybrid, 10);
    ASSERT_TRUE(rig.Connect(1));
    ASSERT_TRUE(rig.LogInAsSupervisor());
    frmEntwickler& w = Oeffnen(rig);
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{
             &w.Bias[0], &w.Resistor[7], &w.Kontrastregler, &w.Standarddisplay})
        EXPECT_FALSE(rig.Clickable(*c)) << c->Name();
    EXPECT_TRUE(rig.Clickable(w.ok1));
    rig.Until([] { return false; }, 5000);
    EXPECT_TRUE(rig.ReceivedOf(comm::KommandoSchreiben16Anfrage).empty()) << rig.HeardCommands();
    EXPECT_EQ(rig.P().verbindung.Online, 1);
}

}  // namespace
