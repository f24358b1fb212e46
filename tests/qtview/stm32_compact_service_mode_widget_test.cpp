// The STM32 compact editor through its widgets, opened through its menu: its values not read
// (Abbruch during the opening read), "in Maschine schreiben" asks first, and while the question
// shows the controller has heard no service-mode word and the status line does not claim it; a
// click on Nein leaves the controller out of service mode, the status line shows the write not
// done, and closing the editor sends nothing either.
#include <string>

#include "parameter/frm_stm32_kompakt_parameter.h"
#include "shell/frm_meldung.h"
#include "sim/command_word.h"
#include "sim/single_controller_hooks.h"
#include "state/programm.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

constexpr std::uint8_t kKopf = 1;
constexpr std::uint8_t kSchreiben8 = 13;

// The writes of the command word the controller received.
int Moduswoerter(const WidgetRig& rig) {
    int n = 0;
    for (const auto& r : rig.ReceivedOf(kSchreiben8))
        n += r.data.size() >= 2 && r.data[1] == sim::kCommandWordAddress;
    return n;
}

TEST(Stm32CompactServiceModeWidgetTest, TheQuestionComesFirstAndNeinLeavesTheControllerAlone) {
    WidgetRig rig(sim::Family::Stm32Compact, 40);
    sim::AskForNoRoute(rig.Machine());
    ASSERT_TRUE(rig.Connect(4));
    auto& e = rig.Window<parameter::STM32_Kompakt_Parameter>();
    auto& box = rig.Window<shell::frmMeldung>();
    const auto boxZeigt = [&](int index) {
        return box.Visible() && box.Labelmeldung.Caption() == rig.Text(index, 6);
    };
    // No default image ships: its notice is closed; Abbruch as soon as the read starts.
    rig.When([&] { return boxZeigt(15); }, [&] { box.CloseByUser(); });
    rig.When([&] { return e.Visible() && e.Statuszeile.Caption() == rig.Text(23, 6); },
             [&] { e.Abbruch.ClickByUser(); });
    rig.ChooseMenu(rig.Main().mnukompaktmodparameter);
    ASSERT_TRUE(rig.Until([&] { return !e.VorgangLaeuft && rig.Clickable(e.WriteMaschine); }));
    rig.P().abbilder.KompaktWerte[3] ^= 0x01;
    rig.ClearReceived();

    std::string statusBeiFrage;
    int woerterBeiFrage = -1;
    rig.Plan({{[&] { return boxZeigt(42) && rig.Clickable(box.Button[2]); },
               [&] {
                   statusBeiFrage = rig.Shows(e.Statuszeile);
                   woerterBeiFrage = Moduswoerter(rig);
                   rig.Click(box.Button[2]);
               }}});
    rig.Click(e.WriteMaschine);
    ASSERT_TRUE(rig.Until([&] {
        return rig.PlanDone() && !box.Visible() && rig.Shows(e.Statuszeile) == rig.Text(29, 6);
    })) << "status "
        << rig.Shows(e.Statuszeile);
    EXPECT_EQ(woerterBeiFrage, 0);
    EXPECT_NE(statusBeiFrage, rig.Text(11, 1) + " " + rig.Text(40, 2));
    EXPECT_EQ(Moduswoerter(rig), 0) << rig.HeardCommands();
    EXPECT_EQ(rig.Machine().Module(kKopf).Read8(sim::kCommandWordAddress, 2), sim::kWordNormal);

    rig.CloseWindow(e);
    ASSERT_TRUE(rig.Until([&] { return !e.Visible(); }));
    EXPECT_EQ(Moduswoerter(rig), 0) << rig.HeardCommands();
    EXPECT_EQ(rig.Machine().Module(kKopf).Read8(sim::kCommandWordAddress, 2), sim::kWordNormal);
}

}  // namespace
