/*
 * Holds the items and selection of list and combo boxes and turns code calls, clicks and keys into
 * state changes and events. Selection by SetListIndex, arrow keys or a person's pick runs through
 * SelectIndex, which stores the index, lets the subclass react through ListIndexChanged and then
 * fires Click. A combo box uses that hook to bring its text in line with the chosen item; in the
 * other direction, edited text looks up its matching item. Methods that stand for a person's
 * action first require the control to be reachable, then take the focus.
 */
#include "ui/list_controls.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "platform/utf8_text.h"
#include "ui/error.h"
#include "ui/form.h"

namespace ui {

namespace {

// Folding both sides puts "a" before "B", which a plain byte comparison would not; texts that
// differ only in case count as equal.
bool LessIgnoreCase(const std::string& a, const std::string& b) {
    return platform::FoldCase(a) < platform::FoldCase(b);
}

}  // namespace

// --- ListControl ----------------------------------------------------------------------------

ListControl::ListControl(Form& form, ControlKind kind, std::string name, Control* container)
    : Control(form, kind, std::move(name), container) {}

std::string ListControl::List(int index) const {
    if (index < 0 || index >= ListCount()) return {};
    return items_[static_cast<std::size_t>(index)].text;
}

void ListControl::SetList(int index, std::string text) {
    if (index < 0 || index >= ListCount()) {
        throw Error(error_number::kInvalidPropertyIndex, Name() + ": Invalid property array index");
    }
    Assign(items_[static_cast<std::size_t>(index)].text, std::move(text));
}

long ListControl::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) {
        throw Error(error_number::kInvalidPropertyIndex, Name() + ": Invalid property array index");
    }
    return items_[static_cast<std::size_t>(index)].itemData;
}

void ListControl::SetItemData(int index, long data) {
    if (index < 0 || index >= ListCount()) {
        throw Error(error_number::kInvalidPropertyIndex, Name() + ": Invalid property array index");
    }
    items_[static_cast<std::size_t>(index)].itemData = data;
}

// An explicit index is obeyed even in a sorted list; only the default -1 looks for the sorted
// place, or appends when the list is unsorted.
void ListControl::AddItem(std::string text, int index) {
    if (index < -1 || index > ListCount()) {
        throw Error(error_number::kInvalidCall, Name() + ": Invalid procedure call or argument");
    }
    int pos = index;
    if (pos == -1) {
        pos = ListCount();
        if (sorted_) {
            // upper_bound places a new item after its equals: adding "b" to "a", "B" gives
            // position 2. The search must come before text is moved into the item.
            auto it = std::upper_bound(items_.begin(), items_.end(), text,
                                       [](const std::string& t, const ListItem& item) {
                                           return LessIgnoreCase(t, item.text);
                                       });
            pos = static_cast<int>(it - items_.begin());
        }
    }
    items_.insert(items_.begin() + pos, ListItem{std::move(text), 0, false});
    newIndex_ = pos;
    // Keeps the same item selected when one is inserted at or before it: with ListIndex 2, an
    // insert at 1 makes it 3. With no selection, -1 is below any position and stays.
    if (listIndex_ >= pos) ++listIndex_;
    Touch();
}

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) {
        throw Error(error_number::kInvalidCall, Name() + ": Invalid procedure call or argument");
    }
    items_.erase(items_.begin() + index);
    // Removing the selected item leaves nothing selected and updates a combo's text, but fires no
    // Click. Removing an earlier one only shifts the index: 3 becomes 2.
    if (listIndex_ == index) {
        listIndex_ = -1;
        ListIndexChanged();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    if (newIndex_ >= ListCount()) newIndex_ = -1;
    Touch();
}

void ListControl::Clear() {
    items_.clear();
    const bool hadSelection = listIndex_ != -1;
    listIndex_ = -1;
    newIndex_ = -1;
    topIndex_ = 0;
    ++clears_;
    Touch();
    // Runs after the items and index are reset, so a combo's hook sees no selection and empties
    // its text. Without a prior selection the hook is not called, and text typed into a combo
    // stays. No Click fires.
    if (hadSelection) ListIndexChanged();
}

void ListControl::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    SelectIndex(index, false);
}

// Does no range check, so callers must pass -1 or a valid index. Code and arrow keys pass
// fireAlways as false; a person's click passes true, so picking the already selected item still
// fires Click. The event comes last, so its handler sees the new index and text.
void ListControl::SelectIndex(int index, bool fireAlways) {
    const bool changed = index != listIndex_;
    listIndex_ = index;
    if (changed) {
        Touch();
        ListIndexChanged();
    }
    if (changed || fireAlways) Fire(OnClick);
}

void ListControl::SetSorted(bool on) {
    if (!Assign(sorted_, on) || !on) return;
    // Sorting moves items, so the selection is remembered by its text and looked up again
    // afterwards. Turning sorting off returns earlier and keeps the present order.
    const std::string selected =
        listIndex_ >= 0 ? items_[static_cast<std::size_t>(listIndex_)].text : "";
    const int oldIndex = listIndex_;
    std::stable_sort(items_.begin(), items_.end(), [](const ListItem& a, const ListItem& b) {
        return LessIgnoreCase(a.text, b.text);
    });
    if (oldIndex >= 0) listIndex_ = FindItem(selected);
}

void ListControl::SetTopIndex(int index) {
    // The inner max keeps the upper bound at 0 for an empty list; with 5 items, 9 becomes 4.
    Assign(topIndex_, std::clamp(index, 0, std::max(0, ListCount() - 1)));
}

int ListControl::FindItem(std::string_view text) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].text == text) return static_cast<int>(i);
    }
    return -1;
}

void ListControl::HandleKeyDown(int& keyCode, int shift) {
    // The base runs first and takes keyCode by reference, so the switch below acts on whatever
    // value it leaves.
    Control::HandleKeyDown(keyCode, shift);
    if (ListCount() == 0) return;
    int target = listIndex_;
    switch (keyCode) {
        // With nothing selected (-1), both Up and Down land on item 0.
        case vk::kUp: target = std::max(0, listIndex_ - 1); break;
        case vk::kDown: target = std::min(ListCount() - 1, listIndex_ + 1); break;
        case vk::kHome: target = 0; break;
        case vk::kEnd: target = ListCount() - 1; break;
        default: return;
    }
    if (target != listIndex_) SelectIndex(target, false);
}

void ListControl::ResetToDefaults() {
    Control::ResetToDefaults();
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
    topIndex_ = 0;
    sorted_ = false;
}

void ListControl::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    const auto& o = static_cast<const ListControl&>(other);
    items_ = o.items_;
    listIndex_ = o.listIndex_;
    newIndex_ = o.newIndex_;
    topIndex_ = o.topIndex_;
    sorted_ = o.sorted_;
}

// --- ListBox --------------------------------------------------------------------------------

ListBox::ListBox(Form& form, std::string name, Control* container)
    : ListControl(form, ControlKind::ListBox, std::move(name), container) {}

void ListBox::SetMultiSelect(int mode) {
    if (mode < 0 || mode > 2) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    Assign(multiSelect_, mode);
}

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= ListCount()) {
        throw Error(error_number::kInvalidPropertyIndex, Name() + ": Invalid property array index");
    }
    if (multiSelect_ == 0) return index == listIndex_;
    return items_[static_cast<std::size_t>(index)].selected;
}

void ListBox::SetSelected(int index, bool on) {
    if (index < 0 || index >= ListCount()) {
        throw Error(error_number::kInvalidPropertyIndex, Name() + ": Invalid property array index");
    }
    // Without multi-select the selection is ListIndex alone, and the items' own flags are not
    // used. Deselecting an item that is not the current one does nothing.
    if (multiSelect_ == 0) {
        if (on) {
            SetListIndex(index);
        } else if (index == listIndex_) {
            SetListIndex(-1);
        }
        return;
    }
    // Click fires only when the flag really changes, and ListIndex moves to that item even when it
    // is being deselected.
    if (Assign(items_[static_cast<std::size_t>(index)].selected, on)) {
        listIndex_ = index;
        Fire(OnClick);
    }
}

int ListBox::SelCount() const {
    if (multiSelect_ == 0) return listIndex_ >= 0 ? 1 : 0;
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const ListItem& i) { return i.selected; }));
}

void ListBox::ClickItem(int index) {
    RequireReachable("click an item");
    if (index < 0 || index >= ListCount()) {
        throw InputRefused(Name() + ": no item " + std::to_string(index) + " to click");
    }
    FocusByUser();
    // Modes 1 and 2 both toggle the clicked item. The flag is set before SelectIndex fires Click,
    // so a handler reads the new state.
    if (multiSelect_ != 0) {
        auto& item = items_[static_cast<std::size_t>(index)];
        item.selected = !item.selected;
        Touch();
    }
    SelectIndex(index, true);
}

void ListBox::DblClickItem(int index) {
    // A double-click includes a full click, so Click comes before DblClick and a multi-select item
    // toggles once.
    ClickItem(index);
    Fire(OnDblClick);
}

void ListBox::ResetToDefaults() {
    ListControl::ResetToDefaults();
    multiSelect_ = 0;
}

void ListBox::CopyPropertiesFrom(const Control& other) {
    ListControl::CopyPropertiesFrom(other);
    multiSelect_ = static_cast<const ListBox&>(other).multiSelect_;
}

// --- ComboBox -------------------------------------------------------------------------------

ComboBox::ComboBox(Form& form, std::string name, Control* container)
    : ListControl(form, ControlKind::ComboBox, std::move(name), container) {}

void ComboBox::SetStyle(int style) {
    if (style < 0 || style > 2) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    Assign(style_, style);
}

void ComboBox::ListIndexChanged() {
    Assign(text_,
           listIndex_ >= 0 ? items_[static_cast<std::size_t>(listIndex_)].text : std::string());
}

void ComboBox::SetText(std::string text) {
    // A drop-down list turns text into a selection, so this path can fire Click but not Change.
    // Empty text that matches no item clears the selection instead of raising an error.
    if (style_ == 2) {
        const int index = FindItem(text);
        if (index < 0 && !text.empty()) {
            throw Error(error_number::kTextReadOnly, Name() + ": 'Text' property is read-only");
        }
        SetListIndex(index);
        return;
    }
    if (text == text_) return;
    text_ = std::move(text);
    // The index is set directly, not through SelectIndex: ListIndexChanged would overwrite the
    // text with "" when no item matches.
    listIndex_ = FindItem(text_);
    Touch();
    Fire(OnChange);
}

void ComboBox::SelectItemByUser(int index) {
    RequireReachable("choose an item");
    if (index < 0 || index >= ListCount()) {
        throw InputRefused(Name() + ": no item " + std::to_string(index) + " to choose");
    }
    FocusByUser();
    Fire(OnDropDown);
    SelectIndex(index, true);
}

void ComboBox::TypeText(std::string_view text) {
    RequireReachable("type");
    if (style_ == 2) throw InputRefused(Name() + ": a drop-down list takes no typed text");
    // Characters are sent through the form, so the focus is brought here first unless this control
    // already has it on the active form.
    if (!HasFocus() || !OwnerForm().IsActive()) FocusByUser();
    OwnerForm().TypeText(text);
}

void ComboBox::HandleKeyPress(int& keyAscii) {
    ListControl::HandleKeyPress(keyAscii);
    // A key code of 0 after the base call means there is no key left to handle.
    if (keyAscii == 0 || style_ == 2) return;
    // Editing works on code points, so Backspace removes a whole "é" and not one of its two bytes,
    // and MaxLength counts characters. A MaxLength of 0 means no limit; at 3, a key typed after
    // "abc" is dropped without Change.
    std::u32string u = platform::DecodeUtf8(text_);
    if (keyAscii == vk::kBack) {
        if (u.empty()) return;
        u.pop_back();
    } else if (keyAscii >= 32) {
        if (maxLength_ > 0 && static_cast<int>(u.size()) >= maxLength_) return;
        u.push_back(static_cast<char32_t>(keyAscii));
    } else {
        return;
    }
    text_ = platform::EncodeUtf8(u);
    listIndex_ = FindItem(text_);
    Touch();
    Fire(OnChange);
}

void ComboBox::ResetToDefaults() {
    ListControl::ResetToDefaults();
    style_ = 0;
    // The base empties the list without calling ListIndexChanged, so the text must be cleared
    // here.
    text_.clear();
    maxLength_ = 0;
}

void ComboBox::CopyPropertiesFrom(const Control& other) {
    ListControl::CopyPropertiesFrom(other);
    const auto& o = static_cast<const ComboBox&>(other);
    style_ = o.style_;
    text_ = o.text_;
    maxLength_ = o.maxLength_;
}

}  // namespace ui
