/*
 * Keeps a tree of keyed nodes and turns clicks and arrow keys into selection, expansion and
 * events. storage_ owns the nodes, while roots_ and the children_ lists hold plain pointers whose
 * order is the display order. Removal unlinks a node and marks its subtree as not alive without
 * freeing it, so key lookup and counting test alive_. The click and ByUser methods first check
 * that the node can be seen, then change the state, then fire the event.
 */
#include "ui/tree_view.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "ui/error.h"

namespace ui {

namespace {

// Every ancestor expanded: a person can see (and click) the node.
bool Shown(const TreeNode& node) {
    // The walk starts at the parent, so the node's own expanded flag does not count and a root
    // node is shown at once.
    for (const TreeNode* p = node.Parent(); p != nullptr; p = p->Parent()) {
        if (!p->Expanded()) return false;
    }
    return true;
}

}  // namespace

// --- TreeNode -------------------------------------------------------------------------------

void TreeNode::Changed() { tree_.NodeChanged(); }

void TreeNode::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    // The flag that governs a node's place belongs to its parent, or to the tree for a root node.
    // The node's own sorted_ flag concerns only its children.
    if (parent_ != nullptr ? parent_->sorted_ : tree_.sorted_)
        tree_.SortSiblings(tree_.SiblingsOf(parent_));
    Changed();
}

void TreeNode::SetExpanded(bool on) {
    if (expanded_ == on) return;
    expanded_ = on;
    Changed();
}

bool TreeNode::Selected() const { return tree_.selected_ == this; }

void TreeNode::SetSelected(bool on) {
    if (on) {
        tree_.SetSelectedItem(this);
    } else if (Selected()) {
        tree_.SetSelectedItem(nullptr);
    }
}

void TreeNode::SetSorted(bool on) {
    if (sorted_ == on) return;
    sorted_ = on;
    // Turning the flag off leaves the children in their present order; the order from before the
    // sort is not kept.
    if (on) tree_.SortSiblings(children_);
    Changed();
}

void TreeNode::SetBold(bool on) {
    if (bold_ == on) return;
    bold_ = on;
    Changed();
}

void TreeNode::SetForeColor(Color c) {
    if (fore_ == c) return;
    fore_ = c;
    Changed();
}

void TreeNode::SetBackColor(Color c) {
    if (back_ == c) return;
    back_ = c;
    Changed();
}

void TreeNode::EnsureVisible() {
    bool changed = false;
    // Sets the flags directly rather than through SetExpanded, so opening several ancestors
    // reports one change, and none when all were open already.
    for (TreeNode* p = parent_; p != nullptr; p = p->parent_) {
        if (!p->expanded_) {
            p->expanded_ = true;
            changed = true;
        }
    }
    if (changed) Changed();
}

std::string TreeNode::FullPath() const {
    std::string path = text_;
    // Builds the path from the node upwards by putting each ancestor in front: a node "c" under
    // "b" under root "a" goes from "c" to "b\c" to "a\b\c" with the default separator.
    for (const TreeNode* p = parent_; p != nullptr; p = p->parent_) {
        path = p->text_ + tree_.PathSeparator() + path;
    }
    return path;
}

// --- TreeView -------------------------------------------------------------------------------

TreeView::TreeView(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::TreeView, std::move(name), container) {}

// A null parent stands for the root level, which lets callers treat roots and children alike.
std::vector<TreeNode*>& TreeView::SiblingsOf(TreeNode* parent) {
    return parent != nullptr ? parent->children_ : roots_;
}

void TreeView::SortSiblings(std::vector<TreeNode*>& list) {
    // The sort is stable, so texts that differ only in case keep their relative order: "b", "A",
    // "a" becomes "A", "a", "b".
    std::stable_sort(list.begin(), list.end(), [](const TreeNode* a, const TreeNode* b) {
        return platform::FoldCase(a->text_) < platform::FoldCase(b->text_);
    });
}

TreeNode& TreeView::Add(TreeNode* relative, TreeRelation relation, std::string key,
                        std::string text) {
    // Several nodes may have an empty key, but FindNode cannot reach them. The key of a removed
    // node may be used again. Both checks come before the node is stored, so a refused call leaves
    // the tree as it was.
    if (!key.empty() && FindNode(key) != nullptr) {
        throw Error(error_number::kKeyNotUnique, "Key is not unique in collection (" + key + ")");
    }
    if (relative != nullptr && (&relative->tree_ != this || !relative->alive_)) {
        throw Error(error_number::kInvalidCall, Name() + ": Invalid procedure call or argument");
    }
    // The index counts additions and is not lowered by Remove: after adding three nodes and
    // removing one, the next gets 4.
    storage_.push_back(std::unique_ptr<TreeNode>(
        new TreeNode(*this, std::move(key), std::move(text), nextIndex_++)));
    TreeNode* node = storage_.back().get();

    TreeNode* parent = nullptr;
    std::vector<TreeNode*>* list = &roots_;
    // Without a relative node the relation is ignored and the node goes last among the roots. pos
    // must always point into the list that is passed to insert below, so the branches set both
    // together.
    auto pos = roots_.end();
    if (relative != nullptr) {
        if (relation == TreeRelation::Child) {
            parent = relative;
            list = &relative->children_;
            pos = list->end();
        } else {
            parent = relative->parent_;
            list = &SiblingsOf(parent);
            // With siblings A and B and A as the relative, Next gives A, new, B and Previous gives
            // new, A, B. Last takes the default branch.
            const auto at = std::find(list->begin(), list->end(), relative);
            switch (relation) {
                case TreeRelation::First: pos = list->begin(); break;
                case TreeRelation::Next: pos = at + 1; break;
                case TreeRelation::Previous: pos = at; break;
                default: pos = list->end(); break;
            }
        }
    }
    node->parent_ = parent;
    list->insert(pos, node);
    // In a sorted list the text decides the place; the position chosen above then matters only
    // among equal texts.
    if (parent != nullptr ? parent->sorted_ : sorted_) SortSiblings(*list);
    Touch();
    return *node;
}

TreeNode& TreeView::Add(std::string_view relativeKey, TreeRelation relation, std::string key,
                        std::string text) {
    TreeNode* relative = relativeKey.empty() ? nullptr : &Node(relativeKey);
    return Add(relative, relation, std::move(key), std::move(text));
}

TreeNode* TreeView::FindNode(std::string_view key) const {
    if (key.empty()) return nullptr;
    for (const auto& n : storage_) {
        if (n->alive_ && n->key_ == key) return n.get();
    }
    return nullptr;
}

TreeNode& TreeView::Node(std::string_view key) const {
    TreeNode* n = FindNode(key);
    // NotFound has to leave by throwing, since n is dereferenced right after it.
    if (n == nullptr) NotFound(key);
    return *n;
}

void TreeView::Kill(TreeNode* node) {
    node->alive_ = false;
    if (selected_ == node) selected_ = nullptr;
    // Descendants are marked too, so their keys become free and a selection anywhere in the
    // subtree is dropped. The children_ links stay in place.
    for (TreeNode* child : node->children_) Kill(child);
}

void TreeView::Detach(TreeNode* node) {
    auto& list = SiblingsOf(node->parent_);
    list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

void TreeView::Remove(std::string_view key) {
    TreeNode& node = Node(key);
    // Only the top node is unlinked; its descendants leave the display order with it because they
    // are reached only through its children_.
    Detach(&node);
    Kill(&node);
    Touch();
}

void TreeView::Clear() {
    for (TreeNode* root : roots_) Kill(root);
    roots_.clear();
    selected_ = nullptr;
    // Numbering starts again at 1, although the old nodes remain in storage_.
    nextIndex_ = 1;
    Touch();
}

int TreeView::NodeCount() const {
    // The size of storage_ would also count removed nodes.
    return static_cast<int>(
        std::count_if(storage_.begin(), storage_.end(), [](const auto& n) { return n->alive_; }));
}

void TreeView::Collect(const std::vector<TreeNode*>& list, std::vector<TreeNode*>& out) const {
    for (TreeNode* n : list) {
        // A parent is listed before its children, which gives the order seen on screen with
        // everything expanded.
        out.push_back(n);
        Collect(n->children_, out);
    }
}

std::vector<TreeNode*> TreeView::AllNodes() const {
    std::vector<TreeNode*> out;
    Collect(roots_, out);
    return out;
}

void TreeView::SetSelectedItem(TreeNode* node) {
    // A node of another tree or a removed one is ignored without an error, and the selection
    // stays. A null node clears it.
    if (node != nullptr && (&node->tree_ != this || !node->alive_)) return;
    if (selected_ == node) return;
    selected_ = node;
    Touch();
}

void TreeView::SetSorted(bool on) {
    if (Assign(sorted_, on) && on) SortSiblings(roots_);
}
void TreeView::SetLineStyle(int v) { Assign(lineStyle_, v); }
void TreeView::SetStyle(int v) { Assign(style_, v); }
void TreeView::SetIndentation(Twips v) { Assign(indentation_, v); }
void TreeView::SetHideSelection(bool on) { Assign(hideSelection_, on); }
void TreeView::SetPathSeparator(std::string s) { Assign(pathSeparator_, std::move(s)); }

void TreeView::ClickNode(std::string_view key) {
    RequireReachable("click a node");
    TreeNode* node = FindNode(key);
    // A key that does not exist and a node under a collapsed ancestor are refused alike, before
    // focus or selection changes.
    if (node == nullptr || !Shown(*node)) {
        throw InputRefused(Name() + ": node " + std::string(key) + " cannot be seen");
    }
    FocusByUser();
    SetSelectedItem(node);
    // The selection is already set when the handler runs. Should the handler remove the node, the
    // reference still points to allocated memory.
    Fire(OnNodeClick, *node);
    Fire(OnClick);
}

void TreeView::DblClickNode(std::string_view key) {
    ClickNode(key);
    // Looks the node up again because the click handlers may have removed it; in that case only
    // OnDblClick follows.
    TreeNode* node = FindNode(key);
    // A double click opens or closes the node, as the plus/minus sign does.
    if (node != nullptr && !node->children_.empty()) {
        node->expanded_ = !node->expanded_;
        Touch();
        Fire(node->expanded_ ? OnExpand : OnCollapse, *node);
    }
    Fire(OnDblClick);
}

void TreeView::ExpandByUser(std::string_view key) {
    RequireReachable("expand a node");
    TreeNode* node = FindNode(key);
    // A node without children has no sign to click, so it is refused as well.
    if (node == nullptr || !Shown(*node) || node->children_.empty()) {
        throw InputRefused(Name() + ": node " + std::string(key) + " has no plus sign to click");
    }
    // Opening an open node is accepted but raises no event.
    if (node->expanded_) return;
    node->expanded_ = true;
    Touch();
    Fire(OnExpand, *node);
}

void TreeView::CollapseByUser(std::string_view key) {
    RequireReachable("collapse a node");
    TreeNode* node = FindNode(key);
    if (node == nullptr || !Shown(*node) || node->children_.empty()) {
        throw InputRefused(Name() + ": node " + std::string(key) + " has no minus sign to click");
    }
    if (!node->expanded_) return;
    node->expanded_ = false;
    Touch();
    Fire(OnCollapse, *node);
}

void TreeView::HandleKeyDown(int& keyCode, int shift) {
    Control::HandleKeyDown(keyCode, shift);
    // Tested after the base handler, which receives the key code by reference and may change it.
    if (keyCode != vk::kUp && keyCode != vk::kDown) return;
    std::vector<TreeNode*> shown;
    for (TreeNode* n : AllNodes()) {
        if (Shown(*n)) shown.push_back(n);
    }
    if (shown.empty()) return;
    // A selected node hidden under a collapsed parent is not in the list, so it is treated like no
    // selection and either arrow goes to the first shown node.
    auto it = std::find(shown.begin(), shown.end(), selected_);
    TreeNode* next = nullptr;
    if (it == shown.end()) {
        next = shown.front();
    } else if (keyCode == vk::kUp) {
        // With A, B, C shown and B selected, Up gives A and Down gives C. At either end the node
        // stays the same, and the check below then returns without an event.
        next = it == shown.begin() ? *it : *(it - 1);
    } else {
        next = (it + 1) == shown.end() ? *it : *(it + 1);
    }
    if (next == selected_) return;
    SetSelectedItem(next);
    Fire(OnNodeClick, *next);
}

void TreeView::ResetToDefaults() {
    Control::ResetToDefaults();
    Clear();
    sorted_ = false;
    lineStyle_ = 0;
    style_ = 7;
    indentation_ = 570;
    hideSelection_ = true;
    pathSeparator_ = "\\";
}

void TreeView::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    // The cast is unchecked, so the caller must pass another TreeView.
    const auto& o = static_cast<const TreeView&>(other);
    // The old nodes must go first, or Add would refuse a key that both trees use.
    Clear();
    // Copies the nodes with their shape.
    struct Copier {
        TreeView& to;
        void Copy(const std::vector<TreeNode*>& list, TreeNode* parent) {
            for (const TreeNode* n : list) {
                // Parents are added before their children, so the copies are numbered depth first
                // from 1, whatever indexes the source nodes have.
                TreeNode& c = to.Add(parent, TreeRelation::Child, n->key_, n->text_);
                if (parent == nullptr) {
                    to.Detach(&c);
                    c.parent_ = nullptr;
                    to.roots_.push_back(&c);
                }
                c.expanded_ = n->expanded_;
                c.sorted_ = n->sorted_;
                c.bold_ = n->bold_;
                c.fore_ = n->fore_;
                c.back_ = n->back_;
                c.tag_ = n->tag_;
                Copy(n->children_, &c);
            }
        }
    };
    // With the flag off, Add keeps the roots in the source's order and does not sort after each
    // one. The source's flag is taken over once the nodes are in place.
    sorted_ = false;
    Copier{*this}.Copy(o.roots_, nullptr);
    sorted_ = o.sorted_;
    lineStyle_ = o.lineStyle_;
    style_ = o.style_;
    indentation_ = o.indentation_;
    hideSelection_ = o.hideSelection_;
    pathSeparator_ = o.pathSeparator_;
}

}  // namespace ui
