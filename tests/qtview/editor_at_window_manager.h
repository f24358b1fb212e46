#pragma once
// A parameter editor over its selection, worked by a person at an X server with a window manager:
// every click (the selection's module list and its entry, ok, a value cell, the write button,
// the editor's Abbruch, a box's OK) and every key goes to the X server, so the window manager
// sees it first and decides, as for a person, what it focuses and raises; and the window
// manager's answer to a window going reaches Qt before the view shows the next one, as the
// program's own loop lets it where it paces its syncs. What is judged is what the window manager
// says of the screen: its stacking (_NET_CLIENT_LIST_STACKING) and its active window.
// The fixtures need an X server with a window manager (xvfb-run with openbox, where CTest runs
// the suites named "...StackTest"); on the offscreen platform they are skipped.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/parameter_lists.h"
#include "qtview/control_views.h"
#include "qtview/form_window.h"
#include "shell/frm_meldung.h"
#include "widget_rig.h"
#include "x_server_person.h"

namespace editorwm {

using widgetrig::WidgetRig;
using xperson::XServerPerson;

// Real time the window manager and the program may take to answer a person's input: a guard,
// far above what they take on two busy cores.
inline constexpr std::chrono::milliseconds kAnswerGuard{10000};

// A family's editor and the module chosen for it in the selection.
struct Stapelfall {
    std::string name;
    sim::Family familie;
    int typ;
    std::uint8_t modul;
};
inline void PrintTo(const Stapelfall& f, std::ostream* os) { *os << f.name; }

// How a value is written: another value typed first, or the write with nothing changed.
enum class Schreibart { Geaendert, OhneAenderung };

class EditorAtWindowManager : public ::testing::Test {
protected:
    virtual const Stapelfall& Fall() const = 0;

    void SetUp() override {
        TestApplication();
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "no window system with a window manager";
        person = std::make_unique<XServerPerson>();
        ASSERT_EQ(person->Error(), "");
        rig = std::make_unique<WidgetRig>(Fall().familie, Fall().typ);
        rig->WindowManagerAnswersFirst(true);
    }

    bool Kopf() const { return Fall().familie == sim::Family::Stm32Head; }
    parameter::Auswahlfenster& Wahl() {
        if (Kopf()) return rig->Window<parameter::M_KopfSTM32_Parameter_Auswahl>();
        return rig->Window<parameter::frmparameter_auswahl>();
    }
    parameter::frmparameter_modul& Editor() {
        if (Kopf()) return rig->Window<parameter::M_KopfSTM32_Parameter_Modul>();
        return rig->Window<parameter::frmparameter_modul>();
    }

    // The program and the window manager at work until `done` holds.
    bool Until(const std::function<bool()>& done) {
        return rig->UntilWindowSystem(done, kAnswerGuard);
    }

    // A form's X window (Qt may make a new one for new window flags: asked each time).
    XServerPerson::Window IdOf(const ui::Form& form) {
        const QWidget* w = rig->View().WindowOf(form);
        return w != nullptr ? static_cast<XServerPerson::Window>(w->winId()) : 0;
    }
    bool Oben(const ui::Form& form) {
        const std::vector<XServerPerson::Window> s = person->Stacking();
        return !s.empty() && s.back() == IdOf(form);
    }
    // Whether the window manager stacks `oben` above `unten` (both must be managed).
    bool Ueber(const ui::Form& oben, const ui::Form& unten) {
        const std::vector<XServerPerson::Window> s = person->Stacking();
        const auto o = std::find(s.begin(), s.end(), IdOf(oben));
        const auto u = std::find(s.begin(), s.end(), IdOf(unten));
        return o != s.end() && u != s.end() && o > u;
    }
    // The window stands where Qt has it, and stays there when everything Qt asked of the window
    // system has been carried out (Qt itself moves a new window once more when it learns the
    // size of the window manager's frame).
    bool Steht(const QWidget& fenster) {
        const QPoint vorher = fenster.mapToGlobal(QPoint(0, 0));
        QGuiApplication::sync();
        if (!person->WindowManagerRoundTrip(static_cast<int>(kAnswerGuard.count()))) return false;
        QCoreApplication::processEvents();
        return fenster.mapToGlobal(QPoint(0, 0)) == vorher &&
               person->Origin(static_cast<XServerPerson::Window>(fenster.winId())) == vorher;
    }

    // A person's click in the middle of a control (of `area` in its widget, when given), where
    // it stands on the screen: once its window stands where Qt has put it (a window manager
    // carries out a move in its own time; until then the point lies elsewhere).
    void Klick(const ui::Control& control, std::optional<QRect> area = std::nullopt) {
        // The program has placed its windows (an editor centres itself once it is active).
        rig->Settle();
        QWidget* w = rig->WidgetOf(control);
        ASSERT_NE(w, nullptr) << control.Name();
        const QWidget* fenster = w->window();
        ASSERT_TRUE(Until([&] { return Steht(*fenster); }))
            << control.Name() << ": its window does not come to rest";
        // Pressed and released in turns of their own, as a person's hand does: the program and
        // the view may work between the two.
        person->Press(w->mapToGlobal(area.value_or(w->rect()).center()));
        ASSERT_TRUE(Until([] { return QGuiApplication::mouseButtons() != Qt::NoButton; }))
            << control.Name() << ": the press did not come";
        person->Release();
        ASSERT_TRUE(Until([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
    }
    // The window manager's stacking by form names, bottom to top, and its active window.
    std::string Stapel() {
        auto name = [this](XServerPerson::Window w) {
            for (ui::Form* form : rig->A().App().LoadedForms())
                if (IdOf(*form) == w) return form->Name();
            return std::string(w == 0 ? "none" : "another window");
        };
        std::string out;
        for (const XServerPerson::Window w : person->Stacking())
            out += (out.empty() ? "" : " < ") + name(w);
        return out + ", active: " + name(person->ActiveWindow());
    }

    // The program is done with what it was given and the window manager with what the program
    // asked of it.
    bool Erledigt() {
        rig->Settle();
        QGuiApplication::sync();
        if (!person->WindowManagerRoundTrip(static_cast<int>(kAnswerGuard.count()))) return false;
        rig->Settle();
        return true;
    }
    // ... and it shows the window the program activated on top and active.
    bool Ruhig() {
        if (!Erledigt()) return false;
        const ui::Form* aktiv = rig->A().App().ActiveForm();
        return aktiv != nullptr && Oben(*aktiv) && person->ActiveWindow() == IdOf(*aktiv);
    }

    // The selection opened by its menu; the list's entry of the case's module (-1 for none).
    int AuswahlOeffnen() {
        parameter::Auswahlfenster& wahl = Wahl();
        rig->ChooseMenu(rig->Main().mnumodparameter);
        EXPECT_TRUE(Until([&] { return rig->Clickable(wahl.Modultyp); }));
        int eintrag = -1;
        for (int i = 0; i < wahl.Modultyp.ListCount(); ++i)
            if (rig->P().auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)] == Fall().modul)
                eintrag = i;
        return eintrag;
    }

    // The module chosen in the selection through its list's popup, and ok.
    void Waehlen(int eintrag) {
        parameter::Auswahlfenster& wahl = Wahl();
        ASSERT_TRUE(Until([&] { return Oben(wahl) && rig->Clickable(wahl.Modultyp); })) << Stapel();
        auto* liste = qobject_cast<QComboBox*>(rig->WidgetOf(wahl.Modultyp));
        ASSERT_NE(liste, nullptr);
        Klick(wahl.Modultyp);
        QAbstractItemView* popup = liste->view();
        ASSERT_TRUE(Until([&] {
            const QWindow* w = popup->window()->windowHandle();
            return popup->isVisible() && w != nullptr && w->isExposed();
        })) << "the list did not open";
        person->Click(popup->viewport()->mapToGlobal(
            popup->visualRect(liste->model()->index(eintrag, 0)).center()));
        ASSERT_TRUE(Until([&] { return rig->Clickable(wahl.ok); })) << wahl.Modultyp.ListIndex();
        Klick(wahl.ok);
    }

    // ... and the editor on top, done with its opening read.
    void Oeffnen(int eintrag) {
        ASSERT_NO_FATAL_FAILURE(Waehlen(eintrag));
        parameter::frmparameter_modul& editor = Editor();
        ASSERT_TRUE(Until([&] {
            return editor.Visible() && rig->Shows(editor.Statuszeile) == rig->Text(18, 6) &&
                   rig->Clickable(editor.WriteMaschine) && Oben(editor);
        })) << rig->Shows(editor.Statuszeile)
            << "; " << Stapel();
    }

    // An editor's opening that finds no default file of the module says so in a box without a
    // button, which waits in the opening: closed by its title bar, each time it comes, as soon
    // as the program shows it (that wait runs on the program's clock, which does not wait for
    // the window manager to map the box).
    void StandarddateiMeldungenSchliessen() {
        auto anfang = [](const std::string& text) { return text.substr(0, text.find('@')); };
        rig->When(
            [this, anfang] {
                const shell::frmMeldung& box = rig->Window<shell::frmMeldung>();
                if (!box.Visible()) return false;
                const std::string& text = box.Labelmeldung.Caption();
                return text.starts_with(anfang(rig->Text(15, 6))) ||
                       text.starts_with(anfang(rig->Text(16, 6)));
            },
            [this] {
                rig->CloseWindow(rig->Window<shell::frmMeldung>());
                StandarddateiMeldungenSchliessen();
            });
    }

    // A shown byte row of the module that a person may edit, with no factor or offset (the
    // typed number is the value); -1 for none.
    int Schreibzeile() {
        const auto& l = rig->A().Zustand<parameter::Parameterlisten>();
        const std::uint8_t m = Fall().modul;
        const ui::FlexGrid& tabelle = Editor().Tabelle;
        for (int r = 1; r + 1 < tabelle.Rows(); ++r) {
            const auto z = static_cast<std::size_t>(r);
            if (l.ParameterTyp[z][m] == 1 && l.ParameterFaktor[z][m] == "1" &&
                l.ParameterOffset[z][m] == 0 && l.ParameterSchritt[z][m] <= 1 &&
                l.ParameterEditierbar[z][m] != 0 && l.ParameterMin[z][m] >= 0 &&
                l.ParameterMax[z][m] <= 255 && l.ParameterMax[z][m] > l.ParameterMin[z][m] &&
                !tabelle.RowHidden(r + 1))
                return r + 1;
        }
        return -1;
    }

    // Another value typed into the row's value cell and Return.
    void WertAendern() {
        parameter::frmparameter_modul& editor = Editor();
        const int zeile = Schreibzeile();
        ASSERT_GE(zeile, 1) << "a byte row to edit";
        const int min = rig->A()
                            .Zustand<parameter::Parameterlisten>()
                            .ParameterMin[static_cast<std::size_t>(zeile - 1)][Fall().modul];
        const int neu = std::stoi(editor.Tabelle.TextMatrix(zeile, 10)) == min ? min + 1 : min;
        QWidget* tabelle = rig->WidgetOf(editor.Tabelle);
        ASSERT_NE(tabelle, nullptr);
        Klick(editor.Tabelle, qtview::GridCellShown(*tabelle, zeile, 10).rect);
        ASSERT_TRUE(Until([&] { return editor.Tabelle.Row() == zeile; }));
        ASSERT_TRUE(person->Type(QString::number(neu)));
        ASSERT_TRUE(person->Key(XServerPerson::kReturn));
        ASSERT_TRUE(Until([&] {
            return editor.Tabelle.TextMatrix(zeile, 10) == std::to_string(neu);
        })) << editor.Tabelle.TextMatrix(zeile, 10);
    }

    // The write button, and its word in the status line.
    void Schreiben(Schreibart art) {
        parameter::frmparameter_modul& editor = Editor();
        if (art == Schreibart::Geaendert) {
            ASSERT_NO_FATAL_FAILURE(WertAendern());
        }
        Klick(editor.WriteMaschine);
        const std::string erwartet = rig->Text(art == Schreibart::Geaendert ? 21 : 22, 6);
        ASSERT_TRUE(Until([&] { return rig->Shows(editor.Statuszeile) == erwartet; }))
            << rig->Shows(editor.Statuszeile);
    }

    std::unique_ptr<XServerPerson> person;
    std::unique_ptr<WidgetRig> rig;
};

}  // namespace editorwm
