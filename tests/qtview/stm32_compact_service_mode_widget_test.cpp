// The STM32 compact editor through its widgets, opened through its menu, with a value file
// read whose first row lies outside its limits: "in Maschine schreiben" asks first, and while
// the question shows the controller has heard no service-mode word and the status line does not
// claim it; a click on Nein leaves the controller out of service mode, the status line shows
// the write not done, and closing the editor sends nothing either.
#include <filesystem>
#include <fstream>
#include <string>

#include "parameter/frm_stm32_kompakt_parameter.h"
#include "shell/frm_file_save_open.h"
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
    auto& waehler = rig.Window<shell::File_SaveOpen>();
    const auto boxZeigt = [&](const std::string& text) {
        return box.Visible() && box.Labelmeldung.Caption().find(text) != std::string::npos;
    };
    // No default image ships: its notice is closed.
    rig.When([&] { return boxZeigt(rig.Text(15, 6)); }, [&] { box.CloseByUser(); });
    rig.ChooseMenu(rig.Main().mnukompaktmodparameter);
    ASSERT_TRUE(rig.Until([&] {
        return e.Statuszeile.Caption() == rig.Text(18, 6) && rig.Clickable(e.WriteMaschine);
    }));

    // A value file of the machine's block whose first row (0 .. 20) holds 21: the write asks.
    platform::Bytes block = rig.Machine().Module(kKopf).Read8(16, 128);
    block[0] = 21;
    const std::string pfad = rig.A().HostPfad(
        rig.P().pfade.MaschinendatenPfad + "Kompakt_STM32\\t12_16n\\modulparameter\\wert.t1216n");
    std::filesystem::create_directories(std::filesystem::path(pfad).parent_path());
    std::ofstream(pfad, std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()),
               static_cast<std::streamsize>(block.size()));
    rig.When([&] { return waehler.Visible(); },
             [&] {
                 const auto& liste = waehler.Dateiliste();
                 for (std::size_t i = 0; i < liste.size(); ++i)
                     if (liste[i].name == "wert")
                         waehler.filelist.ClickCell(static_cast<int>(i) + 1, 0);
                 waehler.CmdSaveOpen.ClickByUser();
             });
    rig.When([&] { return boxZeigt(rig.Text(48, 6)); }, [&] { box.Button[0].ClickByUser(); });
    e.ReadDatei.ClickByUser();
    ASSERT_TRUE(rig.Until([&] { return !box.Visible() && rig.Clickable(e.WriteMaschine); }));
    rig.ClearReceived();

    std::string statusBeiFrage;
    int woerterBeiFrage = -1;
    rig.Plan({{[&] { return boxZeigt(rig.Text(50, 6)) && rig.Clickable(box.Button[2]); },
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
