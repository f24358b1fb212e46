// The tree view: rebuilt from the model's nodes when the nodes themselves changed (added,
// removed, moved or renamed); selection, expansion and colours change on the items in place. A
// rebuild drops the row a person holds pressed, so a sync that finds the same nodes must leave
// the items standing, or the click of the release is lost.
#include <QBrush>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <string>
#include <unordered_map>
#include <vector>

#include "qtview/control_views.h"
#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/tree_view.h"

namespace qtview {

namespace {

// Item data role under which Rebuild stores a node's key as a string; the signal handlers read it
// back to tell the model which node was meant.
constexpr int kKeyRole = Qt::UserRole;

class TreeViewView final : public ControlView {
public:
    // Only the signals of a person's actions are wired here; everything the widget shows is set
    // later by ApplyKind. The widget is the context object of each connection, so the connections
    // end with it.
    TreeViewView(ui::TreeView& tree, ViewContext& ctx, QWidget* parent)
        : ControlView(tree, ctx), tree_(tree), widget_(new QTreeWidget(parent)) {
        widget_->setHeaderHidden(true);
        widget_->setColumnCount(1);
        widget_->setFocusPolicy(Qt::StrongFocus);
        // Qt would otherwise open or close the branch by itself on a double click, in addition to
        // the DblClickNode that the model receives.
        widget_->setExpandsOnDoubleClick(false);
        auto keyOf = [](QTreeWidgetItem* item) {
            return item->data(0, kKeyRole).toString().toStdString();
        };
        QObject::connect(widget_, &QTreeWidget::itemClicked, widget_,
                         [this, keyOf](QTreeWidgetItem* item) {
                             // The key is copied out while the item still exists. The posted
                             // action runs later, and a rebuild in between deletes the item, so
                             // the action must carry the string and not the item pointer.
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
                             // setExpanded in ApplyKind raises this signal too. Without the check,
                             // the model's own expansion would come back to it as if a person had
                             // opened the node.
                             if (Applying()) return;
                             const std::string key = keyOf(item);
                             PostInput([this, key] { tree_.ExpandByUser(key); });
                         });
        QObject::connect(widget_, &QTreeWidget::itemCollapsed, widget_,
                         [this, keyOf](QTreeWidgetItem* item) {
                             // Same rule as for itemExpanded: a collapse that ApplyKind itself
                             // makes is not a person's input.
                             if (Applying()) return;
                             const std::string key = keyOf(item);
                             PostInput([this, key] { tree_.CollapseByUser(key); });
                         });
    }
    QWidget* Widget() const override { return widget_; }

private:
    // What a node contributes to the items' structure: the rest is set on an item in place.
    struct Shape {
        const ui::TreeNode* node;
        const ui::TreeNode* parent;
        std::string text;
        // Pointers compare by address and the text by content. Compared as vectors, the order
        // counts as well, so two siblings that swap places make the shapes differ.
        bool operator==(const Shape&) const = default;
    };

    // Brings the widget to the model's state in a fixed order: structure first, then look,
    // expansion and current item, because the later steps need the items that a rebuild creates.
    void ApplyKind() override {
        // AllNodes() lists parents before their children.
        const std::vector<ui::TreeNode*> nodes = tree_.AllNodes();
        std::vector<Shape> shape;
        shape.reserve(nodes.size());
        for (const ui::TreeNode* node : nodes) shape.push_back({node, node->Parent(), node->Text()});
        // Renaming one of three nodes makes the shapes differ and all three items are built anew;
        // switching one node to bold leaves them equal and the items stand. Either way items_[i]
        // belongs to nodes[i] afterwards, which the loops below rely on.
        if (shape != shape_) Rebuild(nodes);
        shape_ = std::move(shape);
        QTreeWidgetItem* selected = nullptr;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            ShowNodeLook(*nodes[i], *items_[i]);
            if (nodes[i] == tree_.SelectedItem()) selected = items_[i];
        }
        // Freshly built items start collapsed, so after a rebuild this pass is what opens the
        // branches again. It also undoes an expansion in the widget that the model did not take
        // over.
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (items_[i]->isExpanded() != nodes[i]->Expanded())
                items_[i]->setExpanded(nodes[i]->Expanded());
        }
        // With no selected node, selected stays null and the widget's current item is cleared.
        if (widget_->currentItem() != selected) widget_->setCurrentItem(selected);
        // The indentation never falls below 8 pixels: a converted value of 3 gives 8, one of 20
        // stays 20.
        const int indentation = std::max(8, Px(tree_.Indentation()));
        if (widget_->indentation() != indentation) widget_->setIndentation(indentation);
        const bool decorated = tree_.LineStyle() == 1;
        if (widget_->rootIsDecorated() != decorated) widget_->setRootIsDecorated(decorated);
        ApplyColors(false);
    }

    // Relies on parents coming before their children: a parent's item must already be in byNode
    // when its child is reached. A node whose parent is not found there becomes a top-level item.
    void Rebuild(const std::vector<ui::TreeNode*>& nodes) {
        const int scroll = widget_->verticalScrollBar()->value();
        // clear() deletes the items, so the pointers in items_ dangle from here on and are dropped
        // at once.
        widget_->clear();
        items_.clear();
        std::unordered_map<const ui::TreeNode*, QTreeWidgetItem*> byNode;
        for (const ui::TreeNode* node : nodes) {
            QTreeWidgetItem* parent = nullptr;
            if (node->Parent() != nullptr) {
                auto it = byNode.find(node->Parent());
                if (it != byNode.end()) parent = it->second;
            }
            auto* item =
                parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(widget_);
            item->setText(0, ToQString(node->Text()));
            item->setData(0, kKeyRole, ToQString(node->Key()));
            byNode.emplace(node, item);
            items_.push_back(item);
        }
        widget_->verticalScrollBar()->setValue(scroll);
    }

    // Bold and colours of one node; an unset colour is the tree's own.
    void ShowNodeLook(const ui::TreeNode& node, QTreeWidgetItem& item) const {
        // Each look is compared before it is set, so an unchanged node causes no item change and
        // no repaint.
        if (item.font(0).bold() != node.Bold()) {
            QFont f = widget_->font();
            f.setBold(node.Bold());
            item.setFont(0, f);
        }
        // A colour value of 0 means unset. The invalid QVariant then removes the item's own brush,
        // and the widget's colour shows through again.
        const QVariant fore =
            node.ForeColor() != 0 ? QVariant(QBrush(ToQColor(node.ForeColor()))) : QVariant();
        if (item.data(0, Qt::ForegroundRole) != fore) item.setData(0, Qt::ForegroundRole, fore);
        const QVariant back =
            node.BackColor() != 0 ? QVariant(QBrush(ToQColor(node.BackColor()))) : QVariant();
        if (item.data(0, Qt::BackgroundRole) != back) item.setData(0, Qt::BackgroundRole, back);
    }

    ui::TreeView& tree_;
    // Owned by its Qt parent, not by this view.
    QTreeWidget* widget_;
    std::vector<Shape> shape_;              // the nodes the items show
    std::vector<QTreeWidgetItem*> items_;  // one per node, in the order of shape_
};

}  // namespace

std::unique_ptr<ControlView> MakeTreeViewView(ui::TreeView& c, ViewContext& ctx, QWidget* parent) {
    return std::make_unique<TreeViewView>(c, ctx, parent);
}

}  // namespace qtview
