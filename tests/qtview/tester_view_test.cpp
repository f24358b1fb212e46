// Every tester through its widgets against the simulated machine at byte level on the virtual
// clock, as a person works it: a value ticked by a click in the tick column shows up in its grid,
// an output switched on by its option, a lift started and stopped by a click on its round option,
// the window closed by its title bar. The machine is the judge: its outputs follow the clicks, and
// after the close every output is off and test mode is left.
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comm/engine.h"
#include "person_input.h"
#include "platform/vendor/port_name.h"
#include "qt_fixture.h"
#include "qtview/form_window.h"
#include "shell/frm_service.h"
#include "sim/hybrid_tester.h"
#include "sim/identity.h"
#include "sim/machine_state.h"
#include "sim/modes.h"
#include "tester/frm_dravlon_testermode.h"
#include "tester/frm_hybrid_testermode.h"
#include "tester/frm_m_kopf_stm32_tester.h"
#include "tester/frm_m_kopf_stm32_tester_t24kl.h"
#include "tester/frm_m_kopf_stm32_tester_t350k.h"
#include "tester/frm_m_kopf_stm32_tester_t470k.h"
#include "tester/frm_stm32_kompakt_testermode.h"
#include "tester/frm_testing.h"
#include "tester/tester_windows.h"
#include "tests/support/case_names.h"
#include "tests/support/program_rig.h"

namespace {

using state::kWahr;
using tester::Testerfenster;
using testsupport::ProgrammRig;

// One tester: its machine, how the technician connects and opens it, and the controls a person
// clicks. `hub` and `stopp` stay empty on a tester without lifts.
struct Testerfall {
    std::string name;
    sim::Family familie;
    int typ;
    testsupport::Leitungen leitungen;
    std::function<void(ProgrammRig&)> verbinden;
    std::function<Testerfenster&(ProgrammRig&)> fenster;
    bool ueberMenue = false;  // opened by the tester menu; else shown as its family's menu row does
    int tabelle;              // the grid and row ticked; column 2 shows the value
    int zeile;
    std::function<ui::OptionButton&(Testerfenster&)> ausgang;
    std::function<ui::OptionButton&(Testerfenster&)> hub = {};
    std::function<ui::OptionButton&(Testerfenster&)> stopp = {};
};
void PrintTo(const Testerfall& f, std::ostream* os) { *os << f.name; }

template <class F>
std::function<Testerfenster&(ProgrammRig&)> FensterVon() {
    return [](ProgrammRig& r) -> Testerfenster& { return r.A().Fenster<F>(); };
}

// The options a person clicks: an output's "on", the first lift's start and its stop.
std::function<ui::OptionButton&(Testerfenster&)> Ausgangsoption(int index) {
    return [index](Testerfenster& w) -> ui::OptionButton& { return w.OptionEin[index]; };
}
ui::OptionButton& ErsterHub(Testerfenster& w) { return w.Heben[0]; }
ui::OptionButton& ErsterHalt(Testerfenster& w) { return w.Halt[0]; }

// Online through the engine's own connect, as the computer picture starts it.
void VerbindenUeberBus(ProgrammRig& r) {
    r.A().Start();
    ASSERT_EQ(r.dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
    r.P().verbindung.CanAktiv = kWahr;
    r.A().Verbindung().Engine().VerbindungAufbauen();
    r.loop.WaitUntil(
        [&r] { return r.P().module.BuskonfigGueltig == kWahr && r.P().postfach.Kommando == 0; });
    ASSERT_EQ(r.P().verbindung.Online, 1);
}

// An STM32 head by the computer picture, every output and lift fitted, input 0 reading 42.
void VerbindenMitKopf(ProgrammRig& r, int ausstattung) {
    r.A().Start();
    ASSERT_EQ(r.dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
    r.P().verbindung.CanAktiv = kWahr;
    r.M().State().identity.greetingStatus = 1;
    r.Haupt().DisplayComputer[0].ClickByUser();
    r.loop.WaitUntil(
        [&r] { return r.P().module.BuskonfigGueltig == kWahr && r.P().postfach.Kommando == 0; });
    ASSERT_EQ(r.P().verbindung.Online, 1);
    const bool kopfmodul = ausstattung == 1040;
    platform::Bytes alles(40, 0);
    alles[0] = 0xFF;
    alles[1] = kopfmodul ? 0x7F : 0xFF;
    alles[2] = kopfmodul ? 0x03 : 0;
    r.M().Module(1).ShowLiveBlock(true, static_cast<std::uint16_t>(ausstattung), alles.size(),
                                  [alles] { return alles; });
    if (kopfmodul) {
        r.M().State().headTester->digital.assign(20, 0);
        r.M().State().headTester->digital[0] = 42;
    } else {
        r.M().State().modelTester->digital[0] = 42;
    }
}

// A single controller as its family's connect leaves it: online in normal operation.
void VerbindenAlsEinzelsteuerung(ProgrammRig& r, int position, std::int16_t familie,
                                 std::int16_t typ, std::string name, std::uint8_t kopf) {
    r.A().Start();
    r.Haupt().VScroll.SetValue(position);
    ASSERT_EQ(r.dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
    r.P().verbindung.CanAktiv = kWahr;
    r.P().verbindung.SinglesteuerungModus = kWahr;
    r.A().Verbindung().Engine().VerbindungAufbauen();
    r.P().maschine.Steuerungsfamilie = familie;
    r.P().maschine.Maschinentyp = typ;
    r.P().maschine.MaschinentypName = std::move(name);
    r.P().module.KopfAdresse = kopf;
    r.P().modus.ModusNormal = kWahr;
    r.loop.WaitFor(1000);
    ASSERT_EQ(r.P().verbindung.Online, 1);
}

class TesterViewTest : public ::testing::TestWithParam<Testerfall>, public ProgrammRig {
protected:
    TesterViewTest()
        : ProgrammRig(GetParam().familie, GetParam().typ, tester::TesterFensterRegistrieren,
                      GetParam().leitungen) {
        TestApplication();
        view = std::make_unique<qtview::QtView>(app, platform::HostEnv(home.path()));
        app.SetScreenSize(1280 * ui::kTwipsPerPixel, 1024 * ui::kTwipsPerPixel);
    }
    ~TesterViewTest() override { view.reset(); }

    Testerfenster& W() { return GetParam().fenster(*this); }
    ui::FlexGrid& Tabelle() { return W().Messwerttabelle[GetParam().tabelle]; }
    QWidget* Widget(const ui::Control& c) {
        view->Sync();
        return view->WidgetOf(c);
    }
    void Klicken(ui::OptionButton& o) {
        QWidget* w = Widget(o);
        persontest::Click(w, persontest::Indicator(w));
    }
    // Nothing on its way and no click locked out.
    bool Ruhig() {
        Testerfenster& w = W();
        if (!w.SchleifeLaeuft() || !w.Warteschlange().Leer()) return false;
        if (P().tester.TesterKommando != 0) return false;
        if (auto* k = dynamic_cast<tester::Kopftesterfenster*>(&w))
            return !state::Gesetzt(k->KommandoWartet) && !state::Gesetzt(k->KlickSperre);
        return true;
    }
    // What the machine's tester heard, for a failure's message.
    std::string Protokoll() {
        std::string s;
        for (const std::string& zeile : M().State().outputs.log) s += "\n  " + zeile;
        return s;
    }
    // The options shown whose round indicator another widget lies over: a click on the circle
    // would reach that one.
    std::string VerdeckteOptionen() {
        std::string liste;
        QWidget* fenster = view->WindowOf(W());
        for (QRadioButton* option : fenster->findChildren<QRadioButton*>()) {
            if (!option->isVisible()) continue;
            const QPoint kreis = option->mapTo(fenster, persontest::Indicator(option));
            if (fenster->childAt(kreis) != option) liste += " " + option->text().toStdString();
        }
        return liste;
    }
    bool ImTestmodus() {
        return M().State().outputs.testMode || (sim::mode::Bits(M()) & sim::mode::kTest) != 0;
    }
    // Each act once the window is quiet and the one before showed on the machine (15 s of
    // program time at the latest); the windows are drawn as the model stands before each.
    struct Schritt {
        std::function<void()> akt;
        std::function<bool()> gesehen;
    };
    void Nacheinander(
        std::vector<Schritt> schritte, std::function<bool()> vorher = [] { return true; }) {
        if (schritte.empty()) return;
        const std::int64_t bis = Now() + 15000;
        loop.When([this, vorher, bis] { return (vorher() && Ruhig()) || Now() >= bis; },
                  [this, schritte]() mutable {
                      Schritt s = schritte.front();
                      schritte.erase(schritte.begin());
                      view->Sync();
                      s.akt();
                      // The act's input runs in the loop's next turn.
                      loop.Post([this, schritte, s] { Nacheinander(schritte, s.gesehen); });
                  });
    }

    std::unique_ptr<qtview::QtView> view;
};

TEST_P(TesterViewTest, TickOutputLiftAndTitleBarCloseGoThroughTheWidgets) {
    const Testerfall& f = GetParam();
    f.verbinden(*this);
    ASSERT_FALSE(HasFatalFailure());
    std::string marke;
    bool ausgangAn = false, hubFaehrt = false, hubSteht = false, stoppGewaehlt = false;
    std::string verdeckt;
    sim::TesterOutputs& ausgaenge = M().State().outputs;
    std::vector<Schritt> schritte{
        {[this] {
             persontest::Click(Widget(Tabelle()),
                               persontest::CellPoint(Tabelle(), GetParam().zeile, 0));
         },
         [this] { return !Tabelle().TextMatrix(GetParam().zeile, 2).empty(); }},
        {[&] {
             marke = Tabelle().TextMatrix(f.zeile, 0);
             Klicken(f.ausgang(W()));
         },
         [&] { return ausgaenge.AnyDriveOn(); }},
    };
    if (f.hub) {
        schritte.push_back({[&] {
                                ausgangAn = ausgaenge.AnyDriveOn();
                                Klicken(f.hub(W()));
                            },
                            [&] { return ausgaenge.AnyLiftMoving(); }});
        schritte.push_back({[&] {
                                hubFaehrt = ausgaenge.AnyLiftMoving();
                                Klicken(f.stopp(W()));
                            },
                            [&] { return !ausgaenge.AnyLiftMoving(); }});
    }
    schritte.push_back({[&] {
                            if (f.hub) {
                                // Stopped by the click, not by an end switch.
                                hubSteht = !ausgaenge.AnyLiftMoving();
                                for (const auto& [index, lift] : ausgaenge.lifts)
                                    hubSteht = hubSteht && lift.end == 0;
                                stoppGewaehlt = f.stopp(W()).Value();
                            } else {
                                ausgangAn = ausgaenge.AnyDriveOn();
                            }
                            view->Sync();
                            verdeckt = VerdeckteOptionen();
                            view->WindowOf(W())->close();  // the title bar's close
                        },
                        [] { return true; }});
    loop.When([this] { return W().SchleifeLaeuft(); },
              [this, schritte] { Nacheinander(schritte); });
    try {
        if (f.ueberMenue) {
            Haupt().mnuTestermode.ClickByUser();
        } else {
            W().Show();
        }
    } catch (const ui::ExitRequested&) {
    }
    EXPECT_EQ(marke, "X") << "the tick column is on screen and takes the click";
    EXPECT_FALSE(Tabelle().TextMatrix(f.zeile, 2).empty()) << "the ticked value arrived";
    EXPECT_TRUE(ausgangAn) << "the output's click reached the machine";
    if (f.hub) {
        EXPECT_TRUE(hubFaehrt) << "the lift's click reached the machine" << Protokoll();
        EXPECT_TRUE(stoppGewaehlt) << "the round stop option took the click";
        EXPECT_TRUE(hubSteht) << "the stop reached the machine" << Protokoll();
    }
    EXPECT_EQ(verdeckt, "") << "round options whose circle another control covers";
    EXPECT_FALSE(W().Visible());
    EXPECT_FALSE(ausgaenge.AnyDriveOn()) << "the close switched every output off";
    EXPECT_FALSE(ausgaenge.AnyLiftMoving());
    EXPECT_FALSE(ImTestmodus()) << "the close left test mode";
}

// A tester of an STM32 head: the head module's or a model's (one rule set,
// tester/head_model_tables.h), by its type, the head's fitting and its window.
template <class F>
Testerfall Kopftester(const char* name, int typ, int ausstattung) {
    return {.name = name,
            .familie = sim::Family::Stm32Head,
            .typ = typ,
            .leitungen = testsupport::Leitungen::BeideBibliotheken,
            .verbinden = [ausstattung](ProgrammRig& r) { VerbindenMitKopf(r, ausstattung); },
            .fenster = FensterVon<F>(),
            .ueberMenue = true,
            .tabelle = 1,
            .zeile = 2,
            .ausgang = Ausgangsoption(0),
            .hub = ErsterHub,
            .stopp = ErsterHalt};
}

const Testerfall kDravlon = Testerfall{.name = "Dravlon",
           .familie = sim::Family::Dravlon,
           .typ = 34,
           .leitungen = testsupport::Leitungen::NurErsteBibliothek,
           .verbinden =
               [](ProgrammRig& r) {
                   VerbindenAlsEinzelsteuerung(r, 3, 3, 34, "T21F", 1);
                   r.P().verbindung.CanGewuenscht = kWahr;
                   r.M().State().identity.greetingStatus = sim::kGreetingWantsCanRoute;
               },
           .fenster = FensterVon<tester::DravlonTestermode>(),
           .tabelle = 0,
           .zeile = 2,
           .ausgang = Ausgangsoption(1),
           .hub = ErsterHub,
           .stopp = ErsterHalt};

// A lift the close stopped shows stopped at the next opening, on screen: its stop option is
// the checked circle, and a click on the motion it ran before starts it again.
class DravlonLiftViewTest : public TesterViewTest {};

TEST_P(DravlonLiftViewTest, TheLiftTheCloseStoppedShowsStoppedAtTheReopen) {
    GetParam().verbinden(*this);
    ASSERT_FALSE(HasFatalFailure());
    tester::DravlonTestermode& w = A().Fenster<tester::DravlonTestermode>();
    sim::TesterOutputs& ausgaenge = M().State().outputs;
    const auto gezeigt = [this](ui::OptionButton& o) {
        const auto* knopf = qobject_cast<QRadioButton*>(Widget(o));
        return knopf != nullptr && knopf->isChecked();
    };
    const auto oeffnen = [this, &w](std::vector<Schritt> schritte) {
        loop.When([&w] { return w.SchleifeLaeuft(); },
                  [this, schritte] { Nacheinander(schritte); });
        try {
            w.Show();
        } catch (const ui::ExitRequested&) {
        }
    };
    const Schritt schliessen{[this, &w] { view->WindowOf(w)->close(); }, [] { return true; }};
    oeffnen({{[&] { Klicken(w.Senken[0]); }, [&] { return ausgaenge.AnyLiftMoving(); }},
             schliessen});
    ASSERT_FALSE(ausgaenge.AnyLiftMoving()) << Protokoll();

    bool haltGezeigt = false, senkenGezeigt = true, faehrtWieder = false;
    oeffnen({{[&] {
                  haltGezeigt = gezeigt(w.Halt[0]);
                  senkenGezeigt = gezeigt(w.Senken[0]);
                  Klicken(w.Senken[0]);
              },
              [&] { return ausgaenge.AnyLiftMoving(); }},
             {[&] {
                  faehrtWieder = ausgaenge.AnyLiftMoving();
                  view->WindowOf(w)->close();
              },
              [] { return true; }}});
    EXPECT_TRUE(haltGezeigt);
    EXPECT_FALSE(senkenGezeigt);
    EXPECT_TRUE(faehrtWieder) << "the click on the last motion reached the machine" << Protokoll();
    EXPECT_FALSE(ausgaenge.AnyLiftMoving());
}

INSTANTIATE_TEST_SUITE_P(Dravlon, DravlonLiftViewTest, ::testing::Values(kDravlon),
                         testsupport::FallName());

// A head model tester's status line shows "Wait" while a click's writes are on their way: whole,
// below the frames of the outputs and lifts, in German and in Russian (the longest captions).
class HeadModelStatusViewTest : public TesterViewTest {
protected:
    // What lies over the status line or leaves it too low for its text; empty when it shows whole.
    std::string StatusVerdeckt() {
        auto& w = dynamic_cast<tester::Kopftesterfenster&>(W());
        view->Sync();
        QWidget* fenster = view->WindowOf(w);
        auto* status = qobject_cast<QLabel*>(view->WidgetOf(w.Status));
        if (status == nullptr || !status->isVisible()) return "no status line shown";
        const QRect zeile(status->mapTo(fenster, QPoint(0, 0)), status->size());
        std::string befund;
        for (const ui::Control* c : w.Controls()) {
            if (c->Kind() != ui::ControlKind::Frame) continue;
            const QWidget* f = view->WidgetOf(*c);
            if (f == nullptr || !f->isVisibleTo(fenster)) continue;
            const QRect rahmen(f->mapTo(fenster, QPoint(0, 0)), f->size());
            if (rahmen.intersects(zeile))
                befund += " frame " + c->Name() + "(" + std::to_string(c->Index()) + ")";
        }
        const int noetig = QFontMetrics(status->font()).height();
        if (status->contentsRect().height() < noetig)
            befund += " \"" + status->text().toStdString() + "\" needs " + std::to_string(noetig) +
                      " px, has " + std::to_string(status->contentsRect().height());
        return befund;
    }
};

TEST_P(HeadModelStatusViewTest, TheWaitShowsWholeBelowTheFrames) {
    GetParam().verbinden(*this);
    ASSERT_FALSE(HasFatalFailure());
    for (int sprache : {0, 17}) {
        SCOPED_TRACE("language " + std::to_string(sprache));
        Haupt().ImageFlagge[sprache].ClickByUser();
        std::string befund = "the status line never showed";
        loop.When(
            [this] { return W().SchleifeLaeuft(); },
            [this, &befund] {
                Nacheinander({{[this] { Klicken(GetParam().ausgang(W())); }, [] { return true; }}});
                auto& w = dynamic_cast<tester::Kopftesterfenster&>(W());
                loop.When([&w] { return w.Status.Visible(); },
                          [this, &befund, &w] {
                              befund = StatusVerdeckt();
                              view->WindowOf(w)->close();
                          });
            });
        try {
            Haupt().mnuTestermode.ClickByUser();
        } catch (const ui::ExitRequested&) {
        }
        EXPECT_EQ(befund, "");
        EXPECT_FALSE(W().Visible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, HeadModelStatusViewTest,
    ::testing::Values(Kopftester<tester::M_KopfSTM32_Tester_T350K>("T350K", 151, 2040),
                      Kopftester<tester::M_KopfSTM32_Tester_T24KL>("T24KL", 160, 2040),
                      Kopftester<tester::M_KopfSTM32_Tester_T470K>("T470K", 170, 2040)),
    testsupport::FallName());

INSTANTIATE_TEST_SUITE_P(
    Testers, TesterViewTest,
    ::testing::Values(
        Testerfall{.name = "standard",
                   .familie = sim::Family::Standard,
                   .typ = 1,
                   .leitungen = testsupport::Leitungen::NurErsteBibliothek,
                   .verbinden = VerbindenUeberBus,
                   .fenster = FensterVon<tester::frmtesting>(),
                   .ueberMenue = true,
                   .tabelle = 0,
                   .zeile = 2,
                   .ausgang = Ausgangsoption(1),
                   .hub = [](Testerfenster& w) -> ui::OptionButton& {
                       return static_cast<tester::frmtesting&>(w).Option1ES[0];
                   },
                   .stopp = [](Testerfenster& w) -> ui::OptionButton& {
                       return static_cast<tester::frmtesting&>(w).Option2ES[0];
                   }},
        Testerfall{
            .name = "STM32 compact",
            .familie = sim::Family::Stm32Compact,
            .typ = 40,
            .leitungen = testsupport::Leitungen::NurErsteBibliothek,
            .verbinden =
                [](ProgrammRig& r) { VerbindenAlsEinzelsteuerung(r, 4, 6, 40, "TV12/16N", 1); },
            .fenster = FensterVon<tester::STM32_KompaktTestermode>(),
            .tabelle = 0,
            .zeile = 16,
            .ausgang = Ausgangsoption(0)},
        kDravlon,
        Testerfall{.name = "hybrid",
                   .familie = sim::Family::Hybrid,
                   .typ = 11,
                   .leitungen = testsupport::Leitungen::NurErsteBibliothek,
                   .verbinden =
                       [](ProgrammRig& r) {
                           VerbindenAlsEinzelsteuerung(r, 1, 1, 11, "ZW23", 128);
                           r.P().module.SingleModulVersion[0] = 25;
                           r.M().State().identity.identification.entries.front().version = 25;
                           sim::SeedHybridRam(r.M());
                       },
                   .fenster = FensterVon<tester::HybridTestermode>(),
                   .tabelle = 0,
                   .zeile = 3,
                   .ausgang = Ausgangsoption(0)},
        Kopftester<tester::M_KopfSTM32_Tester>("head module", 100, 1040),
        Kopftester<tester::M_KopfSTM32_Tester_T350K>("T350K", 151, 2040),
        Kopftester<tester::M_KopfSTM32_Tester_T24KL>("T24KL", 160, 2040),
        Kopftester<tester::M_KopfSTM32_Tester_T470K>("T470K", 170, 2040)),
    testsupport::FallName());

}  // namespace
