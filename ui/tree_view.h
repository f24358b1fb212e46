#pragma once
// A tree view: nodes with a unique key, text, parent, expanded and selected state. Nodes are
// numbered from 1 in the order they were added (the classic Index). A node whose Sorted flag is
// set keeps its children sorted by text (case-insensitive), also when more are added; the
// tree's Sorted flag does the same for the root nodes. A missing key raises 35601, a duplicate
// 35602. Removed nodes stay allocated until the tree is destroyed, so a reference held by a
// running handler stays valid.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace ui {

class TreeView;

// Where Add puts the new node relative to the given one (classic values).
enum class TreeRelation { First = 0, Last = 1, Next = 2, Previous = 3, Child = 4 };

class TreeNode {
public:
    const std::string& Key() const { return key_; }
    int Index() const { return index_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    TreeNode* Parent() const { return parent_; }
    const std::vector<TreeNode*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool on);  // from code: no Expand/Collapse event
    bool Selected() const;
    void SetSelected(bool on);  // from code: no NodeClick
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);
    bool Bold() const { return bold_; }
    void SetBold(bool on);
    // 0 (unset) = the tree's colour.
    Color ForeColor() const { return fore_; }
    void SetForeColor(Color c);
    Color BackColor() const { return back_; }
    void SetBackColor(Color c);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Expands every parent so the node can be seen.
    void EnsureVisible();
    // The texts from the root down, joined by the tree's PathSeparator.
    std::string FullPath() const;
    TreeView& Tree() const { return tree_; }

private:
    friend class TreeView;
    TreeNode(TreeView& tree, std::string key, std::string text, int index)
        : tree_(tree), key_(std::move(key)), text_(std::move(text)), index_(index) {}
    void Changed();
    TreeView& tree_;
    std::string key_;
    std::string text_;
    int index_;
    TreeNode* parent_ = nullptr;
    std::vector<TreeNode*> children_;
    bool expanded_ = false;
    bool sorted_ = false;
    bool bold_ = false;
    bool alive_ = true;
    Color fore_ = 0;
    Color back_ = 0;
    std::string tag_;
};

class TreeView final : public Control {
public:
    TreeView(Form& form, std::string name, Control* container = nullptr);

    // Adds a node. relative == nullptr (or an empty relative key) adds a root node at the end.
    TreeNode& Add(TreeNode* relative, TreeRelation relation, std::string key, std::string text);
    TreeNode& Add(std::string_view relativeKey, TreeRelation relation, std::string key,
                  std::string text);
    TreeNode& Node(std::string_view key) const;
    TreeNode* FindNode(std::string_view key) const;
    // Removes a node with all its descendants.
    void Remove(std::string_view key);
    void Clear();
    int NodeCount() const;
    const std::vector<TreeNode*>& Roots() const { return roots_; }
    // Every live node in display order (depth first), collapsed ones' children included.
    std::vector<TreeNode*> AllNodes() const;

    TreeNode* SelectedItem() const { return selected_; }
    void SetSelectedItem(TreeNode* node);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);
    int LineStyle() const { return lineStyle_; }  // 0 tree lines, 1 root lines
    void SetLineStyle(int v);
    int Style() const { return style_; }  // classic 0..7 (7 = lines, plus/minus, text)
    void SetStyle(int v);
    Twips Indentation() const { return indentation_; }
    void SetIndentation(Twips v);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on);
    const std::string& PathSeparator() const { return pathSeparator_; }
    void SetPathSeparator(std::string s);

    std::function<void(TreeNode&)> OnNodeClick;
    std::function<void(TreeNode&)> OnExpand;
    std::function<void(TreeNode&)> OnCollapse;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    // A person clicks a node (focus, selection, NodeClick, Click), double-clicks it, or opens
    // and closes it with the plus/minus sign (Expand/Collapse, no NodeClick).
    void ClickNode(std::string_view key);
    void DblClickNode(std::string_view key);
    void ExpandByUser(std::string_view key);
    void CollapseByUser(std::string_view key);

    void HandleKeyDown(int& keyCode, int shift) override;
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    friend class TreeNode;
    void NodeChanged() { Touch(); }
    void SortSiblings(std::vector<TreeNode*>& list);
    std::vector<TreeNode*>& SiblingsOf(TreeNode* parent);
    void Detach(TreeNode* node);
    void Kill(TreeNode* node);
    void Collect(const std::vector<TreeNode*>& list, std::vector<TreeNode*>& out) const;

    std::vector<std::unique_ptr<TreeNode>> storage_;
    std::vector<TreeNode*> roots_;
    TreeNode* selected_ = nullptr;
    int nextIndex_ = 1;
    bool sorted_ = false;
    int lineStyle_ = 0;
    int style_ = 7;
    Twips indentation_ = 570;
    bool hideSelection_ = true;
    std::string pathSeparator_ = "\\";
};

}  // namespace ui
