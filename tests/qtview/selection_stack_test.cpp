// The parameter selection comes back in front of the main window each time its editor closes,
// as a person sees it: every click of the round (the module list of the selection and its entry,
// ok, a value cell, the write button, the editor's Abbruch) and every key goes to the X server,
// so the window manager sees it first and decides, as for a person, what it focuses and raises;
// and the window manager's answer to the editor going reaches Qt before the view shows the
// selection, as the program's own loop lets it where it paces its syncs. After each close, once
// the window manager shows the window the program activated, its stacking
// (_NET_CLIENT_LIST_STACKING) must hold the selection above the main window, and the selection
// must have the keyboard. Ten closes of each editor: plain, after a write and after a write that
// found nothing changed ("Keine Änderung, nichts geschrieben"). These tests need an X server
// with a window manager (xvfb-run with openbox, where CTest runs them); on the offscreen
// platform they are skipped.
#include <string>

#include "editor_at_window_manager.h"
#include "tests/support/case_names.h"

namespace {

constexpr int kSchliessungen = 10;

// How the editor is left: at once, after a write, after a write that found nothing to send.
enum class Schlussart { Sofort, NachSchreiben, OhneAenderung };

class SelectionStackTest : public editorwm::EditorAtWindowManager,
                           public ::testing::WithParamInterface<editorwm::Stapelfall> {
protected:
    const editorwm::Stapelfall& Fall() const override { return GetParam(); }
};

TEST_P(SelectionStackTest, TheSelectionComesBackInFrontOfTheMainWindowAfterEachClose) {
    if (Kopf()) rig->Machine().State().identity.greetingStatus = 1;
    ASSERT_TRUE(rig->Connect(0));
    parameter::Auswahlfenster& wahl = Wahl();
    parameter::frmparameter_modul& editor = Editor();
    const int eintrag = AuswahlOeffnen();
    ASSERT_GE(eintrag, 0);
    StandarddateiMeldungenSchliessen();

    int vorne = 0;
    std::string gesehen;
    for (int schliessung = 0; schliessung < kSchliessungen; ++schliessung) {
        const auto art = static_cast<Schlussart>(schliessung % 3);
        SCOPED_TRACE("close " + std::to_string(schliessung + 1));
        Oeffnen(eintrag);
        ASSERT_FALSE(HasFatalFailure());
        if (art != Schlussart::Sofort)
            Schreiben(art == Schlussart::NachSchreiben ? editorwm::Schreibart::Geaendert
                                                       : editorwm::Schreibart::OhneAenderung);
        ASSERT_FALSE(HasFatalFailure());
        Klick(editor.Abbruch);
        ASSERT_TRUE(Until([&] { return !editor.Visible() && wahl.Visible(); }));
        ASSERT_TRUE(Until([&] { return Ruhig(); })) << Stapel();
        if (Ueber(wahl, rig->Main()) && person->ActiveWindow() == IdOf(wahl)) {
            ++vorne;
            continue;
        }
        gesehen += "\nclose " + std::to_string(schliessung + 1) + ": " + Stapel();
        // Brought to the front again by the program for the next round (a person would look
        // for it in the window list), so that the count goes on.
        rig->Loop().Post([&wahl] {
            wahl.ZOrder(0);
            wahl.SetFocus();
        });
        ASSERT_TRUE(Until([&] { return Ruhig() && Oben(wahl); })) << Stapel();
    }
    EXPECT_EQ(vorne, kSchliessungen) << "the selection in front after " << vorne << " of "
                                     << kSchliessungen << " closes; bottom to top:" << gesehen;
    Klick(wahl.Abbruch);
    EXPECT_TRUE(Until([&] { return !wahl.Visible(); }));
}

INSTANTIATE_TEST_SUITE_P(Editors, SelectionStackTest,
                         ::testing::Values(editorwm::Stapelfall{"STM32 head T350K Kopf-CPU",
                                                                sim::Family::Stm32Head, 150, 1},
                                           editorwm::Stapelfall{"standard TV/X 260/470 Fahrmodul",
                                                                sim::Family::Standard, 0, 1}),
                         testsupport::FallName());

}  // namespace
