// The display-text editor through its widgets: a supervisor opens it by its menu, chooses the
// model and language in the start window's closed lists, clicks a cell of the table, types a
// key, saves, and saves under a bare new name typed into the save dialog, which starts in the
// install root (the edited table's folder is not its start); both files hold the typed
// character, and the status line shows the saved text each time.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "displaytext/frm_edit1_texte.h"
#include "displaytext/frm_edit_texte.h"
#include "platform/host_files.h"
#include "qtview/control_views.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;
namespace fs = std::filesystem;

// The colours down the line left of text column 3 in row 1, where the cursor stood after the
// edit, and in row 5, where it never was.
std::pair<std::string, std::string> GridLinesBeside(QWidget& grid) {
    const QImage picture = grid.grab().toImage();
    auto line = [&](int row) {
        const QRect cell = qtview::GridCellShown(grid, row, 3).rect;
        std::string colours;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            colours += QColor(picture.pixel(cell.left() - 1, y)).name().toStdString() + " ";
        return colours;
    };
    return {line(1), line(5)};
}

// A printable table of 8192 bytes, distinct per seed.
platform::Bytes TextTable(int seed) {
    platform::Bytes table(8192);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(65 + (i * 5 + static_cast<std::size_t>(seed)) % 26);
    return table;
}

// Where files of the name are below `folder`, for a failure message.
std::string Found(const fs::path& folder, const fs::path& name) {
    std::string found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == name) found += entry.path().string() + " ";
    return found;
}

TEST(TextEditorWidgetTest, ATypedCharacterIsSavedAndSavedUnderANewName) {
    WidgetRig rig(sim::Family::Standard);
    const fs::path installRoot = rig.Home().path() / "drive_c/Quorvell/Zorvik_Service";
    const fs::path french = installRoot / "maschinendaten/Modul_PIC18/T330K/display/display.franz";
    const fs::path copy = installRoot / "kopie.franz";
    fs::create_directories(french.parent_path());
    ASSERT_TRUE(platform::WriteFileAtomic(french, TextTable(1)).ok());
    ASSERT_TRUE(
        platform::WriteFileAtomic(french.parent_path() / "display.dsch", TextTable(2)).ok());
    ASSERT_TRUE(rig.LogInAsSupervisor());

    auto& start = rig.Window<displaytext::frmEditTexte>();
    auto& grid = rig.Window<displaytext::frmEdit1Texte>();
    ui::FlexGrid& table = grid.msflexNeuTexte;
    const std::string saved = rig.Text(16, 10);
    std::vector<std::string> statusShown;
    std::pair<std::string, std::string> linesAfterSave;
    rig.Plan({
        // The start window: model T330K, French.
        {[&] { return start.Visible() && rig.Clickable(start.ListeMaschinentyp); },
         [&] { rig.ChooseItem(start.ListeMaschinentyp, 1); }},
        {[&] {
             return start.ListeMaschinentyp.ListIndex() == 1 && rig.Clickable(start.ListeSprache);
         },
         [&] { rig.ChooseItem(start.ListeSprache, 2); }},
        {[&] { return start.ListeSprache.ListIndex() == 2 && rig.Clickable(start.ok); },
         [&] { rig.Click(start.ok); }},
        // The table (modal): a key into its first text cell, then save.
        {[&] { return grid.Visible() && rig.Clickable(table); },
         [&] { rig.ClickCell(table, 1, 2); }},
        {[&] { return table.Row() == 1 && table.Col() == 2; }, [&] { rig.Key(Qt::Key_A); }},
        {[&] { return table.TextMatrix(1, 2) == "a"; }, [&] { rig.Click(grid.speichern); }},
        {[&] { return rig.Shows(grid.Statuszeile) == saved; },
         [&] {
             statusShown.push_back(rig.Shows(grid.Statuszeile));
             linesAfterSave = GridLinesBeside(*rig.WidgetOf(table));
             rig.Click(grid.speichern_unter);
         }},
        {[&] { return rig.FileDialog() != nullptr; },
         // A bare name: it lands where the dialog starts, in the install root.
         [&] { rig.AnswerFileDialog("kopie.franz"); }},
        {[&] { return grid.BearbeiteteDatei().ends_with("kopie.franz"); },
         [&] {
             statusShown.push_back(rig.Shows(grid.Statuszeile));
             rig.Click(grid.Abbruch);
         }},
        {[&] { return !grid.Visible() && rig.Clickable(start.Abbruch); },
         [&] { rig.Click(start.Abbruch); }},
    });
    rig.ChooseMenu(rig.Main().mnudisplayedit);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !start.Visible(); }))
        << "steps done: " << rig.StepsDone();

    EXPECT_EQ(statusShown, (std::vector<std::string>{saved, saved}));
    EXPECT_EQ(linesAfterSave.first, linesAfterSave.second)
        << "the line left of the cell the cursor went to after the edit, against a row below";
    const platform::Bytes original = TextTable(1);
    for (const fs::path& file : {french, copy}) {
        SCOPED_TRACE(file.filename().string());
        const auto bytes = platform::ReadFileBytes(file);
        ASSERT_TRUE(bytes.ok()) << "written instead: " << Found(rig.Home().path(), file.filename());
        ASSERT_EQ(bytes.value.size(), original.size());
        EXPECT_EQ(bytes.value[0], 'a');
        EXPECT_TRUE(
            std::equal(bytes.value.begin() + 1, bytes.value.begin() + 16, original.begin() + 1));
    }
    EXPECT_EQ(rig.OpenWindows(), std::vector<std::string>{});
}

}  // namespace
