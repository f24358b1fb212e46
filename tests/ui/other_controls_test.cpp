// The remaining controls where they carry behaviour of their own: lists, scroll bars, masked
// edit, rich text, tree view, status bar, menus and pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/form_fixture.h"

namespace {

// The form under test. mnuFile stands before the three menus that take its address as their
// parent, and the order of declaration is also the order in which its entries are listed: mnuOpen,
// the mnuSprache elements, mnuExit. Only the properties set in Design() differ from a control's
// defaults, so mnuOpen and mnuExit keep an empty caption.
struct ToolForm : ui::Form {
    using Form::Form;
    ui::Menu mnuFile{*this, "mnuFile"};
    ui::Menu mnuOpen{*this, "mnuOpen", &mnuFile};
    ui::ControlArray<ui::Menu> mnuSprache{*this, "mnuSprache", &mnuFile};
    ui::Menu mnuExit{*this, "mnuExit", &mnuFile};
    ui::ListBox lst{*this, "lst"};
    ui::ComboBox cbo{*this, "cbo"};
    ui::VScrollBar VScroll{*this, "VScroll"};
    ui::MaskEdBox mskSerial{*this, "mskSerial"};
    ui::RichTextBox rtfOut{*this, "rtfOut"};
    ui::TreeView PathTree{*this, "PathTree"};
    ui::StatusBar sbrStatus{*this, "sbrStatus"};
    ui::PictureBox picShow{*this, "picShow"};
    ui::PictureBox picMask{*this, "picMask"};

protected:
    // Creates element 0 of the mnuSprache array, so that a test can load element 1 at run time,
    // and sets the scroll bar's upper end to 4, the limit the scroll test counts on.
    void Design() override {
        mnuFile.SetCaption("&Datei");
        mnuSprache.Add(0).SetCaption("Deutsch");
        VScroll.SetMax(4);
    }
};

class OtherControlsTest : public FormTest {
protected:
    // Made anew for each test from the fixture's app. Tests that act as the user call Show() on it
    // first.
    std::unique_ptr<ToolForm> form = ui::MakeForm<ToolForm>(app, "frmTool");
};

TEST_F(OtherControlsTest, ListIndexFromCodeClicksAndComboTextFollowsTheChoice) {
    form->Show();
    int clicks = 0;
    form->lst.OnClick = [&] { ++clicks; };
    // Sorting is switched on before the items go in, so each AddItem finds its own place:
    // "Anfang", "mitte", "zuletzt". The item added last also sorts last, hence a NewIndex of 2.
    form->lst.SetSorted(true);
    for (const char* s : {"mitte", "Anfang", "zuletzt"}) form->lst.AddItem(s);
    EXPECT_EQ(form->lst.List(0), "Anfang");
    EXPECT_EQ(form->lst.NewIndex(), 2);
    form->lst.SetItemData(1, 42);
    form->lst.SetListIndex(1);
    // Choosing the index that is already chosen raises no further click, so two calls leave the
    // count at 1.
    form->lst.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    form->lst.ClickItem(1);  // a person's click counts even on the chosen item
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(form->lst.ItemData(form->lst.ListIndex()), 42);
    // Three items have the indexes 0 to 2; 3 is the first one outside.
    EXPECT_THROW(form->lst.SetListIndex(3), ui::Error);

    // In this style the text has to be one of the entries: setting "COM1" moves ListIndex to 0,
    // and "COM9", which is not in the list, throws.
    form->cbo.SetStyle(2);
    form->cbo.AddItem("COM1");
    form->cbo.AddItem("COM2");
    form->cbo.SelectItemByUser(1);
    EXPECT_EQ(form->cbo.Text(), "COM2");
    form->cbo.SetText("COM1");
    EXPECT_EQ(form->cbo.ListIndex(), 0);
    EXPECT_THROW(form->cbo.SetText("COM9"), ui::Error);
}

TEST_F(OtherControlsTest, ScrollBarValueStaysInItsRangeAndFiresChange) {
    form->Show();
    std::vector<int> changes;
    // The handler reads Value() while the event runs, so the list also shows that the new value is
    // in place before OnChange fires.
    form->VScroll.OnChange = [&] { changes.push_back(form->VScroll.Value()); };
    form->VScroll.SetValue(3);
    form->VScroll.ClickArrow(+1);
    form->VScroll.ClickArrow(+1);  // at Max already
    form->VScroll.ClickTrack(-1);
    // From code a value outside the range is an error and fires nothing, while an arrow click at
    // the end of the range is simply without effect. That is why neither leaves an entry in
    // changes.
    EXPECT_THROW(form->VScroll.SetValue(5), ui::Error);
    // Lowering Max below the current value of 3 pulls the value down to 2 and counts as a change,
    // which gives the last entry.
    form->VScroll.SetMax(2);  // the value follows the range
    EXPECT_EQ(changes, (std::vector<int>{3, 4, 3, 2}));
}

TEST_F(OtherControlsTest, MaskedEditTakesOnlyWhatFitsTheMask) {
    form->Show();
    // Two digits, a literal "-" at position 2, then two places that take letters or digits.
    // Positions count from 0 and include the literal.
    form->mskSerial.SetMask("##-AA");
    std::vector<int> refused;
    form->mskSerial.OnValidationError = [&](const std::string&, int pos) {
        refused.push_back(pos);
    };
    // Traced: "1" goes to position 0, "x" is refused at 1, "2" fills 1, the caret jumps from 2 to
    // 3, "-" is refused there, then "b" and "7" fill 3 and 4. A refused character leaves the caret
    // where it was.
    form->mskSerial.TypeText("1x2-b7");
    EXPECT_EQ(form->mskSerial.Text(), "12-b7");
    EXPECT_EQ(form->mskSerial.ClipText(), "12b7");
    // The caret steps over the literal by itself, so the typed "-" finds no place.
    EXPECT_EQ(refused, (std::vector<int>{1, 3}));
    // The key is sent to the form and reaches the mask box. The emptied place shows "_" and the
    // text keeps its full length.
    form->PressKey(ui::vk::kBack);
    EXPECT_EQ(form->mskSerial.Text(), "12-b_");
    // Text set from code must fit the mask as a whole: "a" stands where a digit belongs. Places
    // still open may be given as "_", and ClipText leaves out both them and the literal.
    EXPECT_THROW(form->mskSerial.SetText("1a-bb"), ui::Error);
    form->mskSerial.SetText("34-__");
    EXPECT_EQ(form->mskSerial.ClipText(), "34");
}

TEST_F(OtherControlsTest, RichTextKeepsTheColoursOfAppendedLines) {
    const ui::Color red = ui::Rgb(255, 0, 0);
    const ui::Color blue = ui::Rgb(0, 0, 255);
    form->rtfOut.AppendLine("Fehler", red);
    form->rtfOut.AppendLine("ok", blue);
    form->rtfOut.AppendLine("noch ein Fehler", red);
    // One run per appended line, each holding its own "\r\n". The two red lines stay separate
    // because the blue one lies between them.
    ASSERT_EQ(form->rtfOut.Runs().size(), 3u);
    EXPECT_EQ(form->rtfOut.Runs()[1], (ui::TextRun{"ok\r\n", blue, false}));
    EXPECT_EQ(form->rtfOut.Text(), "Fehler\r\nok\r\nnoch ein Fehler\r\n");

    // Recolouring a selection splits the runs.
    form->rtfOut.SetSelStart(2);
    // Characters 2 to 4 of "Fehler" are "hle", so the first red run is cut before and after them
    // and "Fe" keeps its colour.
    form->rtfOut.SetSelLength(3);
    form->rtfOut.SetSelColor(blue);
    EXPECT_EQ(form->rtfOut.Runs()[0], (ui::TextRun{"Fe", red, false}));
    EXPECT_EQ(form->rtfOut.Runs()[1], (ui::TextRun{"hle", blue, false}));
    form->rtfOut.Clear();
    EXPECT_TRUE(form->rtfOut.Runs().empty());
    EXPECT_EQ(form->rtfOut.Length(), 0);
}

TEST_F(OtherControlsTest, TreeKeepsSortedChildrenAndReportsNodeClicks) {
    form->Show();
    ui::TreeView& tree = form->PathTree;
    std::vector<std::string> clicks;
    tree.OnNodeClick = [&](ui::TreeNode& n) { clicks.push_back(n.Key()); };
    ui::TreeNode& root = tree.Add(nullptr, ui::TreeRelation::Last, "K0", "modulparameter");
    // Set on the root before any child is added, so each child is put in its sorted place whatever
    // the order of the Add calls.
    root.SetSorted(true);
    tree.Add("K0", ui::TreeRelation::Child, "K1", "zeta");
    tree.Add("K0", ui::TreeRelation::Child, "K2", "Alpha");
    tree.Add("K0", ui::TreeRelation::Child, "K3", "beta");
    std::vector<std::string> order;
    for (ui::TreeNode* n : root.Children()) order.push_back(n->Text());
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    // A key may occur once in the tree. The refused call adds no node, which the count at the end
    // confirms.
    EXPECT_THROW(tree.Add("K0", ui::TreeRelation::Child, "K1", "twice"), ui::Error);

    // A refused click does not reach OnNodeClick either: clicks later holds a single "K2", from
    // the click made after the root was expanded.
    EXPECT_THROW(tree.ClickNode("K2"), ui::InputRefused);  // inside a closed node
    tree.ExpandByUser("K0");
    tree.ClickNode("K2");
    EXPECT_EQ(clicks, (std::vector<std::string>{"K2"}));
    EXPECT_EQ(tree.SelectedItem()->FullPath(), "modulparameter\\Alpha");

    // The reference is taken before Remove and read after it, so the tree has to keep a removed
    // node's object alive. The selection, in contrast, is dropped at once.
    ui::TreeNode& removed = tree.Node("K2");
    tree.Remove("K2");
    EXPECT_EQ(tree.SelectedItem(), nullptr);
    EXPECT_EQ(removed.Text(), "Alpha");  // still readable by a handler that held it
    // The root, K1 and K3 are left.
    EXPECT_EQ(tree.NodeCount(), 3);
}

TEST_F(OtherControlsTest, StatusBarPanelsByKeyAndMenusByPath) {
    form->Show();
    ui::StatusBar& bar = form->sbrStatus;
    bar.AddPanel("Status", "offline");
    bar.AddPanel("Message");
    bar.Panel("Message").SetText("bereit");
    // Panels count from 1 in the order they were added, so panel 2 is the one with the key
    // "Message".
    EXPECT_EQ(bar.Panel(2).Text(), "bereit");
    EXPECT_EQ(bar.Panel("Status").Index(), 1);
    try {
        bar.Panel("Mode");
        ADD_FAILURE() << "missing key found";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), ui::error_number::kElementNotFound);
    }

    int exits = 0;
    form->mnuExit.OnClick = [&] { ++exits; };
    // The loaded element takes its place right after element 0 and before mnuExit, not at the end
    // of the menu. The empty captions at both ends of the list are mnuOpen and mnuExit.
    ui::Menu& added = form->mnuSprache.Load(1);
    added.SetCaption("English");
    added.SetVisible(true);
    std::vector<std::string> captions;
    for (ui::Menu* m : form->mnuFile.Items()) captions.push_back(m->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"", "Deutsch", "English", ""}));
    // Disabling the parent is enough to refuse a click on an entry below it, although mnuExit
    // itself stays enabled. The refused click does not run the handler, so exits ends at 1.
    form->mnuFile.SetEnabled(false);
    EXPECT_THROW(form->mnuExit.ClickByUser(), ui::InputRefused);
    form->mnuFile.SetEnabled(true);
    form->mnuExit.ClickByUser();
    EXPECT_EQ(exits, 1);
}

TEST_F(OtherControlsTest, PicturesAreResolvedAndPaintedOverTheirMask) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ui_picture_test";
    std::filesystem::create_directories(dir);
    // The files hold one letter and no picture data; the test depends on their being found, not on
    // their content.
    for (const char* name : {"maschine.jpg", "maschineMask.jpg"}) std::ofstream(dir / name) << "x";
    // Keeps what follows the last backslash and looks for it in the test folder. A name without a
    // backslash passes whole, since npos + 1 is 0.
    app.SetPathResolver([&](const std::string& file) {
        return (dir / file.substr(file.find_last_of('\\') + 1)).string();
    });

    form->picShow.SetPicture("C:\\Grafik\\maschine.jpg");
    form->picMask.SetPicture("C:\\Grafik\\maschineMask.jpg");
    form->picShow.Cls();
    // Each call is recorded with the source's resolved file and the raster operation, in call
    // order, so the mask comes first and the picture's own image second.
    form->picShow.PaintPicture(form->picMask, 0, 0, -1, -1, ui::RasterOp::MergePaint);
    form->picShow.PaintPicture(form->picShow, 0, 0, -1, -1, ui::RasterOp::SrcAnd);
    ASSERT_EQ(form->picShow.PaintOps().size(), 2u);
    EXPECT_EQ(form->picShow.PaintOps()[0].file, (dir / "maschineMask.jpg").string());
    EXPECT_EQ(form->picShow.PaintOps()[1].rop, ui::RasterOp::SrcAnd);
    try {
        form->picShow.SetPicture("C:\\Grafik\\fehlt.jpg");
        ADD_FAILURE() << "a missing picture loaded";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), ui::error_number::kFileNotFound);
    }
    form->picShow.Cls();
    EXPECT_TRUE(form->picShow.PaintOps().empty());
    std::filesystem::remove_all(dir);
}

TEST_F(OtherControlsTest, DrawingIsKeptInUserUnitsWhileAutoRedrawIsSet) {
    form->Show();
    ui::PictureBox& box = form->picShow;
    // Set before the size, so that no frame takes part in the conversion of 3000 × 1500 twips
    // further down.
    box.SetBorderStyle(ui::Border::None);
    box.Move(0, 0, 3000, 1500);
    box.PSet(100, 100, ui::Rgb(255, 0, 0));  // no AutoRedraw: lost at the next repaint
    EXPECT_TRUE(box.DrawOps().empty());

    box.SetAutoRedraw(true);
    // Goes before the drawing calls, whose coordinates are kept just as given, in the units of
    // this scale.
    box.Scale(0, 0, 500, 500);
    box.PSet(0, 490, ui::Rgb(255, 0, 0));
    box.Line(0, 490, 10, 10, ui::Rgb(128, 0, 0));
    box.DottedLine(50, 10, 50, 490, 4, ui::Rgb(0, 0, 0));
    const std::vector<ui::DrawOp> want = {
        {ui::DrawKind::Dot, 0, 490, 0, 490, 0, ui::Rgb(255, 0, 0)},
        {ui::DrawKind::Line, 0, 490, 10, 10, 0, ui::Rgb(128, 0, 0)},
        {ui::DrawKind::DottedLine, 50, 10, 50, 490, 4, ui::Rgb(0, 0, 0)},
    };
    EXPECT_EQ(box.DrawOps(), want);
    // A spacing of 0 would never get along the line, and a scale without width has nothing to
    // divide by; both are refused.
    EXPECT_THROW(box.DottedLine(0, 0, 1, 1, 0, 0), ui::Error);
    EXPECT_THROW(box.Scale(0, 0, 0, 500), ui::Error);

    // The pointer's position arrives in user units: 3000 × 1500 twips span 500 × 500.
    std::vector<std::pair<double, double>> moves;
    box.OnMouseMove = [&](int, int, double x, double y) { moves.emplace_back(x, y); };
    box.MouseMoveByUser(0, 0);
    box.MouseMoveByUser(1500, 1500);
    // Here the top edge is y = 100 and the bottom edge 0. The point (600, 300) lies a fifth of the
    // way across and down, giving x = 20 and y = 100 - 20 = 80. Before, (1500, 1500) was half the
    // width and the full height: (250, 500).
    box.Scale(0, 100, 100, 0);  // a scale whose y runs upwards
    box.MouseMoveByUser(600, 300);
    const std::vector<std::pair<double, double>> wantMoves = {{0, 0}, {250, 500}, {20, 80}};
    EXPECT_EQ(moves, wantMoves);

    box.Cls();
    EXPECT_TRUE(box.DrawOps().empty());
}

}  // namespace
