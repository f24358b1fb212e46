// Where the program's box comes up in a real stack of windows: above every window of the program
// and with the keyboard, also when it opens while another window opens or right after another
// box closed, or from a timer. These tests need a window system (the X server of xvfb-run, where
// CTest runs them); on the offscreen platform, which stacks nothing, they are skipped.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "diagnostics/frm_messwertauswertung.h"
#include "qtview/form_window.h"
#include "shell/frm_meldung.h"
#include "tester/frm_testing.h"
#include "tester/tester_core.h"
#include "tests/diagnostics/record_file_fixture.h"
#include "widget_rig.h"

namespace {

using widgetrig::WidgetRig;

class WindowStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "no window system to stack windows on";
    }

    // The window of `form` is what a person sees at its middle, and it has the keyboard.
    static bool OnTopWithKeyboard(WidgetRig& rig, const ui::Form& form) {
        rig.View().Sync();
        QWidget* window = rig.View().WindowOf(form);
        if (window == nullptr || !window->isVisible()) return false;
        const QPoint middle = window->mapToGlobal(window->rect().center());
        return QApplication::topLevelAt(middle) == window && QApplication::activeWindow() == window;
    }

    // The window manager reacts in its own time, on the real clock: the box comes up on top and
    // stays there while the manager may still act on what came before (a window that went, a
    // late focus). The first bound is a guard; the second is how long the box is watched.
    // With ZORVIK_STACK_PICTURES naming a folder, the whole screen is saved there then.
    static bool StaysOnTopWithKeyboard(WidgetRig& rig, const ui::Form& box) {
        using std::chrono::milliseconds;
        const bool held = rig.UntilWindowSystem([&] { return OnTopWithKeyboard(rig, box); },
                                                milliseconds(20000)) &&
                          !rig.UntilWindowSystem([&] { return !OnTopWithKeyboard(rig, box); },
                                                 milliseconds(1500));
        if (const QString folder = qEnvironmentVariable("ZORVIK_STACK_PICTURES"); !folder.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                folder + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                ".png");
        return held;
    }

    // Which window a person sees at the box's middle and which has the keyboard, by the names
    // of their forms, for a failure message.
    static std::string SeenAt(WidgetRig& rig, const ui::Form& box) {
        QWidget* window = rig.View().WindowOf(box);
        if (window == nullptr) return "no box window";
        auto name = [&rig](const QWidget* w) -> std::string {
            for (ui::Form* form : rig.A().App().LoadedForms())
                if (w != nullptr && rig.View().WindowOf(*form) == w) return form->Name();
            return w != nullptr ? "another window" : "none";
        };
        return "on top: " +
               name(QApplication::topLevelAt(window->mapToGlobal(window->rect().center()))) +
               ", keyboard: " + name(QApplication::activeWindow());
    }
};

// The record file cannot be made (a name longer than a file name may be, as a drive that takes
// nothing): the box that says so opens while the tester opens.
TEST_F(WindowStackTest, TheRecordFileFailureIsAboveTheOpeningTester) {
    WidgetRig rig(sim::Family::Standard);
    ASSERT_TRUE(rig.Connect(0));
    // Opened and closed once, as a technician does before arming the recording.
    auto& tester = rig.Window<tester::frmtesting>();
    rig.Plan({{[&] { return rig.Clickable(tester.Messwerttabelle[0]); },
               [&] { rig.CloseWindow(tester); }}});
    rig.ChooseMenu(rig.Main().mnuTestermode);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !tester.Visible(); }));
    auto& aufzeichnung = rig.A().Zustand<tester::Messwertaufzeichnung>();
    aufzeichnung.MesswertAufzeichnungAktiv = state::kWahr;
    aufzeichnung.MesswertDateiname = std::string(300, 'M');
    auto& box = rig.Window<shell::frmMeldung>();
    // The tester polls inside its opening: what a person does meanwhile is a plan.
    bool onTop = false;
    std::string seen, told;
    rig.Plan({{[&] { return tester.Visible() && rig.Clickable(box.Button[0]); },
               [&] {
                   onTop = StaysOnTopWithKeyboard(rig, box);
                   seen = SeenAt(rig, box);
                   told = rig.Shows(box.Labelmeldung);
                   rig.CloseWindow(box);
               }},
              {[&] { return !box.Visible(); }, [&] { rig.CloseWindow(tester); }}});
    rig.ChooseMenu(rig.Main().mnuTestermode);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !tester.Visible(); }))
        << "steps done: " << rig.StepsDone();
    EXPECT_EQ(told, rig.Text(40, 11));
    EXPECT_TRUE(onTop) << seen;
}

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
                   onTop = StaysOnTopWithKeyboard(rig, box);
                   seen = SeenAt(rig, box);
                   rig.Click(box.Button[0]);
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
                   onTop = StaysOnTopWithKeyboard(rig, box);
                   seen = SeenAt(rig, box);
                   rig.CloseWindow(box);
               }},
              {[&] { return !box.Visible(); }, [&] { rig.CloseWindow(tester); }}});
    rig.ChooseMenu(rig.Main().mnuTestermode);
    ASSERT_TRUE(rig.Until([&] { return rig.PlanDone() && !tester.Visible(); }))
        << "steps done: " << rig.StepsDone();
    EXPECT_TRUE(onTop) << seen;
}

}  // namespace
