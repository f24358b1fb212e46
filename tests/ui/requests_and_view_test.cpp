// Requests to the person (common dialogs, message box) and what the view learns from the
// model: change stamps and load notifications.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/form_fixture.h"

namespace {

// The form the dialogs and the view are tried on. A view's sync lists changed controls in the
// order of Controls(), which here shows lblB before grd, as they are declared.
struct DialogForm : ui::Form {
    using Form::Form;
    ui::CommonDialog dlgFile{*this, "dlgFile"};
    ui::Label lblA{*this, "lblA"};
    ui::Label lblB{*this, "lblB"};
    ui::FlexGrid grd{*this, "grd"};
    ui::Timer tmr{*this, "tmr"};
};

class RequestsTest : public FormTest {
protected:
    std::unique_ptr<DialogForm> form = ui::MakeForm<DialogForm>(app, "frmDialog");
    // Bound to a member of form, so it has to be declared after it.
    ui::CommonDialog& dlg = form->dlgFile;
};

TEST_F(RequestsTest, OpenDialogAnsweredByTheTestAnswerer) {
    std::vector<std::string> seen;
    // The answerer runs inside ShowOpen(), which therefore returns with the answer already in
    // place and leaves no pending request. It sees the folder and filter set on the dialog
    // beforehand.
    app.SetRequestAnswerer([&](ui::Request& r) {
        seen.push_back(r.initDir + "|" + r.filter);
        r.AcceptFile("C:\\Daten\\werte.cl1", 2);
    });
    dlg.SetInitDir("C:\\Daten");
    dlg.SetFilter("Alle|*.*|Parameter|*.cl1");
    dlg.ShowOpen();
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\Daten|Alle|*.*|Parameter|*.cl1"}));
    EXPECT_EQ(dlg.FileName(), "C:\\Daten\\werte.cl1");
    EXPECT_EQ(dlg.FileTitle(), "werte.cl1");
    EXPECT_EQ(dlg.FilterIndex(), 2);
    EXPECT_TRUE(app.PendingRequests().empty());
}

TEST_F(RequestsTest, AMultipleSelectionGivesEveryChosenFileByItsFullPath) {
    app.SetRequestAnswerer([](ui::Request& r) {
        // Tests the one bit only, so other bits in the flags do not matter.
        EXPECT_EQ(r.flags & ui::dialog_flag::kAllowMultiSelect, ui::dialog_flag::kAllowMultiSelect);
        r.AcceptFiles("C:\\Daten\\", {"a b.hex", "c.hex"});
    });
    dlg.SetFlags(0x80206);
    dlg.ShowOpen();
    // The folder was given with a closing backslash: it is not doubled in the full paths and is
    // missing from FileFolder(). FileName() is the first file of the selection.
    EXPECT_EQ(dlg.FileNames(),
              (std::vector<std::string>{"C:\\Daten\\a b.hex", "C:\\Daten\\c.hex"}));
    EXPECT_EQ(dlg.FileFolder(), "C:\\Daten");
    EXPECT_EQ(dlg.FileTitles(), (std::vector<std::string>{"a b.hex", "c.hex"}));
    EXPECT_EQ(dlg.FileName(), "C:\\Daten\\a b.hex");

    // A host folder keeps its own separator; a single answer is a list of one.
    app.SetRequestAnswerer([](ui::Request& r) { r.AcceptFiles("/srv/x", {"y.hex"}); });
    dlg.ShowOpen();
    EXPECT_EQ(dlg.FileNames(), std::vector<std::string>{"/srv/x/y.hex"});
    app.SetRequestAnswerer([](ui::Request& r) { r.AcceptFile("C:\\Daten\\werte.cl1"); });
    dlg.ShowOpen();
    EXPECT_EQ(dlg.FileTitles(), std::vector<std::string>{"werte.cl1"});

    app.SetRequestAnswerer([](ui::Request& r) { r.Cancel(); });
    dlg.ShowOpen();
    // A cancelled dialog also clears the files of the answer before it.
    EXPECT_TRUE(dlg.FileNames().empty());
}

TEST_F(RequestsTest, CancelRaisesTheCancelErrorOrLeavesTheNameEmpty) {
    app.SetRequestAnswerer([](ui::Request& r) { r.Cancel(); });
    // A name from before must not survive the cancel, or a caller that tests for an empty name
    // would save to it.
    dlg.SetFileName("alt.cl1");
    dlg.ShowSave();
    EXPECT_EQ(dlg.FileName(), "");

    // With this set, the same cancel arrives as an error with its own number instead of an empty
    // name.
    dlg.SetCancelError(true);
    try {
        dlg.ShowSave();
        ADD_FAILURE() << "cancel raised nothing";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Number(), ui::error_number::kCancelSelected);
    }
}

// An answer that comes later: the program waits in a nested loop, its timers keep running and
// its windows take no input meanwhile.
TEST_F(RequestsTest, WaitingForAnAnswerKeepsTheLoopRunningAndBlocksInput) {
    form->Show();
    int ticks = 0;
    form->tmr.OnTimer = [&] { ++ticks; };
    form->tmr.SetInterval(500);
    bool inputBlocked = false;
    // Planned before ShowOpen(), because that call does not return until the request is answered.
    // No answerer is set here, so the request stays in PendingRequests() for this callback to
    // find.
    loop.At(2000, [&] {
        inputBlocked = !form->AcceptsInput();
        ASSERT_EQ(app.PendingRequests().size(), 1u);
        app.PendingRequests().front()->AcceptFile("/tmp/x.bin");
    });
    dlg.ShowOpen();
    EXPECT_EQ(Now(), 2000);
    // Ticks at 500, 1000, 1500 and 2000: the one that falls together with the answer still counts.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(inputBlocked);
    EXPECT_EQ(dlg.FileName(), "/tmp/x.bin");
    EXPECT_TRUE(form->AcceptsInput());
}

TEST_F(RequestsTest, MsgBoxClosedWithoutAnAnswerCountsAsItsCancelChoice) {
    app.SetRequestAnswerer([](ui::Request& r) { r.Cancel(); });
    // A box with Yes and No takes No for a cancel; one with only OK gives OK.
    EXPECT_EQ(app.MsgBox("Weiter?", ui::msgbox::kYesNo), ui::msgbox::kNo);
    EXPECT_EQ(app.MsgBox("Hinweis"), ui::msgbox::kOk);
    app.SetRequestAnswerer([](ui::Request& r) { r.Answer(ui::msgbox::kYes); });
    EXPECT_EQ(app.MsgBox("Weiter?", ui::msgbox::kYesNo), ui::msgbox::kYes);
}

// A view that keeps the stamp it last synced, as README-view.md describes.
class RecordingView : public ui::ViewObserver {
public:
    void FormLoaded(ui::Form& f) override { events.push_back("loaded " + f.Name()); }
    void FormUnloaded(ui::Form& f) override { events.push_back("unloaded " + f.Name()); }
    // Answers within the notification, so the ShowOpen() that posted the request can go on without
    // an answerer.
    void RequestPosted(ui::Request& r) override {
        events.push_back("request");
        r.AcceptFile("from the view");
    }

    // The controls a sync would re-read.
    std::vector<std::string> Sync(const ui::App& app) {
        std::vector<std::string> changed;
        for (ui::Form* f : app.Forms()) {
            // A form's LastChange() covers its controls too, so a form without news is passed over
            // without looking at each control. Version() is the form's own stamp and does not move
            // when a control changes.
            if (f->LastChange() <= seen) continue;
            if (f->Version() > seen) changed.push_back(f->Name());
            for (ui::Control* c : f->Controls()) {
                if (c->Version() > seen) changed.push_back(c->Name());
            }
        }
        // Taken after the walk, as the mark for the next sync; moving it earlier would hide every
        // change from the comparisons above.
        seen = app.ChangeStamp();
        return changed;
    }

    std::vector<std::string> events;
    // Zero lies below any stamp given so far, so a first sync takes in whatever has been stamped.
    std::uint64_t seen = 0;
};

TEST_F(RequestsTest, TheViewSyncsOnlyWhatChanged) {
    RecordingView view;
    // Set before Show(), which is what loads the form; otherwise the "loaded" event would be
    // missed.
    app.SetView(&view);
    form->Show();
    // The result is dropped on purpose: this call only sets the mark that the following ones are
    // measured from.
    view.Sync(app);

    EXPECT_TRUE(view.Sync(app).empty());
    form->lblB.SetCaption("neu");
    // The second call sets the same value. Even two real changes would give the name once, since a
    // sync compares stamps and does not count changes.
    form->lblB.SetCaption("neu");
    form->grd.SetTextMatrix(1, 1, "x");
    EXPECT_EQ(view.Sync(app), (std::vector<std::string>{"lblB", "grd"}));
    form->lblA.SetCaption("");  // the value it had: nothing changed
    EXPECT_TRUE(view.Sync(app).empty());
    form->SetCaption("Titel");
    EXPECT_EQ(view.Sync(app), (std::vector<std::string>{"frmDialog"}));

    dlg.ShowOpen();
    EXPECT_EQ(dlg.FileName(), "from the view");
    form->Unload();
    EXPECT_EQ(view.events,
              (std::vector<std::string>{"loaded frmDialog", "request", "unloaded frmDialog"}));
    // The view lives on this test's stack while app belongs to the fixture and outlives it, so the
    // pointer is taken back before the view goes.
    app.SetView(nullptr);
}

}  // namespace
