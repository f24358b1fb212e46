// A firmware download through the widgets: the STM32 compact controller's update opened by its
// menu, the sample image chosen in the file list, "Start"; the CAN library carries it, the
// controller's closed stage holds the file, and the status shows the done text until "Fertig"
// closes the window. A damaged head image in the standard update: the window's message panel
// asks whether to load it, no is its default and answers Return and Escape, and no leaves the
// machine untouched with a red line in full view that names the file.
#include <QListWidget>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "button_look.h"
#include "firmware/image/intel_hex_conversion.h"
#include "firmware/single_controller/frm_stm32_kompakt_software_update.h"
#include "firmware/standard/frm_software_update.h"
#include "platform/host_files.h"
#include "qtview/form_window.h"
#include "sim/module_boot_loader.h"
#include "tests/support/case_names.h"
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

// A head image with one byte changed inside its summed region, in the first head type's folder,
// under each name.
void BeschaedigtesKopfbildAblegen(WidgetRig& rig, const std::vector<std::string>& namen) {
    const std::string quelle = firmware_samples::SampleSource(firmware::ImageKind::HeadPic, 0xDF);
    firmware::Konvertierung k = firmware::IntelHexKonvertieren(
        firmware::ImageKind::HeadPic, platform::Bytes(quelle.begin(), quelle.end()));
    ASSERT_TRUE(k.ok);
    k.abbild[0x9000] ^= 0x01;
    const std::filesystem::path ordner = rig.Home().path() /
                                         "drive_c/Quorvell/Zorvik_Service/maschinendaten" /
                                         "Modul_PIC18/tv260_470/firmware";
    std::filesystem::create_directories(ordner);
    for (const std::string& name : namen)
        ASSERT_TRUE(platform::WriteFileAtomic(ordner / name, k.abbild).ok());
}

// The steps of a person who picks "probe.PIC" in the head update's list and then clicks Start.
WidgetRig::Step ProbeWaehlen(WidgetRig& rig, firmware::frmSoftwareUpdate& w) {
    return {[&rig, &w] {
                return w.Visible() && w.UpdateFile.FindItem("probe.PIC") >= 0 &&
                       rig.Clickable(w.UpdateFile);
            },
            [&rig, &w] { rig.ChooseItem(w.UpdateFile, w.UpdateFile.FindItem("probe.PIC")); }};
}
WidgetRig::Step ProbeStarten(WidgetRig& rig, firmware::frmSoftwareUpdate& w) {
    return {[&rig, &w] { return w.UpdateFile.ListIndex() >= 0 && rig.Clickable(w.start); },
            [&rig, &w] { rig.Click(w.start); }};
}

// The names of the widgets stacked above `widget` in its window that lie over part of it.
std::vector<std::string> Zugedeckt(const QWidget* widget) {
    std::vector<std::string> darueber;
    bool oben = false;
    for (const QObject* o : widget->parentWidget()->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w == widget) oben = true;
        if (w == nullptr || w == widget || !oben || !w->isVisible()) continue;
        if (w->geometry().intersects(widget->geometry()))
            darueber.push_back(w->objectName().toStdString() + " " + w->metaObject()->className());
    }
    return darueber;
}

TEST(DownloadWidgetTest, ADamagedHeadImageIsNamedAndNoLeavesTheMachineUntouched) {
    WidgetRig rig(sim::Family::Standard);
    BeschaedigtesKopfbildAblegen(rig, {"kopf.PIC"});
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
    EXPECT_NE(told.find("kopf.PIC: " + rig.Text(54, 7)), std::string::npos) << told;
    EXPECT_TRUE(noIsDefault);
    for (const sim::Request& r : rig.Received()) EXPECT_EQ(r.command, 1) << rig.HeardCommands();
    EXPECT_TRUE(rig.ReceivedOf(233).empty());
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

// The question answered from the keyboard as a person answers a message box: Return takes the
// focused button (no, unless Tab moved to yes), Space too, and Escape says no.
struct Tastenfall {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> tasten;
    bool ja;
};
void PrintTo(const Tastenfall& f, std::ostream* os) { *os << f.name; }

class DamagedImageKeysTest : public ::testing::TestWithParam<Tastenfall> {};

// Program time a yes may take to send the whole head image: 1832 blocks take about 200 s.
constexpr std::int64_t kGanzesBildMs = 300000;

TEST_P(DamagedImageKeysTest, TheQuestionAnswersFromTheKeyboard) {
    const Tastenfall& fall = GetParam();
    WidgetRig rig(sim::Family::Standard);
    BeschaedigtesKopfbildAblegen(rig, {"probe.PIC"});
    ASSERT_TRUE(rig.Connect(0));
    auto& w = rig.Window<firmware::frmSoftwareUpdate>();
    std::string told;
    std::vector<std::string> overIt;
    std::int64_t keysAt = 0;
    auto now = [&rig] { return rig.Loop().clock().NowMs(); };
    auto asking = [&] { return w.Meldungsrahmen.Visible() && w.MeldungNeinButton.Visible(); };
    // The red line of a no: the run stands refused.
    auto refused = [&] {
        return w.Outputwindow.Text().find("probe.PIC: " + rig.Text(54, 7)) != std::string::npos;
    };
    rig.Plan({
        ProbeWaehlen(rig, w),
        ProbeStarten(rig, w),
        {[&] { return rig.Clickable(w.MeldungJaButton) && rig.Clickable(w.MeldungNeinButton); },
         [&] {
             keysAt = now();
             for (const auto& [key, modifiers] : fall.tasten) rig.Key(key, modifiers);
         }},
        // The run either ends with its done text or stands refused; the window is then closed.
        // A question the keys left standing is closed by the title bar, so the test ends.
        {[&] {
             return (asking() && now() > keysAt + 5000) || !w.Visible() ||
                    (!asking() && (refused() || rig.Clickable(fall.ja ? w.Fertig : w.abbruch)));
         },
         [&] {
             if (!w.Visible()) {
                 ADD_FAILURE() << "the keys closed the window";
                 return;
             }
             if (asking()) {
                 ADD_FAILURE() << "the keys left the question standing";
                 rig.CloseWindow(w);
                 return;
             }
             told = rig.Shows(w.Outputwindow);
             overIt = Zugedeckt(rig.WidgetOf(w.Outputwindow));
             if (fall.ja && refused()) ADD_FAILURE() << "the keys answered no: " << told;
             rig.Click(fall.ja && !refused() ? w.Fertig : w.abbruch);
         },
         kGanzesBildMs},
    });
    rig.ChooseMenu(rig.Main().mnuLoadSoftware);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !w.Visible(); }, kGanzesBildMs))
        << "steps done: " << rig.StepsDone() << ", " << rig.Received().size() << " requests heard";

    if (fall.ja) {
        EXPECT_EQ(rig.ReceivedOf(212).size() + rig.ReceivedOf(210).size(), 1832u + 1u);
        return;
    }
    const auto gesendet = std::count_if(rig.Received().begin(), rig.Received().end(),
                                        [](const sim::Request& r) { return r.command != 1; });
    EXPECT_EQ(gesendet, 0) << "the machine heard more than its status poll";
    EXPECT_NE(told.find("probe.PIC: " + rig.Text(54, 7)), std::string::npos) << told;
    EXPECT_EQ(overIt, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DamagedImageKeysTest,
    ::testing::Values(
        Tastenfall{"Return on the focused no", {{Qt::Key_Return, Qt::NoModifier}}, false},
        Tastenfall{"Space on the focused no", {{Qt::Key_Space, Qt::NoModifier}}, false},
        Tastenfall{"Escape", {{Qt::Key_Escape, Qt::NoModifier}}, false},
        Tastenfall{"Tab to yes and Return",
                   {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}},
                   true}),
    testsupport::FallName());

// The question's default frame follows the focus as the message box's does: no is focused and
// framed when it asks, Tab moves both to yes and Tab again back to no, and yes is never framed
// while the focus is on no; no stays the panel's default button. Escape then says no.
TEST(DownloadWidgetTest, TheQuestionsFrameFollowsTheFocus) {
    WidgetRig rig(sim::Family::Standard);
    BeschaedigtesKopfbildAblegen(rig, {"probe.PIC"});
    ASSERT_TRUE(rig.Connect(0));
    auto& w = rig.Window<firmware::frmSoftwareUpdate>();
    std::vector<std::string> gesehen;
    auto ansehen = [&] {
        rig.View().Sync();
        gesehen.push_back(persontest::YesNoLook(
            rig.View().WindowOf(w)->focusWidget(), rig.WidgetOf(w.MeldungJaButton),
            rig.WidgetOf(w.MeldungNeinButton), w.MeldungNeinButton.Default()));
    };
    rig.Plan({
        ProbeWaehlen(rig, w),
        ProbeStarten(rig, w),
        {[&] {
             return rig.Clickable(w.MeldungJaButton) && rig.Clickable(w.MeldungNeinButton) &&
                    w.MeldungNeinButton.HasFocus();
         },
         [&] {
             ansehen();
             rig.Key(Qt::Key_Tab);
         }},
        {[&] { return w.MeldungJaButton.HasFocus(); },
         [&] {
             ansehen();
             rig.Key(Qt::Key_Tab);
         }},
        {[&] { return w.MeldungNeinButton.HasFocus(); },
         [&] {
             ansehen();
             rig.Key(Qt::Key_Escape);
         }},
        {[&] { return !w.Meldungsrahmen.Visible() && rig.Clickable(w.abbruch); },
         [&] { rig.Click(w.abbruch); }},
    });
    rig.ChooseMenu(rig.Main().mnuLoadSoftware);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !w.Visible(); }))
        << "steps done: " << rig.StepsDone();
    EXPECT_EQ(gesehen, (std::vector<std::string>{
                           "no focused; framed no; drawn framed no; default no",
                           "yes focused; framed yes; drawn framed yes; default no",
                           "no focused; framed no; drawn framed no; default no",
                       }));
    const auto gesendet = std::count_if(rig.Received().begin(), rig.Received().end(),
                                        [](const sim::Request& r) { return r.command != 1; });
    EXPECT_EQ(gesendet, 0) << "the machine heard more than its status poll";
}

// The file list follows its selection, and Start takes the file it shows as selected: twenty
// damaged images, the seventeenth chosen below the list's first screen; no to the question names
// the file the run took.
struct Listenfall {
    const char* name;
    bool tasten;  // the first file clicked, then Down to the seventeenth; else a click on it
};
void PrintTo(const Listenfall& f, std::ostream* os) { *os << f.name; }

// The file the list shows as selected, where a person sees it; "" when none is, or when the
// selected row lies out of view.
std::string GezeigteWahl(QWidget* widget) {
    auto* liste = qobject_cast<QListWidget*>(widget);
    if (liste == nullptr) return "no list";
    const QList<QListWidgetItem*> gewaehlt = liste->selectedItems();
    if (gewaehlt.size() != 1) return "";
    if (!liste->viewport()->rect().contains(liste->visualItemRect(gewaehlt[0]))) return "";
    return gewaehlt[0]->text().toStdString();
}

class FileListTest : public ::testing::TestWithParam<Listenfall> {};

TEST_P(FileListTest, FollowsItsSelectionAndStartTakesTheFileShownSelected) {
    WidgetRig rig(sim::Family::Standard);
    std::vector<std::string> namen;
    for (int i = 1; i <= 20; ++i)
        namen.push_back((i < 10 ? "a0" : "a") + std::to_string(i) + ".PIC");
    BeschaedigtesKopfbildAblegen(rig, namen);
    ASSERT_TRUE(rig.Connect(0));
    auto& w = rig.Window<firmware::frmSoftwareUpdate>();
    const int ziel = 16;
    std::string shown, told;
    auto gewaehlt = [&] { return w.UpdateFile.ListIndex() == ziel; };
    std::vector<WidgetRig::Step> plan{
        {[&] {
             return w.Visible() && w.UpdateFile.ListCount() == 20 && rig.Clickable(w.UpdateFile);
         },
         [&] {
             if (!GetParam().tasten) {
                 rig.ChooseItem(w.UpdateFile, ziel);
                 return;
             }
             rig.ChooseItem(w.UpdateFile, 0);
             for (int i = 0; i < ziel; ++i) rig.Key(Qt::Key_Down);
         }},
        {[&] { return gewaehlt() && rig.Clickable(w.start); },
         [&] {
             shown = GezeigteWahl(rig.WidgetOf(w.UpdateFile));
             rig.Click(w.start);
         }},
        {[&] { return rig.Clickable(w.MeldungNeinButton); },
         [&] { rig.Click(w.MeldungNeinButton); }},
        {[&] { return !w.Meldungsrahmen.Visible() && rig.Clickable(w.abbruch); },
         [&] {
             told = rig.Shows(w.Outputwindow);
             rig.Click(w.abbruch);
         }},
    };
    rig.Plan(std::move(plan));
    rig.ChooseMenu(rig.Main().mnuLoadSoftware);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !w.Visible(); }))
        << "steps done: " << rig.StepsDone();

    EXPECT_EQ(shown, "a17.PIC");
    EXPECT_NE(told.find("a17.PIC: " + rig.Text(54, 7)), std::string::npos) << told;
}

INSTANTIATE_TEST_SUITE_P(Choices, FileListTest,
                         ::testing::Values(Listenfall{"Down keys from the first file", true},
                                           Listenfall{"a click below the first screen", false}),
                         testsupport::FallName());

}  // namespace
