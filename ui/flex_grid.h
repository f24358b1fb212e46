#pragma once
// The flex grid: Rows × Cols cells with fixed rows and columns, text, per-cell colours and
// fonts, column widths and row heights (0 hides), the current cell (Row, Col) and a selection
// up to (RowSel, ColSel).
//
// Classic behaviour kept on purpose:
// - The Cell* properties act on the current cell, or with FillStyle 1 on the whole selection.
// - CellBackColor/CellForeColor 0 mean "the grid's colour": writing 0 clears a cell colour,
//   reading an uncoloured cell gives 0.
// - Setting Row or Col collapses the selection to the current cell; a change of the current
//   cell fires LeaveCell (old cell), EnterCell (new cell), RowColChange and SelChange, also
//   when code sets Row or Col.
// - Row/Col outside the grid raise 30009/30010; TextMatrix outside raises 381.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace ui {

// Cell alignment (classic flexAlign values).
namespace grid_align {
inline constexpr int kLeftTop = 0;
inline constexpr int kLeftCenter = 1;
inline constexpr int kLeftBottom = 2;
inline constexpr int kCenterTop = 3;
inline constexpr int kCenterCenter = 4;
inline constexpr int kCenterBottom = 5;
inline constexpr int kRightTop = 6;
inline constexpr int kRightCenter = 7;
inline constexpr int kRightBottom = 8;
inline constexpr int kGeneral = 9;  // text left, numbers right
}  // namespace grid_align

// A cell: its text and the formatting set on it (unset = the grid's).
struct GridCell {
    std::string text;
    std::optional<Color> back;
    std::optional<Color> fore;
    std::optional<std::string> fontName;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<int> alignment;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

class FlexGrid final : public Control {
public:
    FlexGrid(Form& form, std::string name, Control* container = nullptr);

    // Shape. Shrinking drops cells; the current cell and selection are pulled inside.
    int Rows() const { return rows_; }
    void SetRows(int n);
    int Cols() const { return cols_; }
    void SetCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);  // must stay below Rows (else 380)
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);

    // Text.
    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, std::string text);
    std::string Text() const;        // current cell
    void SetText(std::string text);  // current cell, or the selection with FillStyle 1
    // Adds a row (cells separated by tabs) at index (-1 = at the end); removes a row.
    void AddItem(std::string_view tabbedText, int index = -1);
    void RemoveItem(int index);
    // Clears text and cell formatting; keeps the shape, widths and heights.
    void Clear();

    // Current cell and selection.
    int Row() const { return row_; }
    void SetRow(int r);
    int Col() const { return col_; }
    void SetCol(int c);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int r);
    int ColSel() const { return colSel_; }
    void SetColSel(int c);
    int FillStyle() const { return fillStyle_; }  // 0 single cell, 1 repeat over the selection
    void SetFillStyle(int s);
    int SelectionMode() const { return selectionMode_; }  // 0 free, 1 by row, 2 by column
    void SetSelectionMode(int m);

    // Formatting of the current cell (or the selection, see FillStyle).
    Color CellBackColor() const;
    void SetCellBackColor(Color c);
    Color CellForeColor() const;
    void SetCellForeColor(Color c);
    std::string CellFontName() const;
    void SetCellFontName(std::string name);
    double CellFontSize() const;
    void SetCellFontSize(double size);
    bool CellFontBold() const;
    void SetCellFontBold(bool on);
    bool CellFontItalic() const;
    void SetCellFontItalic(bool on);
    bool CellFontUnderline() const;
    void SetCellFontUnderline(bool on);
    int CellAlignment() const;
    void SetCellAlignment(int a);
    // Geometry of the current cell relative to the grid's client area (hidden: width 0).
    Twips CellLeft() const;
    Twips CellTop() const;
    Twips CellWidth() const;
    Twips CellHeight() const;

    // The whole cell, for the view.
    const GridCell& Cell(int row, int col) const;
    // A version at or after the last change of the cell's text or looks (a change that moved
    // or cleared the cells together counts for each): while it stays, the cell is as it was,
    // and a view need not read it again.
    std::uint64_t CellVersion(int row, int col) const {
        if (row < 0 || row >= rows_ || col < 0 || col >= cols_) CellOutOfRange();
        const std::uint64_t own = cellVersions_[static_cast<std::size_t>(row * cols_ + col)];
        return own > cellsReplacedAt_ ? own : cellsReplacedAt_;
    }

    // Columns and rows. Width/height -1 = the default; 0 hides the column or row.
    Twips ColWidth(int col) const;
    void SetColWidth(int col, Twips w);
    Twips RowHeight(int row) const;
    void SetRowHeight(int row, Twips h);
    bool ColHidden(int col) const { return ColWidth(col) == 0; }
    bool RowHidden(int row) const { return RowHeight(row) == 0; }
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int a);
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int a);
    long RowData(int row) const;
    void SetRowData(int row, long v);
    long ColData(int col) const;
    void SetColData(int col, long v);
    // Defaults: columns 960 twips; rows the font's line height plus 60, at least 240.
    static constexpr Twips kDefaultColWidth = 960;
    static constexpr Twips kMinDefaultRowHeight = 240;

    // Scrolling: the first non-fixed row and column shown.
    int TopRow() const { return topRow_; }
    void SetTopRow(int r);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int c);

    // Painting is held back while Redraw is off (the view keeps the last picture).
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);
    // The grid shows values that a poll rewrites many times a second: the view may gather
    // their changes and paint them together, about 20 times a second, the last one within
    // 100 ms. Not a property of the classic grid; off unless a window asks for it.
    bool LiveValues() const { return liveValues_; }
    void SetLiveValues(bool on) { Assign(liveValues_, on); }
    // Version() as of the last change other than of cells (their texts and looks, the current
    // cell): while only cells change (a poll's values and row marks), where rows and columns
    // lie stays as it was then.
    std::uint64_t LayoutVersion() const {
        return Version() == cellsChangedUpTo_ ? cellsChangedFrom_ : Version();
    }

    // Looks.
    Color BackColorFixed() const { return g_.backFixed; }
    void SetBackColorFixed(Color c);
    Color ForeColorFixed() const { return g_.foreFixed; }
    void SetForeColorFixed(Color c);
    Color BackColorSel() const { return g_.backSel; }
    void SetBackColorSel(Color c);
    Color ForeColorSel() const { return g_.foreSel; }
    void SetForeColorSel(Color c);
    Color BackColorBkg() const { return g_.backBkg; }
    void SetBackColorBkg(Color c);
    Color GridColor() const { return g_.gridColor; }
    void SetGridColor(Color c);
    int GridLines() const { return g_.gridLines; }  // 0 none, 1 flat, 2 inset, 3 raised
    void SetGridLines(int v);
    int GridLinesFixed() const { return g_.gridLinesFixed; }
    void SetGridLinesFixed(int v);
    int HighLight() const { return g_.highLight; }  // 0 never, 1 always, 2 with focus
    void SetHighLight(int v);
    int FocusRect() const { return g_.focusRect; }  // 0 none, 1 light, 2 heavy
    void SetFocusRect(int v);
    int ScrollBars() const { return g_.scrollBars; }  // 0 none .. 3 both
    void SetScrollBars(int v);
    int AllowUserResizing() const { return g_.allowUserResizing; }
    void SetAllowUserResizing(int v);
    bool WordWrap() const { return g_.wordWrap; }
    void SetWordWrap(bool on);

    // The cell under the mouse in the last mouse event (-1 outside the cells).
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(int button, int shift, Twips x, Twips y)> OnMouseDown;
    std::function<void(int button, int shift, Twips x, Twips y)> OnMouseUp;
    std::function<void(int button, int shift, Twips x, Twips y)> OnMouseMove;
    std::function<void()> OnEnterCell;
    std::function<void()> OnLeaveCell;
    std::function<void()> OnRowColChange;
    std::function<void()> OnSelChange;
    std::function<void()> OnScroll;

    // A person clicks a cell: the grid takes the focus; MouseDown (MouseRow/MouseCol set);
    // on a non-fixed cell the current cell moves there (LeaveCell, EnterCell, RowColChange,
    // SelChange); MouseUp; Click. A fixed cell only reports the mouse events and Click.
    void ClickCell(int row, int col, int button = mouse::kLeft, int shift = 0);
    void DblClickCell(int row, int col);
    // The mouse rests over a cell (MouseMove with MouseRow/MouseCol), e.g. for cell tool tips.
    void HoverCell(int row, int col);
    // A person scrolls so that row r is the top row (Scroll fires).
    void ScrollToRow(int r);

    // Keys: KeyDown fires first; then the arrow, Home, End and page keys move the current cell.
    void HandleKeyDown(int& keyCode, int shift) override;
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    void InitDefaults();
    void ResizeCells(int rows, int cols);
    GridCell& At(int row, int col);
    const GridCell& At(int row, int col) const;
    template <class F>
    void ForTargetCells(F&& f);
    void MoveCurrent(int row, int col, bool collapseSelection);
    // Notes that what changed since version `before` were cells alone (see LayoutVersion).
    void CellsChanged(std::uint64_t before);
    // After a change that moved, added, dropped or cleared cells together (and its Touch()).
    void CellsReplaced();
    [[noreturn]] void CellOutOfRange() const;
    void PullInside();
    void SetMouseCell(int row, int col);
    Twips PointXOfCol(int col) const;
    Twips PointYOfRow(int row) const;
    void CheckRow(int r) const;
    void CheckCol(int c) const;

    struct Looks {
        Color backFixed = 0x8000000Fu;
        Color foreFixed = 0x80000012u;
        Color backSel = 0x8000000Du;
        Color foreSel = 0x8000000Eu;
        Color backBkg = 0x8000000Cu;
        Color gridColor = 0x00C0C0C0u;
        int gridLines = 1;
        int gridLinesFixed = 2;
        int highLight = 1;
        int focusRect = 1;
        int scrollBars = 3;
        int allowUserResizing = 0;
        bool wordWrap = false;
        friend bool operator==(const Looks&, const Looks&) = default;
    };

    int rows_ = 2;
    int cols_ = 2;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    std::vector<GridCell> cells_;  // row-major, rows_ × cols_
    std::vector<Twips> colWidth_;
    std::vector<Twips> rowHeight_;
    std::vector<int> colAlign_;
    std::vector<int> fixedAlign_;
    std::vector<long> rowData_;
    std::vector<long> colData_;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    int fillStyle_ = 0;
    int selectionMode_ = 0;
    int topRow_ = 1;
    int leftCol_ = 1;
    bool redraw_ = true;
    bool liveValues_ = false;
    // Changes of cells alone took the version from cellsChangedFrom_ to cellsChangedUpTo_.
    std::uint64_t cellsChangedFrom_ = 0;
    std::uint64_t cellsChangedUpTo_ = 0;
    // The version of each cell's last change of its own (row-major, as cells_), and of the last
    // change of them all together, which counts for every cell.
    std::vector<std::uint64_t> cellVersions_;
    std::uint64_t cellsReplacedAt_ = 0;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    Looks g_;
};

}  // namespace ui
