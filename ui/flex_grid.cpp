/*
 * Holds the grid's cells in one row-major vector beside per-column and per-row vectors, and runs
 * the current cell, selection, scrolling and user input over them. Changes of shape rebuild or
 * splice these vectors, pull the positions back inside, call Touch and then CellsReplaced, in that
 * order, because the last step records the version the others led to. Changes of single cells
 * stamp just those cells and report to CellsChanged, so a view can tell new cell contents from a
 * new layout. Clicks and keys end in MoveCurrent, the same path that code setting Row or Col
 * takes.
 */
#include "ui/flex_grid.h"

#include <algorithm>

#include "ui/app.h"
#include "ui/error.h"

namespace ui {

namespace {

// For indexes passed as arguments; a bad Row or Col goes through CheckRow and CheckCol, which
// raise errors of their own.
[[noreturn]] void Subscript(const std::string& name) {
    throw Error(error_number::kInvalidPropertyIndex, name + ": Subscript out of range");
}

}  // namespace

// The member initialisers already say 2 × 2 while cells_ is still empty; InitDefaults creates the
// cells, so that shape and store agree.
FlexGrid::FlexGrid(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::FlexGrid, std::move(name), container) {
    InitDefaults();
}

void FlexGrid::InitDefaults() {
    // With the old shape at 0 × 0 ResizeCells carries no cell over, and with the vectors emptied
    // its resize calls fill every entry with the default.
    rows_ = 0;
    cols_ = 0;
    cells_.clear();
    colWidth_.clear();
    rowHeight_.clear();
    colAlign_.clear();
    fixedAlign_.clear();
    rowData_.clear();
    colData_.clear();
    fixedRows_ = 1;
    fixedCols_ = 1;
    ResizeCells(2, 2);
    row_ = col_ = rowSel_ = colSel_ = 1;
    fillStyle_ = 0;
    selectionMode_ = 0;
    topRow_ = leftCol_ = 1;
    redraw_ = true;
    mouseRow_ = mouseCol_ = -1;
    g_ = Looks{};
    CellsReplaced();
}

// Reshapes the cell store, keeping what fits.
void FlexGrid::ResizeCells(int rows, int cols) {
    // A cell's index depends on the column count, so the cells move to a new vector: going from 2
    // to 3 columns, cell (1, 0) moves from index 2 to index 3. cellVersions_ keeps its old size
    // here, so callers must finish with CellsReplaced.
    std::vector<GridCell> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(cols, cols_); ++c) {
            cells[static_cast<std::size_t>(r * cols + c)] =
                std::move(cells_[static_cast<std::size_t>(r * cols_ + c)]);
        }
    }
    cells_ = std::move(cells);
    // Columns and rows that remain keep their settings; new ones get -1, which ColWidth and
    // RowHeight read as "use the default".
    colWidth_.resize(static_cast<std::size_t>(cols), -1);
    colAlign_.resize(static_cast<std::size_t>(cols), grid_align::kGeneral);
    fixedAlign_.resize(static_cast<std::size_t>(cols), grid_align::kLeftCenter);
    colData_.resize(static_cast<std::size_t>(cols), 0);
    rowHeight_.resize(static_cast<std::size_t>(rows), -1);
    rowData_.resize(static_cast<std::size_t>(rows), 0);
    // Set last, since the loops above still need the old shape to find the old cells.
    rows_ = rows;
    cols_ = cols;
}

// Does no range check; callers check first. With 4 columns, cell (2, 1) is at index 9.
GridCell& FlexGrid::At(int row, int col) {
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

const GridCell& FlexGrid::At(int row, int col) const {
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

// In a grid without rows every value is refused, 0 included.
void FlexGrid::CheckRow(int r) const {
    if (r < 0 || r >= rows_) {
        throw Error(error_number::kInvalidRowValue, Name() + ": Invalid Row value");
    }
}

void FlexGrid::CheckCol(int c) const {
    if (c < 0 || c >= cols_) {
        throw Error(error_number::kInvalidColumnValue, Name() + ": Invalid Column value");
    }
}

// The current cell, selection and scroll position back inside the grid; the current cell is
// not a fixed one while there are others.
void FlexGrid::PullInside() {
    // With 5 rows, 1 of them fixed, 9 becomes 4 and 0 becomes 1. If all rows are fixed, a fixed
    // one may stay current; with no rows the result is -1, which the cell methods test for as "no
    // current cell". No events fire for a cell pulled this way.
    const auto pull = [](int v, int fixed, int n) {
        if (n <= 0) return -1;
        v = std::clamp(v, 0, n - 1);
        if (v < fixed && n > fixed) v = fixed;
        return v;
    };
    row_ = pull(row_, fixedRows_, rows_);
    col_ = pull(col_, fixedCols_, cols_);
    // The far end of the selection is only kept inside the grid; unlike the current cell it may
    // lie on a fixed row or column.
    rowSel_ = rows_ > 0 ? std::clamp(rowSel_, 0, rows_ - 1) : -1;
    colSel_ = cols_ > 0 ? std::clamp(colSel_, 0, cols_ - 1) : -1;
    // The inner max keeps the bounds of clamp in order when no row scrolls: with 1 row, fixed,
    // rows_ - 1 is 0 and below fixedRows_, and clamp must not be given a low bound above the high
    // one.
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rows_ - 1));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, cols_ - 1));
}

// --- shape ----------------------------------------------------------------------------------

void FlexGrid::SetRows(int n) {
    // Rows may shrink down to the fixed count itself, which leaves no scrolling row.
    if (n < 0 || n < fixedRows_) InvalidValue(Name());
    if (n == rows_) return;
    ResizeCells(n, cols_);
    PullInside();
    // Touch has to come before CellsReplaced: the latter stamps the cells with the current
    // version, and an older stamp would tell a view that nothing changed.
    Touch();
    CellsReplaced();
}

void FlexGrid::SetCols(int n) {
    if (n < 0 || n < fixedCols_) InvalidValue(Name());
    if (n == cols_) return;
    ResizeCells(rows_, n);
    PullInside();
    Touch();
    CellsReplaced();
}

// A grid that was not scrolled stays so: its first scrolling row or column follows the fixed
// ones, also when they become fewer (else the rows or columns set free stay scrolled out).
void FlexGrid::SetFixedRows(int n) {
    // 0 is accepted for any grid, also an empty one; any other count must leave at least one
    // scrolling row.
    if (n < 0 || (n > 0 && n >= rows_)) InvalidValue(Name());
    // Taken before Assign overwrites the old count. With 2 fixed rows and TopRow 2, going down to
    // 1 fixed row gives TopRow 1.
    const bool unscrolled = topRow_ <= fixedRows_;
    if (!Assign(fixedRows_, n)) return;
    if (unscrolled) topRow_ = fixedRows_;
    PullInside();
}

void FlexGrid::SetFixedCols(int n) {
    if (n < 0 || (n > 0 && n >= cols_)) InvalidValue(Name());
    const bool unscrolled = leftCol_ <= fixedCols_;
    if (!Assign(fixedCols_, n)) return;
    if (unscrolled) leftCol_ = fixedCols_;
    PullInside();
}

// --- text -----------------------------------------------------------------------------------

std::string FlexGrid::TextMatrix(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) Subscript(Name());
    return At(row, col).text;
}

void FlexGrid::SetTextMatrix(int row, int col, std::string text) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) Subscript(Name());
    // If the text is already the same, the version does not move: the cell keeps its stamp and
    // CellsChanged returns at once, so a poll that repeats a value causes no new reading.
    const std::uint64_t before = Version();
    if (Assign(At(row, col).text, std::move(text)))
        cellVersions_[static_cast<std::size_t>(row * cols_ + col)] = Version();
    CellsChanged(before);
}

// Lets the inline CellVersion in the header raise the same error, as Subscript is local to this
// file.
void FlexGrid::CellOutOfRange() const { Subscript(Name()); }

// Sizes the stamps to the present cells and sets them to 0, so that CellVersion answers with
// cellsReplacedAt_ for each cell until it is changed on its own.
void FlexGrid::CellsReplaced() {
    cellVersions_.assign(cells_.size(), 0);
    cellsReplacedAt_ = Version();
}

// Joins successive cell changes into one run. After a layout change to version 10, cell writes up
// to 11 and 12 keep the start at 10, and LayoutVersion still gives 10. If the layout then takes
// the version to 13, the next cell write finds 13 instead of 12 and starts a new run there.
void FlexGrid::CellsChanged(std::uint64_t before) {
    if (Version() == before) return;
    if (before != cellsChangedUpTo_) cellsChangedFrom_ = before;
    cellsChangedUpTo_ = Version();
}

std::string FlexGrid::Text() const {
    if (row_ < 0 || col_ < 0) return {};
    return At(row_, col_).text;
}

// Applies f to the current cell, or with FillStyle 1 to the whole rectangle up to the selection's
// far end; does nothing without a current cell. One Touch serves the whole call, so all cells
// written share one version, and they count as changed even if f wrote the value they had.
template <class F>
void FlexGrid::ForTargetCells(F&& f) {
    if (row_ < 0 || col_ < 0) return;
    const std::uint64_t before = Version();
    Touch();
    auto change = [&](int r, int c) {
        f(At(r, c));
        cellVersions_[static_cast<std::size_t>(r * cols_ + c)] = Version();
    };
    if (fillStyle_ == 1) {
        // The far end may lie above or left of the current cell: Row 3 with RowSel 1 covers rows 1
        // to 3.
        for (int r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r) {
            for (int c = std::min(col_, colSel_); c <= std::max(col_, colSel_); ++c) change(r, c);
        }
    } else {
        change(row_, col_);
    }
    CellsChanged(before);
}

void FlexGrid::SetText(std::string text) {
    // Copied, not moved, because the same text may go into many cells.
    ForTargetCells([&](GridCell& cell) { cell.text = text; });
}

// An index equal to Rows also appends. The fixed count and the current position keep their
// numbers, so a row inserted above them pushes other contents under them; one inserted among the
// fixed rows turns the last fixed row into a scrolling one.
void FlexGrid::AddItem(std::string_view tabbedText, int index) {
    if (index < -1 || index > rows_) Subscript(Name());
    const int at = index == -1 ? rows_ : index;
    std::vector<GridCell> row(static_cast<std::size_t>(cols_));
    std::size_t start = 0;
    // With 3 columns, "a" tab "b" fills two cells; start then is 4, past the length of 3, and the
    // third cell stays empty. Fields beyond the last column are dropped.
    for (int c = 0; c < cols_ && start <= tabbedText.size(); ++c) {
        std::size_t tab = tabbedText.find('\t', start);
        if (tab == std::string_view::npos) tab = tabbedText.size();
        row[static_cast<std::size_t>(c)].text = std::string(tabbedText.substr(start, tab - start));
        start = tab + 1;
    }
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(at) * cols_, row.begin(), row.end());
    rowHeight_.insert(rowHeight_.begin() + at, -1);
    rowData_.insert(rowData_.begin() + at, 0);
    ++rows_;
    PullInside();
    Touch();
    CellsReplaced();
}

void FlexGrid::RemoveItem(int index) {
    if (index < 0 || index >= rows_) Subscript(Name());
    // One scrolling row must remain, but fixed rows may go. Removing row 0 of 2 with 1 fixed row
    // makes the remaining row the fixed one.
    if (index >= fixedRows_ && rows_ - fixedRows_ <= 1) {
        throw Error(30015, Name() + ": Cannot remove last non-fixed row");
    }
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(index) * cols_;
    cells_.erase(first, first + cols_);
    rowHeight_.erase(rowHeight_.begin() + index);
    rowData_.erase(rowData_.begin() + index);
    --rows_;
    // Needed when the last row of all is a fixed one and goes: 1 row, 1 fixed becomes 0 and 0, and
    // PullInside then sets Row to -1.
    if (fixedRows_ > rows_) fixedRows_ = rows_;
    PullInside();
    Touch();
    CellsReplaced();
}

// RowData, ColData, column alignments and the current cell stay as well; only the cells are
// emptied.
void FlexGrid::Clear() {
    for (GridCell& cell : cells_) cell = GridCell{};
    Touch();
    CellsReplaced();
}

// --- current cell and selection -------------------------------------------------------------

void FlexGrid::MoveCurrent(int row, int col, bool collapseSelection) {
    // Setting Row to the value it has can still collapse the selection. With Row 2 and RowSel 4,
    // SetRow(2) fires SelChange alone, as no cell is left or entered.
    const bool moved = row != row_ || col != col_;
    const bool selectionMoves = collapseSelection && (rowSel_ != row || colSel_ != col);
    if (!moved && !selectionMoves) return;
    // Fires before row_ and col_ change, so that a handler still reads the cell being left through
    // Row, Col and Text.
    if (moved) Fire(OnLeaveCell);
    row_ = row;
    col_ = col;
    if (collapseSelection) {
        rowSel_ = row;
        colSel_ = col;
    }
    // Moving the current cell counts as a change of cells alone, so LayoutVersion stays; no cell
    // gets a new stamp, as its contents are the same.
    const std::uint64_t before = Version();
    Touch();
    CellsChanged(before);  // before the handlers, which may change more
    if (moved) {
        Fire(OnEnterCell);
        Fire(OnRowColChange);
    }
    Fire(OnSelChange);
}

void FlexGrid::SetRow(int r) {
    CheckRow(r);
    MoveCurrent(r, col_, true);
}

void FlexGrid::SetCol(int c) {
    CheckCol(c);
    MoveCurrent(row_, c, true);
}

// Stretches the selection without moving the current cell, so no cell events fire. Row must be set
// first, because setting it collapses the selection again.
void FlexGrid::SetRowSel(int r) {
    CheckRow(r);
    if (Assign(rowSel_, r)) Fire(OnSelChange);
}

void FlexGrid::SetColSel(int c) {
    CheckCol(c);
    if (Assign(colSel_, c)) Fire(OnSelChange);
}

// No Touch, since the picture stays the same; only the reach of later cell writes changes.
void FlexGrid::SetFillStyle(int s) {
    if (s != 0 && s != 1) InvalidValue(Name());
    fillStyle_ = s;
}

// The selection in place stays as it is; ClickCell applies the mode at the next click.
void FlexGrid::SetSelectionMode(int m) {
    if (m < 0 || m > 2) InvalidValue(Name());
    Assign(selectionMode_, m);
}

// --- cell formatting ------------------------------------------------------------------------

Color FlexGrid::CellBackColor() const {
    return row_ < 0 || col_ < 0 ? 0 : At(row_, col_).back.value_or(0);
}

void FlexGrid::SetCellBackColor(Color c) {
    ForTargetCells([c](GridCell& cell) {
        // Resetting the optional, not storing 0, is what lets the cell follow the grid's colour
        // again.
        if (c == 0) {
            cell.back.reset();
        } else {
            cell.back = c;
        }
    });
}

Color FlexGrid::CellForeColor() const {
    return row_ < 0 || col_ < 0 ? 0 : At(row_, col_).fore.value_or(0);
}

void FlexGrid::SetCellForeColor(Color c) {
    ForTargetCells([c](GridCell& cell) {
        if (c == 0) {
            cell.fore.reset();
        } else {
            cell.fore = c;
        }
    });
}

// An unset font property falls through to the grid's Font at each read, so such cells follow later
// changes of that font.
std::string FlexGrid::CellFontName() const {
    return row_ < 0 || col_ < 0 ? Font().name : At(row_, col_).fontName.value_or(Font().name);
}
// Once written, the name stays with the cell even if it equals the grid's; the font setters here
// have no value that unsets it, whereas Clear does. The same holds for size, bold, italic and
// underline.
void FlexGrid::SetCellFontName(std::string name) {
    ForTargetCells([&](GridCell& cell) { cell.fontName = name; });
}
double FlexGrid::CellFontSize() const {
    return row_ < 0 || col_ < 0 ? Font().size : At(row_, col_).fontSize.value_or(Font().size);
}
void FlexGrid::SetCellFontSize(double size) {
    if (size <= 0) InvalidValue(Name());
    ForTargetCells([size](GridCell& cell) { cell.fontSize = size; });
}
bool FlexGrid::CellFontBold() const {
    return row_ < 0 || col_ < 0 ? Font().bold : At(row_, col_).bold.value_or(Font().bold);
}
void FlexGrid::SetCellFontBold(bool on) {
    ForTargetCells([on](GridCell& cell) { cell.bold = on; });
}
bool FlexGrid::CellFontItalic() const {
    return row_ < 0 || col_ < 0 ? Font().italic : At(row_, col_).italic.value_or(Font().italic);
}
void FlexGrid::SetCellFontItalic(bool on) {
    ForTargetCells([on](GridCell& cell) { cell.italic = on; });
}
bool FlexGrid::CellFontUnderline() const {
    return row_ < 0 || col_ < 0 ? Font().underline
                                : At(row_, col_).underline.value_or(Font().underline);
}
void FlexGrid::SetCellFontUnderline(bool on) {
    ForTargetCells([on](GridCell& cell) { cell.underline = on; });
}
int FlexGrid::CellAlignment() const {
    if (row_ < 0 || col_ < 0) return grid_align::kGeneral;
    // The cell's own alignment wins; otherwise its place decides. With 1 fixed row and 1 fixed
    // column, cell (0, 2) takes fixedAlign_[2] and cell (3, 2) takes colAlign_[2].
    return At(row_, col_)
        .alignment.value_or(row_ < fixedRows_ || col_ < fixedCols_
                                ? fixedAlign_[static_cast<std::size_t>(col_)]
                                : colAlign_[static_cast<std::size_t>(col_)]);
}
void FlexGrid::SetCellAlignment(int a) {
    if (a < 0 || a > 9) InvalidValue(Name());
    ForTargetCells([a](GridCell& cell) { cell.alignment = a; });
}

// The reference points into cells_ and must not be kept across a change of the grid's shape, which
// can move or destroy the cell.
const GridCell& FlexGrid::Cell(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) Subscript(Name());
    return At(row, col);
}

// --- columns, rows, geometry ----------------------------------------------------------------

Twips FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) Subscript(Name());
    const Twips w = colWidth_[static_cast<std::size_t>(col)];
    return w < 0 ? kDefaultColWidth : w;
}

void FlexGrid::SetColWidth(int col, Twips w) {
    if (col < 0 || col >= cols_) Subscript(Name());
    if (w < -1) InvalidValue(Name());
    Assign(colWidth_[static_cast<std::size_t>(col)], w);
}

// The default is worked out at each call, so rows without a height of their own follow the grid's
// font. A line height of 195 gives 255; one of 150 gives 210, which is raised to 240.
Twips FlexGrid::RowHeight(int row) const {
    if (row < 0 || row >= rows_) Subscript(Name());
    const Twips h = rowHeight_[static_cast<std::size_t>(row)];
    if (h >= 0) return h;
    const TextFont& f = Font();
    return std::max<Twips>(kMinDefaultRowHeight,
                           Application().Metrics().LineHeight(f.size, f.bold) + 60);
}

void FlexGrid::SetRowHeight(int row, Twips h) {
    if (row < 0 || row >= rows_) Subscript(Name());
    if (h < -1) InvalidValue(Name());
    Assign(rowHeight_[static_cast<std::size_t>(row)], h);
}

int FlexGrid::ColAlignment(int col) const {
    if (col < 0 || col >= cols_) Subscript(Name());
    return colAlign_[static_cast<std::size_t>(col)];
}
void FlexGrid::SetColAlignment(int col, int a) {
    if (col < 0 || col >= cols_) Subscript(Name());
    if (a < 0 || a > 9) InvalidValue(Name());
    Assign(colAlign_[static_cast<std::size_t>(col)], a);
}
int FlexGrid::FixedAlignment(int col) const {
    if (col < 0 || col >= cols_) Subscript(Name());
    return fixedAlign_[static_cast<std::size_t>(col)];
}
void FlexGrid::SetFixedAlignment(int col, int a) {
    if (col < 0 || col >= cols_) Subscript(Name());
    if (a < 0 || a > 9) InvalidValue(Name());
    Assign(fixedAlign_[static_cast<std::size_t>(col)], a);
}
long FlexGrid::RowData(int row) const {
    if (row < 0 || row >= rows_) Subscript(Name());
    return rowData_[static_cast<std::size_t>(row)];
}
// Stored without Assign or Touch: the number belongs to the program and does not alter the
// picture, so no version moves. SetColData does the same.
void FlexGrid::SetRowData(int row, long v) {
    if (row < 0 || row >= rows_) Subscript(Name());
    rowData_[static_cast<std::size_t>(row)] = v;
}
long FlexGrid::ColData(int col) const {
    if (col < 0 || col >= cols_) Subscript(Name());
    return colData_[static_cast<std::size_t>(col)];
}
void FlexGrid::SetColData(int col, long v) {
    if (col < 0 || col >= cols_) Subscript(Name());
    colData_[static_cast<std::size_t>(col)] = v;
}

// Left edge of a column in the client area: fixed columns stay, the others scroll by LeftCol.
Twips FlexGrid::PointXOfCol(int col) const {
    Twips x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c) x += ColWidth(c);
        return x;
    }
    // At most one of the two loops below runs. With widths of 960, 1 fixed column and LeftCol 3,
    // column 4 lies at 960 + 960 = 1920, and column 2, scrolled out, at 960 - 960 = 0, behind the
    // fixed one.
    for (int c = 0; c < fixedCols_; ++c) x += ColWidth(c);
    for (int c = leftCol_; c < col; ++c) x += ColWidth(c);
    for (int c = col; c < leftCol_; ++c) x -= ColWidth(c);
    return x;
}

// The same reckoning as PointXOfCol, downwards with TopRow; hidden rows add 0.
Twips FlexGrid::PointYOfRow(int row) const {
    Twips y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r) y += RowHeight(r);
        return y;
    }
    for (int r = 0; r < fixedRows_; ++r) y += RowHeight(r);
    for (int r = topRow_; r < row; ++r) y += RowHeight(r);
    for (int r = row; r < topRow_; ++r) y -= RowHeight(r);
    return y;
}

Twips FlexGrid::CellLeft() const { return col_ < 0 ? 0 : PointXOfCol(col_); }
Twips FlexGrid::CellTop() const { return row_ < 0 ? 0 : PointYOfRow(row_); }
Twips FlexGrid::CellWidth() const { return col_ < 0 ? 0 : ColWidth(col_); }
Twips FlexGrid::CellHeight() const { return row_ < 0 ? 0 : RowHeight(row_); }

// A fixed row is a valid argument but cannot be the top one: SetTopRow(0) with 1 fixed row gives
// 1. Scroll does not fire here, only in ScrollToRow.
void FlexGrid::SetTopRow(int r) {
    CheckRow(r);
    Assign(topRow_, std::clamp(r, fixedRows_, std::max(fixedRows_, rows_ - 1)));
}

void FlexGrid::SetLeftCol(int c) {
    CheckCol(c);
    Assign(leftCol_, std::clamp(c, fixedCols_, std::max(fixedCols_, cols_ - 1)));
}

// Only the flag changes; cell writes and version stamps go on while it is off.
void FlexGrid::SetRedraw(bool on) { Assign(redraw_, on); }

// These setters store what they are given without a range check. All looks live in g_, so
// InitDefaults and CopyPropertiesFrom cover a field added to Looks without further code.
void FlexGrid::SetBackColorFixed(Color c) { Assign(g_.backFixed, c); }
void FlexGrid::SetForeColorFixed(Color c) { Assign(g_.foreFixed, c); }
void FlexGrid::SetBackColorSel(Color c) { Assign(g_.backSel, c); }
void FlexGrid::SetForeColorSel(Color c) { Assign(g_.foreSel, c); }
void FlexGrid::SetBackColorBkg(Color c) { Assign(g_.backBkg, c); }
void FlexGrid::SetGridColor(Color c) { Assign(g_.gridColor, c); }
void FlexGrid::SetGridLines(int v) { Assign(g_.gridLines, v); }
void FlexGrid::SetGridLinesFixed(int v) { Assign(g_.gridLinesFixed, v); }
void FlexGrid::SetHighLight(int v) { Assign(g_.highLight, v); }
void FlexGrid::SetFocusRect(int v) { Assign(g_.focusRect, v); }
void FlexGrid::SetScrollBars(int v) { Assign(g_.scrollBars, v); }
void FlexGrid::SetAllowUserResizing(int v) { Assign(g_.allowUserResizing, v); }
void FlexGrid::SetWordWrap(bool on) { Assign(g_.wordWrap, on); }

// --- user input -----------------------------------------------------------------------------

void FlexGrid::SetMouseCell(int row, int col) {
    mouseRow_ = row;
    mouseCol_ = col;
}

// Everything that can refuse the click comes before FocusByUser, so a refused click leaves focus,
// mouse cell and selection untouched and fires nothing.
void FlexGrid::ClickCell(int row, int col, int button, int shift) {
    RequireReachable("click a cell");
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) {
        throw InputRefused(Name() + ": no cell (" + std::to_string(row) + ", " +
                           std::to_string(col) + ") to click");
    }
    if (ColWidth(col) == 0 || RowHeight(row) == 0) {
        throw InputRefused(Name() + ": cell (" + std::to_string(row) + ", " + std::to_string(col) +
                           ") is hidden");
    }
    FocusByUser();
    SetMouseCell(row, col);
    // A point one pixel inside the cell's corner, worked out before the handlers run, so MouseUp
    // reports the same place as MouseDown even if the grid scrolled in between.
    const Twips x = PointXOfCol(col) + kTwipsPerPixel;
    const Twips y = PointYOfRow(row) + kTwipsPerPixel;
    Fire(OnMouseDown, button, shift, x, y);
    if (button == mouse::kLeft && row >= fixedRows_ && col >= fixedCols_) {
        // By row, the current cell goes to the first scrolling column and the selection runs to
        // the last: a click on (3, 2) with 5 columns, 1 fixed, selects (3, 1) to (3, 4). ColSel
        // comes second because MoveCurrent collapses the selection, so SelChange can fire twice.
        if (selectionMode_ == 1) {
            MoveCurrent(row, fixedCols_, true);
            SetColSel(cols_ - 1);
        } else if (selectionMode_ == 2) {
            MoveCurrent(fixedRows_, col, true);
            SetRowSel(rows_ - 1);
        } else {
            MoveCurrent(row, col, true);
        }
    }
    // Set again because a handler may have pointed at another cell in the meantime.
    SetMouseCell(row, col);
    Fire(OnMouseUp, button, shift, x, y);
    Fire(OnClick);
}

// A complete left click, with all its events, comes before DblClick.
void FlexGrid::DblClickCell(int row, int col) {
    ClickCell(row, col);
    Fire(OnDblClick);
}

// Moves neither the focus nor the current cell.
void FlexGrid::HoverCell(int row, int col) {
    RequireReachable("point at a cell");
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) {
        throw InputRefused(Name() + ": no cell to point at");
    }
    SetMouseCell(row, col);
    Fire(OnMouseMove, 0, 0, PointXOfCol(col) + kTwipsPerPixel, PointYOfRow(row) + kTwipsPerPixel);
}

void FlexGrid::ScrollToRow(int r) {
    RequireReachable("scroll");
    if (r < 0 || r >= rows_) throw InputRefused(Name() + ": no row to scroll to");
    const int before = topRow_;
    SetTopRow(r);
    // Compares the clamped result, so asking for a fixed row in a grid that is not scrolled fires
    // nothing.
    if (topRow_ != before) Fire(OnScroll);
}

void FlexGrid::HandleKeyDown(int& keyCode, int shift) {
    Control::HandleKeyDown(keyCode, shift);
    // The key code is passed by reference, so the base call can set it to 0, and the grid then
    // leaves the key alone.
    if (keyCode == 0 || row_ < 0 || col_ < 0) return;
    // Steps over hidden rows and columns; stops at the edge of the non-fixed cells.
    const auto stepRow = [&](int from, int dir, int count) {
        // Only visible rows count as steps, and r keeps the last one reached: Page Down from row 5
        // of 8 visible rows ends at row 7 instead of staying put.
        int r = from;
        for (int moved = 0; moved < count;) {
            int next = r + dir;
            while (next >= fixedRows_ && next < rows_ && RowHeight(next) == 0) next += dir;
            if (next < fixedRows_ || next >= rows_) break;
            r = next;
            ++moved;
        }
        return r;
    };
    const auto stepCol = [&](int from, int dir) {
        int next = from + dir;
        while (next >= fixedCols_ && next < cols_ && ColWidth(next) == 0) next += dir;
        // With no visible column left in that direction, the starting column is the answer.
        return next < fixedCols_ || next >= cols_ ? from : next;
    };
    int r = row_, c = col_;
    switch (keyCode) {
        case vk::kUp: r = stepRow(row_, -1, 1); break;
        case vk::kDown: r = stepRow(row_, 1, 1); break;
        case vk::kPageUp: r = stepRow(row_, -1, 10); break;
        case vk::kPageDown: r = stepRow(row_, 1, 10); break;
        case vk::kLeft: c = stepCol(col_, -1); break;
        case vk::kRight: c = stepCol(col_, 1); break;
        // Starts on the column before the first scrolling one, so a hidden first column is stepped
        // over; End likewise starts just past the last column. The row stays.
        case vk::kHome: c = stepCol(fixedCols_ - 1, 1); break;
        case vk::kEnd: c = stepCol(cols_, -1); break;
        default: return;
    }
    // At the edge the cell is unchanged, yet a wider selection still collapses and fires
    // SelChange.
    MoveCurrent(r, c, true);
}

void FlexGrid::ResetToDefaults() {
    Control::ResetToDefaults();
    InitDefaults();
}

// `other` has to be a FlexGrid, as the cast is unchecked. The fields are copied directly, so no
// cell or selection event fires; the mouse cell and LiveValues are not taken over.
void FlexGrid::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    const auto& o = static_cast<const FlexGrid&>(other);
    rows_ = o.rows_;
    cols_ = o.cols_;
    fixedRows_ = o.fixedRows_;
    fixedCols_ = o.fixedCols_;
    cells_ = o.cells_;
    colWidth_ = o.colWidth_;
    rowHeight_ = o.rowHeight_;
    colAlign_ = o.colAlign_;
    fixedAlign_ = o.fixedAlign_;
    rowData_ = o.rowData_;
    colData_ = o.colData_;
    row_ = o.row_;
    col_ = o.col_;
    rowSel_ = o.rowSel_;
    colSel_ = o.colSel_;
    fillStyle_ = o.fillStyle_;
    selectionMode_ = o.selectionMode_;
    topRow_ = o.topRow_;
    leftCol_ = o.leftCol_;
    redraw_ = o.redraw_;
    g_ = o.g_;
    // The stamps are made new and not copied, since they refer to this grid's own version count;
    // this also fits their number to the copied cells.
    CellsReplaced();
}

}  // namespace ui
