// Where the program's box comes up in a real stack of windows: above every window of the program
// and with the keyboard, also when it opens while another window opens, from the tester's poll,
// from a timer or right after another box closed, and it stays there when the window manager
// lifts the window below over it; a box that waits stays above a window opened after it; the
// file chooser stays above the window that asks and takes the keys. These tests need a window
// system (the X server of xvfb-run, where CTest runs them); on the offscreen platform, which
// stacks nothing, they are skipped.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "diagnostics/frm_messwertauswertung.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "qtview/form_window.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "shell/message_box.h"
#include "tester/frm_testing.h"
#include "tester/tester_core.h"
#include "tests/diagnostics/record_file_fixture.h"
#include "tests/support/case_names.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

// The standard tester's first value, Batteriespannung: below the heading and the hidden row.
constexpr int kBatteriespannungZeile = 2;
// The main window's toolbox icon that opens the tester.
constexpr int kTestersymbol = 2;

class WindowStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "no window system to stack windows on";
    }

    // The window is what a person sees at its middle; with `keyboard`, it has the keyboard too.
    static bool OnTop(WidgetRig& rig, const QWidget* window, bool keyboard) {
        rig.View().Sync();
        if (window == nullptr || !window->isVisible()) return false;
        const QPoint middle = window->mapToGlobal(window->rect().center());
        return QApplication::topLevelAt(middle) == window &&
               (!keyboard || QApplication::activeWindow() == window);
    }

    // The window manager reacts in its own time, on the real clock: the window comes up on top
    // and stays there while the manager may still act on what came before (a window that went, a
    // late focus). The first bound is a guard; the second is how long the window is watched.
    // With ZORVIK_STACK_PICTURES naming a folder, the whole screen is saved there then.
    static bool StaysOnTop(WidgetRig& rig, const QWidget* window, bool keyboard = true) {
        using std::chrono::milliseconds;
        const bool held = rig.UntilWindowSystem([&] { return OnTop(rig, window, keyboard); },
                                                milliseconds(20000)) &&
                          !rig.UntilWindowSystem([&] { return !OnTop(rig, window, keyboard); },
                                                 milliseconds(1500));
        if (const QString folder = qEnvironmentVariable("ZORVIK_STACK_PICTURES"); !folder.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                folder + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                ".png");
        return held;
    }
    static bool StaysOnTopWithKeyboard(WidgetRig& rig, const ui::Form& box) {
        return StaysOnTop(rig, rig.View().WindowOf(box));
    }

    // The window manager lifts `below` over `window`, as one that puts a new window under the
    // window a person works in does: `window` must stay on top (and keep the keyboard), tied to
    // the window it belongs to.
    static bool StaysOnTopWhenLifted(WidgetRig& rig, const QWidget* window, const ui::Form& below,
                                     bool keyboard = true) {
        rig.View().WindowOf(below)->windowHandle()->raise();
        return StaysOnTop(rig, window, keyboard);
    }
    static bool StaysOnTopWhenLifted(WidgetRig& rig, const ui::Form& box, const ui::Form& below) {
        return StaysOnTopWhenLifted(rig, rig.View().WindowOf(box), below);
    }

    // Which window a person sees at the middle of `window` and which has the keyboard, by the
    // names of their forms, for a failure message.
    static std::string SeenAt(WidgetRig& rig, const QWidget* window) {
        if (window == nullptr) return "no window";
        auto name = [&rig](const QWidget* w) -> std::string {
            for (ui::Form* form : rig.A().App().LoadedForms())
                if (w != nullptr && rig.View().WindowOf(*form) == w) return form->Name();
            return w != nullptr ? "another window" : "none";
        };
        return "on top: " +
               name(QApplication::topLevelAt(window->mapToGlobal(window->rect().center()))) +
               ", keyboard: " + name(QApplication::activeWindow());
    }
    static std::string SeenAt(WidgetRig& rig, const ui::Form& box) {
        return SeenAt(rig, rig.View().WindowOf(box));
    }
};

// The record file fails while the tester records, and the box that says so comes up above the
// tester: while the tester opens (a name longer than a file name may be, as a drive that takes
// nothing), or from the poll, long after the person's last click, while the tester is in front
// and has the keyboard (the drive fills).
enum class Dateifehler { BeimOeffnen, AusDerAbfrage };
void PrintTo(Dateifehler f, std::ostream* os) {
    *os << (f == Dateifehler::BeimOeffnen ? "while the tester opens" : "from the poll");
}

class RecordFileStackTest : public WindowStackTest,
                            public ::testing::WithParamInterface<Dateifehler> {};

TEST_P(RecordFileStackTest, TheRecordFileFailureIsAboveTheTester) {
    WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.Connect(0));
    auto& tester = rig.Window<tester::frmtesting>();
    auto& aufzeichnung = rig.A().Zustand<tester::Messwertaufzeichnung>();
    std::vector<WidgetRig::Step> plan;
    bool voll = false;
    int zeilen = 0;
    if (GetParam() == Dateifehler::BeimOeffnen) {
        // Opened and closed once, as a technician does before arming the recording.
        rig.Plan({{[&] { return rig.Clickable(tester.Messwerttabelle[0]); },
                   [&] { rig.CloseWindow(tester); }}});
        rig.ChooseMenu(rig.Main().mnuTestermode);
        ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !tester.Visible(); }));
        aufzeichnung.MesswertAufzeichnungAktiv = state::kWahr;
        aufzeichnung.MesswertDateiname = std::string(300, 'M');
    } else {
        aufzeichnung.MesswertAufzeichnungAktiv = state::kWahr;
        aufzeichnung.MesswertDateiname = "MwDatei";
        tester.Datei().SchreiberSetzen([&](int fd, const void* daten, std::size_t n) -> ssize_t {
            if (voll) {
                errno = ENOSPC;
                return -1;
            }
            ++zeilen;
            return ::write(fd, daten, n);
        });
        plan = {{[&] { return rig.Clickable(tester.Messwerttabelle[0]); },
                 [&] { rig.ClickCell(tester.Messwerttabelle[0], kBatteriespannungZeile, 0); }},
                // Lines go to the file while the tester is in front with the keyboard.
                {[&] { return zeilen >= 3 && OnTop(rig, rig.View().WindowOf(tester), true); },
                 [&] { voll = true; }}};
    }
    auto& box = rig.Window<shell::frmMeldung>();
    bool onTop = false;
    std::string seen, told;
    plan.push_back({[&] { return tester.Visible() && rig.Clickable(box.Button[0]); },
                    [&] {
                        onTop = StaysOnTopWithKeyboard(rig, box) &&
                                StaysOnTopWhenLifted(rig, box, tester);
                        seen = SeenAt(rig, box);
                        told = rig.Shows(box.Labelmeldung);
                        rig.CloseWindow(box);
                    }});
    plan.push_back({[&] { return !box.Visible(); }, [&] { rig.CloseWindow(tester); }});
    // The tester polls inside its opening: what a person does meanwhile is a plan.
    rig.Plan(std::move(plan));
    rig.ChooseMenu(rig.Main().mnuTestermode);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !tester.Visible(); }))
        << "steps done: " << rig.StepsDone();
    EXPECT_EQ(told, rig.Text(40, 11));
    EXPECT_TRUE(onTop) << seen;
}

INSTANTIATE_TEST_SUITE_P(Failures, RecordFileStackTest,
                         ::testing::Values(Dateifehler::BeimOeffnen, Dateifehler::AusDerAbfrage),
                         testsupport::FallName());

// After a print the box that says where the pages went comes up above the evaluation, although
// the note before printing was closed by its title bar.
TEST_F(WindowStackTest, TheBoxAfterPrintingIsAboveTheEvaluation) {
    WidgetRig rig(sim::Family::Standard);
    {
        std::ofstream file(rig.Home().path() / "drive_c" / "Quorvell" / "MwDatei_stack.txt",
                           std::ios::binary);
        file << diagnosticstest::Messwertdateitext(diagnosticstest::Verschraenkt({256}, 20));
    }
    ASSERT_TRUE(rig.LogInAsSupervisor());
    auto& w = rig.Window<diagnostics::frmMesswertauswertung>();
    rig.Plan({{[&] { return rig.FileDialog() != nullptr; },
               [&] { rig.AnswerFileDialog("MwDatei_stack.txt"); }}});
    rig.ChooseMenu(rig.Main().mnuMesswertauswertung);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && rig.Clickable(w.CommandDiag); }));
    rig.Click(w.CommandDiag);
    ASSERT_TRUE(rig.Until([&] { return rig.Clickable(w.CommandDrucken); }));

    auto& box = rig.Window<shell::frmMeldung>();
    bool onTop = false;
    std::string seen;
    rig.Plan({{[&] { return box.Visible(); }, [&] { rig.CloseWindow(box); }},
              {[&] { return box.Visible() && rig.Clickable(box.Button[0]); },
               [&] {
                   onTop = StaysOnTopWithKeyboard(rig, box) && StaysOnTopWhenLifted(rig, box, w);
                   seen = SeenAt(rig, box);
                   // By its title bar: a click could not reach a box hidden under the window,
                   // and the print would wait for it to the end of the test's time.
                   rig.CloseWindow(box);
               }}});
    rig.Click(w.CommandDrucken);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !box.Visible(); }));
    EXPECT_TRUE(onTop) << seen;
    rig.CloseWindow(w);
    EXPECT_TRUE(rig.Until([&] { return !w.Loaded(); }));
}

// A box that a timer shows while the polling tester is in front and has the keyboard.
TEST_F(WindowStackTest, ABoxFromATimerIsAboveTheTester) {
    WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.Connect(0));
    auto& tester = rig.Window<tester::frmtesting>();
    auto& box = rig.Window<shell::frmMeldung>();
    bool onTop = false;
    std::string seen;
    rig.Plan({{[&] { return rig.Clickable(tester.Messwerttabelle[0]); },
               [&] {
                   rig.Loop().At(rig.Loop().clock().NowMs() + 200, [&] {
                       rig.A().Meldung().MeldungAnzeigen(state::Knopfart::Ok, state::Farbart::Gelb,
                                                         rig.Text(40, 11));
                   });
               }},
              {[&] { return rig.Clickable(box.Button[0]); },
               [&] {
                   onTop =
                       StaysOnTopWithKeyboard(rig, box) && StaysOnTopWhenLifted(rig, box, tester);
                   seen = SeenAt(rig, box);
                   rig.CloseWindow(box);
               }},
              {[&] { return !box.Visible(); }, [&] { rig.CloseWindow(tester); }}});
    rig.ChooseMenu(rig.Main().mnuTestermode);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !tester.Visible(); }))
        << "steps done: " << rig.StepsDone();
    EXPECT_TRUE(onTop) << seen;
}

// A box without a button that waits (the wrong machine type for a menu) stays above the window
// a person opens meanwhile from the main window, whose poll runs inside the box's wait.
TEST_F(WindowStackTest, AWaitingBoxWithoutAButtonIsAboveAWindowOpenedAfterIt) {
    WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.Connect(0));
    auto& tester = rig.Window<tester::frmtesting>();
    auto& box = rig.Window<shell::frmMeldung>();
    bool onTop = false;
    std::string seen;
    std::optional<shell::Meldungsergebnis> ergebnis;
    rig.Plan({{[&] { return rig.Clickable(box.Labelmeldung); },
               [&] { rig.Click(rig.Main().Imagetool[kTestersymbol]); }},
              {[&] { return rig.Clickable(tester.Messwerttabelle[0]); },
               [&] {
                   // The keyboard stays with the window the person opened.
                   QWidget* boxWindow = rig.View().WindowOf(box);
                   onTop = StaysOnTop(rig, boxWindow, false) &&
                           StaysOnTopWhenLifted(rig, boxWindow, tester, false);
                   seen = SeenAt(rig, box);
                   rig.CloseWindow(box);
               }},
              {[&] { return !box.Visible(); }, [&] { rig.CloseWindow(tester); }}});
    rig.Loop().Post([&] {
        ergebnis = rig.A().Meldung().AufOkWarten(state::Knopfart::Keine, state::Farbart::Keine,
                                                 rig.Text(40, 1));
    });
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !tester.Visible() && ergebnis; }))
        << "steps done: " << rig.StepsDone();
    EXPECT_TRUE(ergebnis->geschlossen);
    EXPECT_TRUE(onTop) << seen;
}

// The evaluation asks for its file as soon as it stands: the chooser is above it, also when the
// window manager lifts the evaluation, and a person's keys reach it.
TEST_F(WindowStackTest, TheFileChooserIsAboveTheEvaluationAndTakesTheKeys) {
    WidgetRig rig(sim::Family::Standard);
    {
        std::ofstream file(rig.Home().path() / "drive_c" / "Quorvell" / "MwDatei_stack.txt",
                           std::ios::binary);
        file << diagnosticstest::Messwertdateitext(diagnosticstest::Verschraenkt({256}, 20));
    }
    ASSERT_TRUE(rig.LogInAsSupervisor());
    auto& w = rig.Window<diagnostics::frmMesswertauswertung>();
    bool onTop = false;
    std::string seen;
    rig.Plan({{[&] { return rig.FileDialog() != nullptr && w.Visible(); },
               [&] {
                   QWidget* chooser = rig.FileDialog();
                   onTop = StaysOnTop(rig, chooser) && StaysOnTopWhenLifted(rig, chooser, w);
                   seen = SeenAt(rig, chooser);
                   // Typed where the keyboard is: the chooser's file name box.
                   rig.Type("MwDatei_stack.txt");
                   rig.Key(Qt::Key_Return);
               }}});
    rig.ChooseMenu(rig.Main().mnuMesswertauswertung);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && rig.Clickable(w.MwTabelle[0]); }))
        << "steps done: " << rig.StepsDone();
    EXPECT_TRUE(onTop) << seen;
    EXPECT_EQ(rig.CellShows(w.MwTabelle[0], 1, 0), " 1") << "the file the keys named is read";
    rig.CloseWindow(w);
    EXPECT_TRUE(rig.Until([&] { return !w.Loaded(); }));
}

// The STM32 head editor closed after a write: its selection comes back above the main window,
// with the keyboard, where a click meant for its Abbruch reaches it.
TEST_F(WindowStackTest, TheSelectionComesBackAboveTheMainWindowAfterAWrite) {
    WidgetRig rig(sim::Family::Stm32Head, 150);
    rig.Machine().State().identity.greetingStatus = 1;
    ASSERT_TRUE(rig.Connect(0));
    auto& wahl = rig.Window<parameter::M_KopfSTM32_Parameter_Auswahl>();
    auto& editor = rig.Window<parameter::M_KopfSTM32_Parameter_Modul>();
    auto& box = rig.Window<shell::frmMeldung>();
    // The head's defaults: the machine's block.
    const platform::Bytes block = rig.Machine().Module(1).Read16(0, 264);
    std::ofstream(
        rig.A().HostPfad(rig.P().pfade.MaschinendatenPfad +
                         "Modul_STM32\\T350K\\modulparameter\\T350K\\standard.Stm32_Modul"),
        std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()),
               static_cast<std::streamsize>(block.size()));
    rig.ChooseMenu(rig.Main().mnumodparameter);
    ASSERT_TRUE(rig.Until([&] { return rig.Clickable(wahl.Modultyp); }));
    int kopf = -1;
    for (int i = 0; i < wahl.Modultyp.ListCount(); ++i)
        if (rig.P().auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)] == 1) kopf = i;
    ASSERT_GE(kopf, 0);
    rig.ChooseItem(wahl.Modultyp, kopf);
    ASSERT_TRUE(rig.Until([&] { return rig.Clickable(wahl.ok); })) << rig.P().auswahl.ModulTyp;
    rig.Click(wahl.ok);
    ASSERT_TRUE(rig.Until([&] {
        return rig.Shows(editor.Statuszeile) == rig.Text(18, 6) &&
               rig.Clickable(editor.WriteMaschine);
    })) << rig.Shows(editor.Statuszeile);
    // The defaults taken: their notice stays up without a button.
    rig.Click(editor.ReadStandard);
    ASSERT_TRUE(rig.Until([&] { return box.Visible() && rig.Clickable(editor.WriteMaschine); }));
    // The window manager gives the notice the focus once it has placed it. The rig's press goes
    // into Qt past the window manager, so one given before then would meet that activation
    // between press and release, and be lost, where a person's click waits its turn.
    const QWidget* notice = rig.WidgetOf(box.Labelmeldung)->window();
    rig.UntilWindowSystem(
        [&] { return QGuiApplication::focusWindow() == notice->windowHandle(); },
        std::chrono::seconds(2));
    const int zeile = editor.Tabelle.Row();
    const std::string alt = editor.Tabelle.TextMatrix(zeile, 10);
    rig.ClickCell(editor.Tabelle, zeile, 10);
    rig.Type(QString::fromStdString(alt));
    rig.Key(Qt::Key_Return);
    rig.P().abbilder.ParameterWerte[100][1] ^= 1;
    rig.Click(editor.WriteMaschine);
    ASSERT_TRUE(rig.Until([&] { return rig.Shows(editor.Statuszeile) == rig.Text(21, 6); }))
        << rig.Shows(editor.Statuszeile);
    rig.Click(editor.Abbruch);
    ASSERT_TRUE(rig.Until([&] { return !editor.Visible() && wahl.Visible(); }));
    EXPECT_TRUE(StaysOnTop(rig, rig.View().WindowOf(wahl))) << SeenAt(rig, wahl);
    rig.Click(wahl.Abbruch);
    EXPECT_TRUE(rig.Until([&] { return !wahl.Visible(); }));
}

}  // namespace
