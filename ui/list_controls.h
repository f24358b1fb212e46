#pragma once
// List box and combo box: items with ItemData, ListIndex, Text and Click.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace ui {

struct ListItem {
    std::string text;
    long itemData = 0;
    bool selected = false;  // multi-select list boxes
    friend bool operator==(const ListItem&, const ListItem&) = default;
};

// What list and combo boxes share. Setting ListIndex from code fires Click when it changes.
// A sorted list inserts new items in case-insensitive order. List(i) out of range gives "",
// ItemData out of range raises 381, RemoveItem out of range raises 5, ListIndex outside
// -1..ListCount-1 raises 380.
class ListControl : public Control {
public:
    int ListCount() const { return static_cast<int>(items_.size()); }
    std::string List(int index) const;
    void SetList(int index, std::string text);
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    void AddItem(std::string text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int NewIndex() const { return newIndex_; }
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);  // design property: sorts what is there
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int index);
    // How often the list was cleared: a view shows a list filled anew from its top.
    int Clears() const { return clears_; }
    const std::vector<ListItem>& Items() const { return items_; }
    // Index of the first item with exactly this text, or -1.
    int FindItem(std::string_view text) const;

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    void HandleKeyDown(int& keyCode, int shift) override;
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

protected:
    ListControl(Form& form, ControlKind kind, std::string name, Control* container);
    // ListIndex changed (from code or by a person); combo boxes update their Text.
    virtual void ListIndexChanged() {}
    void SelectIndex(int index, bool fireAlways);
    std::vector<ListItem> items_;
    int listIndex_ = -1;
    int newIndex_ = -1;
    int topIndex_ = 0;
    bool sorted_ = false;
    int clears_ = 0;
};

class ListBox : public ListControl {
public:
    ListBox(Form& form, std::string name, Control* container = nullptr);

    // 0 none, 1 simple, 2 extended.
    int MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(int mode);
    bool Selected(int index) const;
    void SetSelected(int index, bool on);
    int SelCount() const;
    std::string Text() const { return List(listIndex_); }

    // A person clicks or double-clicks an item.
    void ClickItem(int index);
    void DblClickItem(int index);

    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    int multiSelect_ = 0;
};

// Style 0 drop-down combo (editable text), 1 simple combo, 2 drop-down list (Text is the chosen
// item; setting Text to an item selects it, to anything else raises 383).
class ComboBox final : public ListControl {
public:
    ComboBox(Form& form, std::string name, Control* container = nullptr);

    int Style() const { return style_; }
    void SetStyle(int style);
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }

    std::function<void()> OnChange;
    std::function<void()> OnDropDown;

    // A person opens the list and picks an item.
    void SelectItemByUser(int index);
    // A person types into the edit part (styles 0 and 1): each character appends and fires
    // Change; Backspace removes the last character.
    void TypeText(std::string_view text);

    void HandleKeyPress(int& keyAscii) override;
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    void ListIndexChanged() override;
    int style_ = 0;
    std::string text_;
    int maxLength_ = 0;
};

}  // namespace ui
