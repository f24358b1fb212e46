/*
 * Measures whether what a control holds fits the room it gets on the screen, and describes a
 * misfit in words. Each check first makes sure that it was given a kind of control it knows and
 * returns an empty result for others, so a caller can run them all over a form's controls; empty
 * also means that no fault was found. The grid's cell check collects its faults, while the
 * remaining checks stop at the first. Sizes from the model are turned into pixels by qtview::Px
 * before they meet Qt's measures. Nothing is changed or remembered between calls.
 */
#include "layout_content_checks.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <sstream>
#include <vector>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "ui/flex_grid.h"
#include "ui/list_controls.h"
#include "ui/picture_controls.h"

namespace layoutcheck {

namespace {

// The grid view's cell text stands 2 px in from either side.
constexpr int kGridCellTextInset = 4;

// Visible bands of one direction: the fixed ones, then those from `first` on while they lie
// whole within `room` pixels.
std::vector<int> WholeBandsShown(int fixed, int first, int count, int room,
                                 const std::vector<int>& sizes) {
    std::vector<int> shown;
    int used = 0;
    // Returns false only when the band no longer fits. A hidden band, of size 0 or less, takes no
    // room and is not listed, but returns true so that the search goes on behind it.
    auto take = [&](int i) {
        const int size = sizes[static_cast<std::size_t>(i)];
        if (size <= 0) return true;
        if (used + size > room) return false;
        used += size;
        shown.push_back(i);
        return true;
    };
    for (int i = 0; i < std::min(fixed, count); ++i) take(i);
    // Starting no earlier than the fixed bands keeps one from being listed twice. With sizes 40,
    // 100, 100, 100, one fixed band, first 2 and room 250, the result is 0, 2, 3 at 240 px; with
    // room 200 it is 0, 2.
    for (int i = std::max(first, fixed); i < count; ++i)
        if (!take(i)) break;
    return shown;
}

QString QuotedText(const QString& text) {
    QString one = text;
    // Line breaks are flattened so that a fault stays on one line of the report.
    one.replace('\n', " / ");
    return "\"" + one + "\"";
}

// Asks the reader for the size without loading the picture for display. A file that cannot be read
// gives an invalid size, which PictureFault counts as no fault.
QSize PictureSizeOf(const std::string& file) { return QImageReader(qtview::ToQString(file)).size(); }

}  // namespace

std::vector<std::string> GridFaults(const ui::Control& control, QWidget& widget) {
    if (control.Kind() != ui::ControlKind::FlexGrid) return {};
    const auto& g = static_cast<const ui::FlexGrid&>(control);
    std::vector<int> widths, heights;
    for (int c = 0; c < g.Cols(); ++c) widths.push_back(qtview::Px(g.ColWidth(c)));
    for (int r = 0; r < g.Rows(); ++r) heights.push_back(qtview::Px(g.RowHeight(r)));
    // A single border takes one pixel on either side.
    const int border = g.BorderStyle() == ui::Border::FixedSingle ? 2 : 0;
    bool sideways = false;
    // isVisibleTo asks about the bar relative to the grid, so the answer also holds while the
    // window itself is not on screen.
    for (const QScrollBar* bar : widget.findChildren<QScrollBar*>())
        sideways = sideways || (bar->orientation() == Qt::Horizontal && bar->isVisibleTo(&widget));
    // Without a sideways bar nothing brings a column cut at the right edge into view: it counts
    // too, with what the view shows of it.
    std::vector<int> cols =
        WholeBandsShown(g.FixedCols(), g.LeftCol(), g.Cols(), widget.width() - border, widths);
    if (!sideways) {
        // The first column not shown whole follows the last one taken; hidden columns in between
        // are stepped over.
        int next = cols.empty() ? g.LeftCol() : cols.back() + 1;
        while (next < g.Cols() && widths[static_cast<std::size_t>(next)] <= 0) ++next;
        if (next < g.Cols()) cols.push_back(next);
    }
    // Rows count only when they are whole; unlike the columns, a row cut at the lower edge is left
    // out.
    const std::vector<int> rows =
        WholeBandsShown(g.FixedRows(), g.TopRow(), g.Rows(), widget.height() - border, heights);
    std::vector<std::string> faults;
    for (int r : rows) {
        for (int c : cols) {
            const ui::GridCell& cell = g.Cell(r, c);
            const QString text = qtview::NormalizeBreaks(qtview::ToQString(cell.text)).trimmed();
            if (text.isEmpty()) continue;
            // The cell starts from the grid's font and replaces just the properties it sets
            // itself, so a bold cell keeps the grid's font name and size.
            ui::TextFont font = g.Font();
            if (cell.fontName) font.name = *cell.fontName;
            if (cell.fontSize) font.size = *cell.fontSize;
            if (cell.bold) font.bold = *cell.bold;
            const QFontMetrics fm(qtview::ToQFont(font));
            // A column the vertical bar or the grid's edge cuts shows only what is left of it.
            const QRect shown = qtview::GridCellShown(widget, r, c).rect;
            const int width = widths[static_cast<std::size_t>(c)];
            // The cut column may have no pixel in view at all; then there is nothing on screen to
            // judge.
            if (shown.isEmpty() && c == cols.back() && !sideways) continue;
            // A 120 px column of which 100 px show has 96 px for text. If the view reports no
            // rectangle, the column's full width is used.
            const int have =
                (shown.isEmpty() ? width : std::min(width, shown.width())) - kGridCellTextInset;
            const int high = heights[static_cast<std::size_t>(r)];
            int needWide = 0;
            int needHigh = 0;
            if (g.WordWrap()) {
                // Wrapping breaks between words, so the widest word sets the width needed. The
                // height comes from laying out the text in the available width; the 100000 is
                // merely room enough downwards, and at least 1 px of width keeps the rectangle
                // valid.
                for (const QString& word : text.split(QRegularExpression("\\s+")))
                    needWide = std::max(needWide, fm.horizontalAdvance(word));
                needHigh = fm.boundingRect(QRect(0, 0, std::max(1, have), 100000),
                                           Qt::TextWordWrap, text)
                               .height();
            } else {
                for (const QString& line : text.split('\n'))
                    needWide = std::max(needWide, fm.horizontalAdvance(line));
                // One line more than there are breaks: "a\nb" needs two line heights.
                needHigh = static_cast<int>(text.count('\n') + 1) * fm.height();
            }
            if (needWide <= have && needHigh <= high) continue;
            std::ostringstream fault;
            fault << "cell (" << r << ", " << c << ") " << QuotedText(text).toStdString()
                  << " needs " << needWide << "x" << needHigh << " px, has " << have << "x" << high;
            faults.push_back(fault.str());
        }
    }
    return faults;
}

std::string GridColumnFault(const ui::Control& control) {
    if (control.Kind() != ui::ControlKind::FlexGrid) return {};
    const auto& g = static_cast<const ui::FlexGrid&>(control);
    // Looks at the columns between the fixed ones and LeftCol: with FixedCols 1 and LeftCol 3
    // these are 1 and 2. The smaller bound keeps the index valid if LeftCol lies beyond the last
    // column.
    for (int c = g.FixedCols(); c < std::min(g.LeftCol(), g.Cols()); ++c) {
        // A hidden column loses nothing by being scrolled away.
        if (g.ColWidth(c) > 0) {
            std::ostringstream out;
            out << "column " << c << " scrolled out of view on opening (LeftCol " << g.LeftCol()
                << ", FixedCols " << g.FixedCols() << ")";
            return out.str();
        }
    }
    return {};
}

std::string StatusPanelFault(QWidget& widget) {
    auto* bar = qobject_cast<QStatusBar*>(&widget);
    if (bar == nullptr) return {};
    std::vector<QLabel*> panels;
    for (QLabel* panel : bar->findChildren<QLabel*>())
        if (panel->isVisibleTo(bar) && panel->width() > 0) panels.push_back(panel);
    std::ostringstream out;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // Geometry is in the parent's coordinates, which match the bar's rectangle for panels
        // lying directly on it. right() is the last pixel inside, so panels at 0..99 and 100..199
        // touch without overlapping.
        const QRect at = panels[i]->geometry();
        if (!bar->rect().contains(at)) {
            out << "panel " << i << " (" << at.x() << ".." << at.right() << ") lies outside its bar (0.."
                << bar->width() - 1 << ")";
            return out.str();
        }
        for (std::size_t k = i + 1; k < panels.size(); ++k) {
            if (at.intersects(panels[k]->geometry())) {
                const QRect other = panels[k]->geometry();
                out << "panels " << i << " (" << at.x() << ".." << at.right() << ") and " << k
                    << " (" << other.x() << ".." << other.right() << ") overlap in a bar of "
                    << bar->width() << " px";
                return out.str();
            }
        }
    }
    return {};
}

std::string PictureFault(const ui::Control& control) {
    std::ostringstream out;
    auto tooBig = [&out](const QSize& need, const QSize& have, const std::string& file) {
        if (!need.isValid() || (need.width() <= have.width() && need.height() <= have.height()))
            return false;
        // Cuts the folder off after either kind of slash; without a slash the search result plus
        // one wraps to 0 and the whole name stays.
        out << "picture " << file.substr(file.find_last_of("/\\") + 1) << " needs "
            << need.width() << "x" << need.height() << " px, its box has " << have.width() << "x"
            << have.height();
        return true;
    };
    if (control.Kind() == ui::ControlKind::Image) {
        const auto& image = static_cast<const ui::Image&>(control);
        // A stretched picture is scaled to its box and so cannot be too big.
        if (image.Stretch() || image.Picture().empty()) return {};
        // The result can be ignored: out stays empty when the picture fits.
        tooBig(PictureSizeOf(image.Picture()),
               QSize(qtview::Px(image.Width()), qtview::Px(image.Height())), image.Picture());
        return out.str();
    }
    if (control.Kind() != ui::ControlKind::PictureBox) return {};
    const auto& box = static_cast<const ui::PictureBox&>(control);
    const QSize client(qtview::Px(box.ScaleWidth()), qtview::Px(box.ScaleHeight()));
    if (!box.Picture().empty() && tooBig(PictureSizeOf(box.Picture()), client, box.Picture()))
        return out.str();
    for (const ui::PaintOp& op : box.PaintOps()) {
        const QSize own = PictureSizeOf(op.file);
        // The drawn size is the first one given of target size, source size and the file's own
        // size; a negative value means not given.
        const int w = op.width >= 0   ? qtview::Px(op.width)
                      : op.srcWidth >= 0 ? qtview::Px(op.srcWidth)
                                         : own.width();
        const int h = op.height >= 0  ? qtview::Px(op.height)
                      : op.srcHeight >= 0 ? qtview::Px(op.srcHeight)
                                          : own.height();
        // The offset counts towards the need: a picture 100 px wide drawn at 10 px needs 110 px of
        // the box's inner width.
        if (tooBig(QSize(qtview::Px(op.x) + w, qtview::Px(op.y) + h), client, op.file))
            return out.str();
    }
    return {};
}

std::string ListFault(const ui::Control& control, QWidget& widget) {
    const bool combo = control.Kind() == ui::ControlKind::ComboBox;
    if (!combo && control.Kind() != ui::ControlKind::ListBox) return {};
    const auto& list = static_cast<const ui::ListControl&>(control);
    const QFontMetrics fm(widget.font());
    int have = 0;
    if (auto* box = qobject_cast<QComboBox*>(&widget)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        // The style knows how much the arrow and frame leave for the text, so the width is taken
        // from its edit field instead of the whole widget.
        have = box->style()
                   ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                   .width() -
               2;
    } else if (auto* items = qobject_cast<QListWidget*>(&widget)) {
        // Items stand a focus frame's margin in from either side.
        have = items->viewport()->width() -
               2 * (items->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, items) + 1);
    } else {
        return {};
    }
    for (const ui::ListItem& item : list.Items()) {
        const QString text = qtview::ToQString(item.text);
        const int need = fm.horizontalAdvance(text);
        if (need > have) {
            std::ostringstream out;
            out << "entry " << QuotedText(text).toStdString() << " needs " << need << " px, has "
                << have;
            return out.str();
        }
    }
    return {};
}

}  // namespace layoutcheck
