// A firmware download through the widgets: the STM32 compact controller's update opened by its
// menu, the sample image chosen in the file list, "Start"; the CAN library carries it, the
// controller's closed stage holds the file, and the status shows the done text until "Fertig"
// closes the window.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"
#include "platform/host_files.h"
#include "sim/module_boot_loader.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

constexpr char kSample[] = "sample_firmware.pic";

TEST(DownloadWidgetTest, TheCompactFirmwareReachesTheControllerWhole) {
    WidgetRig rig(sim::Family::Stm32Compact);
    ASSERT_EQ(std::system(("python3 '" ZORVIK_SOURCE_DIR
                           "/tools/make-firmware-samples/make_firmware_samples.py' --home '" +
                           rig.Home().path().string() + "' stm32compact >/dev/null")
                              .c_str()),
              0);
    const auto image = platform::ReadFileBytes(
        rig.Home().path() / "drive_c/Quorvell/Zorvik_Service/maschinendaten/Kompakt_STM32" /
        "t12_16n/firmware" / kSample);
    ASSERT_TRUE(image.ok());
    ASSERT_TRUE(rig.Connect(4));

    auto& w = rig.Window<firmware::STM32_Kompakt_SoftwareUpdate>();
    std::string statusAtEnd;
    // The window is modal: the person's acts run in its wait.
    rig.Plan({
        {[&] {
             return w.Visible() && w.UpdateFile.FindItem(kSample) >= 0 &&
                    rig.Clickable(w.UpdateFile);
         },
         [&] { rig.ChooseItem(w.UpdateFile, w.UpdateFile.FindItem(kSample)); }},
        {[&] { return rig.Clickable(w.start); }, [&] { rig.Click(w.start); }},
        {[&] { return rig.Clickable(w.Fertig); },
         [&] {
             statusAtEnd = rig.Shows(w.StatusBar1);
             rig.Click(w.Fertig);
         }},
    });
    rig.ChooseMenu(rig.Main().mnuKompaktLoadSoftware);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !w.Visible(); }))
        << "steps done: " << rig.StepsDone() << ", status " << rig.Shows(w.StatusBar1);

    EXPECT_NE(statusAtEnd.find(rig.Text(10, 7)), std::string::npos) << statusAtEnd;
    const auto& stages = rig.Machine().State().moduleBootLoader.closed;
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(sim::StageBytes(rig.Machine(), stages.back()), image.value);
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

}  // namespace
