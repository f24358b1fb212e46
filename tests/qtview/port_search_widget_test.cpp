// The port search of the settings dialog through the real widgets, against simulated lines:
// silent ports on COM1..COM3 and the machine moved to COM16, which the technician chose in the
// dialog before. While the search tries COM2 a person clicks the computer picture: the search
// ends and stores nothing, and the click connects on COM16, where the machine hears the hello.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "comm/offline_label.h"
#include "shell/frm_einstellung.h"
#include "shell/settings_keys.h"
#include "state/programm.h"
#include "tests/support/simulated_machine.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

TEST(PortSearchWidgetTest, AClickOnTheComputerPictureEndsTheSearchAndConnectsOnTheChosenPort) {
    WidgetRig rig(sim::Family::Standard);
    rig.Start();
    std::vector<std::unique_ptr<testsupport::Simulierte>> stumme;
    for (int port = 1; port <= 3; ++port) {
        stumme.push_back(std::make_unique<testsupport::Simulierte>(rig.Loop()));
        stumme.back()->maschine.GoSilent();
        rig.Ports().Anschliessen(port, stumme.back()->WerkzeugEnde());
    }
    rig.Ports().Anschliessen(16, rig.MachineLine());
    shell::frmEinstellung& dialog = rig.Window<shell::frmEinstellung>();
    auto gespeichert = [&rig] {
        return rig.A().Einstellungen().GetSetting(shell::einstellung::kAnwendung,
                                                  shell::einstellung::kSektion,
                                                  shell::einstellung::kComAnschluss);
    };
    const std::string online = rig.Text(5, 1);
    auto zeigtOnline = [&] { return rig.Shows(rig.Main().Label_on_offline).rfind(online, 0) == 0; };

    // COM16 chosen and taken with OK.
    rig.ChooseMenu(rig.Main().mnuParaSeriell);
    ASSERT_TRUE(rig.Until([&] { return rig.Clickable(dialog.ok); }));
    rig.ChooseItem(dialog.comPort, 15);
    rig.Click(dialog.ok);
    ASSERT_TRUE(rig.Until([&] { return !dialog.Visible(); }));
    ASSERT_EQ(gespeichert(), "16");

    // The search armed and started; the click comes while the line shows COM2.
    rig.ChooseMenu(rig.Main().mnuParaSeriell);
    ASSERT_TRUE(rig.Until([&] { return rig.Clickable(dialog.autosearch); }));
    rig.Click(dialog.autosearch);
    // Nothing has answered on the ports the search opened: the main window says so.
    std::string waehrendDerSuche;
    rig.Plan({{[&] { return rig.Shows(dialog.meldungszeile) == "COM  2"; },
               [&] {
                   waehrendDerSuche = rig.Shows(rig.Main().Label_on_offline);
                   rig.Click(rig.Main().DisplayComputer[0]);
               }}});
    rig.Click(dialog.ok);
    EXPECT_TRUE(rig.Until([&] {
        return rig.PlanDone() && rig.P().verbindung.Online == 1 &&
               rig.P().maschine.Maschinentyp == 0 && rig.P().postfach.Kommando == 0 &&
               rig.Clickable(dialog.autosearch);
    }));
    rig.Settle();

    EXPECT_EQ(waehrendDerSuche, rig.Text(comm::TextOffline, 1));
    EXPECT_EQ(gespeichert(), "16");
    EXPECT_EQ(rig.Main().Kanal().ComPortNummer(), 16);
    EXPECT_EQ(rig.Shows(dialog.meldungszeile), "");
    EXPECT_TRUE(zeigtOnline()) << rig.Shows(rig.Main().Label_on_offline);
    ASSERT_FALSE(rig.Received().empty());
    EXPECT_EQ(rig.Received().front().command, comm::KommandoAnmeldung) << rig.HeardCommands();
    EXPECT_FALSE(stumme[1]->maschine.Requests().empty());
    EXPECT_TRUE(stumme[2]->maschine.Requests().empty());  // the search got no further than COM2

    // The next disconnect and connect go to COM16 as well.
    rig.Click(dialog.Abbruch);
    rig.Click(rig.Main().DisplayComputer[0]);
    EXPECT_TRUE(rig.Until([&] { return rig.P().verbindung.Online == 0; }));
    rig.ClearReceived();
    rig.Click(rig.Main().DisplayComputer[0]);
    EXPECT_TRUE(rig.Until([&] {
        return rig.P().verbindung.Online == 1 && rig.P().maschine.Maschinentyp == 0 &&
               rig.P().postfach.Kommando == 0;
    }));
    rig.Settle();
    EXPECT_TRUE(zeigtOnline());
    ASSERT_FALSE(rig.Received().empty());
    EXPECT_EQ(rig.Received().front().command, comm::KommandoAnmeldung);
    EXPECT_EQ(gespeichert(), "16");
}

}  // namespace
