// The message box: its layout per text and button kind, the keys, closing, the colour kinds,
// one answer per call when questions nest, and the error path.
#include <functional>
#include <optional>
#include <vector>

#include "shell/not_yet_realized.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shell::Meldungsergebnis;
namespace antwort = shell::antwort;

class MessageBoxTest : public ShellTest {};

struct Auslegung {
    const char* text;
    int knopfArt;
    int zeilen;
};

TEST_F(MessageBoxTest, LaysTheBoxOutForTheTextAndTheButtons) {
    const Auslegung faelle[] = {
        {"Kurz", 0, 1},
        {"Kurz", 1, 1},
        {"Kurz", 2, 1},
        {"Erste Zeile einer Meldung\nzweite", 0, 2},
        {"Erste Zeile einer Meldung\nzweite", 1, 2},
        {"Erste Zeile einer etwas laengeren Meldung\nzweite", 2, 2},
        {"Kurz", 5, 1},
    };
    const int zeilenHoehe = app.Metrics().LineHeight(12, true);
    for (const Auslegung& f : faelle) {
        SCOPED_TRACE(std::string(f.text) + " kind " + std::to_string(f.knopfArt));
        Meldung().MeldungAnzeigen(static_cast<state::Knopfart>(f.knopfArt), state::Farbart::Keine,
                                  f.text);
        shell::frmMeldung& box = Box();
        const ui::Label& label = box.Labelmeldung;
        const bool mitKnoepfen = f.knopfArt == 1 || f.knopfArt == 2;

        EXPECT_TRUE(box.Visible());
        EXPECT_EQ(box.BorderStyle(), ui::FormBorder::FixedToolWindow);
        EXPECT_EQ(label.Height(), f.zeilen * zeilenHoehe);
        EXPECT_EQ(box.Height(), label.Height() + 1400 + (mitKnoepfen ? 600 : 0));
        const double breite = label.Width() + 1000;
        EXPECT_EQ(box.Width(), f.knopfArt == 2 && breite < 7200 ? 7200 : breite);
        // The label is centred in the box before the buttons were added below it.
        EXPECT_EQ(label.Top(), (label.Height() + 1400 - 45 * 2 - 240 - label.Height()) / 2);
        EXPECT_EQ(label.Left(), (box.ScaleWidth() - label.Width()) / 2);
        EXPECT_EQ(box.Left(), (app.ScreenWidth() - box.Width()) / 2);
        EXPECT_EQ(box.Top(), (app.ScreenHeight() - box.Height()) / 2);

        EXPECT_EQ(box.Button[0].Visible(), f.knopfArt == 1);
        EXPECT_EQ(box.Button[1].Visible(), f.knopfArt == 2);
        EXPECT_EQ(box.Button[2].Visible(), f.knopfArt == 2);
        const double knopfOben = box.ScaleHeight() - 500 - 100;
        const double mitte = (box.ScaleWidth() - 1800) / 2;
        if (f.knopfArt == 1) {
            EXPECT_EQ(box.Button[0].Top(), knopfOben);
            EXPECT_EQ(box.Button[0].Left(), mitte);
            EXPECT_TRUE(box.Button[0].HasFocus());
        }
        if (f.knopfArt == 2) {
            EXPECT_EQ(box.Button[1].Top(), knopfOben);
            EXPECT_EQ(box.Button[1].Left(), mitte - 1800);
            EXPECT_EQ(box.Button[2].Left(), mitte + 1800);
            EXPECT_TRUE(box.Button[2].HasFocus());
        }
        Meldung().MeldungAusblenden();
        EXPECT_FALSE(box.Visible());
    }
}

TEST_F(MessageBoxTest, ATextWiderThanTheScreenIsBrokenSoThatTheBoxAndItsButtonStayOnIt) {
    app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
    std::string lang;
    for (int i = 0; i < 30; ++i) lang += "Ausgedruckt wird auf dem Standarddrucker ";
    const int zeilenHoehe = app.Metrics().LineHeight(12, true);
    for (const int knopfArt : {0, 1}) {
        SCOPED_TRACE(knopfArt);
        Meldung().MeldungAnzeigen(static_cast<state::Knopfart>(knopfArt), state::Farbart::Keine,
                                  lang + "\nEnde");
        shell::frmMeldung& box = Box();
        const ui::Label& label = box.Labelmeldung;
        EXPECT_GE(box.Left(), 0);
        EXPECT_GE(box.Top(), 0);
        EXPECT_LE(box.Left() + box.Width(), app.ScreenWidth());
        EXPECT_TRUE(label.WordWrap());
        EXPECT_GT(label.Height(), 3 * zeilenHoehe);  // broken into lines, the height following
        EXPECT_LE(label.Left() + label.Width(), box.ScaleWidth());
        EXPECT_EQ(box.Height(), label.Height() + 1400 + (knopfArt == 1 ? 600 : 0));
        if (knopfArt == 1) {
            EXPECT_GE(box.Button[0].Left(), 0);
            EXPECT_LE(box.Button[0].Left() + box.Button[0].Width(), box.ScaleWidth());
            EXPECT_LE(box.Button[0].Top() + box.Button[0].Height(), box.ScaleHeight());
        }
    }
    // A short text afterwards is one line again.
    Meldung().MeldungAnzeigen(state::Knopfart::Ok, state::Farbart::Keine, "Kurz");
    EXPECT_FALSE(Box().Labelmeldung.WordWrap());
    EXPECT_EQ(Box().Labelmeldung.Height(), zeilenHoehe);
}

TEST_F(MessageBoxTest, EnterAnswersNoEscDoesNothingOnAQuestionAndPressesOk) {
    // Esc on a question does nothing: the question is still open when yes is clicked.
    Wenn("Weiter?", [this] {
        Box().PressKey(ui::vk::kEscape);
        loop.Post([this] { Box().Button[1].ClickByUser(); });
    });
    EXPECT_EQ(Meldung().JaNeinFragen(state::Farbart::Keine, "Weiter?").antwort, antwort::kJa);

    Wenn("Speichern?", [this] { Box().PressKey(ui::vk::kReturn); });
    EXPECT_EQ(Meldung().JaNeinFragen(state::Farbart::Keine, "Speichern?").antwort, antwort::kNein);

    Wenn("Fertig", [this] { Box().PressKey(ui::vk::kEscape); });
    const Meldungsergebnis ok =
        Meldung().AufOkWarten(state::Knopfart::Ok, state::Farbart::Hellgruen, "Fertig");
    EXPECT_EQ(ok.antwort, antwort::kOk);
    EXPECT_FALSE(ok.geschlossen);
    EXPECT_FALSE(Box().Visible());
}

TEST_F(MessageBoxTest, ClosingTheBoxCountsAsNoAndEndsAnOkWait) {
    Wenn("Loeschen?", [this] { Box().CloseByUser(); });
    const Meldungsergebnis frage = Meldung().JaNeinFragen(state::Farbart::Keine, "Loeschen?");
    EXPECT_EQ(frage.antwort, antwort::kNein);
    EXPECT_TRUE(frage.geschlossen);
    EXPECT_EQ(P().meldung.MeldungAntwort, antwort::kNein);
    EXPECT_FALSE(Box().Visible());
    EXPECT_TRUE(Box().Loaded());  // closing only hides it
    EXPECT_EQ(P().meldung.AktivierungUnterdruecken, state::kWahr);

    // A notice without buttons: only closing ends the wait.
    Wenn("Bitte warten", [this] { Box().CloseByUser(); });
    EXPECT_TRUE(Meldung()
                    .AufOkWarten(state::Knopfart::Keine, state::Farbart::Gelb, "Bitte warten")
                    .geschlossen);
}

TEST_F(MessageBoxTest, ColourKindZeroAndUnknownKindsKeepTheColour) {
    const ui::Color hellrot = ui::Rgb(255, 144, 128);
    Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Hellrot, "Fehler");
    EXPECT_EQ(Box().Labelmeldung.BackColor(), hellrot);
    Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Keine, "noch einer");
    EXPECT_EQ(Box().Labelmeldung.BackColor(), hellrot);
    Meldung().MeldungAnzeigen(state::Knopfart::Keine, static_cast<state::Farbart>(9),
                              "und noch einer");
    EXPECT_EQ(Box().Labelmeldung.BackColor(), hellrot);
    Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Hellgruen, "gut");
    EXPECT_EQ(Box().Labelmeldung.BackColor(), ui::Rgb(128, 255, 128));
}

// A question asked while another one waits gets its own answer, and the outer caller then sees
// its own box again and keeps its own answer ("yes" to the inner question confirms nothing else).
TEST_F(MessageBoxTest, NestedQuestionsEachGetTheirOwnAnswer) {
    std::optional<Meldungsergebnis> innen;
    loop.At(Now() + 500,
            [&] { innen = Meldung().JaNeinFragen(state::Farbart::Gelb, "Wirklich?"); });
    Wenn("Wirklich?", [this] { Box().Button[1].ClickByUser(); });
    ui::Color farbeBeimWiederzeigen = 0;
    bool knoepfeBeimWiederzeigen = false;
    loop.When([&] { return innen.has_value() && BoxZeigt("Parameter schreiben?"); },
              [&] {
                  farbeBeimWiederzeigen = Box().Labelmeldung.BackColor();
                  knoepfeBeimWiederzeigen = Box().Button[1].Visible() && Box().Button[2].Visible();
                  Box().Button[2].ClickByUser();
              });

    const Meldungsergebnis aussen =
        Meldung().JaNeinFragen(state::Farbart::Hellrot, "Parameter schreiben?");

    ASSERT_TRUE(innen.has_value());
    EXPECT_EQ(innen->antwort, antwort::kJa);
    EXPECT_EQ(aussen.antwort, antwort::kNein);
    EXPECT_EQ(farbeBeimWiederzeigen, ui::Rgb(255, 144, 128));
    EXPECT_TRUE(knoepfeBeimWiederzeigen);
    EXPECT_FALSE(Box().Visible());
    EXPECT_EQ(Meldung().OffeneAufrufe(), 0u);
}

TEST_F(MessageBoxTest, ANoticeWithoutWaiterDoesNotComeBack) {
    Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Gelb, "Lese Parameter ...");
    Wenn("Fortfahren?", [this] { Box().Button[1].ClickByUser(); });
    EXPECT_TRUE(Meldung().JaNeinFragen(state::Farbart::Keine, "Fortfahren?").Ja());
    EXPECT_FALSE(Box().Visible());
}

// The box is titled with the program's name in the language applied, not in German alone.
TEST_F(MessageBoxTest, TheTitleFollowsTheLanguage) {
    Starten();
    const std::string deutsch = P().texte.HauptfensterTitelText;
    ASSERT_FALSE(deutsch.empty());
    Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Keine, "Eins");
    EXPECT_EQ(Box().Caption(), deutsch);
    for (int flagge : {1, 16, 17}) {
        SCOPED_TRACE(flagge);
        Haupt().ImageFlagge[flagge].ClickByUser();
        Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Keine, "Zwei");
        EXPECT_EQ(Box().Caption(), P().texte.HauptfensterTitelText);
        EXPECT_NE(Box().Caption(), deutsch);
    }
}

// A box that nobody waits for (a tester's poll tells and polls on) goes with its OK, by a click
// or a key on the button, and an older caller still waiting gets its box back.
TEST_F(MessageBoxTest, OkTakesDownABoxNobodyWaitsFor) {
    const std::vector<std::function<void(shell::frmMeldung&)>> wege{
        [](shell::frmMeldung& box) { box.Button[0].ClickByUser(); },
        [](shell::frmMeldung& box) { box.PressKey(ui::vk::kReturn); },
        [](shell::frmMeldung& box) { box.PressKey(ui::vk::kEscape); },
    };
    for (std::size_t i = 0; i < wege.size(); ++i) {
        SCOPED_TRACE(i);
        Meldung().MeldungAnzeigen(state::Knopfart::Ok, state::Farbart::Hellrot, "Datei voll");
        ASSERT_TRUE(BoxZeigt("Datei voll"));
        wege[i](Box());
        EXPECT_FALSE(Box().Visible());
        EXPECT_EQ(Meldung().OffeneAufrufe(), 0u);
        EXPECT_EQ(P().meldung.MeldungAntwort, antwort::kOk);
    }

    std::optional<bool> innenZu;
    Wenn("Weiter?", [&] {
        Meldung().MeldungAnzeigen(state::Knopfart::Ok, state::Farbart::Keine, "Nebenbei");
        Box().Button[0].ClickByUser();
        innenZu = !BoxZeigt("Nebenbei");
        loop.Post([this] { Box().Button[1].ClickByUser(); });
    });
    EXPECT_TRUE(Meldung().JaNeinFragen(state::Farbart::Keine, "Weiter?").Ja());
    EXPECT_EQ(innenZu, true);
}

// The box belongs to the window it comes up above and stays in front of it when that window is
// raised (as a person's click raises it); with no window shown it belongs to none.
TEST_F(MessageBoxTest, TheBoxBelongsToTheWindowItComesUpAbove) {
    auto neben = ui::MakeForm<ui::Form>(app, "frmNeben");
    neben->Show();
    Meldung().MeldungAnzeigen(state::Knopfart::Ok, state::Farbart::Keine, "Hinweis");
    EXPECT_EQ(Box().Owner(), neben.get());
    neben->ZOrder(0);
    EXPECT_EQ(app.FormsInZOrder().front(), &Box());

    Meldung().MeldungAusblenden();
    neben->Hide();
    Meldung().MeldungAnzeigen(state::Knopfart::Ok, state::Farbart::Keine, "Allein");
    EXPECT_EQ(Box().Owner(), nullptr);
}

// While a caller waits, its box stays in front of a window shown meanwhile, also while that
// window's own wait runs inside the box's, and belongs to it then; a modal window is not
// covered.
TEST_F(MessageBoxTest, AWaitingBoxStaysInFrontOfAWindowShownMeanwhile) {
    Starten();
    auto neben = ui::MakeForm<ui::Form>(app, "frmNeben");
    auto modal = ui::MakeForm<ui::Form>(app, "frmModal");
    std::vector<ui::Form*> vorneImNebenfenster;
    std::vector<ui::Form*> vorneImModalen;
    ui::Form* besitzer = nullptr;
    Wenn("Falscher Typ", [&] {
        neben->Show();
        // The window's own wait, inside the box's.
        loop.WaitFor(100);
        vorneImNebenfenster = app.FormsInZOrder();
        besitzer = Box().Owner();
        loop.Post([&] { modal->Show(ui::ShowMode::Modal); });
        loop.When([&] { return modal->ShownModal(); },
                  [&] {
                      loop.WaitFor(100);
                      vorneImModalen = app.FormsInZOrder();
                      modal->Hide();
                  });
        loop.When([&] { return !modal->Visible() && vorneImModalen.size() > 0; },
                  [this] { Box().CloseByUser(); });
    });
    EXPECT_TRUE(Meldung()
                    .AufOkWarten(state::Knopfart::Keine, state::Farbart::Keine, "Falscher Typ")
                    .geschlossen);
    ASSERT_FALSE(vorneImNebenfenster.empty());
    EXPECT_EQ(vorneImNebenfenster.front(), &Box());
    EXPECT_EQ(besitzer, neben.get());
    ASSERT_FALSE(vorneImModalen.empty());
    EXPECT_EQ(vorneImModalen.front(), modal.get());
}

TEST_F(MessageBoxTest, AnExtraEndConditionEndsTheWait) {
    Starten();
    const std::int64_t start = Now();
    const Meldungsergebnis r =
        Meldung().AufOkWarten(state::Knopfart::Keine, state::Farbart::Keine, "Verbindung verloren",
                              [&] { return Now() - start >= 8000; });
    EXPECT_TRUE(r.durchBedingung);
    EXPECT_FALSE(r.geschlossen);
    EXPECT_GE(Now() - start, 8000);
    EXPECT_FALSE(Box().Visible());
}

// A window that notes whether all windows were being unloaded when it was closed.
class Fensterzeuge : public ui::Form {
public:
    Fensterzeuge(ui::App& app, std::string name, const state::Programm& p)
        : ui::Form(app, std::move(name)), p_(p) {}
    std::optional<state::VbBool> alleEntladenBeimSchliessen;

protected:
    void OnQueryUnload(bool&, ui::UnloadMode) override {
        alleEntladenBeimSchliessen = p_.meldung.AlleFormsEntladen;
    }

private:
    const state::Programm& p_;
};

// A form shown modal blocks a modeless box: showing it fails and the error path unloads every
// window but the main window, each closed as while all windows are unloaded; the waiting call
// ends as closed. The flag goes with the unloading: a window closed later on a standing link
// hides and leaves its mode as usual.
TEST_F(MessageBoxTest, TheErrorPathUnloadsAllWindowsButTheMainWindow) {
    Starten();
    auto dialog = ui::MakeForm<ui::Form>(app, "frmDialog");
    auto nebenfenster = ui::MakeForm<Fensterzeuge>(app, "frmNeben", P());
    nebenfenster->Show();
    std::optional<Meldungsergebnis> ergebnis;
    loop.When([&] { return dialog->ShownModal(); },
              [&] {
                  ergebnis =
                      Meldung().AufOkWarten(state::Knopfart::Ok, state::Farbart::Keine, "Hinweis");
              });
    dialog->Show(ui::ShowMode::Modal);

    ASSERT_TRUE(ergebnis.has_value());
    EXPECT_TRUE(ergebnis->geschlossen);
    EXPECT_EQ(app.LoadedForms(), std::vector<ui::Form*>{&Haupt()});
    EXPECT_EQ(nebenfenster->alleEntladenBeimSchliessen, state::kWahr);
    EXPECT_EQ(P().meldung.AlleFormsEntladen, state::kFalsch);
    EXPECT_EQ(P().meldung.MeldungFehlerAktiv, state::kWahr);
}

TEST_F(MessageBoxTest, AReallyUnloadedBoxEndsEveryPendingCallAsClosed) {
    std::optional<Meldungsergebnis> innen;
    loop.At(Now() + 100, [&] { innen = Meldung().JaNeinFragen(state::Farbart::Keine, "innen"); });
    Wenn("innen", [this] {
        P().meldung.AlleFormsEntladen = state::kWahr;  // as the connection drop does
        Box().Unload();
    });
    const Meldungsergebnis aussen =
        Meldung().AufOkWarten(state::Knopfart::Ok, state::Farbart::Keine, "aussen");
    ASSERT_TRUE(innen.has_value());
    EXPECT_TRUE(innen->geschlossen);
    EXPECT_TRUE(aussen.geschlossen);
    EXPECT_FALSE(Box().Loaded());
}

// A notice that must be read stays until its OK, whatever comes after it: taking the box down, a
// notice while working, the unloading of every window as a lost link does it, and a newer call,
// which waits behind it and gets the box after the OK. Its title bar takes it down as well.
TEST_F(MessageBoxTest, ANoticeThatStaysUntilItsOkKeepsTheBoxWhateverComesAfterIt) {
    Meldung().HinweisBisOk(state::Farbart::Hellrot, "Ausgaenge an");
    ASSERT_TRUE(BoxZeigt("Ausgaenge an"));
    EXPECT_TRUE(Box().Button[0].Visible());
    Meldung().MeldungAusblenden();
    EXPECT_TRUE(BoxZeigt("Ausgaenge an"));
    Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Gelb, "Lese Parameter ...");
    EXPECT_TRUE(BoxZeigt("Ausgaenge an"));

    P().meldung.AlleFormsEntladen = state::kWahr;  // as the connection drop does
    Box().Unload();
    P().meldung.AlleFormsEntladen = state::kFalsch;
    loop.WaitUntil([this] { return Box().Visible(); });
    EXPECT_TRUE(BoxZeigt("Ausgaenge an"));

    bool neuereWartete = false;
    loop.At(Now() + 500, [&] {
        neuereWartete = Meldung().HinweisHaeltDieBox() && BoxZeigt("Ausgaenge an");
        Box().Button[0].ClickByUser();
    });
    Wenn("Verbindung weg", [this] { Box().Button[0].ClickByUser(); });
    const Meldungsergebnis neuere =
        Meldung().AufOkWarten(state::Knopfart::Ok, state::Farbart::Keine, "Verbindung weg");
    EXPECT_TRUE(neuereWartete);
    EXPECT_EQ(neuere.antwort, antwort::kOk);
    EXPECT_FALSE(Box().Visible());
    EXPECT_FALSE(Meldung().HinweisHaeltDieBox());
    EXPECT_EQ(Meldung().OffeneAufrufe(), 0u);

    Meldung().HinweisBisOk(state::Farbart::Hellrot, "Ausgaenge an");
    ASSERT_TRUE(BoxZeigt("Ausgaenge an"));
    Box().CloseByUser();
    EXPECT_FALSE(Box().Visible());
    EXPECT_EQ(Meldung().OffeneAufrufe(), 0u);
}

TEST_F(MessageBoxTest, TheNotYetRealizedNoticeShowsItsPictureAndTheNextBoxIsPlainAgain) {
    bool bildUndSchrift = false;
    Wenn("not yet\n\n    realized!    \n", [&] {
        const shell::frmMeldung& box = Box();
        bildUndSchrift =
            box.Hintergrund.Visible() && box.Hintergrund.Picture().ends_with("baustelle1.gif") &&
            box.Hintergrund.Width() == box.ScaleWidth() && box.Labelmeldung.BackStyle() == 0 &&
            box.Labelmeldung.ForeColor() == ui::Rgb(255, 0, 0) &&
            box.Labelmeldung.Font().size == 24 && box.Button[0].Visible();
        Box().Button[0].ClickByUser();
    });
    shell::NochNichtRealisiert(A());
    EXPECT_TRUE(bildUndSchrift);

    Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Keine, "normal");
    EXPECT_FALSE(Box().Hintergrund.Visible());
    EXPECT_EQ(Box().Labelmeldung.BackStyle(), 1);
    EXPECT_EQ(Box().Labelmeldung.ForeColor(), ui::Rgb(0, 0, 0));
    EXPECT_EQ(Box().Labelmeldung.Font().size, 12);
}

}  // namespace
