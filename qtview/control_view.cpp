/*
 * Brings a control's properties onto its Qt widget and builds the view that suits a control's
 * kind. Apply sets the shared properties, calls the kind's ApplyKind and sets the visibility last;
 * the font, pointer and colours last applied are remembered, so a repeated Apply skips those that
 * have not changed. Input goes the other way: ClickFilter turns mouse events into callbacks, and
 * PostInput hands an action to the ViewContext together with a callback that marks the view for
 * another reading.
 */
#include "qtview/control_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/controls.h"

namespace qtview {

void ControlView::Apply() {
    QWidget* w = Widget();
    applying_ = true;
    // Resets the flag on every way out, also when ApplyKind throws; otherwise the view would go on
    // taking a person's input for its own changes.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{applying_};
    // Cleared before the control is read, so a MarkDirty that arrives during the reading is kept
    // for the next one.
    dirty_ = false;
    const ui::Control& c = control_;
    Place(*w, Placement(PxRect(c.Left(), c.Top(), c.Width(), c.Height()).translated(origin_)));
    if (!appliedFont_ || *appliedFont_ != c.Font()) {
        w->setFont(ToQFont(c.Font()));
        appliedFont_ = c.Font();
    }
    // Qt tells the widget of every tool tip set, changed or not.
    if (const QString tip = ToQString(c.ToolTipText()); w->toolTip() != tip) w->setToolTip(tip);
    if (!appliedPointer_ || appliedPointer_->first != c.Pointer() ||
        appliedPointer_->second != c.MouseIcon()) {
        // Cursors go to the window system: set only when they change.
        if (const auto cursor = CursorFor(c.Pointer(), c.MouseIcon())) {
            w->setCursor(*cursor);
        } else {
            // Without a cursor of its own the widget shows its parent's.
            w->unsetCursor();
        }
        appliedPointer_.emplace(c.Pointer(), c.MouseIcon());
    }
    w->setEnabled(c.Enabled());
    // Runs after placement and font, because some kinds measure with them: an auto-sized label
    // grows and a button wraps its caption by the widget's present width and font.
    ApplyKind();
    // Last, so that a widget appears with all its properties.
    w->setVisible(c.Visible() && c.Present());
}

void ControlView::ApplyColors(bool fillBackground, bool containerOnly) {
    // A poll re-reads controls whose colours stay: building a palette to compare costs more.
    const AppliedColors wanted{control_.BackColor(), control_.ForeColor(), fillBackground,
                               containerOnly};
    // The two flags are part of the comparison, since the same colours with another flag give
    // another palette or fill.
    if (appliedColors_ == wanted) return;
    SetWidgetColors(Widget(), ToQColor(wanted.back), ToQColor(wanted.fore), fillBackground,
                    containerOnly);
    appliedColors_ = wanted;
}

void ControlView::PostInput(std::function<void()> action) {
    ctx_.PostInput(Widget(), control_.OwnerForm(), std::move(action), [this] { MarkDirty(); });
}

void SetWidgetColors(QWidget* widget, const QColor& back, const QColor& fore, bool fill,
                     bool containerOnly) {
    QPalette pal = widget->palette();
    const QPalette before = pal;
    pal.setColor(QPalette::Window, back);
    if (!containerOnly) {
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Button, back);
    }
    // The background roles above are set for all colour groups, the text roles just for these two;
    // the Disabled group's text is left as it was.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, fore);
        if (!containerOnly) {
            pal.setColor(group, QPalette::Text, fore);
            pal.setColor(group, QPalette::ButtonText, fore);
        }
    }
    // A new palette goes down to every child: only when something changed.
    if (pal != before) widget->setPalette(pal);
    // Outside the palette test, as the fill can change while the colours stay.
    widget->setAutoFillBackground(fill);
}

void Place(QWidget& widget, const QRect& rect) {
    if (!widget.testAttribute(Qt::WA_Resized) || widget.geometry() != rect)
        widget.setGeometry(rect);
}

void ShowOnLabel(QLabel& label, const QString& text, Qt::Alignment alignment, int frameStyle) {
    if (label.text() != text) label.setText(text);
    if (label.alignment() != alignment) label.setAlignment(alignment);
    if (label.frameStyle() != frameStyle) label.setFrameStyle(frameStyle);
}

// The widget becomes the filter's QObject parent and deletes it, so callers need not keep the
// pointer.
ClickFilter::ClickFilter(QWidget* widget, std::function<void(QMouseEvent&)> click,
                         std::function<void(QMouseEvent&)> dblClick)
    : QObject(widget), click_(std::move(click)), dblClick_(std::move(dblClick)) {
    widget->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        // Swallowed, so the widget's own press handling does not run.
        case QEvent::MouseButtonPress: return true;
        case QEvent::MouseButtonRelease: {
            auto& me = static_cast<QMouseEvent&>(*event);
            // A double click arrives as press, release, double-click, release: the first release
            // gives Click, the third event DblClick, and the last release just clears the flag,
            // also when no dblClick_ was given.
            if (afterDouble_) {
                afterDouble_ = false;
            } else if (widget->rect().contains(me.position().toPoint()) && click_) {
                click_(me);
            }
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto& me = static_cast<QMouseEvent&>(*event);
            afterDouble_ = true;
            if (dblClick_) dblClick_(me);
            return true;
        }
        default: return false;
    }
}

// The casts rely on Kind() naming the control's real class; a mismatch would be undefined
// behaviour. A new kind with a widget needs its own case here, or it ends in the nullptr after the
// switch.
std::unique_ptr<ControlView> CreateControlView(ui::Control& control, ViewContext& ctx,
                                               QWidget* parent) {
    using K = ui::ControlKind;
    switch (control.Kind()) {
        case K::Label: return MakeLabelView(static_cast<ui::Label&>(control), ctx, parent);
        case K::Frame: return MakeFrameView(static_cast<ui::Frame&>(control), ctx, parent);
        case K::CommandButton:
            return MakeCommandButtonView(static_cast<ui::CommandButton&>(control), ctx, parent);
        case K::CheckBox: return MakeCheckBoxView(static_cast<ui::CheckBox&>(control), ctx, parent);
        case K::OptionButton:
            return MakeOptionButtonView(static_cast<ui::OptionButton&>(control), ctx, parent);
        case K::TextBox: return MakeTextBoxView(static_cast<ui::TextBox&>(control), ctx, parent);
        case K::MaskEdBox:
            return MakeMaskEdBoxView(static_cast<ui::MaskEdBox&>(control), ctx, parent);
        case K::RichTextBox:
            return MakeRichTextBoxView(static_cast<ui::RichTextBox&>(control), ctx, parent);
        case K::ListBox: return MakeListBoxView(static_cast<ui::ListBox&>(control), ctx, parent);
        case K::ComboBox: return MakeComboBoxView(static_cast<ui::ComboBox&>(control), ctx, parent);
        // These three kinds share one view through their common base RangeControl.
        case K::HScrollBar:
        case K::VScrollBar:
        case K::Slider: return MakeRangeView(static_cast<ui::RangeControl&>(control), ctx, parent);
        case K::ProgressBar:
            return MakeProgressBarView(static_cast<ui::ProgressBar&>(control), ctx, parent);
        case K::PictureBox:
            return MakePictureBoxView(static_cast<ui::PictureBox&>(control), ctx, parent);
        case K::Image: return MakeImageView(static_cast<ui::Image&>(control), ctx, parent);
        case K::StatusBar:
            return MakeStatusBarView(static_cast<ui::StatusBar&>(control), ctx, parent);
        case K::FlexGrid: return MakeFlexGridView(static_cast<ui::FlexGrid&>(control), ctx, parent);
        case K::TreeView: return MakeTreeViewView(static_cast<ui::TreeView&>(control), ctx, parent);
        case K::Line: return MakeLineView(static_cast<ui::Line&>(control), ctx, parent);
        case K::Timer:
        case K::Menu:
        case K::CommonDialog: return nullptr;
    }
    return nullptr;
}

}  // namespace qtview
