// Views of list boxes and combo boxes.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/list_controls.h"

namespace qtview {

namespace {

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
        QObject::connect(widget_, &QListWidget::itemClicked, widget_,
                         [this](QListWidgetItem* item) {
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
        if (texts != shown_) {
            widget_->clear();
            widget_->addItems(texts);
            shown_ = texts;
        }
        widget_->setSelectionMode(list_.MultiSelect() == 0 ? QAbstractItemView::SingleSelection
                                  : list_.MultiSelect() == 1
                                      ? QAbstractItemView::MultiSelection
                                      : QAbstractItemView::ExtendedSelection);
        const auto& items = list_.Items();
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const bool selected = list_.MultiSelect() == 0
                                      ? i == list_.ListIndex()
                                      : items[static_cast<std::size_t>(i)].selected;
            widget_->item(i)->setSelected(selected);
        }
        if (list_.ListIndex() >= 0 && list_.ListIndex() < widget_->count()) {
            widget_->setCurrentRow(list_.ListIndex(), QItemSelectionModel::NoUpdate);
        }
        if (list_.TopIndex() >= 0 && list_.TopIndex() < widget_->count()) {
            widget_->scrollToItem(widget_->item(list_.TopIndex()),
                                  QAbstractItemView::PositionAtTop);
        }
        widget_->setFrameStyle(list_.BorderStyle() != ui::Border::None
                                   ? QFrame::StyledPanel | QFrame::Sunken
                                   : QFrame::NoFrame);
        ApplyColors(false);
    }
    ui::ListBox& list_;
    QListWidget* widget_;
    QStringList shown_;
};

class ComboBoxView final : public ControlView {
public:
    ComboBoxView(ui::ComboBox& combo, ViewContext& ctx, QWidget* parent)
        : ControlView(combo, ctx), combo_(combo), widget_(new QComboBox(parent)) {
        widget_->setFocusPolicy(Qt::StrongFocus);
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
        widget_->setCurrentIndex(combo_.ListIndex());
        if (editable) {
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

std::unique_ptr<ControlView> MakeListBoxView(ui::ListBox& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<ListBoxView>(c, ctx, parent);
}
std::unique_ptr<ControlView> MakeComboBoxView(ui::ComboBox& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<ComboBoxView>(c, ctx, parent);
}

}  // namespace qtview
