// Views of list boxes and combo boxes.
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelection>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/list_controls.h"

namespace qtview {

namespace {

// Keeps the model's order, so a row number in the widget is also the item's index in the model;
// both views compare the result with shown_ to tell whether a refill is needed.
QStringList TextsOf(const ui::ListControl& list) {
    QStringList texts;
    texts.reserve(list.ListCount());
    for (const ui::ListItem& item : list.Items()) texts.append(ToQString(item.text));
    return texts;
}

class ListBoxView final : public ControlView {
public:
    ListBoxView(ui::ListBox& list, ViewContext& ctx, QWidget* parent)
        : ControlView(list, ctx), list_(list), widget_(new QListWidget(parent)) {
        widget_->setFocusPolicy(Qt::StrongFocus);
        widget_->setUniformItemSizes(true);
        // What the list shows as selected is the model's selection alone: Qt's own selecting on
        // a press or a drag would mark a row the model never took. The view scrolls itself.
        widget_->setSelectionMode(QAbstractItemView::NoSelection);
        widget_->setAutoScroll(false);
        QObject::connect(widget_, &QListWidget::itemClicked, widget_,
                         [this](QListWidgetItem* item) {
                             // The row number is captured instead of the item, because clear() in
                             // ApplyKind deletes the items.
                             const int row = widget_->row(item);
                             PostInput([this, row] { list_.ClickItem(row); });
                         });
        QObject::connect(widget_, &QListWidget::itemDoubleClicked, widget_,
                         [this](QListWidgetItem* item) {
                             const int row = widget_->row(item);
                             PostInput([this, row] { list_.DblClickItem(row); });
                         });
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        const QSignalBlocker block(widget_);
        const QStringList texts = TextsOf(list_);
        if (texts != shown_ || list_.Clears() != shownClears_) {
            // Filled anew, also with the same names: from the top, nothing selected.
            widget_->clear();
            widget_->addItems(texts);
            shown_ = texts;
            shownClears_ = list_.Clears();
            // clear() loses the scroll position, so both marks are reset: a TopIndex of 5 before
            // and after the refill still differs from -1 and is scrolled to again.
            appliedTop_ = -1;
            appliedIndex_ = -1;
        }
        QItemSelection selection;
        const auto& items = list_.Items();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            // In single selection a ListIndex of -1 matches no row, so nothing is selected.
            // Otherwise each item's own flag decides.
            const bool selected = list_.MultiSelect() == 0
                                      ? i == list_.ListIndex()
                                      : items[static_cast<std::size_t>(i)].selected;
            const QModelIndex at = widget_->model()->index(i, 0);
            if (selected) selection.select(at, at);
        }
        // ClearAndSelect also drops rows the model no longer selects. The NoSelection mode limits
        // only mouse and keyboard, not calls on the selection model.
        widget_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        const int index = list_.ListIndex();
        // An index outside the rows gives an invalid QModelIndex, which leaves no current row.
        // NoUpdate keeps the selection just set, and with auto-scroll off the change of current
        // row does not move the view.
        const bool shown = index >= 0 && index < widget_->count();
        widget_->selectionModel()->setCurrentIndex(
            shown ? widget_->model()->index(index, 0) : QModelIndex(),
            QItemSelectionModel::NoUpdate);
        // The view scrolls only when the program moves the list's top or its selection (a key,
        // a click, code): where a person scrolled it stays, and a new selection comes into view.
        if (list_.TopIndex() != appliedTop_) {
            appliedTop_ = list_.TopIndex();
            if (appliedTop_ >= 0 && appliedTop_ < widget_->count())
                widget_->scrollToItem(widget_->item(appliedTop_), QAbstractItemView::PositionAtTop);
        }
        // Runs after the top row is placed, so if both changed, the selected row wins: with top 0,
        // index 20 and ten visible rows, the view goes to the top and then down just far enough to
        // show row 20.
        if (index != appliedIndex_) {
            appliedIndex_ = index;
            if (shown)
                widget_->scrollToItem(widget_->item(index), QAbstractItemView::EnsureVisible);
        }
        widget_->setFrameStyle(list_.BorderStyle() != ui::Border::None
                                   ? QFrame::StyledPanel | QFrame::Sunken
                                   : QFrame::NoFrame);
        ApplyColors(false);
    }
    ui::ListBox& list_;
    QListWidget* widget_;
    QStringList shown_;
    int shownClears_ = -1;
    // The model values last acted on, not the widget's present position: scrolling by hand leaves
    // them unchanged, so the next ApplyKind does not pull the view back.
    int appliedTop_ = -1;
    int appliedIndex_ = -1;
};

class ComboBoxView final : public ControlView {
public:
    ComboBoxView(ui::ComboBox& combo, ViewContext& ctx, QWidget* parent)
        : ControlView(combo, ctx), combo_(combo), widget_(new QComboBox(parent)) {
        widget_->setFocusPolicy(Qt::StrongFocus);
        // Otherwise Enter in the edit field would add the typed text as a row the model does not
        // have, and row numbers would no longer agree.
        widget_->setInsertPolicy(QComboBox::NoInsert);
        // Only a person's choice: the view's own changes run with the signals blocked.
        QObject::connect(widget_, &QComboBox::activated, widget_, [this](int index) {
            PostInput([this, index] { combo_.SelectItemByUser(index); });
        });
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        const QSignalBlocker block(widget_);
        const bool editable = combo_.Style() != 2;
        if (widget_->isEditable() != editable) {
            widget_->setEditable(editable);
            // Turning editing on creates a new line edit, so these settings have to be made each
            // time.
            if (editable) {
                widget_->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
                widget_->lineEdit()->setAcceptDrops(false);
            }
        }
        const QStringList texts = TextsOf(combo_);
        if (texts != shown_) {
            widget_->clear();
            widget_->addItems(texts);
            shown_ = texts;
        }
        // Needed after a refill too, since Qt makes row 0 current when an empty combo box is
        // filled, even if ListIndex is -1.
        widget_->setCurrentIndex(combo_.ListIndex());
        if (editable) {
            // Comes after setCurrentIndex, which can put the row's text into the edit field: with
            // "red" chosen but a model text of "re", the field ends as "re". Equal text is not set
            // again, as setText moves the cursor to the end.
            const QString text = ToQString(combo_.Text());
            if (widget_->lineEdit()->text() != text) widget_->lineEdit()->setText(text);
        }
        ApplyColors(false);
    }
    ui::ComboBox& combo_;
    QComboBox* widget_;
    QStringList shown_;
};

}  // namespace

// The view keeps a reference to the control, so the control must outlive it; the widget is created
// as a child of parent.
std::unique_ptr<ControlView> MakeListBoxView(ui::ListBox& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<ListBoxView>(c, ctx, parent);
}
std::unique_ptr<ControlView> MakeComboBoxView(ui::ComboBox& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<ComboBoxView>(c, ctx, parent);
}

}  // namespace qtview
