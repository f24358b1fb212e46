// The recording window through its widgets: a supervisor opens it by its menu, clicks into the
// interval box and types "0.5" key by key, then chooses the interval option; the interval is
// 5 s and the box and its label show it. (Each key that read as 0 rewrote the box to " 0" with
// the caret before the 0, so that "0.5" ended as "5 0", an interval of 500 s.)
#include <QApplication>
#include <string>
#include <vector>

#include "diagnostics/frm_messwertaufzeichnung.h"
#include "person_input.h"
#include "tester/recording_settings.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

TEST(RecordingWindowWidgetTest, ANumberBelowOneTypedKeyByKeyGivesItsInterval) {
    WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.LogInAsSupervisor());
    auto& w = rig.Window<diagnostics::frmMesswertaufzeichnung>();
    rig.ChooseMenu(rig.Main().mnuStartMesswertaufzeichnung);
    ASSERT_TRUE(rig.Until([&] { return rig.Clickable(w.Frequenz); }));
    rig.Click(w.Frequenz);
    ASSERT_TRUE(rig.Until([&] { return QApplication::focusWidget() == rig.WidgetOf(w.Frequenz); }));
    rig.Type("0.5");
    ASSERT_TRUE(rig.Until([&] { return rig.Shows(w.Frequenz) == "0.5"; })) << rig.Shows(w.Frequenz);

    // On its round indicator: a radio button takes a click on its indicator and caption only.
    rig.Click(w.f_Option[2], persontest::Indicator(rig.WidgetOf(w.f_Option[2])));
    const auto& aufzeichnung = rig.A().Zustand<tester::Messwertaufzeichnung>();
    ASSERT_TRUE(rig.Until([&] { return w.f_Option[2].Value(); }));
    rig.Settle();
    EXPECT_EQ(aufzeichnung.MesswertRaster, 5);
    EXPECT_EQ(rig.Shows(w.Sekunden), "( 5 s)");
    EXPECT_EQ(rig.Shows(w.Frequenz), " .5");

    rig.CloseWindow(w);
    EXPECT_TRUE(rig.Until([&] { return !w.Loaded(); }));
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

}  // namespace
