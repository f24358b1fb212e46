/*
 * Mirrors a form's menu controls as Qt actions and submenus, and sends what the user picks back to
 * the model. Apply() walks the form's controls, brings each menu's action up to date, fills the
 * submenus and finally the bar itself. Both maps are keyed by the menu's address, so repeated
 * calls work on the same Qt objects. Clicks go the other way through PostInput, together with a
 * callback that marks the view dirty.
 */
#include "qtview/menu_bar_view.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "qtview/convert.h"
#include "qtview/view_context.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace qtview {

MenuBarView::MenuBarView(ui::Form& form, QMenuBar* bar, ViewContext& ctx)
    : form_(form), bar_(bar), ctx_(ctx) {}

QAction* MenuBarView::ActionFor(ui::Menu& menu) {
    if (auto it = actions_.find(&menu); it != actions_.end()) return it->second;
    auto* action = new QAction(bar_);
    QObject::connect(action, &QAction::triggered, bar_, [this, &menu] {
        ctx_.PostInput(
            bar_, form_, [&menu] { menu.ClickByUser(); }, [this] { MarkDirty(); });
    });
    actions_.emplace(&menu, action);
    return action;
}

QMenu* MenuBarView::SubmenuFor(ui::Menu& menu) {
    if (auto it = submenus_.find(&menu); it != submenus_.end()) return it->second;
    auto* submenu = new QMenu(bar_);
    submenu->setFont(bar_->font());
    // Opening a menu clicks its title, as on the classic desktop, so the program can prepare
    // the items; they follow while the menu is open.
    QObject::connect(submenu, &QMenu::aboutToShow, bar_, [this, &menu] {
        ctx_.PostInput(
            bar_, form_, [&menu] { menu.ClickByUser(); }, [this] { MarkDirty(); });
    });
    submenus_.emplace(&menu, submenu);
    return submenu;
}

void MenuBarView::SetItems(QWidget* owner, const std::vector<ui::Menu*>& items) {
    QList<QAction*> wanted;
    for (ui::Menu* item : items) wanted.append(ActionFor(*item));
    // The comparison covers order as well as membership, so an unchanged list leaves a possibly
    // open menu alone. Any difference, even one appended item, takes all actions out and adds them
    // again; removal does not delete them, since bar_ is their parent.
    if (owner->actions() == wanted) return;
    for (QAction* action : owner->actions()) owner->removeAction(action);
    owner->addActions(wanted);
}

void MenuBarView::Apply() {
    dirty_ = false;
    std::vector<ui::Menu*> top;
    for (ui::Control* c : form_.Controls()) {
        if (c->Kind() != ui::ControlKind::Menu) continue;
        auto* menu = static_cast<ui::Menu*>(c);
        // Only menus without a container go on the bar; nested ones are placed by their parent's
        // Items().
        if (menu->Container() == nullptr) top.push_back(menu);
        QAction* action = ActionFor(*menu);
        action->setSeparator(menu->IsSeparator());
        action->setText(MnemonicText(menu->Caption()));
        action->setVisible(menu->Visible());
        action->setEnabled(menu->Enabled());
        // Checkable only while checked: Qt would draw an empty box for the others.
        action->setCheckable(menu->Checked());
        // Qt ignores setChecked(true) on an action that is not checkable, so this must follow
        // setCheckable().
        action->setChecked(menu->Checked());
        action->setShortcut(QKeySequence(ToQString(menu->Shortcut())));
        const std::vector<ui::Menu*> items = menu->Items();
        if (items.empty()) {
            // The detached QMenu stays in submenus_ and is attached again if items return.
            action->setMenu(static_cast<QMenu*>(nullptr));
        } else {
            QMenu* submenu = SubmenuFor(*menu);
            SetItems(submenu, items);
            if (action->menu() != submenu) action->setMenu(submenu);
        }
    }
    SetItems(bar_, top);
}

bool MenuBarView::HasVisibleItems() const {
    // Reads the actions as the last Apply() left them, not the model; a visible separator counts
    // too.
    for (QAction* action : bar_->actions()) {
        if (action->isVisible()) return true;
    }
    return false;
}

}  // namespace qtview
