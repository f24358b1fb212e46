// Views of labels, frames, command buttons, check boxes and option buttons.
#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/basic_controls.h"
#include "ui/enter_button.h"

namespace qtview {

namespace {

Qt::Alignment HorizontalOf(ui::Align align) {
    switch (align) {
        case ui::Align::Right: return Qt::AlignRight;
        case ui::Align::Center: return Qt::AlignHCenter;
        case ui::Align::Left: break;
    }
    return Qt::AlignLeft;
}

// A caption too wide for its button goes on at its blanks on further lines, as the classic
// button breaks it.
QString WrappedCaption(const QString& text, const QFontMetrics& metrics, int width) {
    if (width <= 0 || text.contains('\n') || metrics.horizontalAdvance(text) <= width) return text;
    QString lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines += line + '\n';
            line = word;
        } else {
            line = longer;
        }
    }
    return lines + line;
}

class LabelView final : public ControlView {
public:
    LabelView(ui::Label& label, ViewContext& ctx, QWidget* parent)
        : ControlView(label, ctx), label_(label), widget_(new QLabel(parent)) {
        widget_->setTextFormat(Qt::PlainText);
        // A classic label breaks its text at blanks to fit its width, whatever WordWrap says
        // (that one only decides how AutoSize measures).
        widget_->setWordWrap(true);
        widget_->setIndent(0);
        widget_->setMargin(0);
        new ClickFilter(
            widget_, [this](QMouseEvent&) { PostInput([this] { label_.ClickByUser(); }); },
            [this](QMouseEvent&) { PostInput([this] { label_.DblClickByUser(); }); });
    }
    QWidget* Widget() const override { return widget_; }
    bool Lightweight() const override { return true; }

private:
    void ApplyKind() override {
        ShowOnLabel(*widget_, NormalizeBreaks(PlainCaption(label_.Caption(), label_.UseMnemonic())),
                    HorizontalOf(label_.Alignment()) | Qt::AlignTop,
                    label_.BorderStyle() == ui::Border::FixedSingle
                        ? QFrame::WinPanel | QFrame::Sunken
                        : QFrame::NoFrame);
        ApplyColors(label_.BackStyle() != 0);
        if (label_.AutoSize() && !label_.WordWrap()) FitAutoSizedWidth();
        if (label_.AutoSize()) FitAutoSizedHeight();
    }
    // Likewise the height: the drawn font's lines may stand further apart than the model's
    // metrics say, and the last line would lose its descenders.
    void FitAutoSizedHeight() {
        const QFontMetrics fm(widget_->font());
        const int need = fm.boundingRect(QRect(0, 0, std::max(1, widget_->width()), 100000),
                                         Qt::TextWordWrap, widget_->text())
                             .height();
        if (need > widget_->height()) widget_->resize(widget_->width(), need);
    }
    // The model sizes a label to its text rounded to whole pixels; the drawn text may need the
    // fraction above, and would then break at a blank or a slash. The widget takes it.
    void FitAutoSizedWidth() {
        const QFontMetricsF fm(widget_->font());
        qreal widest = 0;
        for (const QString& line : widget_->text().split('\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        const int need = static_cast<int>(std::ceil(widest));
        if (need > widget_->width()) widget_->resize(need, widget_->height());
    }
    ui::Label& label_;
    QLabel* widget_;
};

// A captioned, etched rectangle as the classic frame draws it.
class FrameWidget final : public QWidget {
public:
    using QWidget::QWidget;
    // The caption with its accelerator marker, and as it reads.
    void Set(QString caption, QString plain, bool border) {
        if (caption == caption_ && border == border_) return;
        caption_ = std::move(caption);
        plain_ = std::move(plain);
        border_ = border;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!border_) return;
        QPainter p(this);
        const QFontMetrics fm(font());
        const int top = fm.height() / 2;
        const QRect box(0, top, width() - 2, height() - top - 2);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(box);
        p.setPen(Qt::white);
        p.drawRect(box.translated(1, 1));
        if (caption_.isEmpty()) return;
        const QRect text(7, 0, fm.horizontalAdvance(plain_) + 4, fm.height());
        // Laying the caption out is most of a paint: not for a part of the frame without it.
        if (!e->region().intersects(text)) return;
        p.fillRect(text, palette().color(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, caption_);
    }

private:
    QString caption_;
    QString plain_;
    bool border_ = true;
};

class FrameView final : public ControlView {
public:
    FrameView(ui::Frame& frame, ViewContext& ctx, QWidget* parent)
        : ControlView(frame, ctx), frame_(frame), widget_(new FrameWidget(parent)) {
        new ClickFilter(widget_,
                        [this](QMouseEvent&) { PostInput([this] { frame_.ClickByUser(); }); });
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        // Without a border the classic frame shows no caption either.
        widget_->Set(MnemonicText(frame_.Caption()), PlainCaption(frame_.Caption(), true),
                     frame_.BorderStyle() != ui::Border::None);
        ApplyColors(true, true);
    }
    ui::Frame& frame_;
    FrameWidget* widget_;
};

class CommandButtonView final : public ControlView {
public:
    CommandButtonView(ui::CommandButton& button, ViewContext& ctx, QWidget* parent)
        : ControlView(button, ctx), button_(button), widget_(new QPushButton(parent)) {
        widget_->setAutoDefault(false);
        widget_->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(widget_, &QPushButton::clicked, widget_,
                         [this] { PostInput([this] { button_.ClickByUser(); }); });
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        // The frame and its margins take a few pixels of the width.
        constexpr int kFrame = 8;
        widget_->setText(WrappedCaption(NormalizeBreaks(MnemonicText(button_.Caption())),
                                        widget_->fontMetrics(), widget_->width() - kFrame));
        // The default frame marks what Enter clicks: it follows the focus from button to button.
        widget_->setDefault(ui::EnterButton(button_.OwnerForm()) == &button_);
        const bool graphical = button_.Style() == 1;
        QImage picture;
        if (graphical) picture = ctx_.Images().Load(button_.Picture());
        if (picture.isNull()) {
            widget_->setIcon(QIcon());
        } else {
            widget_->setIcon(QIcon(QPixmap::fromImage(picture)));
            widget_->setIconSize(picture.size());
        }
        // The classic standard button keeps the system's face; only a graphical one is coloured.
        if (graphical) ApplyColors(false);
    }
    ui::CommandButton& button_;
    QPushButton* widget_;
};

// Check and option buttons whose state only the model changes: a click asks the model.
template <class Base>
class ModelButton final : public Base {
public:
    using Base::Base;
    std::function<void()> onUserClick;

protected:
    void nextCheckState() override {
        if (onUserClick) onUserClick();
    }
};

class CheckBoxView final : public ControlView {
public:
    CheckBoxView(ui::CheckBox& box, ViewContext& ctx, QWidget* parent)
        : ControlView(box, ctx), box_(box), widget_(new ModelButton<QCheckBox>(parent)) {
        widget_->setTristate(true);
        widget_->onUserClick = [this] { PostInput([this] { box_.ClickByUser(); }); };
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        widget_->setText(NormalizeBreaks(MnemonicText(box_.Caption())));
        widget_->setCheckState(box_.Value() == 1   ? Qt::Checked
                               : box_.Value() == 2 ? Qt::PartiallyChecked
                                                   : Qt::Unchecked);
        widget_->setLayoutDirection(box_.Alignment() == ui::Align::Right ? Qt::RightToLeft
                                                                         : Qt::LeftToRight);
        ApplyColors(true);
    }
    ui::CheckBox& box_;
    ModelButton<QCheckBox>* widget_;
};

class OptionButtonView final : public ControlView {
public:
    OptionButtonView(ui::OptionButton& option, ViewContext& ctx, QWidget* parent)
        : ControlView(option, ctx),
          option_(option),
          widget_(new ModelButton<QRadioButton>(parent)) {
        // The model keeps the options of a container exclusive.
        widget_->setAutoExclusive(false);
        widget_->onUserClick = [this] { PostInput([this] { option_.ClickByUser(); }); };
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        widget_->setText(NormalizeBreaks(MnemonicText(option_.Caption())));
        widget_->setChecked(option_.Value());
        widget_->setLayoutDirection(option_.Alignment() == ui::Align::Right ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
        ApplyColors(true);
    }
    ui::OptionButton& option_;
    ModelButton<QRadioButton>* widget_;
};

}  // namespace

std::unique_ptr<ControlView> MakeLabelView(ui::Label& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<LabelView>(c, ctx, parent);
}
std::unique_ptr<ControlView> MakeFrameView(ui::Frame& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<FrameView>(c, ctx, parent);
}
std::unique_ptr<ControlView> MakeCommandButtonView(ui::CommandButton& c, ViewContext& ctx,
                                                   QWidget* parent) {
    return std::make_unique<CommandButtonView>(c, ctx, parent);
}
std::unique_ptr<ControlView> MakeCheckBoxView(ui::CheckBox& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<CheckBoxView>(c, ctx, parent);
}
std::unique_ptr<ControlView> MakeOptionButtonView(ui::OptionButton& c, ViewContext& ctx,
                                                  QWidget* parent) {
    return std::make_unique<OptionButtonView>(c, ctx, parent);
}

}  // namespace qtview
