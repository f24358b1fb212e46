// The red notice of a parameter write the line cut stays in front until a person reads it, as
// the window manager shows it: the notice at the cut, and again at the editor's next opening,
// where the selection, and on a standard machine the editor too, come up after it. Every click
// goes through the X server (see editor_at_window_manager.h); the window manager's stacking must
// hold the notice above every window of the program, the screen must show its red where its text
// stands, and its OK, clicked there, must close it and leave the editor in front with the
// keyboard.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "editor_at_window_manager.h"
#include "qtview/convert.h"
#include "shell/frm_meldung.h"
#include "tests/support/case_names.h"

namespace {

// An editor whose write the line cuts.
struct Schnittfall {
    editorwm::Stapelfall editor;
    std::uint8_t befehl;  // the write request the cable is pulled at ...
    int nterBefehl;       // ... the nth of them
    // At the next opening the editor comes up while the notice stands, behind it (else only
    // after its OK, with the selection behind the notice).
    bool editorDahinter;
};
void PrintTo(const Schnittfall& f, std::ostream* os) { *os << f.editor.name; }

class CutNoticeStackTest : public editorwm::EditorAtWindowManager,
                           public ::testing::WithParamInterface<Schnittfall> {
protected:
    const editorwm::Stapelfall& Fall() const override { return GetParam().editor; }

    shell::frmMeldung& Box() { return rig->Window<shell::frmMeldung>(); }
    bool SchnittmeldungSteht() {
        return Box().Visible() && Box().Labelmeldung.Caption().starts_with(rig->Text(37, 1) + "\n");
    }

    // What the window manager showed while the notice stood.
    struct Befund {
        bool gesehen = false;
        bool oben = false;              // on top of its stacking
        bool ueberDenFenstern = false;  // above the editor and the selection, where shown
        std::optional<QRgb> pixel;      // the screen where the notice's text stands ...
        QRgb rot = 0;                   // ... and the notice's own colour there
        std::string stapel;
    };

    bool Verwaltet(const ui::Form& form) {
        const std::vector<xperson::XServerPerson::Window> s = person->Stacking();
        return form.Visible() && std::find(s.begin(), s.end(), IdOf(form)) != s.end();
    }
    bool UeberDenFenstern() {
        for (const ui::Form* fenster :
             {static_cast<const ui::Form*>(&Editor()), static_cast<const ui::Form*>(&Wahl())})
            if (fenster->Visible() && !Ueber(Box(), *fenster)) return false;
        return true;
    }

    // The notice is read where it comes, inside whatever wait of the program runs then (the
    // write's, or the editor's opening): once it stands (with the editor's window managed, when
    // `mitEditor`), as the window manager has it after everything the program asked of it. It
    // is judged once it has stood in front for a moment, or after a longer while when it never
    // does; its OK is then clicked through the window manager, or, were it covered, its title
    // bar closed so that the run goes on.
    void NoticeLesen(bool mitEditor, Befund& befund) {
        using Uhr = std::chrono::steady_clock;
        auto steht = std::make_shared<std::optional<Uhr::time_point>>();
        auto vorne = std::make_shared<std::optional<Uhr::time_point>>();
        rig->Plan({
            {[this, mitEditor, steht, vorne] {
                 if (!SchnittmeldungSteht() || (mitEditor && !Verwaltet(Editor()))) return false;
                 QWidget* ok = rig->WidgetOf(Box().Button[0]);
                 QGuiApplication::sync();
                 if (ok == nullptr || !person->WindowManagerRoundTrip(
                                          static_cast<int>(editorwm::kAnswerGuard.count())))
                     return false;
                 const Uhr::time_point jetzt = Uhr::now();
                 if (!*steht) *steht = jetzt;
                 const QWidget* fenster = ok->window();
                 const bool still = person->Origin(static_cast<xperson::XServerPerson::Window>(
                                        fenster->winId())) == fenster->mapToGlobal(QPoint(0, 0));
                 if (!still || !Oben(Box()) || !UeberDenFenstern()) {
                     zuletzt_ = std::string(still ? "" : "moving; ") + Stapel();
                     vorne->reset();
                     return jetzt - **steht > kUrteilSpaetestens;
                 }
                 if (!*vorne) *vorne = jetzt;
                 return jetzt - **vorne >= kVorneGehalten;
             },
             [this, &befund] {
                 befund.gesehen = true;
                 befund.oben = Oben(Box());
                 befund.ueberDenFenstern = UeberDenFenstern();
                 befund.stapel = Stapel();
                 QWidget* text = rig->WidgetOf(Box().Labelmeldung);
                 befund.rot = qtview::ToQColor(Box().Labelmeldung.BackColor()).rgb();
                 if (text != nullptr)
                     befund.pixel = person->ScreenPixel(text->mapToGlobal(QPoint(2, 2)));
                 if (befund.oben) {
                     QWidget* ok = rig->WidgetOf(Box().Button[0]);
                     person->Click(ok->mapToGlobal(ok->rect().center()));
                 } else {
                     rig->CloseWindow(Box());
                 }
             },
             kSchrittGrenze},
            {[this] { return !SchnittmeldungSteht(); }, [] {}, kSchrittGrenze},
        });
    }

    void Pruefen(const Befund& befund, const char* wann) {
        SCOPED_TRACE(wann);
        ASSERT_TRUE(befund.gesehen);
        EXPECT_TRUE(befund.oben) << befund.stapel;
        EXPECT_TRUE(befund.ueberDenFenstern) << befund.stapel;
        EXPECT_EQ(befund.pixel.value_or(0), befund.rot)
            << "the screen where the notice's text stands; " << befund.stapel;
    }

    // Real time the window manager is given to show the notice in front, and how long it must
    // then stay there (a window of the program raised after it would cover it meanwhile).
    static constexpr std::chrono::milliseconds kUrteilSpaetestens{4000};
    static constexpr std::chrono::milliseconds kVorneGehalten{1000};
    // Program time a step may wait: the cut is noticed after the answer's retries.
    static constexpr std::int64_t kSchrittGrenze = 600000;
    std::string zuletzt_;  // how the notice stood when last seen not in front
};

TEST_P(CutNoticeStackTest, TheNoticeStaysInFrontUntilItsOkAlsoOfTheEditorOpenedAfterIt) {
    if (Kopf()) rig->Machine().State().identity.greetingStatus = 1;
    ASSERT_TRUE(rig->Connect(0));
    StandarddateiMeldungenSchliessen();
    int eintrag = AuswahlOeffnen();
    ASSERT_GE(eintrag, 0);
    ASSERT_NO_FATAL_FAILURE(Oeffnen(eintrag));

    // Another value written; the cable is pulled in the middle of the write.
    ASSERT_NO_FATAL_FAILURE(WertAendern());
    rig->Machine().PullCableAtRequest(GetParam().nterBefehl, GetParam().befehl);
    Befund beimSchnitt;
    NoticeLesen(false, beimSchnitt);
    Klick(Editor().WriteMaschine);
    ASSERT_TRUE(Until([&] { return rig->PlanDone(); })) << zuletzt_;
    Pruefen(beimSchnitt, "at the cut");

    // The cable back, connected again once the lost-link message has gone by itself.
    ASSERT_TRUE(rig->Until([&] { return !Box().Visible(); })) << Box().Labelmeldung.Caption();
    rig->Machine().PlugCable();
    ASSERT_TRUE(rig->Connect(0));

    // The next opening says the cut again, in front of the selection and of the editor where it
    // comes up meanwhile.
    eintrag = AuswahlOeffnen();
    ASSERT_GE(eintrag, 0);
    Befund beimOeffnen;
    NoticeLesen(GetParam().editorDahinter, beimOeffnen);
    ASSERT_NO_FATAL_FAILURE(Waehlen(eintrag));
    ASSERT_TRUE(Until([&] { return rig->PlanDone(); })) << zuletzt_;
    Pruefen(beimOeffnen, "at the next opening");
    // Read: the editor in front with the keyboard.
    EXPECT_TRUE(Until([&] { return Editor().Visible() && Ruhig() && Oben(Editor()); })) << Stapel();
    EXPECT_FALSE(SchnittmeldungSteht());
}

const Schnittfall kSchnittfaelle[] = {
    {{"STM32 head T350K Kopf-CPU, cut after piece 2 of 5", sim::Family::Stm32Head, 150, 1},
     comm::KommandoSchreiben16Anfrage,
     3,
     false},
    {{"standard TV/X 260/470 Fahrmodul, cut before its commit", sim::Family::Standard, 0, 1},
     comm::KommandoSchreibenErgebnis,
     1,
     true},
};

INSTANTIATE_TEST_SUITE_P(Editors, CutNoticeStackTest, ::testing::ValuesIn(kSchnittfaelle),
                         testsupport::FallName());

}  // namespace
