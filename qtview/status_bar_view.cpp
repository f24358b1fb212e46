// The status bar: one label per panel, in a QStatusBar. On the window itself the bar lies along
// the bottom of the client area over its whole width, as the classic bar aligns itself, whatever
// the control's left, top and width say; inside a container it stays where the control is.
#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QStaticText>
#include <QStatusBar>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/status_bar.h"

namespace qtview {

namespace {

// What a panel worked out for a text (shortened, measured, laid out), kept by text while what it
// was worked out in (the font, the room) stays. A panel shows a handful of texts in turn (the
// route's state, the last answer); working one out again for every poll is what a polling
// window would spend its time on.
template <class Value, class Basis, qsizetype kKept = 32>
class KeptByText {
public:
    template <class Make>
    const Value& Get(const Basis& basis, const QString& text, Make make) {
        if (const Value* kept = Find(basis, text)) return *kept;
        return Keep(basis, text, make());
    }
    // What was kept for the text in this basis; nullptr for nothing.
    const Value* Find(const Basis& basis, const QString& text) const {
        if (basis_ != basis) return nullptr;
        auto it = kept_.find(text);
        return it != kept_.end() ? &it.value() : nullptr;
    }
    const Value& Keep(const Basis& basis, const QString& text, Value value) {
        if (basis_ != basis) {
            kept_.clear();
            basis_ = basis;
        }
        if (kept_.size() >= kKept) kept_.clear();
        return kept_.insert(text, std::move(value)).value();
    }

private:
    QHash<QString, Value> kept_;
    std::optional<Basis> basis_;
};

// One panel: as wide as the panel asks while the bar has room, narrower (down to nothing) when
// it has not, so that panels never lie over each other; a text longer than its panel is
// shortened with an ellipsis inside it instead of being cut at the edge.
class PanelLabel final : public QLabel {
public:
    explicit PanelLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setIndent(2);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        // A panel paints every pixel of its own, the bar's colour beneath its text, so a new
        // text repaints the panel alone: Qt paints a panel that lets the bar show through with
        // the bar and the window beneath it, walking every widget of the window for it, after
        // every answer of a poll.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void SetFullText(const QString& text) {
        if (full_ == text) return;
        full_ = text;
        Elide();
    }
    const QString& FullText() const { return full_; }

    // The width of `text` in the label's font.
    int Advance(const QString& text) {
        return advances_.Get(font(), text,
                             [&] { return QFontMetrics(font()).horizontalAdvance(text); });
    }

    // The width the panel asks for; -1 lets it take what the others leave. A pinned panel asks
    // for it once it is let go.
    void SetWanted(int width) {
        if (wanted_ == width) return;
        wanted_ = width;
        setSizePolicy(width < 0 ? QSizePolicy::Ignored : QSizePolicy::Maximum,
                      QSizePolicy::Preferred);
        if (pinned_) return;
        setMaximumWidth(width < 0 ? QWIDGETSIZE_MAX : width);
        updateGeometry();
    }

    int Wanted() const { return wanted_; }

    // Holds the panel at the size the bar's layout gave it. Qt lays a widget's row out anew after
    // each new text of a label, though the label's size comes from the bar, not its text; a
    // widget whose least and largest size are one asks its layout for nothing.
    void Pin() {
        pinned_ = true;
        setMinimumSize(size());
        setMaximumSize(size());
    }
    // Lets the layout size the panel again, within the width it asks for.
    void LetGo() {
        if (!pinned_) return;
        pinned_ = false;
        setMinimumSize(0, 0);
        setMaximumSize(wanted_ < 0 ? QWIDGETSIZE_MAX : wanted_, QWIDGETSIZE_MAX);
    }

    // The height the panel needs for its text (a line of another script may need more). It is
    // measured again only after something it is measured from changed: the bar asks every
    // panel at every sync, and a poll changes one or two of them.
    int LeastHeight() const {
        if (leastAt_ != shapeStamp_) {
            least_ = Heights().least;
            leastAt_ = shapeStamp_;
        }
        return least_;
    }

    // The panel's look as a layout sees it: the alignment and the frame.
    void SetShape(Qt::Alignment alignment, int frameStyle) {
        if (this->alignment() != alignment) {
            setAlignment(alignment);
            ++shapeStamp_;
        }
        if (this->frameStyle() != frameStyle) {
            setFrameStyle(frameStyle);
            ++shapeStamp_;
        }
    }

    // How often the panel's heights were looked for (worked out or found kept by the text).
    std::uint64_t HeightsMeasured() const { return heightsMeasured_; }

    QSize sizeHint() const override { return {std::max(0, wanted_), Heights().hint}; }
    QSize minimumSizeHint() const override { return {0, Heights().least}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Elide();
    }
    // A larger font may leave the size as it was (the bar keeps its height).
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            ++shapeStamp_;
        if (event->type() == QEvent::FontChange) Elide();
    }
    // QLabel lays its text out anew at every paint, and a poll rewrites a panel after every
    // answer with one of a handful of texts: an enabled panel with a left-to-right text keeps
    // its texts laid out and paints them where QLabel would. Others are painted by QLabel.
    void paintEvent(QPaintEvent* event) override {
        const QString shown = text();
        const QBrush beneath = palette().brush(backgroundRole());
        if (!isEnabled() || layoutDirection() != Qt::LeftToRight || shown.isRightToLeft()) {
            QPainter(this).fillRect(event->rect(), beneath);
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        // A new text repaints the contents alone; the frame around them stays as it was.
        const QRect contents = contentsRect();
        if (!contents.contains(event->rect())) {
            painter.fillRect(event->rect(), beneath);
            drawFrame(&painter);
        }
        if (shown.isEmpty()) {
            painter.fillRect(contents, beneath);
            return;
        }
        // Blending a line's letters into the bar costs many times what copying its pixels does:
        // the contents as a text was painted the first time are painted again as they were.
        const PaintedBasis basis = PaintedBasisNow(painter, contents);
        if (const QImage* kept = painted_.Find(basis, shown)) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(contents.topLeft(), *kept);
            return;
        }
        painter.fillRect(contents, beneath);
        const QStaticText& line = laidOut_.Get(font(), shown, [&] {
            QStaticText laidOut(shown);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.prepare(QTransform(), font());
            return laidOut;
        });
        QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const Qt::Alignment align = alignment();
        if (align & Qt::AlignLeft) room.setLeft(room.left() + indent());
        if (align & Qt::AlignRight) room.setRight(room.right() - indent());
        const QSizeF size = line.size();
        const qreal x = (align & Qt::AlignRight)     ? room.x() + room.width() - size.width()
                        : (align & Qt::AlignHCenter) ? room.x() + (room.width() - size.width()) / 2
                                                     : room.x();
        const qreal y = room.y() + (room.height() - size.height()) / 2;
        painter.setFont(font());
        painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
        painter.setClipRect(room);
        painter.drawStaticText(QPointF(x, y), line);
        if (event->region().contains(contents)) KeepPainted(painter, contents, basis, shown);
    }

private:
    struct LineHeights {
        int hint = 0;
        int least = 0;
    };
    // What QLabel asks for in height. It lays the whole text out for that, three times over,
    // after every new text, and a poll writes one several times a second; one line of Latin
    // letters in the same font and frame always asks the same, so that is measured once.
    LineHeights Heights() const {
        ++heightsMeasured_;
        const QString shown = text();
        // The ellipsis is the one a shortened text ends in.
        const bool oneLatinLine = std::all_of(shown.begin(), shown.end(), [](QChar c) {
            return (c.unicode() >= 0x20 && c.unicode() < 0x250) || c.unicode() == 0x2026;
        });
        const HeightKey key{font(), frameStyle(), lineWidth(), margin(), contentsMargins(),
                            alignment()};
        if (heightKey_ != key) {
            heights_ = {};
            heightKey_ = key;
        }
        // A blinking panel is empty every other time: an empty label is kept apart.
        std::optional<LineHeights>& kept = heights_[shown.isEmpty() ? 1 : 0];
        if (oneLatinLine && kept) return *kept;
        const LineHeights measured =
            pinned_ ? MeasuredApart(shown)
                    : LineHeights{QLabel::sizeHint().height(), QLabel::minimumSizeHint().height()};
        if (oneLatinLine) kept = measured;
        return measured;
    }

    // QLabel raises what it asks for to its least size, which a pin sets: a pinned panel's text
    // is measured on a label of the same making that is never pinned.
    LineHeights MeasuredApart(const QString& shown) const {
        if (!apart_) {
            apart_ = std::make_unique<QLabel>();
            apart_->setTextFormat(Qt::PlainText);
        }
        QLabel& apart = *apart_;
        apart.setFont(font());
        apart.setIndent(indent());
        apart.setFrameStyle(frameStyle());
        apart.setLineWidth(lineWidth());
        apart.setMargin(margin());
        apart.setContentsMargins(contentsMargins());
        apart.setAlignment(alignment());
        apart.setText(shown);
        return {apart.sizeHint().height(), apart.minimumSizeHint().height()};
    }

    // What the pixels of a painted text are made of besides the text: the contents' place and
    // size, the font, the panel's colours, the bar's beneath it and the image painted on (its
    // format; none where the painter paints on something else than an image in whole pixels).
    struct PaintedBasis {
        QRect contents;
        QPoint inBar;
        QFont font;
        qint64 colours = 0;
        qint64 beneath = 0;
        Qt::Alignment alignment;
        int indent = 0;
        int margin = 0;
        int format = QImage::Format_Invalid;
        bool operator==(const PaintedBasis&) const = default;
    };
    PaintedBasis PaintedBasisNow(QPainter& painter, const QRect& contents) const {
        const QWidget* bar = parentWidget();
        const QImage* image = PaintedImage(painter);
        return {contents,
                pos(),
                font(),
                palette().cacheKey(),
                bar != nullptr ? bar->palette().cacheKey() : 0,
                alignment(),
                indent(),
                margin(),
                image != nullptr ? image->format() : QImage::Format_Invalid};
    }

    // The image the painter paints on, where the panel lies on it at a whole pixel's offset and
    // one pixel is one pixel; nullptr for another device.
    static const QImage* PaintedImage(QPainter& painter) {
        const QPaintEngine* engine = painter.paintEngine();
        const QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
        const QTransform toDevice = painter.deviceTransform();
        if (device == nullptr || device->devType() != QInternal::Image ||
            device->devicePixelRatio() != 1 || toDevice.type() > QTransform::TxTranslate ||
            toDevice.dx() != std::floor(toDevice.dx()) ||
            toDevice.dy() != std::floor(toDevice.dy()))
            return nullptr;
        return static_cast<const QImage*>(device);
    }

    // Keeps the contents as they stand now on the image the painter paints on.
    void KeepPainted(QPainter& painter, const QRect& contents, const PaintedBasis& basis,
                     const QString& shown) {
        const QImage* image = PaintedImage(painter);
        if (image == nullptr) return;
        const QRect there = painter.deviceTransform().mapRect(contents);
        if (!image->rect().contains(there)) return;
        painted_.Keep(basis, shown, image->copy(there));
    }

    void Elide() {
        const int room = contentsRect().width() - indent();
        const QString shortened = shortened_.Get({room, font()}, full_, [&] {
            return QFontMetrics(font()).elidedText(full_, Qt::ElideRight, room);
        });
        if (text() != shortened) {
            setText(shortened);
            ++shapeStamp_;
        }
    }

    struct HeightKey {
        QFont font;
        int frameStyle = 0;
        int lineWidth = 0;
        int margin = 0;
        QMargins contents;
        Qt::Alignment alignment;
        bool operator==(const HeightKey&) const = default;
    };

    // One line's heights in heightKey_: of a text, and of an empty label.
    mutable std::optional<HeightKey> heightKey_;
    mutable std::array<std::optional<LineHeights>, 2> heights_;
    mutable std::unique_ptr<QLabel> apart_;
    // Counts the changes of what the least height is measured from (the text shown, the font,
    // the style, the alignment and the frame); least_ was measured at leastAt_.
    std::uint64_t shapeStamp_ = 1;
    mutable std::uint64_t leastAt_ = 0;
    mutable int least_ = 0;
    mutable std::uint64_t heightsMeasured_ = 0;
    QString full_;
    int wanted_ = 0;
    bool pinned_ = false;
    // Texts as shown in the room and font, by their full text.
    KeptByText<QString, std::pair<int, QFont>> shortened_;
    KeptByText<int, QFont> advances_;
    KeptByText<QStaticText, QFont> laidOut_;
    // The contents as painted, by the text shown: a poll's panel shows a few dozen in turn.
    KeptByText<QImage, PaintedBasis, 64> painted_;
};

// QStatusBar paints itself whole, every panel with it, after each layout request, and a
// label's new text makes one even where its size stays: a poll rewrites a panel or two after
// every answer. The layout itself is still activated (before the event reaches the bar), so a
// panel that grew moves its neighbours, which Qt repaints where they moved; the bar is
// formatted anew only when its height for the panels changed.
class PanelBar final : public QStatusBar {
public:
    explicit PanelBar(QWidget* parent) : QStatusBar(parent) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            const int strut = Strut();
            if (strut == strut_) return QWidget::event(event);
            strut_ = strut;
        }
        return QStatusBar::event(event);
    }

private:
    // The height the panels ask for, as the bar works it out. A pinned panel's least height is
    // the height the bar gave it, which asks for no new format.
    int Strut() const {
        int height = fontMetrics().height();
        for (const QWidget* panel : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (panel->isHidden()) continue;
            height = std::max(height, panel->minimumSizeHint().height());
        }
        return height;
    }

    int strut_ = -1;
};

class StatusBarView final : public ControlView {
public:
    StatusBarView(ui::StatusBar& bar, ViewContext& ctx, QWidget* parent)
        : ControlView(bar, ctx), bar_(bar), widget_(new PanelBar(parent)) {
        widget_->setSizeGripEnabled(false);
        simple_ = NewLabel();
    }
    QWidget* Widget() const override { return widget_; }

private:
    // Follows the size of the widget the bar is docked in.
    class DockWatch final : public QObject {
    public:
        explicit DockWatch(StatusBarView& view) : view_(view) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Resize && watched == view_.widget_->parentWidget()) {
                view_.Dock();
                view_.FitPanels();
            }
            return false;
        }

    private:
        StatusBarView& view_;
    };

    void Dock() {
        QWidget* host = widget_->parentWidget();
        if (host == nullptr || bar_.Container() != nullptr) return;
        if (host != watched_) {
            if (watched_ != nullptr) watched_->removeEventFilter(&watch_);
            host->installEventFilter(&watch_);
            watched_ = host;
        }
        Place(*widget_, Placement(widget_->geometry()));
    }

    QRect Placement(const QRect& ownRect) const override {
        const QWidget* host = widget_->parentWidget();
        if (host == nullptr || bar_.Container() != nullptr) return ownRect;
        const int height = Px(bar_.Height());
        return {0, std::max(0, host->height() - height), host->width(), height};
    }

    PanelLabel* NewLabel() {
        auto* label = new PanelLabel(widget_);
        label->hide();
        return label;
    }

    // Clicks on a panel name it by key; labels are reused, so the key is looked up at the click.
    void WirePanel(PanelLabel* label, std::size_t slot) {
        new ClickFilter(
            label,
            [this, slot](QMouseEvent&) {
                if (slot >= keys_.size()) return;
                const std::string key = keys_[slot];
                PostInput([this, key] { bar_.ClickPanel(key); });
            },
            [this, slot](QMouseEvent&) {
                if (slot >= keys_.size()) return;
                const std::string key = keys_[slot];
                PostInput([this, key] { bar_.DblClickPanel(key); });
            });
    }

    static int FrameOf(int bevel) {
        switch (bevel) {
            case 0: return QFrame::NoFrame;
            case 2: return QFrame::Panel | QFrame::Raised;
            default: return QFrame::Panel | QFrame::Sunken;
        }
    }

    void ApplyKind() override {
        Dock();
        ApplyColors(true, true);
        const auto count = static_cast<std::size_t>(bar_.PanelCount());
        auto panel = [this](std::size_t i) -> ui::StatusPanel& {
            return bar_.Panel(static_cast<int>(i) + 1);
        };
        // Which labels the bar holds, in order, with their stretch; rebuilt only when it changes.
        std::vector<std::pair<PanelLabel*, int>>& layout = nextLayout_;
        layout.clear();
        if (bar_.Style() == 1) {
            simple_->SetWanted(-1);
            simple_->SetFullText(PlainCaption(bar_.SimpleText(), false));
            layout.emplace_back(simple_, 1);
        } else {
            while (labels_.size() < count) {
                labels_.push_back(NewLabel());
                WirePanel(labels_.back(), labels_.size() - 1);
            }
            keys_.resize(count);
            shown_.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const ui::StatusPanel& p = panel(i);
                if (keys_[i] != p.Key()) keys_[i] = p.Key();
                // A poll rewrites one panel (or makes one blink): the others stay as they are.
                if (!shown_[i] || !shown_[i]->Shows(p, labels_[i]->font())) {
                    Shown now = Shown::Of(p, labels_[i]->font());
                    now.stretch = ApplyPanel(*labels_[i], p);
                    shown_[i] = std::move(now);
                }
                layout.emplace_back(labels_[i], shown_[i]->stretch);
            }
        }
        if (layout != layout_) {
            for (const auto& [label, stretch] : layout_) {
                widget_->removeWidget(label);
                label->hide();
            }
            for (const auto& [label, stretch] : layout) widget_->addWidget(label, stretch);
            layout_ = layout;
            relayout_ = true;
        }
        if (bar_.Style() == 1) {
            simple_->show();
        } else {
            for (std::size_t i = 0; i < count; ++i) labels_[i]->setVisible(panel(i).Visible());
        }
        FitPanels();
    }

    // Panels that together ask for more than the bar's width (a progress bar of fifty cells with
    // its percentage beside the state and the block counter, in a language with long words)
    // would each lose letters: they are set in a smaller font instead, a pixel at a time down to
    // kLeastFontPx, so that they are read whole. A bar with room keeps its own font, and a bar
    // whose texts became short again goes back to it. The panels are laid out at once, so that
    // each is painted at the size of the text it was just given, not first shortened to the size
    // of the text before. Between two layouts the panels are pinned at their sizes: a new text
    // that needs no other width or height is painted in the panel as it stands.
    void FitPanels() {
        if (bar_.Style() == 1 || labels_.empty()) return;
        const QSize room = widget_->size();
        const bool refit = FitOf(room) != fitted_;
        if (!refit && !relayout_) return;
        for (PanelLabel* label : labels_) label->LetGo();
        if (refit) {
            QBoxLayout* row = PanelRow();
            QFont font = widget_->font();
            int px = QFontInfo(font).pixelSize();
            for (;;) {
                ShowPanelsIn(font);
                if (row == nullptr || room.width() <= 0 || px <= kLeastFontPx) break;
                // The row keeps the size it worked out until its own items are invalidated,
                // which a panel's new width or font does only for the bar's outer layout.
                row->invalidate();
                if (row->sizeHint().width() <= room.width()) break;
                font.setPixelSize(--px);
            }
            fitted_ = FitOf(room);
        }
        if (QLayout* layout = widget_->layout()) layout->activate();
        for (PanelLabel* label : labels_)
            if (!label->isHidden()) label->Pin();
        relayout_ = false;
    }

    // What the panels were laid out for: the room, the font, the width each shown panel asks for
    // in it, and the height of their row (the bar gives each panel the row's height; the row is
    // as high as the bar's font or its tallest panel).
    struct Fit {
        QSize room;
        QFont font;
        std::vector<int> wanted;  // by label; -2 for a hidden one
        int tallest = 0;
        bool operator==(const Fit&) const = default;
    };
    Fit FitOf(QSize room) const {
        Fit fit{room, widget_->font(), {}, widget_->fontMetrics().height()};
        for (const PanelLabel* label : labels_) {
            fit.wanted.push_back(label->isHidden() ? -2 : label->Wanted());
            if (!label->isHidden()) fit.tallest = std::max(fit.tallest, label->LeastHeight());
        }
        return fit;
    }

    // Every panel's label in `font`; a label whose font changes shows its panel anew (a panel
    // sized to its text is measured in it).
    void ShowPanelsIn(const QFont& font) {
        const std::vector<ui::StatusPanel*> panels = bar_.Panels();
        for (std::size_t i = 0; i < panels.size() && i < labels_.size(); ++i) {
            if (labels_[i]->font() == font) continue;
            labels_[i]->setFont(font);
            Shown now = Shown::Of(*panels[i], font);
            now.stretch = ApplyPanel(*labels_[i], *panels[i]);
            shown_[i] = std::move(now);
        }
    }

    // The row the bar lays its panels out in (its margins and spacing included in its size).
    QBoxLayout* PanelRow() const {
        for (QBoxLayout* box : widget_->findChildren<QBoxLayout*>()) {
            if (box->direction() == QBoxLayout::LeftToRight ||
                box->direction() == QBoxLayout::RightToLeft)
                return box;
        }
        return nullptr;
    }

    // Shows one panel on its label; returns the stretch it takes in the bar.
    static int ApplyPanel(PanelLabel& label, const ui::StatusPanel& panel) {
        const Qt::Alignment alignment = (panel.Alignment() == ui::Align::Right    ? Qt::AlignRight
                                         : panel.Alignment() == ui::Align::Center ? Qt::AlignHCenter
                                                                                  : Qt::AlignLeft) |
                                        Qt::AlignVCenter;
        label.SetShape(alignment, FrameOf(panel.Bevel()));
        if (const QString tip = ToQString(panel.ToolTipText()); label.toolTip() != tip)
            label.setToolTip(tip);
        label.setEnabled(panel.Enabled());
        const QString text = PlainCaption(panel.Text(), false);
        switch (panel.AutoSize()) {
            case 1:  // spring: takes what the others leave
                label.SetWanted(-1);
                label.SetFullText(text);
                return 1;
            case 2:  // contents, at least the least width
                label.SetWanted(std::max(Px(panel.MinWidth()), label.Advance(text) + 8));
                label.SetFullText(text);
                return 0;
            default:
                label.SetWanted(std::max(0, Px(panel.Width())));
                label.SetFullText(text);
                return 0;
        }
    }

    // What a label shows of its panel, to tell whether the panel changed since.
    struct Shown {
        std::string text;
        std::string toolTip;
        bool enabled = true;
        ui::Align alignment = ui::Align::Left;
        int bevel = 0;
        int autoSize = 0;
        ui::Twips width = 0;
        ui::Twips minWidth = 0;
        QFont font;       // a panel sized to its text measures it in the label's font
        int stretch = 0;  // what ApplyPanel returned; not part of the comparison

        static Shown Of(const ui::StatusPanel& panel, const QFont& font) {
            return {panel.Text(),
                    panel.ToolTipText(),
                    panel.Enabled(),
                    panel.Alignment(),
                    panel.Bevel(),
                    panel.AutoSize(),
                    panel.Width(),
                    panel.MinWidth(),
                    font,
                    0};
        }
        // Whether the panel in the font is what this shows (compared in place: a sync asks
        // it of every panel).
        bool Shows(const ui::StatusPanel& panel, const QFont& inFont) const {
            return text == panel.Text() && toolTip == panel.ToolTipText() &&
                   enabled == panel.Enabled() && alignment == panel.Alignment() &&
                   bevel == panel.Bevel() && autoSize == panel.AutoSize() &&
                   width == panel.Width() && minWidth == panel.MinWidth() && font == inFont;
        }
    };

    // The smallest font a panel is set in to be read whole (as the grids' smallest).
    static constexpr int kLeastFontPx = 8;

    ui::StatusBar& bar_;
    QStatusBar* widget_;
    DockWatch watch_{*this};
    QWidget* watched_ = nullptr;
    PanelLabel* simple_ = nullptr;
    std::vector<PanelLabel*> labels_;
    std::vector<std::string> keys_;
    std::vector<std::optional<Shown>> shown_;  // by label, as ApplyPanel last applied it
    std::vector<std::pair<PanelLabel*, int>> layout_;
    std::vector<std::pair<PanelLabel*, int>> nextLayout_;  // reused by every sync
    std::optional<Fit> fitted_;  // what the panels were last laid out for
    bool relayout_ = false;      // the bar's row holds other labels than at the last layout
};

}  // namespace

std::unique_ptr<ControlView> MakeStatusBarView(ui::StatusBar& c, ViewContext& ctx,
                                               QWidget* parent) {
    return std::make_unique<StatusBarView>(c, ctx, parent);
}

std::uint64_t StatusPanelHeightsMeasured(const QWidget& barWidget) {
    if (dynamic_cast<const PanelBar*>(&barWidget) == nullptr) return 0;
    std::uint64_t measured = 0;
    for (const QLabel* label : barWidget.findChildren<const QLabel*>(Qt::FindDirectChildrenOnly))
        if (const auto* panel = dynamic_cast<const PanelLabel*>(label))
            measured += panel->HeightsMeasured();
    return measured;
}

}  // namespace qtview
