#pragma once
// The menu bar of a form: one QAction per menu control, kept for the form's whole life (a menu
// may be open while the program changes it), and a QMenu for each menu that has items.
#include <QPointer>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ui {
class Form;
class Menu;
}  // namespace ui

namespace qtview {

class ViewContext;

class MenuBarView {
public:
    MenuBarView(ui::Form& form, QMenuBar* bar, ViewContext& ctx);

    // Reads every menu of the form: the tree and each item's caption, visible, enabled, checked
    // and shortcut.
    void Apply();
    // The form has a visible item on its menu bar (the bar is shown then).
    bool HasVisibleItems() const;
    // A menu action ran or was refused: re-read all (Qt may have toggled a check mark).
    void MarkDirty() { dirty_ = true; }
    bool Dirty() const { return dirty_; }

private:
    QAction* ActionFor(ui::Menu& menu);
    QMenu* SubmenuFor(ui::Menu& menu);
    void SetItems(QWidget* owner, const std::vector<ui::Menu*>& items);

    ui::Form& form_;
    QMenuBar* bar_;
    ViewContext& ctx_;
    std::unordered_map<ui::Menu*, QAction*> actions_;
    std::unordered_map<ui::Menu*, QMenu*> submenus_;
    bool dirty_ = true;
};

}  // namespace qtview
