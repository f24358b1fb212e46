// A firmware download through the widgets: the STM32 compact controller's update opened by its
// menu, the sample image chosen in the file list, "Start"; the CAN library carries it, the
// controller's closed stage holds the file, and the status shows the done text until "Fertig"
// closes the window. A damaged head image in the standard update: the window's message panel
// asks whether to load it, no is its default, and no leaves the machine untouched.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "firmware/image/intel_hex_conversion.h"
#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"
#include "firmware/standard/frm_software_update.h"
#include "platform/host_files.h"
#include "sim/module_boot_loader.h"
#include "tools/make-firmware-samples/firmware_samples.h"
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

TEST(DownloadWidgetTest, ADamagedHeadImageIsNamedAndNoLeavesTheMachineUntouched) {
    WidgetRig rig(sim::Family::Standard);
    const std::string quelle = firmware_samples::SampleSource(firmware::ImageKind::HeadPic, 0xDF);
    firmware::Konvertierung k = firmware::IntelHexKonvertieren(
        firmware::ImageKind::HeadPic, platform::Bytes(quelle.begin(), quelle.end()));
    ASSERT_TRUE(k.ok);
    k.abbild[0x9000] ^= 0x01;  // inside the summed region
    const std::filesystem::path ordner = rig.Home().path() /
                                         "drive_c/Quorvell/Zorvik_Service/maschinendaten" /
                                         "Modul_PIC18/tv260_470/firmware";
    std::filesystem::create_directories(ordner);
    ASSERT_TRUE(platform::WriteFileAtomic(ordner / "kopf.PIC", k.abbild).ok());
    ASSERT_TRUE(rig.Connect(0));

    auto& w = rig.Window<firmware::frmSoftwareUpdate>();
    std::string asked, yesShows, noShows, told;
    bool noIsDefault = false;
    rig.Plan({
        // The window opens on the connected machine's type, its firmware files listed.
        {[&] {
             return w.Visible() && w.Maschinentyp.ListIndex() == 0 &&
                    w.UpdateFile.FindItem("kopf.PIC") >= 0 && rig.Clickable(w.UpdateFile);
         },
         [&] { rig.ChooseItem(w.UpdateFile, w.UpdateFile.FindItem("kopf.PIC")); }},
        {[&] { return w.UpdateFile.ListIndex() >= 0 && rig.Clickable(w.start); },
         [&] { rig.Click(w.start); }},
        // The question in the window's message panel, yes and no side by side.
        {[&] { return rig.Clickable(w.MeldungJaButton) && rig.Clickable(w.MeldungNeinButton); },
         [&] {
             asked = rig.Shows(w.Meldungsfenster);
             yesShows = rig.Shows(w.MeldungJaButton);
             noShows = rig.Shows(w.MeldungNeinButton);
             noIsDefault = w.MeldungNeinButton.Default();
             rig.Click(w.MeldungNeinButton);
         }},
        // The answer stands: a red line says nothing was sent; the window is closed.
        {[&] { return !w.Meldungsrahmen.Visible() && rig.Clickable(w.abbruch); },
         [&] {
             told = rig.Shows(w.Outputwindow);
             rig.Click(w.abbruch);
         }},
    });
    rig.ChooseMenu(rig.Main().mnuLoadSoftware);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !w.Visible(); }))
        << "steps done: " << rig.StepsDone() << ", heard " << rig.HeardCommands();

    EXPECT_EQ(asked, rig.Text(53, 7));
    EXPECT_EQ(yesShows, "Ja");
    EXPECT_EQ(noShows, "Nein");
    EXPECT_NE(told.find(rig.Text(22, 7)), std::string::npos) << told;
    EXPECT_TRUE(noIsDefault);
    for (const sim::Request& r : rig.Received()) EXPECT_EQ(r.command, 1) << rig.HeardCommands();
    EXPECT_TRUE(rig.ReceivedOf(233).empty());
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

}  // namespace
