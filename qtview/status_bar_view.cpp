// The status bar: one label per panel, in a QStatusBar. On the window itself the bar lies along
// the bottom of the client area over its whole width, as the classic bar aligns itself, whatever
// the control's left, top and width say; inside a container it stays where the control is.
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <algorithm>
#include <utility>
#include <vector>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/status_bar.h"

namespace qtview {

namespace {

class StatusBarView final : public ControlView {
public:
    StatusBarView(ui::StatusBar& bar, ViewContext& ctx, QWidget* parent)
        : ControlView(bar, ctx), bar_(bar), widget_(new QStatusBar(parent)) {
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
            if (event->type() == QEvent::Resize && watched == view_.widget_->parentWidget())
                view_.Dock();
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
        const int height = Px(bar_.Height());
        widget_->setGeometry(0, std::max(0, host->height() - height), host->width(), height);
    }

    QLabel* NewLabel() {
        auto* label = new QLabel(widget_);
        label->setTextFormat(Qt::PlainText);
        label->setIndent(2);
        label->hide();
        return label;
    }

    // Clicks on a panel name it by key; labels are reused, so the key is looked up at the click.
    void WirePanel(QLabel* label, std::size_t slot) {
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
        const std::vector<ui::StatusPanel*> panels = bar_.Panels();
        // Which labels the bar holds, in order, with their stretch; rebuilt only when it changes.
        std::vector<std::pair<QLabel*, int>> layout;
        if (bar_.Style() == 1) {
            const QString simple = PlainCaption(bar_.SimpleText(), false);
            if (simple_->text() != simple) simple_->setText(simple);
            layout.emplace_back(simple_, 1);
        } else {
            while (labels_.size() < panels.size()) {
                labels_.push_back(NewLabel());
                WirePanel(labels_.back(), labels_.size() - 1);
            }
            keys_.clear();
            for (std::size_t i = 0; i < panels.size(); ++i) {
                keys_.push_back(panels[i]->Key());
                layout.emplace_back(labels_[i], ApplyPanel(*labels_[i], *panels[i]));
            }
        }
        if (layout != layout_) {
            for (const auto& [label, stretch] : layout_) {
                widget_->removeWidget(label);
                label->hide();
            }
            for (const auto& [label, stretch] : layout) widget_->addWidget(label, stretch);
            layout_ = layout;
        }
        if (bar_.Style() == 1) {
            simple_->show();
        } else {
            for (std::size_t i = 0; i < panels.size(); ++i)
                labels_[i]->setVisible(panels[i]->Visible());
        }
    }

    // Shows one panel on its label; returns the stretch it takes in the bar.
    static int ApplyPanel(QLabel& label, const ui::StatusPanel& panel) {
        ShowOnLabel(label, PlainCaption(panel.Text(), false),
                    (panel.Alignment() == ui::Align::Right    ? Qt::AlignRight
                     : panel.Alignment() == ui::Align::Center ? Qt::AlignHCenter
                                                              : Qt::AlignLeft) |
                        Qt::AlignVCenter,
                    FrameOf(panel.Bevel()));
        label.setToolTip(ToQString(panel.ToolTipText()));
        label.setEnabled(panel.Enabled());
        const int minWidth = Px(panel.MinWidth());
        switch (panel.AutoSize()) {
            case 1:  // spring: takes what the others leave
                // Its least width only while there is room for it: a bar too narrow for all
                // panels cuts the spring short instead of pushing the panels over each other.
                label.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                label.setMinimumWidth(0);
                label.setMaximumWidth(QWIDGETSIZE_MAX);
                return 1;
            case 2:  // contents
                label.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
                label.setFixedWidth(std::max(
                    minWidth, QFontMetrics(label.font()).horizontalAdvance(label.text()) + 8));
                return 0;
            default:
                label.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
                label.setFixedWidth(std::max(0, Px(panel.Width())));
                return 0;
        }
    }

    ui::StatusBar& bar_;
    QStatusBar* widget_;
    DockWatch watch_{*this};
    QWidget* watched_ = nullptr;
    QLabel* simple_ = nullptr;
    std::vector<QLabel*> labels_;
    std::vector<std::string> keys_;
    std::vector<std::pair<QLabel*, int>> layout_;
};

}  // namespace

std::unique_ptr<ControlView> MakeStatusBarView(ui::StatusBar& c, ViewContext& ctx,
                                               QWidget* parent) {
    return std::make_unique<StatusBarView>(c, ctx, parent);
}

}  // namespace qtview
