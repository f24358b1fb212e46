// The hybrid module's factory window through its widgets: the machine archived into a folder
// chosen in the chooser's tree, a module's block changed on the machine, and the archive loaded
// back with its folder's row clicked and "auswählen" clicked at once, as a quick person does,
// then once more with a file row of that folder clicked and "auswählen" at once; each time the
// changed block goes back to the machine and the status shows the loaded text. An archive with a
// damaged file asks first; Return answers No, and nothing goes to the machine.
#include <filesystem>
#include <string>
#include <vector>

#include "factory/frm_m_hybridmodul_werkparameter.h"
#include "platform/host_files.h"
#include "shell/frm_file_save_open.h"
#include "shell/frm_meldung.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;
namespace fs = std::filesystem;

// The drive module's block of factory values, as the archive holds it.
constexpr std::uint8_t kDrive = 3;
constexpr std::size_t kDriveBlock = 33;

// An archive folder below the hybrid machine's parameter folder, made empty.
fs::path ArchiveFolder(const WidgetRig& rig, const char* name) {
    const fs::path folder = rig.Home().path() /
                            "drive_c/Quorvell/Zorvik_Service/maschinendaten/hybridmodul/"
                            "Hybridmaschine_1/modulparameter" /
                            name;
    fs::create_directories(folder);
    return folder;
}

TEST(FactoryArchiveWidgetTest, AnArchiveChosenWithAQuickClickIsLoadedBack) {
    WidgetRig rig(sim::Family::HybridModule, 50);
    const fs::path folder = ArchiveFolder(rig, "B1");
    ASSERT_TRUE(rig.Connect(0));
    const platform::Bytes before = rig.Machine().Module(kDrive).Read8(0, kDriveBlock);

    auto& w = rig.Window<factory::M_Hybridmodul_Werkparameter>();
    auto& chooser = rig.Window<shell::File_SaveOpen>();
    const std::string archived = rig.Text(16, 16);
    const std::string loaded = rig.Text(13, 16);
    std::vector<std::string> statusShown;
    // Notes the status line, changes one byte of the machine's drive block and asks for the
    // archive back.
    auto changeAndLoadBack = [&](std::size_t index, std::uint8_t flip) {
        statusShown.push_back(rig.Shows(w.Statuszeile));
        platform::Bytes changed = before;
        changed[index] ^= flip;
        rig.Machine().Module(kDrive).Write8(0, changed);
        rig.Click(w.Command[1]);
    };
    rig.Plan({
        // Archived into B1.
        {[&] { return w.Visible() && rig.Clickable(w.Command[2]); },
         [&] { rig.Click(w.Command[2]); }},
        {[&] { return chooser.Visible() && rig.Clickable(chooser.PathTree); },
         [&] { rig.ClickTreeItem(chooser.PathTree, "B1"); }},
        {[&] {
             return chooser.AktOrdner().ends_with("B1\\") && rig.Clickable(chooser.CmdSaveOpen);
         },
         [&] { rig.Click(chooser.CmdSaveOpen); }},
        // The machine's drive block changes; the archive is loaded back: the row and
        // "auswählen" at once.
        {[&] { return rig.Shows(w.Statuszeile) == archived && rig.Clickable(w.Command[1]); },
         [&] { changeAndLoadBack(3, 0x55); }},
        {[&] { return chooser.Visible() && rig.Clickable(chooser.PathTree); },
         [&] {
             rig.ClickTreeItem(chooser.PathTree, "B1");
             rig.Click(chooser.CmdSaveOpen);
         }},
        // Changed once more and loaded back again, this time with a file row of the folder
        // clicked and "auswählen" at once.
        {[&] { return rig.Shows(w.Statuszeile) == loaded && rig.Clickable(w.Command[1]); },
         [&] { changeAndLoadBack(5, 0x33); }},
        {[&] { return chooser.Visible() && rig.Clickable(chooser.PathTree); },
         [&] { rig.ClickTreeItem(chooser.PathTree, "B1"); }},
        {[&] {
             return chooser.AktOrdner().ends_with("B1\\") && chooser.filelist.Rows() > 2 &&
                    rig.Clickable(chooser.filelist);
         },
         [&] { rig.ClickCell(chooser.filelist, 1, 0); }},
        // The row is taken: "auswählen" right after.
        {[&] { return !chooser.DateiNeu.Text().empty() && rig.Clickable(chooser.CmdSaveOpen); },
         [&] { rig.Click(chooser.CmdSaveOpen); }},
        {[&] {
             return rig.Machine().Module(kDrive).Read8(0, 32) ==
                        platform::Bytes(before.begin(), before.begin() + 32) &&
                    rig.Shows(w.Statuszeile) == loaded && rig.Clickable(w.Abbruch);
         },
         [&] {
             statusShown.push_back(rig.Shows(w.Statuszeile));
             rig.Click(w.Abbruch);
         }},
    });
    rig.ChooseMenu(rig.Main().mnuwerkparameter);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !w.Visible(); }, 60000))
        << "steps done: " << rig.StepsDone() << ", status " << rig.Shows(w.Statuszeile);

    EXPECT_EQ(statusShown, (std::vector<std::string>{archived, loaded, loaded}));
    const auto archive = platform::ReadFileBytes(folder / "archiv.fahr1");
    ASSERT_TRUE(archive.ok());
    EXPECT_EQ(archive.value, before);
    const platform::Bytes after = rig.Machine().Module(kDrive).Read8(0, kDriveBlock);
    EXPECT_EQ(platform::Bytes(after.begin(), after.begin() + 32),
              platform::Bytes(before.begin(), before.begin() + 32))
        << "the archived block went back to the machine";
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

// The drive's archive file with a wrong checksum byte: loading asks in a box that names it,
// with No the default; Return takes No, the machine's block stays, and the status says that the
// archive was not loaded.
TEST(FactoryArchiveWidgetTest, ADamagedArchiveIsAskedAboutAndReturnKeepsTheMachineAsItIs) {
    WidgetRig rig(sim::Family::HybridModule, 50);
    const fs::path folder = ArchiveFolder(rig, "B2");
    ASSERT_TRUE(rig.Connect(0));
    auto& w = rig.Window<factory::M_Hybridmodul_Werkparameter>();
    auto& chooser = rig.Window<shell::File_SaveOpen>();
    auto& box = rig.Window<shell::frmMeldung>();
    const std::string archived = rig.Text(16, 16);
    platform::Bytes changed;
    std::string asked;
    const auto chooseB2 = [&] {
        rig.ClickTreeItem(chooser.PathTree, "B2");
        rig.Click(chooser.CmdSaveOpen);
    };
    rig.Plan({
        {[&] { return w.Visible() && rig.Clickable(w.Command[2]); },
         [&] { rig.Click(w.Command[2]); }},
        {[&] { return chooser.Visible() && rig.Clickable(chooser.PathTree); }, chooseB2},
        // Archived; the drive's file gets a wrong checksum byte and the machine's block
        // changes, then the archive is loaded back.
        {[&] { return rig.Shows(w.Statuszeile) == archived && rig.Clickable(w.Command[1]); },
         [&] {
             auto file = platform::ReadFileBytes(folder / "archiv.fahr1").value;
             file.back() ^= 0xFF;
             rig.Home().Put((folder / "archiv.fahr1").lexically_relative(rig.Home().path()),
                            std::string(file.begin(), file.end()));
             changed = rig.Machine().Module(kDrive).Read8(0, kDriveBlock);
             changed[3] ^= 0x55;
             rig.Machine().Module(kDrive).Write8(0, changed);
             rig.ClearReceived();
             rig.Click(w.Command[1]);
         }},
        {[&] { return chooser.Visible() && rig.Clickable(chooser.PathTree); }, chooseB2},
        {[&] { return box.Visible() && rig.Clickable(box.Button[2]); },
         [&] {
             asked = rig.Shows(box.Labelmeldung);
             rig.Key(Qt::Key_Return);
         }},
    });
    rig.ChooseMenu(rig.Main().mnuwerkparameter);
    ASSERT_TRUE(rig.Until(
        [&] { return rig.PlanDone() && rig.Shows(w.Statuszeile) == rig.Text(23, 16); }, 60000))
        << "steps done: " << rig.StepsDone() << ", status " << rig.Shows(w.Statuszeile);

    EXPECT_NE(asked.find("archiv.fahr1"), std::string::npos) << asked;
    EXPECT_NE(asked.find(rig.Text(22, 16)), std::string::npos) << asked;
    EXPECT_FALSE(box.Visible());
    EXPECT_EQ(rig.Machine().Module(kDrive).Read8(0, kDriveBlock), changed);
    // No write and no service mode went out.
    EXPECT_TRUE(rig.ReceivedOf(13).empty()) << rig.HeardCommands();
    EXPECT_TRUE(rig.ReceivedOf(231).empty()) << rig.HeardCommands();
    rig.Click(w.Abbruch);
    EXPECT_TRUE(rig.Until([&] { return !w.Visible(); }));
}

}  // namespace
