// The flex grid: cell formatting of the current cell or selection, hidden columns and rows,
// the events of a click and of code that moves the current cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/form_fixture.h"

namespace {

using Log = std::vector<std::string>;

class FlexGridTest : public FormTest {
protected:
    struct GridForm : ui::Form {
        using Form::Form;
        ui::FlexGrid grd{*this, "grd"};
        ui::CommandButton cmdOk{*this, "cmdOk"};
    };

    FlexGridTest() {
        grid.SetRows(6);
        grid.SetCols(4);
        const auto note = [this](const char* what) {
            return [this, what] {
                log.push_back(std::string(what) + " " + std::to_string(grid.Row()) + "," +
                              std::to_string(grid.Col()));
            };
        };
        grid.OnLeaveCell = note("Leave");
        grid.OnEnterCell = note("Enter");
        grid.OnRowColChange = note("RowColChange");
        grid.OnClick = note("Click");
        grid.OnMouseDown = [this](int button, int, ui::Twips, ui::Twips) {
            log.push_back("MouseDown " + std::to_string(button) + " at " +
                          std::to_string(grid.MouseRow()) + "," + std::to_string(grid.MouseCol()));
        };
    }

    std::unique_ptr<GridForm> form = ui::MakeForm<GridForm>(app, "frmGrid");
    ui::FlexGrid& grid = form->grd;
};

TEST_F(FlexGridTest, CellColoursApplyToTheCurrentCellOrTheWholeSelection) {
    const ui::Color red = ui::Rgb(255, 144, 128);
    const ui::Color green = ui::Rgb(128, 255, 128);
    grid.SetRow(2);
    grid.SetCol(3);
    grid.SetCellBackColor(red);
    grid.SetCellFontBold(true);
    EXPECT_EQ(grid.Cell(2, 3).back, red);
    EXPECT_EQ(grid.Cell(2, 3).bold, true);
    EXPECT_FALSE(grid.Cell(2, 2).back.has_value());
    EXPECT_FALSE(grid.Cell(3, 3).back.has_value());

    // FillStyle 1: everything from (Row, Col) to (RowSel, ColSel).
    grid.SetRow(4);
    grid.SetCol(1);
    grid.SetRowSel(5);
    grid.SetColSel(2);
    grid.SetFillStyle(1);
    grid.SetCellForeColor(green);
    int coloured = 0;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) coloured += grid.Cell(r, c).fore == green ? 1 : 0;
    }
    EXPECT_EQ(coloured, 4);
    EXPECT_EQ(grid.Cell(5, 2).fore, green);

    // 0 means "the grid's colour": it clears, and an uncoloured cell reads 0.
    grid.SetFillStyle(0);
    grid.SetRow(2);
    grid.SetCol(3);
    EXPECT_EQ(grid.CellBackColor(), red);
    grid.SetCellBackColor(0);
    EXPECT_FALSE(grid.Cell(2, 3).back.has_value());
    EXPECT_EQ(grid.CellBackColor(), 0u);
}

TEST_F(FlexGridTest, HiddenColumnsAndRowsCannotBeClickedAndTheKeysStepOverThem) {
    form->Show();
    grid.SetColWidth(2, 0);
    grid.SetRowHeight(3, 0);
    EXPECT_TRUE(grid.ColHidden(2));
    EXPECT_TRUE(grid.RowHidden(3));
    EXPECT_EQ(grid.ColWidth(1), ui::FlexGrid::kDefaultColWidth);
    EXPECT_THROW(grid.ClickCell(1, 2), ui::InputRefused);
    EXPECT_THROW(grid.ClickCell(3, 1), ui::InputRefused);

    grid.ClickCell(2, 1);
    form->PressKey(ui::vk::kRight);
    EXPECT_EQ(grid.Col(), 3);
    form->PressKey(ui::vk::kDown);
    EXPECT_EQ(grid.Row(), 4);
    form->PressKey(ui::vk::kRight);  // at the last column already
    EXPECT_EQ(grid.Col(), 3);

    // A hidden column takes no room: the cell after it starts where the hidden one did.
    grid.SetCol(3);
    EXPECT_EQ(grid.CellLeft(), grid.ColWidth(0) + grid.ColWidth(1));
}

TEST_F(FlexGridTest, AClickMovesTheCurrentCellWithItsEventsInOrder) {
    form->Show();
    grid.ClickCell(3, 2);
    EXPECT_EQ(log, (Log{"MouseDown 1 at 3,2", "Leave 1,1", "Enter 3,2", "RowColChange 3,2",
                        "Click 3,2"}));
    EXPECT_TRUE(grid.HasFocus());

    // A click on a fixed cell or on the current cell moves nothing.
    log.clear();
    grid.ClickCell(0, 2);
    grid.ClickCell(3, 2);
    EXPECT_EQ(log, (Log{"MouseDown 1 at 0,2", "Click 3,2", "MouseDown 1 at 3,2", "Click 3,2"}));

    // Code moving the current cell fires the cell events as well.
    log.clear();
    grid.SetRow(5);
    EXPECT_EQ(log, (Log{"Leave 3,2", "Enter 5,2", "RowColChange 5,2"}));
    try {
        grid.SetRow(6);
        ADD_FAILURE() << "row 6 of 6 accepted";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), ui::error_number::kInvalidRowValue);
    }
}

TEST_F(FlexGridTest, ShapeChangesKeepTextAndPullTheCurrentCellInside) {
    grid.SetTextMatrix(0, 1, "Name");
    grid.SetTextMatrix(5, 3, "last");
    grid.SetRow(5);
    grid.SetCol(3);
    grid.SetRows(3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 1), "Name");
    EXPECT_THROW(grid.TextMatrix(5, 3), ui::Error);

    grid.SetRows(1);  // the head row only, then rows added as items
    grid.AddItem("a\tb\tc\td\textra");
    grid.AddItem("e", 1);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 0), "e");
    EXPECT_EQ(grid.TextMatrix(2, 3), "d");
    EXPECT_EQ(grid.Row(), 1);
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(1, 0), "a");
    EXPECT_THROW(grid.RemoveItem(1), ui::Error);  // the last non-fixed row stays
}

TEST_F(FlexGridTest, FewerFixedRowsOrColumnsShowTheOnesSetFreeUnlessTheGridWasScrolled) {
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_EQ(grid.CellLeft(), grid.ColWidth(0));  // the current cell (1, 1) right of column 0
    grid.SetCol(0);
    EXPECT_EQ(grid.CellLeft(), 0);

    grid.SetFixedCols(2);
    grid.SetFixedRows(2);
    EXPECT_EQ(grid.LeftCol(), 2);
    EXPECT_EQ(grid.TopRow(), 2);
    grid.SetLeftCol(3);  // scrolled by a person: a change of the fixed ones keeps the place
    grid.SetTopRow(4);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    EXPECT_EQ(grid.LeftCol(), 3);
    EXPECT_EQ(grid.TopRow(), 4);
}

// A cell's version moves with every change of that cell and of the cells together, and stays
// for a text set again and for changes of other cells, so that a view reads only what changed.
TEST_F(FlexGridTest, ACellsVersionMovesOnlyWhenTheCellChanged) {
    struct Case {
        const char* what;
        std::function<void(ui::FlexGrid&)> change;
        bool moves;  // the version of cell (2, 3)
    };
    const Case cases[] = {
        {"its text", [](ui::FlexGrid& g) { g.SetTextMatrix(2, 3, "a"); }, true},
        {"the same text again", [](ui::FlexGrid& g) { g.SetTextMatrix(2, 3, "a"); }, false},
        {"another cell's text", [](ui::FlexGrid& g) { g.SetTextMatrix(2, 2, "b"); }, false},
        {"the current cell moved onto it",
         [](ui::FlexGrid& g) {
             g.SetRow(2);
             g.SetCol(3);
         },
         false},
        {"its colour as the current cell",
         [](ui::FlexGrid& g) { g.SetCellBackColor(ui::Rgb(255, 0, 0)); }, true},
        {"another cell's font",
         [](ui::FlexGrid& g) {
             g.SetCol(1);
             g.SetCellFontBold(true);
         },
         false},
        {"the selection's text, it inside",
         [](ui::FlexGrid& g) {
             g.SetFillStyle(1);
             g.SetRowSel(3);
             g.SetColSel(3);
             g.SetText("c");
         },
         true},
        {"a row added above", [](ui::FlexGrid& g) { g.AddItem("x", 1); }, true},
        {"a row removed", [](ui::FlexGrid& g) { g.RemoveItem(1); }, true},
        {"the cells cleared", [](ui::FlexGrid& g) { g.Clear(); }, true},
        {"a column more", [](ui::FlexGrid& g) { g.SetCols(5); }, true},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = grid.CellVersion(2, 3);
        c.change(grid);
        EXPECT_EQ(grid.CellVersion(2, 3) != before, c.moves) << c.what;
    }
}

}  // namespace
