// The tree view: rebuilt from the model's nodes whenever the tree changed (it is small, and a
// rebuild never happens inside a Qt handler, since input only reaches the model through the
// loop).
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <unordered_map>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/tree_view.h"

namespace qtview {

namespace {

constexpr int kKeyRole = Qt::UserRole;

class TreeViewView final : public ControlView {
public:
    TreeViewView(ui::TreeView& tree, ViewContext& ctx, QWidget* parent)
        : ControlView(tree, ctx), tree_(tree), widget_(new QTreeWidget(parent)) {
        widget_->setHeaderHidden(true);
        widget_->setColumnCount(1);
        widget_->setFocusPolicy(Qt::StrongFocus);
        widget_->setExpandsOnDoubleClick(false);
        auto keyOf = [](QTreeWidgetItem* item) {
            return item->data(0, kKeyRole).toString().toStdString();
        };
        QObject::connect(widget_, &QTreeWidget::itemClicked, widget_,
                         [this, keyOf](QTreeWidgetItem* item) {
                             const std::string key = keyOf(item);
                             PostInput([this, key] { tree_.ClickNode(key); });
                         });
        QObject::connect(widget_, &QTreeWidget::itemDoubleClicked, widget_,
                         [this, keyOf](QTreeWidgetItem* item) {
                             const std::string key = keyOf(item);
                             PostInput([this, key] { tree_.DblClickNode(key); });
                         });
        QObject::connect(widget_, &QTreeWidget::itemExpanded, widget_,
                         [this, keyOf](QTreeWidgetItem* item) {
                             if (Applying()) return;
                             const std::string key = keyOf(item);
                             PostInput([this, key] { tree_.ExpandByUser(key); });
                         });
        QObject::connect(widget_, &QTreeWidget::itemCollapsed, widget_,
                         [this, keyOf](QTreeWidgetItem* item) {
                             if (Applying()) return;
                             const std::string key = keyOf(item);
                             PostInput([this, key] { tree_.CollapseByUser(key); });
                         });
    }
    QWidget* Widget() const override { return widget_; }

private:
    void ApplyKind() override {
        const int scroll = widget_->verticalScrollBar()->value();
        widget_->clear();
        std::unordered_map<const ui::TreeNode*, QTreeWidgetItem*> items;
        QTreeWidgetItem* selected = nullptr;
        // AllNodes() lists parents before their children.
        for (const ui::TreeNode* node : tree_.AllNodes()) {
            QTreeWidgetItem* parent = nullptr;
            if (node->Parent() != nullptr) {
                auto it = items.find(node->Parent());
                if (it != items.end()) parent = it->second;
            }
            auto* item =
                parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(widget_);
            item->setText(0, ToQString(node->Text()));
            item->setData(0, kKeyRole, ToQString(node->Key()));
            if (node->Bold()) {
                QFont f = widget_->font();
                f.setBold(true);
                item->setFont(0, f);
            }
            if (node->ForeColor() != 0) item->setForeground(0, ToQColor(node->ForeColor()));
            if (node->BackColor() != 0) item->setBackground(0, ToQColor(node->BackColor()));
            items.emplace(node, item);
            if (node == tree_.SelectedItem()) selected = item;
        }
        for (const auto& [node, item] : items) item->setExpanded(node->Expanded());
        if (selected != nullptr) {
            widget_->setCurrentItem(selected);
        } else {
            widget_->setCurrentItem(nullptr);
        }
        widget_->setIndentation(std::max(8, Px(tree_.Indentation())));
        widget_->setRootIsDecorated(tree_.LineStyle() == 1);
        widget_->verticalScrollBar()->setValue(scroll);
        ApplyColors(false);
    }
    ui::TreeView& tree_;
    QTreeWidget* widget_;
};

}  // namespace

std::unique_ptr<ControlView> MakeTreeViewView(ui::TreeView& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<TreeViewView>(c, ctx, parent);
}

}  // namespace qtview
