/*
 * Keeps a menu item's caption, check mark and shortcut in one struct, so resetting and copying
 * each need a single assignment after the base class's part. The menu tree is not stored here:
 * parent and submenus are both derived from the controls' containers.
 */
#include "ui/menu.h"

#include "ui/form.h"

namespace ui {

Menu::Menu(Form& form, std::string name, Control* parentMenu)
    : Control(form, ControlKind::Menu, std::move(name), parentMenu) {}

void Menu::SetCaption(std::string text) { Assign(m_.caption, std::move(text)); }
void Menu::SetChecked(bool on) { Assign(m_.checked, on); }
void Menu::SetShortcut(std::string keys) { Assign(m_.shortcut, std::move(keys)); }

// The cast is unchecked, so the container must be a Menu or null.
Menu* Menu::ParentMenu() const { return static_cast<Menu*>(Container()); }

std::vector<Menu*> Menu::Items() const {
    std::vector<Menu*> out;
    for (Control* c : OwnerForm().Controls()) {
        if (c->Kind() == ControlKind::Menu && c->Container() == this)
            out.push_back(static_cast<Menu*>(c));
    }
    return out;
}

void Menu::ClickByUser() {
    RequireReachable("choose the menu item");
    Fire(OnClick);
}

void Menu::ResetToDefaults() {
    Control::ResetToDefaults();
    m_ = {};
}

void Menu::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    m_ = static_cast<const Menu&>(other).m_;
}

}  // namespace ui
