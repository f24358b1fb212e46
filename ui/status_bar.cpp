/*
 * Implements the panel collection of a status bar and the properties of its panels. The bar owns
 * its panels through unique_ptr and hands out plain references and pointers. Removing a panel
 * moves it to a retired list that is not emptied while the bar exists, so those references
 * survive. Panel setters go through StatusPanel::Assign, which tells the bar about real changes,
 * while adding and removing panels call Touch directly. Clicks look panels up by key and pass the
 * panel to the handler.
 */
#include "ui/status_bar.h"

#include <algorithm>

#include "ui/app.h"
#include "ui/error.h"

namespace ui {

// --- StatusPanel ----------------------------------------------------------------------------

int StatusPanel::Index() const {
    // The position is searched by address on each call, so it follows insertions and removals. A
    // removed panel that a caller still holds gets 0, which is no valid position.
    const auto panels = bar_.Panels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (panels[i] == this) return static_cast<int>(i) + 1;
    }
    return 0;
}

void StatusPanel::SetText(std::string text) { Assign(text_, std::move(text)); }
void StatusPanel::SetToolTipText(std::string text) { Assign(toolTip_, std::move(text)); }
void StatusPanel::SetWidth(Twips w) {
    if (w < 0)
        throw Error(error_number::kInvalidPropertyValue, "Invalid property value (panel width)");
    // A width below the minimum is raised to it: with MinWidth 1440, SetWidth(1000) stores 1440.
    // For a narrower panel, lower MinWidth first.
    Assign(width_, std::max(w, minWidth_));
}
void StatusPanel::SetMinWidth(Twips w) {
    if (w < 0)
        throw Error(error_number::kInvalidPropertyValue, "Invalid property value (panel width)");
    Assign(minWidth_, w);
    // Raising the minimum widens a narrower panel at once; lowering it leaves the width as it is.
    if (width_ < minWidth_) Assign(width_, minWidth_);
}
void StatusPanel::SetAutoSize(int mode) { Assign(autoSize_, mode); }
void StatusPanel::SetAlignment(Align a) { Assign(alignment_, a); }
void StatusPanel::SetStyle(int style) { Assign(style_, style); }
void StatusPanel::SetBevel(int bevel) { Assign(bevel_, bevel); }
void StatusPanel::SetVisible(bool on) { Assign(visible_, on); }
void StatusPanel::SetEnabled(bool on) { Assign(enabled_, on); }
void StatusPanel::SetPicture(const std::string& file) {
    // Stores what LoadPicture returns, not the name passed in.
    Assign(picture_, bar_.Application().LoadPicture(file));
}

// --- StatusBar ------------------------------------------------------------------------------

StatusBar::StatusBar(Form& form, std::string name, Control* container)
    : Control(form, ControlKind::StatusBar, std::move(name), container) {}

StatusPanel& StatusBar::AddPanel(std::string key, std::string text, int index) {
    // Only non-empty keys must be unique, so a bar can hold several panels without a key.
    if (!key.empty() && FindPanel(key) != nullptr) {
        throw Error(error_number::kKeyNotUnique, "Key is not unique in collection (" + key + ")");
    }
    // One past the count is allowed and appends: with three panels, index 2 inserts before the
    // second and 4 goes at the end. Both checks precede any change, so a refused call leaves the
    // collection as it was.
    if (index != -1 && (index < 1 || index > PanelCount() + 1)) {
        throw Error(error_number::kSubscriptOutOfRange, Name() + ": Index out of bounds");
    }
    // The panel's constructor is private; this class may call it as a friend, but std::make_unique
    // could not.
    std::unique_ptr<StatusPanel> panel(new StatusPanel(*this, std::move(key)));
    panel->text_ = std::move(text);
    // Taken before the move empties the pointer. The panel itself stays put on the heap, so the
    // reference holds even when the vector grows.
    StatusPanel& ref = *panel;
    const auto at = index == -1 ? panels_.end() : panels_.begin() + (index - 1);
    panels_.insert(at, std::move(panel));
    Touch();
    return ref;
}

// Compares keys exactly, including case. An empty key finds the first panel without one.
StatusPanel* StatusBar::FindPanel(std::string_view key) const {
    for (const auto& p : panels_) {
        if (p->key_ == key) return p.get();
    }
    return nullptr;
}

StatusPanel& StatusBar::Panel(std::string_view key) const {
    StatusPanel* p = FindPanel(key);
    if (p == nullptr) NotFound(key);
    return *p;
}

StatusPanel& StatusBar::Panel(int index) const {
    if (index < 1 || index > PanelCount()) NotFound(std::to_string(index));
    return *panels_[static_cast<std::size_t>(index - 1)];
}

// A snapshot of the order: later additions and removals do not alter the returned vector. The bar
// keeps ownership.
std::vector<StatusPanel*> StatusBar::Panels() const {
    std::vector<StatusPanel*> out;
    for (const auto& p : panels_) out.push_back(p.get());
    return out;
}

void StatusBar::RemovePanel(std::string_view key) {
    auto it =
        std::find_if(panels_.begin(), panels_.end(), [&](const auto& p) { return p->key_ == key; });
    if (it == panels_.end()) NotFound(key);
    // Kept alive: a click handler may still hold it.
    retired_.push_back(std::move(*it));
    // Erases the slot that the move left null; other loops over panels_ dereference each entry
    // without a check.
    panels_.erase(it);
    Touch();
}

// Also used by reset and copy, so panels replaced there are retired as well.
void StatusBar::ClearPanels() {
    for (auto& p : panels_) retired_.push_back(std::move(p));
    panels_.clear();
    Touch();
}

void StatusBar::SetStyle(int style) {
    if (style != 0 && style != 1) {
        throw Error(error_number::kInvalidPropertyValue, Name() + ": Invalid property value");
    }
    Assign(style_, style);
}

void StatusBar::SetSimpleText(std::string text) { Assign(simpleText_, std::move(text)); }

// A hidden panel is refused like a missing one, as a person could not click it.
void StatusBar::ClickPanel(std::string_view key) {
    RequireReachable("click a panel");
    StatusPanel* p = FindPanel(key);
    if (p == nullptr || !p->Visible()) {
        throw InputRefused(Name() + ": no panel " + std::string(key) + " to click");
    }
    Fire(OnPanelClick, *p);
}

void StatusBar::DblClickPanel(std::string_view key) {
    ClickPanel(key);
    // The click comes first, and its handler may remove the panel. Hence the second lookup: if the
    // key is gone, no double click fires.
    if (StatusPanel* p = FindPanel(key)) Fire(OnPanelDblClick, *p);
}

void StatusBar::ResetToDefaults() {
    Control::ResetToDefaults();
    ClearPanels();
    style_ = 0;
    simpleText_.clear();
}

void StatusBar::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    const auto& o = static_cast<const StatusBar&>(other);
    ClearPanels();
    for (const auto& p : o.panels_) {
        // Each panel is rebuilt, since it is tied to its bar by reference and must report to this
        // one. A new panel property has to be added to this list, or copies get its default.
        std::unique_ptr<StatusPanel> copy(new StatusPanel(*this, p->key_));
        StatusPanel& c = *copy;
        const StatusPanel& s = *p;
        c.text_ = s.text_;
        c.toolTip_ = s.toolTip_;
        c.width_ = s.width_;
        c.minWidth_ = s.minWidth_;
        c.autoSize_ = s.autoSize_;
        c.alignment_ = s.alignment_;
        c.style_ = s.style_;
        c.bevel_ = s.bevel_;
        c.visible_ = s.visible_;
        c.enabled_ = s.enabled_;
        c.picture_ = s.picture_;
        c.tag_ = s.tag_;
        panels_.push_back(std::move(copy));
    }
    style_ = o.style_;
    simpleText_ = o.simpleText_;
}

}  // namespace ui
