// The main window: the menu groups and tool icons of each family, the family scroll bar, the
// activation rules, a layout that fits the window, its pictures, the seconds counters, help and
// what the engine uses of it.
#include <cmath>
#include <map>
#include <set>

#include "tests/shell/shell_fixture.h"

namespace {

class MainWindowTest : public ShellTest {
protected:
    std::set<std::string> SichtbareWerkzeuge() {
        std::set<std::string> sichtbar;
        for (ui::Frame* t : Haupt().tool.Items()) {
            if (t->Visible() && t->Enabled()) sichtbar.insert(std::to_string(t->Index()));
        }
        return sichtbar;
    }
    ui::Menu& Menue(const std::string& name) {
        auto* m = dynamic_cast<ui::Menu*>(Haupt().FindControl(name));
        if (m == nullptr) throw std::runtime_error("no menu " + name);
        return *m;
    }
};

// The items of the five menu groups; "E" marks those a group also enables and disables (the
// display-text editor follows the supervisor password, menu_dispatch_test.cpp).
const std::map<std::string, std::vector<std::string>> kGruppen = {
    {"standard",
     {"mnuAddons E", "mnuSpezialFunktionen E", "mnuBuskonfiguration E", "mnuFehlerarchiv E",
      "mnuTestermode E", "mnumodparameter E", "mnuwerkparameter", "mnuLoadSoftware E",
      "mnuLoadDisplaytexte E", "mnudisplayedit"}},
    {"hybrid",
     {"mnuhybridkonfiguration E", "mnuHybridLoadSoftware", "mnuHybridLoadTexte",
      "mnuhybridmodparameter E", "mnuHybridFehlerArchiv", "mnuHybridAddons E",
      "mnuhybridwerkparameter", "mnuHybridTestermode"}},
    {"compact",
     {"mnukompaktkonfiguration E", "mnuKompaktAddons E", "mnukompaktmodparameter E",
      "mnukompaktwerkparameter", "mnuKompaktLoadSoftware E", "mnuKompaktLoadTexte E"}},
    {"dravlon",
     {"mnuDravlonKompaktkonfiguration E", "mnuDravlonKompaktLoadSoftware",
      "mnuDravlonKompaktLoadTexte", "mnuDravlonKompaktparameter E", "mnudravlonwerkparameter",
      "mnuDravlonKompaktFehlerArchiv", "mnuDravlonTestermode", "mnuDravlonAnbausätze",
      "mnuDravlonSpezialFunktionen E"}},
    {"stm32compact",
     {"mnukompaktkonfiguration E", "mnukompaktmodparameter E", "mnukompaktwerkparameter",
      "mnuKompaktLoadSoftware E", "mnuStm32KompaktFehlerarchiv E",
      "mnuStm32KompaktMaschinentestfunktion E", "mnuStm32KompaktSpezialFunktionen E"}},
};

struct Familienlayout {
    int familie;
    const char* gruppe;  // the group that is on; the others are off
    std::set<std::string> werkzeuge;
};

TEST_F(MainWindowTest, EachFamilyShowsItsMenuGroupAndToolIcons) {
    Starten();
    const std::set<std::string> alle8{"0", "1", "2", "3", "4", "5", "6", "7"};
    const Familienlayout faelle[] = {
        {0, "standard", alle8},
        {1, "hybrid", alle8},
        {2, "compact", {"0", "3", "4", "5", "6", "7"}},
        {3, "dravlon", alle8},
        {4, "standard", alle8},
        {5, "standard", alle8},
        {6, "stm32compact", {"0", "1", "2", "3", "4", "5", "7"}},
        {0, "standard", alle8},
    };
    for (const Familienlayout& f : faelle) {
        SCOPED_TRACE("family " + std::to_string(f.familie));
        P().maschine.Steuerungsfamilie = static_cast<std::int16_t>(f.familie);
        Haupt().HauptfensterAufbauen();
        EXPECT_EQ(SichtbareWerkzeuge(), f.werkzeuge);
        // Items of the group that is on are visible (and enabled where marked); every other
        // group item is hidden (and disabled where marked), except the items shared with it.
        std::map<std::string, std::pair<bool, bool>> erwartet;  // name -> visible, enabled
        for (const auto& [gruppe, eintraege] : kGruppen) {
            if (gruppe == f.gruppe) continue;
            for (const std::string& e : eintraege) {
                const std::string name = e.substr(0, e.find(' '));
                erwartet[name] = {false, e.ends_with(" E") ? false : Menue(name).Enabled()};
            }
        }
        for (const std::string& e : kGruppen.at(f.gruppe)) {
            const std::string name = e.substr(0, e.find(' '));
            erwartet[name] = {true, e.ends_with(" E") ? true : Menue(name).Enabled()};
        }
        for (const auto& [name, sichtbarFrei] : erwartet) {
            EXPECT_EQ(Menue(name).Visible(), sichtbarFrei.first) << name;
            EXPECT_EQ(Menue(name).Enabled(), sichtbarFrei.second) << name;
        }
    }
}

TEST_F(MainWindowTest, SpecialRulesOfTheGroups) {
    Starten();
    // An STM32 head machine of the T24KL group: add-ons visible but locked.
    P().maschine.Steuerungsfamilie = 5;
    P().maschine.TypGruppeT24KL = state::kWahr;
    Haupt().HauptfensterAufbauen();
    EXPECT_TRUE(Haupt().mnuAddons.Visible());
    EXPECT_FALSE(Haupt().mnuAddons.Enabled());
    EXPECT_TRUE(Haupt().mnusingle.Enabled());
    EXPECT_FALSE(Haupt().mnusingle.Visible());

    // A controller that answers only from its boot loader has no special functions.
    for (int familie : {3, 6}) {
        ui::Menu& spezial = familie == 3 ? Haupt().mnuDravlonSpezialFunktionen
                                         : Haupt().mnuStm32KompaktSpezialFunktionen;
        P().maschine.Steuerungsfamilie = static_cast<std::int16_t>(familie);
        P().maschine.CanBootloaderModus = state::kWahr;
        Haupt().HauptfensterAufbauen();
        EXPECT_FALSE(spezial.Visible());
        P().maschine.CanBootloaderModus = state::kFalsch;
        Haupt().HauptfensterAufbauen();
        EXPECT_TRUE(spezial.Visible());
        EXPECT_TRUE(spezial.Enabled());
    }
}

TEST_F(MainWindowTest, TheRecordingEntriesStandInTheirSubmenuOfTheDebugMenu) {
    Starten();
    EXPECT_EQ(Haupt().mnuMesswertaufzeichnung.Caption(), "Messwertaufzeichnung");
    EXPECT_EQ(Haupt().mnuMesswertaufzeichnung.ParentMenu(), &Haupt().mnuDebug);
    EXPECT_EQ(Haupt().mnuStartMesswertaufzeichnung.ParentMenu(), &Haupt().mnuMesswertaufzeichnung);
    EXPECT_EQ(Haupt().mnuMesswertauswertung.ParentMenu(), &Haupt().mnuMesswertaufzeichnung);
}

TEST_F(MainWindowTest, TheScrollBarPositionsStandForFamilies01236) {
    Starten();
    const int familie[] = {0, 1, 2, 3, 6};
    // Resetting the link clears the abort flag, so a new attempt can start.
    for (int position : {4, 2, 3, 1, 0}) {
        SCOPED_TRACE(position);
        P().postfach.KommAbbruch = 1;
        Haupt().VScroll.DragTo(position);
        EXPECT_EQ(P().postfach.KommAbbruch, 0);
        EXPECT_EQ(P().maschine.Steuerungsfamilie, familie[position]);
        EXPECT_EQ(Haupt().Steuerung.Caption(), P().texte.SteuerungsNamen[familie[position]]);
    }
    EXPECT_TRUE(Haupt().mnuBuskonfiguration.Visible());
    EXPECT_FALSE(Haupt().mnuStm32KompaktFehlerarchiv.Visible());

    // During detection the link is not reset; the offline test mode is left first.
    P().erkennung.AutoAdressierungAktiv = state::kWahr;
    Haupt().mnuofflinemode_Click();
    P().postfach.KommAbbruch = 1;
    Haupt().VScroll.DragTo(4);
    EXPECT_EQ(P().postfach.KommAbbruch, 1);
    EXPECT_EQ(P().verbindung.OfflineTestmode, state::kFalsch);
    EXPECT_EQ(P().verbindung.Online, 0);
    EXPECT_EQ(P().maschine.Steuerungsfamilie, 6);
    EXPECT_TRUE(Haupt().VScroll.Enabled());
}

TEST_F(MainWindowTest, ReturningFromAMessageBoxDoesNotLayTheWindowOutAgain) {
    Starten();
    const double kopfOben = Haupt().Framehead.Top();
    Haupt().Framehead.SetTop(1);  // a layout would put it back

    Wenn("Frage?", [this] { Box().Button[1].ClickByUser(); });
    EXPECT_TRUE(Meldung().JaNeinFragen(state::Farbart::Keine, "Frage?").Ja());
    EXPECT_TRUE(Haupt().IsActive());
    EXPECT_EQ(Haupt().Framehead.Top(), 1);
    EXPECT_EQ(P().meldung.AktivierungUnterdruecken, state::kFalsch);  // used up

    // The next real activation lays it out again.
    auto anderes = ui::MakeForm<ui::Form>(app, "frmAnderes");
    anderes->Show();
    anderes->Hide();
    EXPECT_TRUE(Haupt().IsActive());
    EXPECT_EQ(Haupt().Framehead.Top(), kopfOben);
}

TEST_F(MainWindowTest, NoLayoutBeforeTheFirstActivationNorWhileMinimized) {
    Haupt().Load();  // runs the start-up, which sizes the window
    EXPECT_EQ(Haupt().Width(), 14592);
    EXPECT_EQ(P().shell.LayoutFertig, state::kFalsch);
    EXPECT_EQ(Haupt().Framehead.Top(), 0);
    EXPECT_TRUE(Haupt().mnuhybridkonfiguration.Visible());  // groups not switched yet

    Haupt().Show();
    EXPECT_EQ(P().shell.LayoutFertig, state::kWahr);
    EXPECT_FALSE(Haupt().mnuhybridkonfiguration.Visible());

    Haupt().SetWindowState(ui::WindowState::Minimized);
    Haupt().Framehead.SetTop(1);
    Haupt().HauptfensterStandard();
    EXPECT_EQ(Haupt().Framehead.Top(), 1);
}

// A control's rectangle in the window's client area, through all its containers, in the whole
// pixels a person sees (15 twips each, edges rounded to the nearest pixel as the view does).
struct Rechteck {
    long links, oben, rechts, unten;
    bool Ueberlappt(const Rechteck& r) const {
        return links < r.rechts && r.links < rechts && oben < r.unten && r.oben < unten;
    }
    bool Enthaelt(const Rechteck& r) const {
        return r.links >= links && r.oben >= oben && r.rechts <= rechts && r.unten <= unten;
    }
};

Rechteck ImFenster(const ui::Control& c) {
    double links = c.Left(), oben = c.Top();
    for (const ui::Control* k = c.Container(); k != nullptr; k = k->Container()) {
        links += k->Left();
        oben += k->Top();
    }
    const auto px = [](double twips) { return std::lround(twips / 15.0); };
    return {px(links), px(oben), px(links + c.Width()), px(oben + c.Height())};
}

std::string Name(const ui::Control& c) {
    return c.Index() >= 0 ? c.Name() + "(" + std::to_string(c.Index()) + ")" : c.Name();
}

// What a person sees of the layout, for every family at the start-up size and at a larger one:
// every visible control inside its container and inside the client area, the family's tool
// cells apart from each other, the 18 language flags in one row above the head, and the status
// bar across the bottom with nothing under it.
TEST_F(MainWindowTest, TheLayoutOfEachFamilyFitsTheWindow) {
    Starten();
    shell::frmService& f = Haupt();
    struct Groesse {
        ui::Twips breite, hoehe;
    };
    for (const Groesse g : {Groesse{f.Width(), f.Height()}, Groesse{19200, 14400}}) {
        f.Move(0, 0, g.breite, g.hoehe);
        const Rechteck fenster{0, 0, std::lround(f.ScaleWidth() / 15.0),
                               std::lround(f.ScaleHeight() / 15.0)};
        for (int familie = 0; familie <= 6; ++familie) {
            SCOPED_TRACE("family " + std::to_string(familie) + " in " + std::to_string(g.breite) +
                         " x " + std::to_string(g.hoehe));
            P().maschine.Steuerungsfamilie = static_cast<std::int16_t>(familie);
            f.HauptfensterAufbauen();

            const Rechteck statusleiste = ImFenster(f.sbrStatus);
            EXPECT_TRUE(f.sbrStatus.EffectivelyVisible());
            EXPECT_EQ(statusleiste.links, 0);
            EXPECT_EQ(statusleiste.rechts, fenster.rechts);
            EXPECT_EQ(statusleiste.unten, fenster.unten);

            for (const ui::Control* c : f.Controls()) {
                const ui::ControlKind art = c->Kind();
                if (art == ui::ControlKind::Timer || art == ui::ControlKind::Menu ||
                    art == ui::ControlKind::CommonDialog || !c->EffectivelyVisible()) {
                    continue;
                }
                const Rechteck r = ImFenster(*c);
                EXPECT_TRUE(fenster.Enthaelt(r)) << Name(*c) << " outside the client area";
                if (c->Container() != nullptr) {
                    EXPECT_TRUE(ImFenster(*c->Container()).Enthaelt(r))
                        << Name(*c) << " outside " << Name(*c->Container());
                }
                if (c != &f.sbrStatus && c->Container() == nullptr) {
                    EXPECT_FALSE(r.Ueberlappt(statusleiste)) << Name(*c) << " under the status bar";
                }
            }

            std::vector<Rechteck> zellen;
            for (const ui::Frame* t : f.tool.Items()) {
                if (t->EffectivelyVisible()) zellen.push_back(ImFenster(*t));
            }
            EXPECT_GE(zellen.size(), 6u);
            for (std::size_t i = 0; i < zellen.size(); ++i) {
                for (std::size_t k = i + 1; k < zellen.size(); ++k) {
                    EXPECT_FALSE(zellen[i].Ueberlappt(zellen[k]))
                        << "tool cells " << i << ", " << k;
                }
            }

            const Rechteck kopf = ImFenster(f.Framehead);
            ASSERT_EQ(f.Frame_Language.Items().size(), 18u);
            for (int i = 0; i < 18; ++i) {
                const Rechteck flagge = ImFenster(f.Frame_Language[i]);
                EXPECT_TRUE(f.ImageFlagge[i].EffectivelyVisible()) << i;
                EXPECT_EQ(flagge.oben, ImFenster(f.Frame_Language[0]).oben) << i;
                EXPECT_LE(flagge.unten, kopf.oben) << i;
                if (i > 0) {
                    EXPECT_LE(ImFenster(f.Frame_Language[i - 1]).rechts, flagge.links) << i;
                }
            }
        }
    }
}

TEST_F(MainWindowTest, PicturesAreDrawnOverTheirMasks) {
    Starten();
    shell::frmService& f = Haupt();
    const auto& ops = f.DisplayComputer[0].PaintOps();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].rop, ui::RasterOp::MergePaint);
    EXPECT_EQ(ops[0].file, f.DisplayComputer[2].Picture());
    EXPECT_EQ(ops[1].rop, ui::RasterOp::SrcAnd);
    EXPECT_EQ(ops[1].file, f.DisplayComputer[1].Picture());
    EXPECT_TRUE(ops[2].file.ends_with("off.jpg"));
    EXPECT_EQ(ops[2].x, 1200);
    EXPECT_EQ(ops[2].y, 1600);
    EXPECT_EQ(ops[2].width, 800);
    EXPECT_TRUE(ops[3].file.ends_with("linie.jpg"));
    EXPECT_EQ(ops[3].x, 600);
    EXPECT_EQ(ops[3].y, 100);

    P().verbindung.Online = 1;
    f.ComputerbildZeichnen();
    EXPECT_TRUE(f.DisplayComputer[0].PaintOps().back().file.ends_with("on.jpg"));

    const auto& maschine = f.DisplayMaschine.PaintOps();
    ASSERT_EQ(maschine.size(), 2u);
    EXPECT_TRUE(maschine[0].file.ends_with("tv260_470_150PixelMask.jpg"));
    EXPECT_EQ(maschine[0].rop, ui::RasterOp::MergePaint);
    EXPECT_TRUE(maschine[1].file.ends_with("tv260_470_150Pixel.jpg"));
    EXPECT_EQ(maschine[1].rop, ui::RasterOp::SrcAnd);
}

TEST_F(MainWindowTest, TheSecondsCountersWrapAfter30000) {
    Starten();
    P().protokoll.Sekunden = 29999;
    P().protokoll.Sekunden2 = 5;
    loop.WaitFor(1000);
    EXPECT_EQ(P().protokoll.Sekunden, 30000);
    EXPECT_EQ(P().protokoll.Sekunden2, 6);
    loop.WaitFor(1000);
    EXPECT_EQ(P().protokoll.Sekunden, 0);
}

TEST_F(MainWindowTest, HelpIsRecordedForTheCurrentLanguage) {
    Starten();
    Haupt().mnuhilfe.ClickByUser();
    ASSERT_NE(app.LastHelpRequest(), nullptr);
    EXPECT_EQ(app.LastHelpRequest()->helpFile,
              "C:\\Quorvell\\Zorvik_Service\\Hilfe\\language\\deutsch\\SERVICEHELP.HLP");
    EXPECT_EQ(app.LastHelpRequest()->helpCommand, 3);
    EXPECT_EQ(app.HelpFile(), app.LastHelpRequest()->helpFile);
    EXPECT_EQ(Haupt().HelpContextID(), 1);
}

// What the engine uses of the window reaches the right controls.
TEST_F(MainWindowTest, WindowServicesForTheEngine) {
    Starten();
    comm::Fensterdienste& dienste = A().Fensterdienste();
    dienste.PollIntervallSetzen(1000);
    EXPECT_EQ(Haupt().Timer2.Interval(), 1000);
    EXPECT_FALSE(Haupt().Timer2.Enabled());
    dienste.PollTaktNeuStarten();
    EXPECT_TRUE(Haupt().Timer2.Enabled());
    EXPECT_EQ(dienste.PollIntervall(), 1000);

    P().maschine.VersionsText = " / K55";
    dienste.TitelNeuAufbauen();
    EXPECT_TRUE(Haupt().Caption().ends_with("Version: V8.2 / K55")) << Haupt().Caption();
    Haupt().mnuService.SetEnabled(false);
    dienste.ServiceMenueFreigeben();
    EXPECT_TRUE(Haupt().mnuService.Enabled());
}

}  // namespace
