// The menu bar follows the form's menu controls, and choosing an item runs its Click.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "qt_fixture.h"
#include "qtview/form_window.h"

namespace {

// Drives a form's menu controls through the Qt menu bar in both directions: captions, visibility,
// enabled and checked states go from control to QAction, and a triggered action comes back as the
// control's OnClick.
class MenuForm final : public ui::Form {
public:
    explicit MenuForm(ui::App& app) : ui::Form(app, "frmMenu") {}
    ui::Menu mnuFile{*this, "mnuFile"};
    // The third argument hangs the item under mnuFile; the test reads the three entries by
    // position, in this order.
    ui::Menu mnuFileOpen{*this, "mnuFileOpen", &mnuFile};
    ui::Menu mnuFileSep{*this, "mnuFileSep", &mnuFile};
    ui::Menu mnuFileExit{*this, "mnuFileExit", &mnuFile};
    ui::Menu mnuDebug{*this, "mnuDebug"};

protected:
    void Design() override {
        Move(0, 0, 6000, 3000);
        mnuFile.SetCaption("&Datei");
        mnuFileOpen.SetCaption("&Öffnen");
        // A lone hyphen as caption makes the entry a separator.
        mnuFileSep.SetCaption("-");
        mnuFileExit.SetCaption("&Beenden");
        mnuDebug.SetCaption("Debug");
        mnuDebug.SetVisible(false);
    }
};

// Matches the whole text, ampersand included, without descending into submenus; nullptr when
// nothing matches.
QAction* ActionNamed(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions)
        if (a->text() == text) return a;
    return nullptr;
}

TEST_F(QtViewTest, MenuBarShowsTheMenusAndChoosingAnItemRunsItsClick) {
    auto form = ui::MakeForm<MenuForm>(app);
    int exits = 0;
    form->mnuFileExit.OnClick = [&] { ++exits; };
    form->Show();
    Turn();
    auto* bar = view->WindowOf(*form)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    QAction* file = ActionNamed(bar->actions(), "&Datei");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->menu(), nullptr);
    const QList<QAction*> items = file->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QString::fromUtf8("&Öffnen"));
    EXPECT_TRUE(items[1]->isSeparator());
    QAction* exit = items[2];
    EXPECT_EQ(exit->text(), "&Beenden");
    // A hidden menu still has its action in the bar, merely invisible.
    QAction* debug = ActionNamed(bar->actions(), "Debug");
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->isVisible());

    // Must come before the item is disabled, since a disabled QAction ignores trigger().
    exit->trigger();
    Turn();
    EXPECT_EQ(exits, 1);

    // The action pointers fetched above are read again after the turn, so the view has to update
    // these actions in place, not rebuild them.
    form->mnuFileExit.SetEnabled(false);
    form->mnuFileOpen.SetChecked(true);
    form->mnuDebug.SetVisible(true);
    Turn();
    EXPECT_FALSE(exit->isEnabled());
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_TRUE(debug->isVisible());
}

}  // namespace
