/*
 * Declares a bar and the panels it owns, which refer back to it. Panels are created only by the
 * bar, and reads go straight to their fields. Most setters pass through Assign, which stores a
 * differing value and then calls the bar's PanelChanged, leading to Touch. Collection changes are
 * made on the bar, never on a panel.
 */
#pragma once
// A status bar with keyed panels. Panels are numbered from 1 as in the classic collection; a
// key that does not exist raises 35601, a duplicate key 35602.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.h"

namespace ui {

// Needed because a panel holds a reference to its bar before that class is defined.
class StatusBar;

class StatusPanel {
public:
    const std::string& Key() const { return key_; }
    // Computed from the bar's current order, not stored; 0 once the panel has been removed.
    int Index() const;
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string text);
    Twips Width() const { return width_; }
    void SetWidth(Twips w);
    Twips MinWidth() const { return minWidth_; }
    void SetMinWidth(Twips w);
    int AutoSize() const { return autoSize_; }  // 0 none, 1 spring, 2 contents
    void SetAutoSize(int mode);
    Align Alignment() const { return alignment_; }
    void SetAlignment(Align a);
    int Style() const { return style_; }  // 0 text, 1 caps, 2 num, 3 ins, 4 scroll, 5 time, 6 date
    void SetStyle(int style);
    int Bevel() const { return bevel_; }  // 0 none, 1 inset, 2 raised
    void SetBevel(int bevel);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    const std::string& Picture() const { return picture_; }
    void SetPicture(const std::string& file);
    const std::string& Tag() const { return tag_; }
    // Writes the field directly, so unlike the other setters it does not notify the bar.
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    StatusBar& Bar() const { return bar_; }

private:
    friend class StatusBar;
    // Private, so a panel cannot exist outside a bar's collection.
    StatusPanel(StatusBar& bar, std::string key) : bar_(bar), key_(std::move(key)) {}
    template <class T, class U>
    void Assign(T& field, U&& value);
    // A reference cannot be rebound, so a panel belongs to one bar for life, even after its
    // removal.
    StatusBar& bar_;
    std::string key_;
    std::string text_;
    std::string toolTip_;
    Twips width_ = 1440;
    // The setters keep width_ at or above this value; both start at 1440 twips, one inch.
    Twips minWidth_ = 1440;
    int autoSize_ = 0;
    Align alignment_ = Align::Left;
    int style_ = 0;
    int bevel_ = 1;
    bool visible_ = true;
    bool enabled_ = true;
    std::string picture_;
    std::string tag_;
};

class StatusBar final : public Control {
public:
    StatusBar(Form& form, std::string name, Control* container = nullptr);

    // Adds a panel at position index (1-based; -1 = at the end).
    StatusPanel& AddPanel(std::string key = "", std::string text = "", int index = -1);
    StatusPanel& Panel(std::string_view key) const;
    StatusPanel& Panel(int index) const;  // 1-based; 35600-range error when out of range
    // Returns null for an unknown key, where Panel raises an error.
    StatusPanel* FindPanel(std::string_view key) const;
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // The removed panel object lives on until the bar is destroyed, so references to it stay
    // valid, but its Index becomes 0.
    void RemovePanel(std::string_view key);
    void ClearPanels();
    std::vector<StatusPanel*> Panels() const;

    // 0 panels, 1 simple (shows SimpleText only).
    int Style() const { return style_; }
    void SetStyle(int style);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(std::string text);

    std::function<void(StatusPanel&)> OnPanelClick;
    std::function<void(StatusPanel&)> OnPanelDblClick;
    void ClickPanel(std::string_view key);
    // Fires OnPanelClick before OnPanelDblClick.
    void DblClickPanel(std::string_view key);

    bool CanTakeFocus() const override { return false; }
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    friend class StatusPanel;
    // Lets panels, as friends, report a change without a public method for it.
    void PanelChanged() { Touch(); }
    // The order here is the panel numbering: element 0 is panel 1.
    std::vector<std::unique_ptr<StatusPanel>> panels_;
    std::vector<std::unique_ptr<StatusPanel>> retired_;  // removed, kept for running handlers
    int style_ = 0;
    std::string simpleText_;
};

// Defined down here because the call on bar_ needs the complete StatusBar. An equal value returns
// early, so setting the same text again does not touch the bar. The field is written before the
// bar is told, so the bar sees the new value.
template <class T, class U>
void StatusPanel::Assign(T& field, U&& value) {
    if (field == value) return;
    field = std::forward<U>(value);
    bar_.PanelChanged();
}

}  // namespace ui
