// The program's message box as the Qt view shows it: captioned with the program's title, on
// the screen whatever the length of its text, its lines whole down to the descenders, and
// Escape pressing its OK button; the internal-error box of the handler guard whole in German
// and in Greek.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "button_look.h"
#include "diagnostics/diagnostics_windows.h"
#include "diagnostics/frm_m_kopf_rfid_gen.h"
#include "person_input.h"
#include "qt_program.h"
#include "painted_text.h"
#include "qtview/form_window.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "shell/handler_error_guard.h"
#include "shell/message_box.h"
#include "tests/support/case_names.h"

namespace {

class MessageBoxViewTest : public ::testing::Test {
protected:
    MessageBoxViewTest() : a(programm.Starten()) {
        programm.app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
        a.Start();  // sets the program's title
    }
    shell::frmMeldung& Box() { return a.Fenster<shell::frmMeldung>(); }
    // A few turns of the loop that never block, the view synced after each.
    void Turns() {
        for (int i = 0; i < 3; ++i) {
            programm.loop.Post([] {});
            programm.loop.DoEvents();
            programm.view->Sync();
        }
    }
    qtview::FormWindow& Fenster() { return *programm.view->WindowOf(Box()); }

    QtProgramm programm;
    shell::Anwendung& a;
};

TEST_F(MessageBoxViewTest, TheBoxCarriesTheProgramsTitleAndShowsItsLinesWhole) {
    a.Meldung().MeldungAnzeigen(state::Knopfart::Ok, state::Farbart::Keine,
                                "Die Standarddatei fehlt!\nBitte prüfen Sie, ob sie geliefert wurde.");
    programm.view->Sync();
    EXPECT_EQ(Fenster().windowTitle().toStdString(), "Serviceprogramm Trasselwerk");
    auto* text = qobject_cast<QLabel*>(programm.view->WidgetOf(Box().Labelmeldung));
    ASSERT_NE(text, nullptr);
    const QFontMetrics fm(text->font());
    const int noetig = fm.boundingRect(QRect(0, 0, text->width(), 10000), Qt::TextWordWrap,
                                       text->text())
                           .height();
    EXPECT_GE(text->contentsRect().height(), noetig) << "the descenders of the last line";
}

TEST_F(MessageBoxViewTest, ALongTextStaysOnTheScreenAndEscapePressesOk) {
    std::string lang;
    for (int i = 0; i < 12; ++i) lang += "Ausgedruckt wird auf dem Standarddrucker, ohne Drucker ";
    bool beantwortet = false;
    programm.loop.When([this] { return Box().Visible(); },
                       [&] {
                           programm.view->Sync();
                           const QRect schirm(0, 0, 1280, 1024);
                           const QRect box(Fenster().pos(), Fenster().size());
                           EXPECT_TRUE(schirm.contains(box))
                               << box.x() << "," << box.y() << " " << box.width() << "x"
                               << box.height();
                           QWidget* ok = programm.view->WidgetOf(Box().Button[0]);
                           ASSERT_NE(ok, nullptr);
                           EXPECT_TRUE(ok->isVisible());
                           const QRect knopf(ok->mapTo(Fenster().Client(), QPoint(0, 0)),
                                             ok->size());
                           EXPECT_TRUE(Fenster().Client()->rect().contains(knopf));
                           persontest::KeyInto(ok, Qt::Key_Escape);
                           beantwortet = true;
                       });
    const auto notbremse = programm.loop.At(programm.clock.NowMs() + 20000,
                                            [this] { Box().CloseByUser(); });
    const shell::Meldungsergebnis ergebnis =
        a.Meldung().AufOkWarten(state::Knopfart::Ok, state::Farbart::Keine, lang);
    programm.loop.Cancel(notbremse);
    EXPECT_TRUE(beantwortet);
    EXPECT_EQ(ergebnis.antwort, shell::antwort::kOk);
}

// A box nobody waits for (a tester's poll tells and polls on) goes with its OK as a person gives
// it: a click on the button, or Return or Space on the button, which has the box's keyboard.
TEST_F(MessageBoxViewTest, OkTakesDownABoxNobodyWaitsFor) {
    struct Weg {
        const char* name;
        std::function<void(QWidget* ok)> geben;
    };
    const Weg wege[] = {
        {"click", [](QWidget* ok) { persontest::Click(ok); }},
        {"Return", [](QWidget* ok) { persontest::KeyInto(ok, Qt::Key_Return); }},
        {"Space", [](QWidget* ok) { persontest::KeyInto(ok, Qt::Key_Space); }},
    };
    for (const Weg& weg : wege) {
        SCOPED_TRACE(weg.name);
        a.Meldung().MeldungAnzeigen(state::Knopfart::Ok, state::Farbart::Hellrot,
                                    "Messwertdatei nicht weiter schreibbar");
        Turns();
        QWidget* ok = programm.view->WidgetOf(Box().Button[0]);
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(ok->isVisible());
        // The keys of the box's window go to its OK button (the window-stack tests show that
        // the box has the keyboard on a desktop; offscreen there is no window manager).
        ASSERT_EQ(Fenster().focusWidget(), ok);
        weg.geben(ok);
        Turns();
        EXPECT_FALSE(Box().Visible());
        EXPECT_FALSE(Fenster().isVisible());
    }
}

// The yes/no question ("Trotzdem in die Maschine schreiben?") from the keyboard: no has the
// focus and the default frame, and Return answers no; each Tab moves both to the other button,
// where Return answers what the frame is on. The frame never stays on a button the focus left,
// and no stays the box's default button throughout.
struct Tabfall {
    const char* name;
    int tabs;
    int antwort;
};
void PrintTo(const Tabfall& f, std::ostream* os) { *os << f.name; }

class YesNoKeysViewTest : public MessageBoxViewTest,
                          public ::testing::WithParamInterface<Tabfall> {};

TEST_P(YesNoKeysViewTest, ReturnAnswersTheButtonTheFrameAndTheFocusAreOn) {
    const Tabfall& fall = GetParam();
    std::vector<std::string> gesehen, erwartet;
    std::function<void(int)> schritt = [&](int tabs) {
        programm.view->Sync();
        QWidget* ja = programm.view->WidgetOf(Box().Button[1]);
        QWidget* nein = programm.view->WidgetOf(Box().Button[2]);
        QWidget* fokus = tabs % 2 == 1 ? ja : nein;
        const std::string wo = fokus == ja ? "yes" : "no";
        erwartet.push_back(wo + " focused; framed " + wo + "; drawn framed " + wo + "; default no");
        gesehen.push_back(
            persontest::YesNoLook(Fenster().focusWidget(), ja, nein,
                                  Box().Button[2].Default() && !Box().Button[1].Default()));
        if (tabs == fall.tabs) {
            persontest::KeyInto(fokus, Qt::Key_Return);
            return;
        }
        persontest::KeyInto(fokus, Qt::Key_Tab);
        const ui::Control* naechster = &Box().Button[tabs % 2 == 1 ? 2 : 1];
        programm.loop.When([this, naechster] { return Box().ActiveControl() == naechster; },
                           [&schritt, tabs] { schritt(tabs + 1); });
    };
    programm.loop.When([this] { return Box().Visible() && Box().Button[2].HasFocus(); },
                       [&] { schritt(0); });
    const auto notbremse =
        programm.loop.At(programm.clock.NowMs() + 20000, [this] { Box().CloseByUser(); });
    const shell::Meldungsergebnis ergebnis =
        a.Meldung().JaNeinFragen(state::Farbart::Gelb, "Trotzdem in die Maschine schreiben?");
    programm.loop.Cancel(notbremse);
    EXPECT_EQ(gesehen, erwartet);
    EXPECT_EQ(ergebnis.antwort, fall.antwort);
    EXPECT_FALSE(ergebnis.geschlossen);
}

INSTANTIATE_TEST_SUITE_P(Keys, YesNoKeysViewTest,
                         ::testing::Values(Tabfall{"Return", 0, shell::antwort::kNein},
                                           Tabfall{"Tab and Return", 1, shell::antwort::kJa},
                                           Tabfall{"two Tabs and Return", 2,
                                                   shell::antwort::kNein}),
                         testsupport::FallName());

// A notice that must be read keeps the box, as painted, until a person clicks its OK: a notice
// while working does not replace it, and a newer box whose caller waits comes after the click.
TEST_F(MessageBoxViewTest, ANoticeThatStaysUntilItsOkKeepsTheBoxUntilItsOkIsClicked) {
    const std::string hinweis = "Ausgänge können noch eingeschaltet sein.";
    const std::string neuere = "Die Verbindung wurde unterbrochen!";
    a.Meldung().HinweisBisOk(state::Farbart::Hellrot, hinweis);
    a.Meldung().MeldungAnzeigen(state::Knopfart::Keine, state::Farbart::Gelb, "Lese Parameter");
    Turns();
    auto* text = qobject_cast<QLabel*>(programm.view->WidgetOf(Box().Labelmeldung));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text().toStdString(), hinweis);

    // The person clicks the OK of each box that comes, noting what it shows, while the newer
    // box's caller waits.
    std::vector<std::string> gezeigt;
    std::function<void()> okKlicken = [&] {
        programm.view->Sync();
        if (!Fenster().isVisible()) return;
        const std::string jetzt = text->text().toStdString();
        if (gezeigt.empty() || gezeigt.back() != jetzt) {
            gezeigt.push_back(jetzt);
            persontest::Click(programm.view->WidgetOf(Box().Button[0]));
        }
        programm.loop.Post(okKlicken);
    };
    programm.loop.Post(okKlicken);
    const shell::Meldungsergebnis ergebnis =
        a.Meldung().AufOkWarten(state::Knopfart::Ok, state::Farbart::Hellrot, neuere);
    EXPECT_EQ(gezeigt, (std::vector<std::string>{hinweis, neuere}));
    EXPECT_EQ(ergebnis.antwort, shell::antwort::kOk);
    Turns();
    EXPECT_FALSE(Fenster().isVisible());
}

// The lines of ink in an area of a picture: runs of rows that hold dark pixels.
int InkLines(const QImage& bild, const QRect& bereich) {
    int zeilen = 0;
    bool inZeile = false;
    const QRect innen = bereich.intersected(bild.rect());
    for (int y = innen.top(); y <= innen.bottom(); ++y) {
        bool tinte = false;
        for (int x = innen.left(); x <= innen.right() && !tinte; ++x)
            tinte = QColor(bild.pixel(x, y)).lightness() < persontest::kInkLightness;
        if (tinte && !inZeile) ++zeilen;
        inZeile = tinte;
    }
    return zeilen;
}

// A cut download tells its cut while its window is shown modal, and the lost link unloads that
// window in the same turn. The box cannot come up over a modal window; the error path that
// takes the windows down must not take the notice with them: it stands painted, all its lines,
// over the main window until its OK.
TEST_F(MessageBoxViewTest, ANoticeOverAModalWindowUnloadedInTheSameTurnStaysPaintedUntilItsOk) {
    const std::string hinweis =
        "Die Verbindung zur Maschine wurde unterbrochen!\nFirmware laden: Block 188/1832\n"
        "Steuerung enthält kein vollständiges Abbild und muss neu geladen werden!";
    auto download = ui::MakeForm<ui::Form>(programm.app, "frmDownload");
    programm.loop.When([&] { return download->ShownModal(); }, [&] {
        programm.view->Sync();
        a.Meldung().HinweisBisOk(state::Farbart::Hellrot, hinweis);
        if (download->Loaded()) download->Unload();
    });
    const auto notbremse = programm.loop.At(programm.clock.NowMs() + 20000, [&] {
        if (download->Loaded()) download->Unload();
    });
    download->Show(ui::ShowMode::Modal);
    programm.loop.Cancel(notbremse);
    Turns();

    EXPECT_FALSE(download->Loaded());
    ASSERT_TRUE(Box().Loaded()) << "the notice went with the window under it";
    ASSERT_TRUE(Fenster().isVisible());
    auto* text = qobject_cast<QLabel*>(programm.view->WidgetOf(Box().Labelmeldung));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text().toStdString(), hinweis);
    const QImage bild = programm.view->Grab(Box());
    const QRect textflaeche(text->mapTo(&Fenster(), QPoint(0, 0)), text->size());
    EXPECT_EQ(InkLines(bild, textflaeche), 3);
    EXPECT_EQ(bild.pixelColor(textflaeche.topLeft() + QPoint(1, 1)), QColor(255, 144, 128));

    // It stays through turns until its OK is clicked.
    programm.loop.WaitFor(500);
    Turns();
    ASSERT_TRUE(Fenster().isVisible());
    persontest::Click(programm.view->WidgetOf(Box().Button[0]));
    Turns();
    EXPECT_FALSE(Fenster().isVisible());
    EXPECT_EQ(a.Meldung().OffeneAufrufe(), 0u);
}

// The handler guard's box names the window and the error between its two texts; its picture
// is kept under build/window_layout/ for a look.
class ErrorGuardBoxViewTest : public MessageBoxViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(ErrorGuardBoxViewTest, TheInternalErrorBoxShowsItsTextsWholeAt1280x1024) {
    const int sprache = GetParam();
    diagnostics::DiagnoseFensterRegistrieren(a);
    if (sprache != 0) a.Fenster<shell::frmService>().ImageFlagge[sprache].ClickByUser();
    ASSERT_EQ(a.P().sprache.SpracheGeladen, sprache);
    std::ostringstream fehlerausgabe;
    shell::Fehlerwaechter waechter(a, fehlerausgabe);
    bool gesehen = false;
    programm.loop.When([this] { return Box().Visible(); }, [&] {
        programm.view->Sync();
        const QString ordner = QCoreApplication::applicationDirPath() + "/window_layout";
        QDir().mkpath(ordner);
        programm.view->Grab(Box()).save(ordner + QString("/error_guard_box_%1.png").arg(sprache));
        const QRect schirm(0, 0, 1280, 1024);
        EXPECT_TRUE(schirm.contains(QRect(Fenster().pos(), Fenster().size())));
        auto* text = qobject_cast<QLabel*>(programm.view->WidgetOf(Box().Labelmeldung));
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->text().indexOf("M_Kopf_Rfid_Gen"), -1);
        const QFontMetrics fm(text->font());
        const QRect noetig =
            fm.boundingRect(QRect(0, 0, text->width(), 10000), Qt::TextWordWrap, text->text());
        EXPECT_GE(text->contentsRect().height(), noetig.height()) << "a line cut off below";
        EXPECT_LE(noetig.width(), text->contentsRect().width()) << "a word cut off at the side";
        QWidget* ok = programm.view->WidgetOf(Box().Button[0]);
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(Fenster().Client()->rect().contains(
            QRect(ok->mapTo(Fenster().Client(), QPoint(0, 0)), ok->size())));
        gesehen = true;
        Box().CloseByUser();
    });
    const auto notbremse =
        programm.loop.At(programm.clock.NowMs() + 20000, [this] { Box().CloseByUser(); });
    waechter.Melden(a.Fenster<diagnostics::M_Kopf_Rfid_Gen>(),
                    "TabelleTag: Subscript out of range");
    programm.loop.Cancel(notbremse);
    EXPECT_TRUE(gesehen);
}

constexpr int kDeutsch = 0;
constexpr int kGriechisch = 16;
INSTANTIATE_TEST_SUITE_P(Languages, ErrorGuardBoxViewTest,
                         ::testing::Values(kDeutsch, kGriechisch),
                         [](const auto& info) {
                             return info.param == kDeutsch ? std::string("German")
                                                           : std::string("Greek");
                         });

}  // namespace
