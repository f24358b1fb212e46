// The standard head's display-text loader through its widgets: opened by its menu, a language
// chosen in its closed list, "Start"; that one table reaches the head whole and the status
// shows the done text until "Fertig" closes the window.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "displaytext/frm_load_texte.h"
#include "displaytext/table_paths.h"
#include "platform/host_files.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

TEST(DisplayTextLoadWidgetTest, TheChosenLanguageReachesTheHeadWhole) {
    WidgetRig rig(sim::Family::Standard, 0);
    rig.Start();
    // The table of the fifth entry of the language list (display language 4).
    platform::Bytes table(8192);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(65 + (i * 7) % 26);
    const std::filesystem::path file = rig.A().HostPfad(displaytext::TabellenPfad(
        rig.P(), {displaytext::Tabellenart::Standardkopf, 0, displaytext::Sprachgruppe::A, 4}));
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(platform::WriteFileAtomic(file, table).ok());
    ASSERT_TRUE(rig.Connect(0));

    auto& w = rig.Window<displaytext::frmLoadTexte>();
    std::string statusAtEnd;
    // The loader is modal: the person's acts run in its wait.
    rig.Plan({
        {[&] { return w.Visible() && rig.Clickable(w.Sprache1); },
         [&] { rig.ChooseItem(w.Sprache1, 5); }},
        {[&] { return w.Sprache1.ListIndex() == 5 && rig.Clickable(w.Start); },
         [&] { rig.Click(w.Start); }},
        {[&] { return rig.Clickable(w.Fertig); },
         [&] {
             statusAtEnd = rig.Shows(w.StatusBar1);
             rig.Click(w.Fertig);
         }},
    });
    rig.ChooseMenu(rig.Main().mnuLoadDisplaytexte);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !w.Visible(); }))
        << "steps done: " << rig.StepsDone() << ", status " << rig.Shows(w.StatusBar1);

    EXPECT_NE(statusAtEnd.find(rig.Text(10, 7)), std::string::npos) << statusAtEnd;
    const auto& loader = rig.Machine().State().bootLoader;
    const std::vector<std::uint8_t> slots = loader.DisplayTextSlots();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(loader.DisplayText(slots[0]), table);
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

}  // namespace
