// Showing, hiding and unloading forms: modal nesting, re-activation, unloading under a waiting
// handler, QueryUnload, and the rules for unloaded and modal forms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/form_fixture.h"
#include "ui/error.h"
#include "ui/form_run.h"

namespace {

using Log = std::vector<std::string>;

class FormLifecycleTest : public FormTest {
protected:
    std::unique_ptr<LoggingForm> main = ui::MakeForm<LoggingForm>(app, "Main", log);
    std::unique_ptr<LoggingForm> dlgA = ui::MakeForm<LoggingForm>(app, "A", log);
    std::unique_ptr<LoggingForm> dlgB = ui::MakeForm<LoggingForm>(app, "B", log);
};

// A timer handler shows A modal, A's button shows B modal; hiding B makes A active again and
// fires its Activate, unloading A makes the main window active again. Every modal show returns
// only when its form went away, innermost first.
TEST_F(FormLifecycleTest, ModalInsideModalInsideTimerHandlerReactivatesOnTheWayBack) {
    int depthAtB = -1;
    bool timerDone = false;
    bool bReturned = false;
    main->Timer1.SetInterval(100);
    main->onTimer = [&] {
        main->Timer1.SetEnabled(false);
        dlgA->Show(ui::ShowMode::Modal);
        log.push_back("timer: A returned");
        timerDone = true;
    };
    dlgA->onOk = [&] {
        dlgB->Show(ui::ShowMode::Modal);
        log.push_back("A: B returned");
        bReturned = true;
    };
    dlgB->onActivate = [&] { depthAtB = loop.Depth(); };
    dlgB->onOk = [&] { dlgB->Hide(); };
    dlgA->onCancel = [&] { dlgA->Unload(); };

    main->Show();
    main->Timer1.SetEnabled(true);
    // A person: OK in A once it is up, OK in B, then Cancel in A once it is active again.
    loop.When([&] { return dlgA->IsActive(); }, [&] { dlgA->cmdOk.ClickByUser(); });
    loop.When([&] { return dlgB->IsActive(); }, [&] { dlgB->cmdOk.ClickByUser(); });
    loop.When([&] { return bReturned && dlgA->IsActive(); },
              [&] { dlgA->cmdCancel.ClickByUser(); });
    loop.WaitUntil([&] { return timerDone; });

    EXPECT_EQ(
        LogOf({"Main.Activate", "Main.Deactivate", "A.", "B.", "timer", "A:"}),
        (Log{"Main.Activate", "A.Load", "A.Resize", "Main.Deactivate", "A.Activate",
             "A.cmdOk.Click", "B.Load", "B.Resize", "A.Deactivate", "B.Activate", "B.cmdOk.Click",
             "B.Deactivate", "A.Activate", "A: B returned", "A.cmdCancel.Click", "A.QueryUnload(1)",
             "A.Unload", "Main.Activate", "timer: A returned"}));
    EXPECT_GE(depthAtB, 2);  // B came up inside A's nested loop inside the timer's turn
    EXPECT_EQ(app.ActiveForm(), main.get());
    EXPECT_EQ(app.ModalForm(), nullptr);
    EXPECT_FALSE(dlgA->Loaded());
    EXPECT_TRUE(dlgB->Loaded());  // hidden, not unloaded
}

// The system unloads a window from another window's timer (a lost connection) while the
// window's own handler sits in a wait loop: the wait ends, the handler returns normally, the
// modal show returns, and the window is back at its design values.
TEST_F(FormLifecycleTest, UnloadingAFormWhoseHandlerWaitsEndsTheWaitAndResetsIt) {
    bool handlerReturned = false;
    bool showReturned = false;
    dlgA->onOk = [&] {
        dlgA->lblInfo.SetCaption("busy");
        while (dlgA->Loaded()) loop.DoEvents();  // waits for an answer that never comes
        handlerReturned = true;
    };
    main->Timer1.SetInterval(5000);
    main->onTimer = [&] {
        main->Timer1.SetEnabled(false);
        dlgA->Unload();
    };

    main->Show();
    loop.When([&] { return dlgA->IsActive(); },
              [&] {
                  dlgA->txtName.TypeText("Tester");
                  main->Timer1.SetEnabled(true);
                  dlgA->cmdOk.ClickByUser();
              });
    dlgA->Show(ui::ShowMode::Modal);
    showReturned = true;

    EXPECT_TRUE(handlerReturned);
    EXPECT_TRUE(showReturned);
    EXPECT_EQ(Now(), 5000);
    EXPECT_FALSE(dlgA->Loaded());
    EXPECT_FALSE(dlgA->Visible());
    EXPECT_EQ(dlgA->lblInfo.Caption(), "design");
    EXPECT_EQ(dlgA->txtName.Text(), "");
    EXPECT_EQ(dlgA->designRuns, 2);
    EXPECT_EQ(app.ActiveForm(), main.get());
    EXPECT_EQ(app.LoadedForms(), (std::vector<ui::Form*>{main.get()}));
}

TEST_F(FormLifecycleTest, QueryUnloadCancelKeepsTheFormAndMayHideItInstead) {
    main->Show();
    dlgA->Show();
    dlgA->onQueryUnload = [&](bool& cancel, ui::UnloadMode mode) {
        if (mode == ui::UnloadMode::FormControlMenu) {
            cancel = true;
            dlgA->Hide();  // the "hide instead of closing" windows
        }
    };

    EXPECT_FALSE(dlgA->CloseByUser());
    EXPECT_TRUE(dlgA->Loaded());
    EXPECT_FALSE(dlgA->Visible());
    EXPECT_EQ(app.ActiveForm(), main.get());
    EXPECT_EQ(log.back(), "Main.Activate");

    // Code may still unload it; Unload from code passes mode 1 and is not cancelled here.
    EXPECT_TRUE(dlgA->Unload());
    EXPECT_FALSE(dlgA->Loaded());
    EXPECT_EQ(LogOf({"A.QueryUnload"}), (Log{"A.QueryUnload(0)", "A.QueryUnload(1)"}));
}

TEST_F(FormLifecycleTest, WritingAControlOfAnUnloadedFormLoadsNothingAndIsKeptForTheShow) {
    dlgA->lblInfo.SetCaption("from the language file");
    dlgA->txtName.SetText("x");
    dlgA->SetCaption("Titel");
    dlgA->Timer1.SetInterval(10);
    dlgA->Timer1.SetEnabled(true);
    loop.WaitFor(100);

    EXPECT_FALSE(dlgA->Loaded());
    EXPECT_FALSE(dlgA->Visible());
    EXPECT_TRUE(log.empty());  // no Load, and the timer of an unloaded form does not fire
    EXPECT_TRUE(app.LoadedForms().empty());

    int ticks = 0;
    dlgA->onTimer = [&] { ++ticks; };
    dlgA->Show();
    loop.WaitFor(35);
    EXPECT_EQ(dlgA->lblInfo.Caption(), "from the language file");
    EXPECT_EQ(dlgA->Caption(), "Titel");
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(LogOf({"A.Load"}), (Log{"A.Load"}));

    dlgA->Unload();
    loop.WaitFor(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(dlgA->lblInfo.Caption(), "design");
    EXPECT_EQ(dlgA->Caption(), "A caption");
}

TEST_F(FormLifecycleTest, ModelessWhileModalIsAnErrorUnlessTheModalFormHidItself) {
    main->Show();
    int error = 0;
    dlgA->onOk = [&] {
        try {
            dlgB->Show();
        } catch (const ui::Error& e) {
            error = e.Number();
        }
        // The chooser's way: hide, show the modeless box, wait for it, show itself again.
        dlgA->Hide();
        dlgB->Show();
        loop.WaitUntil([&] { return !dlgB->Visible(); });
        dlgA->Show(ui::ShowMode::Modal);
    };
    dlgB->onOk = [&] { dlgB->Hide(); };
    loop.When([&] { return dlgA->IsActive(); }, [&] { dlgA->cmdOk.ClickByUser(); });
    loop.When([&] { return dlgB->IsActive(); }, [&] { dlgB->cmdOk.ClickByUser(); });
    loop.When([&] { return dlgA->IsActive() && !dlgB->Visible() && dlgB->Loaded(); },
              [&] { dlgA->cmdCancel.ClickByUser(); });
    dlgA->onCancel = [&] { dlgA->Unload(); };
    dlgA->Show(ui::ShowMode::Modal);

    EXPECT_EQ(error, ui::error_number::kModelessWhileModal);
    EXPECT_FALSE(dlgA->Loaded());
    EXPECT_EQ(app.ModalForm(), nullptr);

    dlgB->Show();
    try {
        dlgB->Show(ui::ShowMode::Modal);
        ADD_FAILURE() << "a visible modeless form was shown modal";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), ui::error_number::kFormAlreadyShownModal);
    }
}

TEST_F(FormLifecycleTest, InputToAFormBehindAModalFormIsRefused) {
    main->Show();
    loop.When([&] { return dlgA->IsActive(); },
              [&] {
                  EXPECT_THROW(main->cmdOk.ClickByUser(), ui::InputRefused);
                  EXPECT_THROW(main->PressKey(ui::vk::kEscape), ui::InputRefused);
                  dlgA->Hide();
              });
    dlgA->Show(ui::ShowMode::Modal);
    EXPECT_NO_THROW(main->cmdOk.ClickByUser());
}

TEST_F(FormLifecycleTest, AnExitRequestUnwindsAModalShow) {
    main->Show();
    loop.When([&] { return dlgA->IsActive(); }, [&] { dlgB->Show(ui::ShowMode::Modal); });
    loop.When([&] { return dlgB->IsActive(); }, [&] { loop.RequestExit(); });

    EXPECT_THROW(dlgA->Show(ui::ShowMode::Modal), ui::ExitRequested);
    EXPECT_EQ(app.ModalForm(), nullptr);
    // The program's end unloads what is left.
    EXPECT_TRUE(app.UnloadAll(ui::UnloadMode::AppWindows));
    EXPECT_TRUE(app.LoadedForms().empty());
}

TEST_F(FormLifecycleTest, LoadedFormsKeepLoadOrderAndHidingTheActiveFormFiresDeactivate) {
    dlgB->Load();
    main->Show();
    dlgA->Show();
    EXPECT_EQ(app.LoadedForms(), (std::vector<ui::Form*>{dlgB.get(), main.get(), dlgA.get()}));
    EXPECT_EQ(app.FormsInZOrder(), (std::vector<ui::Form*>{dlgA.get(), main.get()}));

    log.clear();
    dlgA->Hide();
    EXPECT_EQ(log, (Log{"A.Deactivate", "Main.Activate"}));
    log.clear();
    dlgA->Show();
    main->Unload();  // not the active one: no re-activation
    EXPECT_EQ(log, (Log{"Main.Deactivate", "A.Activate", "Main.QueryUnload(1)", "Main.Unload"}));
}

// An owned form stays in front of its owner however the owner comes to the front (shown again,
// raised, as a person's activation raises it), and goes behind another form like any other.
TEST_F(FormLifecycleTest, AnOwnedFormStaysInFrontOfItsOwner) {
    main->Show();
    dlgA->Show();
    dlgB->SetOwner(dlgA.get());
    dlgB->Show();
    EXPECT_EQ(dlgB->Owner(), dlgA.get());
    using Order = std::vector<ui::Form*>;
    const Order bVorA{dlgB.get(), dlgA.get(), main.get()};

    main->ZOrder(0);
    EXPECT_EQ(app.FormsInZOrder(), (Order{main.get(), dlgB.get(), dlgA.get()}));
    dlgA->ZOrder(0);
    EXPECT_EQ(app.FormsInZOrder(), bVorA);
    main->ZOrder(0);
    dlgA->Show();
    EXPECT_EQ(app.FormsInZOrder(), bVorA);

    // A form that would own its owner is refused; a form cannot own itself.
    dlgA->SetOwner(dlgB.get());
    EXPECT_EQ(dlgA->Owner(), nullptr);
    dlgB->SetOwner(dlgB.get());
    EXPECT_EQ(dlgB->Owner(), nullptr);

    // Unloading ends the ownership.
    dlgB->SetOwner(dlgA.get());
    dlgB->Unload();
    EXPECT_EQ(dlgB->Owner(), nullptr);
}

TEST_F(FormLifecycleTest, InnerSizeFollowsBorderCaptionAndMenuBar) {
    struct Case {
        ui::FormBorder border;
        bool menu;
        double scaleWidth;
        double scaleHeight;
    };
    struct MenuForm : ui::Form {
        using Form::Form;
        ui::Menu mnuFile{*this, "mnuFile"};
        ui::Menu mnuFileExit{*this, "mnuFileExit", &mnuFile};
        int resizes = 0;
        void OnResize() override { ++resizes; }
    };
    auto form = ui::MakeForm<MenuForm>(app, "frmMenu");
    form->Move(0, 0, 6000, 4000);
    for (const Case& c : {Case{ui::FormBorder::Sizable, true, 5880, 3310},
                          Case{ui::FormBorder::Sizable, false, 5880, 3595},
                          Case{ui::FormBorder::FixedDialog, false, 5910, 3625},
                          Case{ui::FormBorder::FixedToolWindow, false, 5910, 3670},
                          Case{ui::FormBorder::None, true, 6000, 4000}}) {
        form->SetBorderStyle(c.border);
        form->mnuFile.SetVisible(c.menu);
        EXPECT_EQ(form->ScaleWidth(), c.scaleWidth) << static_cast<int>(c.border);
        EXPECT_EQ(form->ScaleHeight(), c.scaleHeight) << static_cast<int>(c.border);
    }
    EXPECT_EQ(form->resizes, 0);  // not loaded: nothing fires

    form->Load();
    form->SetBorderStyle(ui::FormBorder::Sizable);
    form->mnuFile.SetVisible(false);
    form->mnuFileExit.SetVisible(false);  // a submenu leaves the menu bar as it is
    form->SetHeight(4000);                // no change
    form->SetWidth(7000);
    EXPECT_EQ(form->resizes, 3);
    form->SetWindowState(ui::WindowState::Maximized);
    EXPECT_EQ(form->resizes, 4);
    EXPECT_EQ(form->ScaleWidth(), app.ScreenWidth());
    EXPECT_THROW(form->SetWidth(100), ui::Error);
}

// A handler's run is over once its window was unloaded or closed by hiding, also when the
// window is open again by the time the wait returns; an input lock gives the controls back
// only to a run that is still current.
TEST_F(FormLifecycleTest, ARunIsOverAfterAnUnloadOrEndRunsEvenWhenTheWindowIsOpenAgain) {
    struct Fall {
        const char* name;
        std::function<void(LoggingForm&)> schliessen;
        bool vorbei;
    };
    const Fall faelle[] = {
        {"nothing", [](LoggingForm&) {}, false},
        {"hidden", [](LoggingForm& f) { f.Hide(); }, false},
        {"unloaded", [](LoggingForm& f) { f.Unload(); }, true},
        {"unloaded and shown again",
         [](LoggingForm& f) {
             f.Unload();
             f.Show();
         },
         true},
        {"closed by hiding",
         [](LoggingForm& f) {
             f.EndRuns();
             f.Hide();
         },
         true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        main->Show();
        bool aktuell = false;
        bool knopfWaehrend = true;
        main->cmdOk.OnClick = [&] {
            const ui::FormRun lauf(*main);
            const ui::InputLock sperre(lauf, {&main->cmdOk});
            knopfWaehrend = main->cmdOk.Enabled();
            loop.At(Now() + 100, [&] { f.schliessen(*main); });
            loop.WaitFor(200);
            aktuell = lauf.Current();
        };
        main->cmdOk.ClickByUser();
        EXPECT_FALSE(knopfWaehrend);
        EXPECT_EQ(aktuell, !f.vorbei);
        // The lock gave the button back to a current run; a reset window has its design state.
        EXPECT_TRUE(main->cmdOk.Enabled());
        main->Unload();
    }
}

// An error that escapes a handler run on input or by a timer goes to the guard with its window;
// the exit request and a refused input pass through, and without a guard every error does.
TEST_F(FormLifecycleTest, AHandlersErrorGoesToTheGuardWithItsWindow) {
    std::vector<std::string> gemeldet;
    main->Show();
    const auto wirft = [] { throw std::out_of_range("planted"); };
    EXPECT_THROW(app.RunHandler(*main, wirft), std::out_of_range);
    app.SetHandlerErrorGuard([&](ui::Form& f, const std::exception& e) {
        gemeldet.push_back(f.Name() + ": " + e.what());
    });
    EXPECT_NO_THROW(app.RunHandler(*main, wirft));
    EXPECT_THROW(app.RunHandler(*main, [] { throw ui::ExitRequested(); }), ui::ExitRequested);
    EXPECT_THROW(app.RunHandler(*main, [] { throw ui::InputRefused("gone"); }), ui::InputRefused);
    main->onTimer = [] { throw ui::Error(ui::error_number::kSubscriptOutOfRange, "timer"); };
    main->Timer1.SetInterval(100);
    main->Timer1.SetEnabled(true);
    loop.WaitFor(150);
    main->Timer1.SetEnabled(false);
    EXPECT_EQ(gemeldet, (std::vector<std::string>{"Main: planted", "Main: timer"}));
    app.SetHandlerErrorGuard({});
}

}  // namespace
