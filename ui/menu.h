#pragma once
// A menu item. The container is the parent menu (nullptr for an item of the menu bar); the
// order of items is the form's control order, so declare them in menu order. Control-array
// menus (ControlArray<Menu>) keep their place; elements loaded at run time follow the last
// element. A caption of "-" is a separator.
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class Menu final : public Control {
public:
    Menu(Form& form, std::string name, Control* parentMenu = nullptr);

    const std::string& Caption() const { return m_.caption; }
    void SetCaption(std::string text);
    bool Checked() const { return m_.checked; }
    void SetChecked(bool on);
    // Shortcut text shown beside the caption ("Ctrl+O"); the view binds it.
    const std::string& Shortcut() const { return m_.shortcut; }
    void SetShortcut(std::string keys);
    bool IsSeparator() const { return m_.caption == "-"; }

    Menu* ParentMenu() const;
    // Present submenus in order.
    std::vector<Menu*> Items() const;

    std::function<void()> OnClick;
    // A person opens the menu path and clicks the item: it and all its parents must be visible
    // and enabled, and the form must take input.
    void ClickByUser();

    bool CanTakeFocus() const override { return false; }
    void ResetToDefaults() override;
    void CopyPropertiesFrom(const Control& other) override;

private:
    struct Props {
        std::string caption;
        bool checked = false;
        std::string shortcut;
    };
    Props m_;
};

}  // namespace ui
