// The flex grid, painted cell by cell: fixed rows and columns, cell colours and fonts, hidden
// rows and columns (height or width 0), the top row and left column, the selection.
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/flex_grid.h"

namespace qtview {

namespace {

// A visible row or column: its index and where it lies in pixels.
struct Band {
    int index;
    int start;
    int size;
};

// Each band's size in pixels, as the model resolves it (default sizes; 0 hides). A frame is
// placed on every sync of a polling grid: each size is asked once.
template <class TwipsOf>
std::vector<int> SizesPx(int count, TwipsOf twipsOf) {
    std::vector<int> px(static_cast<std::size_t>(std::max(0, count)));
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = Px(twipsOf(static_cast<int>(i)));
    return px;
}

// Fixed bands first, then the scrolled ones from `first` on, as far as `limit` pixels reach.
std::vector<Band> LayOut(int fixed, int first, int origin, int limit,
                         const std::vector<int>& sizes) {
    const int count = static_cast<int>(sizes.size());
    std::vector<Band> bands;
    int pos = origin;
    auto add = [&](int i) {
        const int size = sizes[static_cast<std::size_t>(i)];
        if (size <= 0) return;  // hidden
        bands.push_back({i, pos, size});
        pos += size;
    };
    for (int i = 0; i < std::min(fixed, count); ++i) add(i);
    for (int i = std::max(first, fixed); i < count && pos < limit; ++i) add(i);
    return bands;
}

// The largest first scrolled band that still shows the last one whole.
int LastFirst(int fixed, int room, const std::vector<int>& sizes) {
    const int count = static_cast<int>(sizes.size());
    int used = 0;
    for (int i = 0; i < std::min(fixed, count); ++i) used += sizes[static_cast<std::size_t>(i)];
    int first = count;
    while (first - 1 >= fixed && used + sizes[static_cast<std::size_t>(first - 1)] <= room)
        used += sizes[static_cast<std::size_t>(--first)];
    return std::clamp(first, fixed, std::max(fixed, count - 1));
}

Qt::Alignment CellAlignment(int align, const QString& text) {
    switch (align) {
        case ui::grid_align::kLeftTop: return Qt::AlignLeft | Qt::AlignTop;
        case ui::grid_align::kLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
        case ui::grid_align::kLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
        case ui::grid_align::kCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
        case ui::grid_align::kCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        case ui::grid_align::kCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
        case ui::grid_align::kRightTop: return Qt::AlignRight | Qt::AlignTop;
        case ui::grid_align::kRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
        case ui::grid_align::kRightBottom: return Qt::AlignRight | Qt::AlignBottom;
        default: {
            // General: numbers to the right, text to the left.
            bool number = false;
            text.trimmed().toDouble(&number);
            return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        }
    }
}

// What one cell shows. A cell is painted again only when this differs from what it shows, so a
// grid that a poll rewrites with the same values costs no drawing.
struct CellLook {
    QRect rect;
    bool fixed = false;
    QRgb back = 0;
    QRgb fore = 0;
    ui::TextFont font;
    QString text;
    int align = 0;  // the grid's alignment code the flags were made from
    int flags = 0;  // alignment and wrapping
    int lines = 0;
    QRgb lineColor = 0;
    int focusRect = 0;  // 0 none, 1 light, 2 heavy
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// A look's hash, for the cells kept as painted.
struct CellLookHash {
    std::size_t operator()(const CellLook& look) const {
        std::size_t h = qHash(look.text);
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<std::string>{}(look.font.name));
        mix(std::hash<double>{}(look.font.size));
        mix((std::size_t{look.font.bold} << 3) | (std::size_t{look.font.italic} << 2) |
            (std::size_t{look.font.underline} << 1) | std::size_t{look.font.strikethrough});
        mix(static_cast<std::size_t>(look.rect.width()) << 16 ^
            static_cast<std::size_t>(look.rect.height()));
        mix(look.back);
        mix(look.fore);
        mix(static_cast<std::size_t>(look.flags) << 8 ^ static_cast<std::size_t>(look.align));
        mix(static_cast<std::size_t>(look.lines) << 4 ^ static_cast<std::size_t>(look.focusRect) ^
            static_cast<std::size_t>(look.fixed) << 8);
        mix(look.lineColor);
        return h;
    }
};

// What every cell takes from the grid unless it has its own: read once per picture, not once
// per cell (a tester rewrites a few cells many times a second).
struct GridDefaults {
    QRgb backFixed, foreFixed, backSel, foreSel, back, fore, gridColor;
    ui::TextFont font;
    int linesFixed, lines;
    int wrap;
    explicit GridDefaults(const ui::FlexGrid& g)
        : backFixed(ToQColor(g.BackColorFixed()).rgb()),
          foreFixed(ToQColor(g.ForeColorFixed()).rgb()),
          backSel(ToQColor(g.BackColorSel()).rgb()),
          foreSel(ToQColor(g.ForeColorSel()).rgb()),
          back(ToQColor(g.BackColor()).rgb()),
          fore(ToQColor(g.ForeColor()).rgb()),
          gridColor(ToQColor(g.GridColor()).rgb()),
          font(g.Font()),
          linesFixed(g.GridLinesFixed()),
          lines(g.GridLines()),
          wrap(g.WordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine) {}
    friend bool operator==(const GridDefaults&, const GridDefaults&) = default;
};

// Where the current cell and the selection are, as the cells show them.
struct Selection {
    int row, col, focusRectStyle;  // the current cell
    int r1, r2, c1, c2;
    bool highlight;
    int focusRect;  // what the current cell shows: none while the grid has no focus
    Selection(const ui::FlexGrid& g, bool focus)
        : row(g.Row()),
          col(g.Col()),
          focusRectStyle(g.FocusRect()),
          r1(std::min(g.Row(), g.RowSel())),
          r2(std::max(g.Row(), g.RowSel())),
          c1(std::min(g.Col(), g.ColSel())),
          c2(std::max(g.Col(), g.ColSel())),
          highlight(g.HighLight() == 1 || (g.HighLight() == 2 && focus)),
          focusRect(focus ? g.FocusRect() : 0) {
        if (g.SelectionMode() == 1) {
            c1 = g.FixedCols();
            c2 = g.Cols() - 1;
        } else if (g.SelectionMode() == 2) {
            r1 = g.FixedRows();
            r2 = g.Rows() - 1;
        }
    }
    bool Selected(int r, int c) const {
        const bool current = r == row && c == col;
        // The current cell shows its focus rectangle instead of the highlight.
        return highlight && r >= r1 && r <= r2 && c >= c1 && c <= c2 &&
               !(current && focusRectStyle != 0);
    }
    int FocusRectAt(int r, int c) const { return r == row && c == col ? focusRect : 0; }
};

// What a cell's look depends on besides its own properties, its place and its selection. While
// that stays the same, a cell whose model and selection are unchanged looks as it did: a
// polling tester changes a few cells between two pictures, and making the look of every cell
// shown again would cost more than painting the changed ones.
struct LookInputs {
    GridDefaults defaults;
    int fixedRows, fixedCols;
    // The column and fixed-row alignment of each shown column.
    std::vector<std::pair<int, int>> alignments;
    LookInputs(const ui::FlexGrid& g, const std::vector<Band>& cols)
        : defaults(g), fixedRows(g.FixedRows()), fixedCols(g.FixedCols()) {
        alignments.reserve(cols.size());
        for (const Band& b : cols)
            alignments.emplace_back(g.ColAlignment(b.index), g.FixedAlignment(b.index));
    }
    friend bool operator==(const LookInputs&, const LookInputs&) = default;
};

// What a shown cell's look was made from: the cell's version and text, and its selection
// marks. A cell whose version stays is not read again: a polling tester's grid holds many
// cells and rewrites a few of them.
struct CellSource {
    std::uint64_t version = 0;
    std::string text;
    bool selected = false;
    int focusRect = 0;
};

// Everything outside the cells: when it changes, the whole picture is painted again.
struct GridFrame {
    QSize size;
    QRect area;
    QRgb background = 0;
    bool border = false;
    std::vector<std::pair<int, int>> rows;  // index and start of each band shown
    std::vector<std::pair<int, int>> cols;
    friend bool operator==(const GridFrame&, const GridFrame&) = default;
};

class GridWidget final : public QWidget {
public:
    explicit GridWidget(QWidget* parent)
        : QWidget(parent),
          vbar_(new QScrollBar(Qt::Vertical, this)),
          hbar_(new QScrollBar(Qt::Horizontal, this)) {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // The picture covers every pixel: nothing beneath (the frame around, the window's
        // background) needs painting first whenever a cell changes.
        setAttribute(Qt::WA_OpaquePaintEvent);
        vbar_->setFocusPolicy(Qt::NoFocus);
        hbar_->setFocusPolicy(Qt::NoFocus);
        vbar_->hide();
        hbar_->hide();
    }

    std::function<void(int row, int col, QMouseEvent&)> onPress;
    std::function<void(int row, int col)> onDoubleClick;
    std::function<void(int row, int col)> onHover;
    std::function<void(int steps)> onWheel;
    std::function<void()> onFocusChanged;

    QScrollBar* VBar() const { return vbar_; }
    QScrollBar* HBar() const { return hbar_; }
    std::uint64_t CellsPainted() const { return cellsPainted_; }
    std::uint64_t CellsRead() const { return cellsRead_; }
    std::uint64_t Renders() const { return renders_; }
    // What the picture shows of a cell, as of the last render; null when it is not shown.
    const CellLook* ShownLook(int row, int col) const {
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            if (rows_[r].index != row) continue;
            for (std::size_t c = 0; c < cols_.size(); ++c) {
                if (cols_[c].index != col) continue;
                const std::size_t i = r * cols_.size() + c;
                return i < shown_.size() ? &shown_[i] : nullptr;
            }
        }
        return nullptr;
    }
    QRect CellsArea() const { return frame_.area; }

    // Paints what changed since the last picture; false when nothing did.
    bool Render(const ui::FlexGrid& g);
    // Whether the grid lays its cells out as the picture does (same size, scrolling, bands).
    bool SameLayout(const ui::FlexGrid& g) {
        return PlacedFrame(g) == frame_ && !picture_.isNull();
    }
    std::uint64_t FramesPlaced() const { return framesPlaced_; }

    // The cell at a point, or (-1, -1).
    std::pair<int, int> CellAt(QPoint p) const {
        int row = -1, col = -1;
        for (const Band& b : rows_)
            if (p.y() >= b.start && p.y() < b.start + b.size) row = b.index;
        for (const Band& b : cols_)
            if (p.x() >= b.start && p.x() < b.start + b.size) col = b.index;
        if (row < 0 || col < 0) return {-1, -1};
        return {row, col};
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        // Rectangle by rectangle: a poll's changed cells lie apart, and the rectangle around
        // them all would copy the cells between them too.
        for (const QRect& r : e->region()) {
            const QRect shown = r & picture_.rect();
            if (!shown.isEmpty()) p.drawImage(shown, picture_, shown);
        }
        // A size the picture has not been rendered at yet.
        for (const QRect& r : QRegion(e->rect()) - QRegion(picture_.rect()))
            p.fillRect(r, palette().color(QPalette::Base));
    }
    void mousePressEvent(QMouseEvent* e) override {
        const auto [row, col] = CellAt(e->position().toPoint());
        if (row >= 0 && onPress) onPress(row, col, *e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const auto [row, col] = CellAt(e->position().toPoint());
        if (row >= 0 && onDoubleClick) onDoubleClick(row, col);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const auto cell = CellAt(e->position().toPoint());
        if (cell == hover_ || cell.first < 0) return;
        hover_ = cell;
        if (onHover) onHover(cell.first, cell.second);
    }
    void leaveEvent(QEvent*) override { hover_ = {-1, -1}; }
    void wheelEvent(QWheelEvent* e) override {
        const int steps = e->angleDelta().y() / 120;
        if (steps != 0 && onWheel) onWheel(steps);
    }
    void focusInEvent(QFocusEvent*) override {
        if (onFocusChanged) onFocusChanged();
    }
    void focusOutEvent(QFocusEvent*) override {
        if (onFocusChanged) onFocusChanged();
    }

private:
    // The scroll bars for the grid's extent; returns the area left for the cells.
    QRect PlaceScrollBars(const ui::FlexGrid& g, int border);
    // Places the scroll bars and the bands: the frame the grid is to be painted in.
    GridFrame FrameOf(const ui::FlexGrid& g);
    // FrameOf, unless the grid's layout and the widget's size are as when it was last placed
    // (a poll that changes texts alone is checked and rendered without placing anything).
    const GridFrame& PlacedFrame(const ui::FlexGrid& g);
    // `before` is what the same place showed from the text `beforeText`, or null: an unchanged
    // text is not converted and measured again.
    CellLook LookOf(const ui::FlexGrid& g, const GridDefaults& d, const Band& row, const Band& col,
                    bool selected, int focusRect, const CellLook* before,
                    const std::string* beforeText) const;
    void PaintCell(QPainter& p, const CellLook& look);
    // PaintCell through cellImages_.
    void PaintCellKept(QPainter& p, const CellLook& look);

    QScrollBar* vbar_;
    QScrollBar* hbar_;
    QImage picture_;
    std::vector<Band> rows_;
    std::vector<Band> cols_;
    std::pair<int, int> hover_{-1, -1};
    GridFrame frame_;
    std::vector<CellLook> shown_;  // row by row over rows_ × cols_, as the picture holds them
    std::vector<CellSource> shownSources_;   // what each of shown_ was made from
    std::optional<LookInputs> shownInputs_;  // what else shown_ was made from
    // Cells as painted before, by their look at (0, 0): a polling tester paints the same
    // looks (its row marker, values that come back) at other places again and again, and
    // shaping their text is most of a repaint. A measured value comes back among a few hundred
    // others: that many are kept, found by hash; the oldest goes when it is full.
    static constexpr std::size_t kCellImagesKept = 256;
    std::unordered_map<CellLook, QImage, CellLookHash> cellImages_;
    std::deque<CellLook> cellImagesOrder_;  // oldest first
    std::uint64_t cellsPainted_ = 0;
    std::uint64_t cellsRead_ = 0;
    std::uint64_t renders_ = 0;
    struct Placed {
        std::uint64_t layoutVersion;
        QSize size;
        GridFrame frame;
    };
    std::optional<Placed> placed_;
    std::uint64_t framesPlaced_ = 0;
};

QRect GridWidget::PlaceScrollBars(const ui::FlexGrid& g, int border) {
    const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QRect area = rect().adjusted(border, border, -border, -border);

    const std::vector<int> rowPx = SizesPx(g.Rows(), [&g](int r) { return g.RowHeight(r); });
    std::vector<int> colPx = SizesPx(g.Cols(), [&g](int c) { return g.ColWidth(c); });
    int totalW = 0, totalH = 0;
    std::size_t widest = 0;
    for (std::size_t c = 0; c < colPx.size(); ++c) {
        totalW += colPx[c];
        if (colPx[c] > colPx[widest]) widest = c;
    }
    for (int h : rowPx) totalH += h;
    const bool needV = (g.ScrollBars() & 2) && totalH > area.height();
    const bool needH = (g.ScrollBars() & 1) && totalW > area.width() - (needV ? barExtent : 0);
    if (needV) area.setRight(area.right() - barExtent);
    if (needH) area.setBottom(area.bottom() - barExtent);
    // A grid that cannot scroll sideways and whose columns fit beside no bar keeps them all in
    // view when its vertical bar comes: the widest column gives up the room the bar takes,
    // rather than the bar covering the last column.
    if (needV && !(g.ScrollBars() & 1) && totalW > area.width() &&
        totalW <= area.width() + barExtent) {
        colPx[widest] -= totalW - area.width();
    }

    rows_ = LayOut(g.FixedRows(), g.TopRow(), area.top(), area.bottom() + 1, rowPx);
    cols_ = LayOut(g.FixedCols(), g.LeftCol(), area.left(), area.right() + 1, colPx);

    const QSignalBlocker bv(vbar_), bh(hbar_);
    vbar_->setVisible(needV);
    if (needV) {
        Place(*vbar_, QRect(area.right() + 1, area.top(), barExtent, area.height()));
        vbar_->setRange(g.FixedRows(), LastFirst(g.FixedRows(), area.height(), rowPx));
        vbar_->setPageStep(std::max(1, static_cast<int>(rows_.size()) - g.FixedRows()));
        vbar_->setValue(g.TopRow());
    }
    hbar_->setVisible(needH);
    if (needH) {
        Place(*hbar_, QRect(area.left(), area.bottom() + 1, area.width(), barExtent));
        hbar_->setRange(g.FixedCols(), LastFirst(g.FixedCols(), area.width(), colPx));
        hbar_->setPageStep(std::max(1, static_cast<int>(cols_.size()) - g.FixedCols()));
        hbar_->setValue(g.LeftCol());
    }
    return area;
}

GridFrame GridWidget::FrameOf(const ui::FlexGrid& g) {
    const int border = g.BorderStyle() == ui::Border::FixedSingle ? 1 : 0;
    const QRect area = PlaceScrollBars(g, border);
    GridFrame frame{size().expandedTo(QSize(1, 1)), area, ToQColor(g.BackColorBkg()).rgb(),
                    border != 0, {}, {}};
    for (const Band& b : rows_) frame.rows.emplace_back(b.index, b.size);
    for (const Band& b : cols_) frame.cols.emplace_back(b.index, b.size);
    return frame;
}

const GridFrame& GridWidget::PlacedFrame(const ui::FlexGrid& g) {
    if (!placed_ || placed_->layoutVersion != g.LayoutVersion() || placed_->size != size()) {
        placed_ = Placed{g.LayoutVersion(), size(), FrameOf(g)};
        ++framesPlaced_;
    }
    return placed_->frame;
}

bool GridWidget::Render(const ui::FlexGrid& g) {
    GridFrame frame = PlacedFrame(g);
    const QRect area = frame.area;
    const bool border = frame.border;
    const bool whole = frame != frame_ || picture_.isNull();
    LookInputs inputs(g, cols_);
    const Selection selection(g, hasFocus());
    const std::size_t count = rows_.size() * cols_.size();
    // The same frame lays the same cells at the same places: the picture's looks can be reused.
    const bool samePlaces = !whole && shown_.size() == count && shownSources_.size() == count;
    const bool sameInputs = samePlaces && shownInputs_ && *shownInputs_ == inputs;
    if (!samePlaces) {
        shown_.assign(count, CellLook{});
        shownSources_.assign(count, CellSource{});
    }
    std::vector<std::size_t> changed;  // cells whose look is not the one in the picture
    std::size_t i = 0;
    for (const Band& row : rows_) {
        for (const Band& col : cols_) {
            const std::uint64_t version = g.CellVersion(row.index, col.index);
            const bool selected = selection.Selected(row.index, col.index);
            const int focusRect = selection.FocusRectAt(row.index, col.index);
            CellSource& source = shownSources_[i];
            if (sameInputs && selected == source.selected && focusRect == source.focusRect &&
                version == source.version) {
                ++i;
                continue;
            }
            ++cellsRead_;
            CellLook look =
                LookOf(g, inputs.defaults, row, col, selected, focusRect,
                       samePlaces ? &shown_[i] : nullptr, samePlaces ? &source.text : nullptr);
            if (!samePlaces || look != shown_[i]) {
                shown_[i] = std::move(look);
                changed.push_back(i);
            }
            source.version = version;
            if (const std::string& text = g.Cell(row.index, col.index).text; source.text != text)
                source.text = text;
            source.selected = selected;
            source.focusRect = focusRect;
            ++i;
        }
    }
    shownInputs_ = std::move(inputs);

    // A poll writes the same values again: nothing to paint then, and no painter to open.
    if (!whole && changed.empty()) return false;
    ++renders_;
    if (whole) {
        if (picture_.size() != frame.size) picture_ = QImage(frame.size, QImage::Format_RGB32);
        picture_.fill(frame.background);
    }
    QPainter p(&picture_);
    p.setClipRect(area);
    QRegion region;  // one update for all changed cells: each call costs a region walk
    for (std::size_t k : changed) {
        if (whole) {
            PaintCell(p, shown_[k]);
        } else {
            PaintCellKept(p, shown_[k]);
            region += shown_[k].rect;
        }
        ++cellsPainted_;
    }
    if (!region.isEmpty()) update(region);
    p.setClipping(false);
    if (whole && border) {
        p.setPen(QColor(64, 64, 64));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.end();
    frame_ = std::move(frame);
    if (whole) update();
    return true;
}

CellLook GridWidget::LookOf(const ui::FlexGrid& g, const GridDefaults& d, const Band& row,
                            const Band& col, bool selected, int focusRect, const CellLook* before,
                            const std::string* beforeText) const {
    const ui::GridCell& cell = g.Cell(row.index, col.index);
    CellLook look;
    look.rect = QRect(col.start, row.start, col.size, row.size);
    look.fixed = row.index < g.FixedRows() || col.index < g.FixedCols();
    auto own = [](const std::optional<ui::Color>& c, QRgb otherwise) {
        return c ? ToQColor(*c).rgb() : otherwise;
    };
    if (look.fixed) {
        look.back = own(cell.back, d.backFixed);
        look.fore = own(cell.fore, d.foreFixed);
    } else if (selected) {
        look.back = d.backSel;
        look.fore = d.foreSel;
    } else {
        look.back = own(cell.back, d.back);
        look.fore = own(cell.fore, d.fore);
    }
    look.font = d.font;
    if (cell.fontName) look.font.name = *cell.fontName;
    if (cell.fontSize) look.font.size = *cell.fontSize;
    if (cell.bold) look.font.bold = *cell.bold;
    if (cell.italic) look.font.italic = *cell.italic;
    if (cell.underline) look.font.underline = *cell.underline;
    const bool sameText = before != nullptr && beforeText != nullptr && *beforeText == cell.text;
    look.text = sameText ? before->text : NormalizeBreaks(ToQString(cell.text));
    if (!look.text.isEmpty()) {
        look.align = cell.alignment.value_or(
            look.fixed && row.index < g.FixedRows() ? g.FixedAlignment(col.index)
                                                    : g.ColAlignment(col.index));
        const int alignment = sameText && before->align == look.align
                                  ? before->flags & ~(Qt::TextWordWrap | Qt::TextSingleLine)
                                  : static_cast<int>(CellAlignment(look.align, look.text));
        look.flags = alignment | d.wrap;
    }
    look.lines = look.fixed ? d.linesFixed : d.lines;
    look.lineColor = look.fixed ? qRgb(128, 128, 128) : d.gridColor;
    look.focusRect = focusRect;
    return look;
}

void GridWidget::PaintCellKept(QPainter& p, const CellLook& look) {
    CellLook atOrigin = look;
    atOrigin.rect.moveTo(0, 0);
    auto it = cellImages_.find(atOrigin);
    if (it == cellImages_.end()) {
        QImage image(atOrigin.rect.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setClipRect(image.rect());
        PaintCell(painter, atOrigin);
        painter.end();
        if (cellImages_.size() >= kCellImagesKept) {
            cellImages_.erase(cellImagesOrder_.front());
            cellImagesOrder_.pop_front();
        }
        cellImagesOrder_.push_back(atOrigin);
        it = cellImages_.emplace(std::move(atOrigin), std::move(image)).first;
    }
    // The painter's clip (the cells' area) cuts a cell that lies partly outside, as it would
    // cut the cell painted in place.
    p.drawImage(look.rect.topLeft(), it->second);
}

// A cell paints only inside its own rectangle: painted again alone, it must cover all it drew
// before, and leave its neighbours as they are.
void GridWidget::PaintCell(QPainter& p, const CellLook& look) {
    const QRect& r = look.rect;
    p.save();
    p.setClipRect(r.intersected(p.clipBoundingRect().toAlignedRect()));
    p.fillRect(r, QColor(look.back));
    if (!look.text.isEmpty()) {
        p.setFont(ToQFont(look.font));
        p.setPen(QColor(look.fore));
        p.drawText(r.adjusted(2, 0, -2, 0), look.flags, look.text);
    }
    if (look.lines != 0) {
        p.setPen(QColor(look.lineColor));
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        if (look.lines >= 2) {
            // 3-D lines: a light edge on the top and left.
            p.setPen(look.lines == 2 && !look.fixed ? QColor(128, 128, 128) : QColor(Qt::white));
            p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
            p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        }
    }
    if (look.focusRect != 0) {
        // Inside the cell's lines; a pen of 2 px lies half outside the rectangle it draws.
        const int thick = look.focusRect == 2 ? 2 : 1;
        p.setPen(QPen(Qt::black, thick, thick == 2 ? Qt::SolidLine : Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(r.left() + thick / 2, r.top() + thick / 2, r.width() - 1 - thick,
                         r.height() - 1 - thick));
    }
    p.restore();
}

class FlexGridView final : public ControlView {
public:
    FlexGridView(ui::FlexGrid& grid, ViewContext& ctx, QWidget* parent)
        : ControlView(grid, ctx), grid_(grid), widget_(new GridWidget(parent)) {
        widget_->onPress = [this](int row, int col, QMouseEvent& e) {
            const int button = ButtonOf(e.button());
            const int shift = ShiftOf(e.modifiers());
            PostInput(
                [this, row, col, button, shift] { grid_.ClickCell(row, col, button, shift); });
        };
        widget_->onDoubleClick = [this](int row, int col) {
            PostInput([this, row, col] { grid_.DblClickCell(row, col); });
        };
        widget_->onHover = [this](int row, int col) {
            PostInput([this, row, col] { grid_.HoverCell(row, col); });
        };
        widget_->onWheel = [this](int steps) {
            PostInput([this, steps] {
                const int top = std::clamp(grid_.TopRow() - 3 * steps, grid_.FixedRows(),
                                           std::max(grid_.FixedRows(), grid_.Rows() - 1));
                if (top != grid_.TopRow()) grid_.ScrollToRow(top);
            });
        };
        // The highlight may depend on the focus: drawn again at the next sync. Never read the
        // model here: focus also moves while a window is torn down after its form.
        widget_->onFocusChanged = [this] {
            ctx_.PostInput(
                widget_, grid_.OwnerForm(), [] {}, [this] { MarkDirty(); });
        };
        QObject::connect(widget_->VBar(), &QAbstractSlider::actionTriggered, widget_, [this] {
            const int top = widget_->VBar()->sliderPosition();
            widget_->VBar()->setSliderPosition(widget_->VBar()->value());
            PostInput([this, top] { grid_.ScrollToRow(top); });
        });
        QObject::connect(widget_->HBar(), &QAbstractSlider::actionTriggered, widget_, [this] {
            const int left = widget_->HBar()->sliderPosition();
            widget_->HBar()->setSliderPosition(widget_->HBar()->value());
            PostInput([this, left] { grid_.SetLeftCol(left); });
        });
    }
    ~FlexGridView() override { ctx_.Pacer().Forget(this); }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        // While Redraw is off the grid keeps showing its last picture.
        if (!grid_.Redraw()) return;
        // Live values wait for their pace; a new layout (size, scrolling, the rows and columns
        // shown) is painted at once, with the values as they are then.
        if (grid_.LiveValues() && widget_->SameLayout(grid_)) {
            ctx_.Pacer().Paint(this, [this] { return grid_.Redraw() && widget_->Render(grid_); });
            return;
        }
        ctx_.Pacer().Forget(this);
        widget_->Render(grid_);
    }
    ui::FlexGrid& grid_;
    GridWidget* widget_;
};

}  // namespace

std::unique_ptr<ControlView> MakeFlexGridView(ui::FlexGrid& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<FlexGridView>(c, ctx, parent);
}

std::uint64_t GridCellsPainted(const QWidget& widget) {
    const auto* grid = dynamic_cast<const GridWidget*>(&widget);
    return grid != nullptr ? grid->CellsPainted() : 0;
}

std::uint64_t GridCellsRead(const QWidget& widget) {
    const auto* grid = dynamic_cast<const GridWidget*>(&widget);
    return grid != nullptr ? grid->CellsRead() : 0;
}

std::uint64_t GridFramesPlaced(const QWidget& widget) {
    const auto* grid = dynamic_cast<const GridWidget*>(&widget);
    return grid != nullptr ? grid->FramesPlaced() : 0;
}

std::uint64_t GridRenders(const QWidget& widget) {
    const auto* grid = dynamic_cast<const GridWidget*>(&widget);
    return grid != nullptr ? grid->Renders() : 0;
}

ShownCell GridCellShown(const QWidget& widget, int row, int col) {
    const auto* grid = dynamic_cast<const GridWidget*>(&widget);
    const CellLook* look = grid != nullptr ? grid->ShownLook(row, col) : nullptr;
    if (look == nullptr) return {};
    const QRect visible = look->rect & grid->CellsArea();
    if (visible.isEmpty()) return {};
    return {visible, look->text};
}

}  // namespace qtview
