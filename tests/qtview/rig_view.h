#pragma once
// The Qt view over a program rig on the virtual clock, at 1280 x 1024, and what a person does to
// its windows: the loop's turns with a look at the screen after each, the widget that shows a
// control, a click in its middle, and a value typed into a grid cell and taken with Return.
// Made after the rig's program and gone before it.
#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "person_input.h"
#include "qt_fixture.h"
#include "qtview/qt_view.h"
#include "ui/app.h"
#include "ui/flex_grid.h"
#include "ui/loop.h"

namespace persontest {

class RigView {
public:
    RigView(ui::App& app, ui::Loop& loop, const std::filesystem::path& home) : loop_(loop) {
        TestApplication();
        view_ = std::make_unique<qtview::QtView>(app, platform::HostEnv(home));
        app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
    }

    qtview::QtView& View() { return *view_; }

    // The loop runs what the widgets posted; the windows show the model again.
    void Turns() {
        for (int i = 0; i < 2; ++i) {
            loop_.Post([] {});
            loop_.DoEvents();
            view_->Sync();
        }
    }
    QWidget* Widget(const ui::Control& c) {
        view_->Sync();
        return view_->WidgetOf(c);
    }
    void Klick(const ui::Control& c) {
        QWidget* w = Widget(c);
        Click(w, w->rect().center());
        Turns();
    }
    // A click into the cell (where a person sees it), the text typed and Return.
    void Eintragen(const ui::FlexGrid& grid, int zeile, int spalte, const QString& text) {
        Click(Widget(grid), CellPoint(grid, zeile, spalte));
        Turns();
        Type(text);
        Key(Qt::Key_Return);
        Turns();
    }
    // The same, and the button pressed right after Return, as a quick person does: the keys and
    // the grid's lost focus run in a loop turn between the button's press and its release.
    void EintragenUndSofortKlicken(const ui::FlexGrid& grid, int zeile, int spalte,
                                   const QString& text, const ui::Control& knopf) {
        Click(Widget(grid), CellPoint(grid, zeile, spalte));
        Type(text);
        Key(Qt::Key_Return);
        QWidget* w = Widget(knopf);
        Press(w, w->rect().center());
        Turns();
        Release(w, w->rect().center());
        Turns();
    }

private:
    ui::Loop& loop_;
    std::unique_ptr<qtview::QtView> view_;
};

}  // namespace persontest
