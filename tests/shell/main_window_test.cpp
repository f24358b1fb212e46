// The main window: the menu groups and tool icons of each family, the family scroll bar, the
// activation rules, and the layout figures.
#include <cmath>
#include <map>
#include <set>

#include "tests/shell/shell_fixture.h"

namespace {

class MainWindowTest : public ShellTest {
protected:
    // Collects the indexes of the tool frames that are both visible and enabled, as text. A frame
    // that is shown but locked counts as missing, so one comparison with the expected set checks
    // both flags of every tool.
    std::set<std::string> SichtbareWerkzeuge() {
        std::set<std::string> sichtbar;
        for (ui::Frame* t : Haupt().tool.Items()) {
            if (t->Visible() && t->Enabled()) sichtbar.insert(std::to_string(t->Index()));
        }
        return sichtbar;
    }
    // The cast gives null both when no control has this name and when the control is not a menu.
    // Throwing ends the test with the name in the message instead of dereferencing null.
    ui::Menu& Menue(const std::string& name) {
        auto* m = dynamic_cast<ui::Menu*>(Haupt().FindControl(name));
        if (m == nullptr) throw std::runtime_error("no menu " + name);
        return *m;
    }
};

// The items of the five menu groups; "E" marks those a group also enables and disables (the
// display-text editor follows the supervisor password, menu_dispatch_test.cpp).
const std::map<std::string, std::vector<std::string>> kGruppen = {
    {"standard", {"mnuAddons E", "mnuSpezialFunktionen E", "mnuBuskonfiguration E",
                  "mnuFehlerarchiv E", "mnuTestermode E", "mnumodparameter E", "mnuwerkparameter",
                  "mnuLoadSoftware E", "mnuLoadDisplaytexte E", "mnudisplayedit"}},
    {"hybrid", {"mnuhybridkonfiguration E", "mnuHybridLoadSoftware", "mnuHybridLoadTexte",
                "mnuhybridmodparameter E", "mnuHybridFehlerArchiv", "mnuHybridAddons E",
                "mnuhybridwerkparameter", "mnuHybridTestermode"}},
    {"compact", {"mnukompaktkonfiguration E", "mnuKompaktAddons E", "mnukompaktmodparameter E",
                 "mnukompaktwerkparameter", "mnuKompaktLoadSoftware E", "mnuKompaktLoadTexte E"}},
    {"dravlon", {"mnuDravlonKompaktkonfiguration E", "mnuDravlonKompaktLoadSoftware",
                 "mnuDravlonKompaktLoadTexte", "mnuDravlonKompaktparameter E",
                 "mnudravlonwerkparameter", "mnuDravlonKompaktFehlerArchiv",
                 "mnuDravlonTestermode", "mnuDravlonAnbausätze", "mnuDravlonSpezialFunktionen E"}},
    {"stm32compact", {"mnukompaktkonfiguration E", "mnukompaktmodparameter E",
                      "mnukompaktwerkparameter", "mnuKompaktLoadSoftware E",
                      "mnuStm32KompaktFehlerarchiv E", "mnuStm32KompaktMaschinentestfunktion E",
                      "mnuStm32KompaktSpezialFunktionen E"}},
};

// One step of the family walk: the family number set in the state, the key of its group in
// kGruppen, and the tool indexes that must be usable afterwards.
struct Familienlayout {
    int familie;
    const char* gruppe;  // the group that is on; the others are off
    std::set<std::string> werkzeuge;
};

// Walks through the families in one running window, so each layout has to undo what the previous
// family left behind. Family 0 stands at both ends: the last step proves that the way back from
// family 6 restores the standard group.
TEST_F(MainWindowTest, EachFamilyShowsItsMenuGroupAndToolIcons) {
    Starten();
    const std::set<std::string> alle8{"0", "1", "2", "3", "4", "5", "6", "7"};
    // Families 0, 4 and 5 share the standard group. Family 2 lacks tools 1 and 2, family 6 lacks
    // tool 6, and tool 8 is expected in none of them.
    const Familienlayout faelle[] = {
        {0, "standard", alle8},     {1, "hybrid", alle8},
        {2, "compact", {"0", "3", "4", "5", "6", "7"}},
        {3, "dravlon", alle8},      {4, "standard", alle8},
        {5, "standard", alle8},     {6, "stm32compact", {"0", "1", "2", "3", "4", "5", "7"}},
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
        // The groups that are off are entered first and the group that is on afterwards, because
        // the second pass must overwrite shared names. For family 6, mnukompaktkonfiguration is
        // first entered as hidden and disabled through "compact", then as visible and enabled
        // through "stm32compact". In the reverse order the shared items would be expected hidden.
        for (const auto& [gruppe, eintraege] : kGruppen) {
            if (gruppe == f.gruppe) continue;
            for (const std::string& e : eintraege) {
                // Cuts the mark off: "mnuAddons E" gives "mnuAddons". Without a space, find
                // returns npos and substr keeps the whole name.
                const std::string name = e.substr(0, e.find(' '));
                // For an unmarked item the expected enabled state is the one it has now, so the
                // later comparison leaves that state open and checks only its visibility.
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
    // With this flag clear, family 5 shows mnuAddons enabled, as the walk through the families
    // expects; the flag alone makes the difference here.
    P().maschine.TypGruppeT24KL = state::kWahr;
    Haupt().HauptfensterAufbauen();
    EXPECT_TRUE(Haupt().mnuAddons.Visible());
    EXPECT_FALSE(Haupt().mnuAddons.Enabled());
    EXPECT_TRUE(Haupt().mnusingle.Enabled());
    EXPECT_FALSE(Haupt().mnusingle.Visible());

    // A controller that answers only from its boot loader has no special functions.
    for (int familie : {3, 6}) {
        // Both branches are menus of the same type, so the reference binds to the window's own
        // control and follows the two layouts below.
        ui::Menu& spezial = familie == 3 ? Haupt().mnuDravlonSpezialFunktionen
                                         : Haupt().mnuStm32KompaktSpezialFunktionen;
        P().maschine.Steuerungsfamilie = static_cast<std::int16_t>(familie);
        P().maschine.CanBootloaderModus = state::kWahr;
        Haupt().HauptfensterAufbauen();
        EXPECT_FALSE(spezial.Visible());
        // The flag is taken back and the window laid out a second time, to show that the item
        // returns and is not lost after one boot loader contact.
        P().maschine.CanBootloaderModus = state::kFalsch;
        Haupt().HauptfensterAufbauen();
        EXPECT_TRUE(spezial.Visible());
        EXPECT_TRUE(spezial.Enabled());
    }
}

TEST_F(MainWindowTest, TheScrollBarPositionsStandForFamilies01236) {
    Starten();
    // Maps a scroll position to its family. Positions 0 to 3 equal the family number, while
    // position 4 stands for family 6; families 4 and 5 have no position of their own.
    const int familie[] = {0, 1, 2, 3, 6};
    // Resetting the link clears the abort flag, so a new attempt can start.
    for (int position : {4, 2, 3, 1, 0}) {
        SCOPED_TRACE(position);
        // Set again before each drag, so that the 0 expected below must come from this very drag
        // and not from an earlier one.
        P().postfach.KommAbbruch = 1;
        Haupt().VScroll.DragTo(position);
        EXPECT_EQ(P().postfach.KommAbbruch, 0);
        EXPECT_EQ(P().maschine.Steuerungsfamilie, familie[position]);
        EXPECT_EQ(Haupt().Steuerung.Caption(), P().texte.SteuerungsNamen[familie[position]]);
    }
    // The last drag went to position 0, so the menus must have followed back to the standard group
    // without a layout call from the test.
    EXPECT_TRUE(Haupt().mnuBuskonfiguration.Visible());
    EXPECT_FALSE(Haupt().mnuStm32KompaktFehlerarchiv.Visible());

    // During detection the link is not reset; the offline test mode is left first.
    P().erkennung.AutoAdressierungAktiv = state::kWahr;
    // Turns the offline test mode on, so that the drag below has a mode to leave.
    Haupt().mnuofflinemode_Click();
    P().postfach.KommAbbruch = 1;
    Haupt().VScroll.DragTo(4);
    // The abort flag keeps the 1 set before the drag, which is how the test sees that the link was
    // not reset. The family still changes to 6.
    EXPECT_EQ(P().postfach.KommAbbruch, 1);
    EXPECT_EQ(P().verbindung.OfflineTestmode, state::kFalsch);
    EXPECT_EQ(P().verbindung.Online, 0);
    EXPECT_EQ(P().maschine.Steuerungsfamilie, 6);
    EXPECT_TRUE(Haupt().VScroll.Enabled());
}

TEST_F(MainWindowTest, ReturningFromAMessageBoxDoesNotLayTheWindowOutAgain) {
    Starten();
    // Remembers the position the layout gave the head; the end of the test compares with it after
    // a real activation.
    const double kopfOben = Haupt().Framehead.Top();
    Haupt().Framehead.SetTop(1);  // a layout would put it back

    // The answer is arranged before the question is asked, because JaNeinFragen comes back only
    // with the answer. Button 1 is the one that makes Ja() true.
    Wenn("Frage?", [this] { Box().Button[1].ClickByUser(); });
    EXPECT_TRUE(Meldung().JaNeinFragen(state::Farbart::Keine, "Frage?").Ja());
    EXPECT_TRUE(Haupt().IsActive());
    EXPECT_EQ(Haupt().Framehead.Top(), 1);
    EXPECT_EQ(P().meldung.AktivierungUnterdruecken, state::kFalsch);  // used up

    // The next real activation lays it out again.
    auto anderes = ui::MakeForm<ui::Form>(app, "frmAnderes");
    // Showing and hiding another form takes the activation away from the main window and gives it
    // back. No message box is involved, so nothing suppresses the layout this time.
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

    // Showing the window brings its first activation, and with it the layout: the finished flag is
    // set and the hybrid group, still visible after loading, is hidden.
    Haupt().Show();
    EXPECT_EQ(P().shell.LayoutFertig, state::kWahr);
    EXPECT_FALSE(Haupt().mnuhybridkonfiguration.Visible());

    Haupt().SetWindowState(ui::WindowState::Minimized);
    // A value of 1 serves as a marker: had the direct layout call below done its work while
    // minimized, the head would have moved away from it.
    Haupt().Framehead.SetTop(1);
    Haupt().HauptfensterStandard();
    EXPECT_EQ(Haupt().Framehead.Top(), 1);
}

TEST_F(MainWindowTest, LayoutFigures) {
    Starten();
    shell::frmService& f = Haupt();
    const double breite = f.ScaleWidth();
    const double hoehe = f.ScaleHeight();
    // The later figures derive from these two sizes, so the test stops here if they differ. The
    // width is 14592 - 120 = 14472 and the height 9792 - 120 - 570 = 9102.
    ASSERT_EQ(breite, 14592 - 2 * 60);
    ASSERT_EQ(hoehe, 9792 - 2 * 60 - 285 - 285);

    EXPECT_DOUBLE_EQ(f.Framehead.Top(), 0.08 * hoehe);
    EXPECT_EQ(f.Framehead.Height(), 1100);
    // The panels start 30 twips below the head, which is 1100 high: 0.08 * 9102 = 728.16, plus
    // 1130 gives 1858.16. Their height is then 0.93 * (9102 - 1858.16), about 6736.77.
    const double panelOben = 0.08 * hoehe + 1130;
    EXPECT_DOUBLE_EQ(f.Frame_on_offline.Top(), panelOben);
    EXPECT_DOUBLE_EQ(f.Frame_on_offline.Height(), 0.93 * (hoehe - panelOben));
    EXPECT_DOUBLE_EQ(f.FrameToolbox.Left(), breite / 2 + 0.01 * breite);
    // 1.02 * 0.48 * 14472 is about 7085.49. The tool width below follows from it: (7085.49 - 600)
    // / 3 is about 2161.83, cut to 2161.
    EXPECT_DOUBLE_EQ(f.FrameToolbox.Width(), 1.02 * 0.48 * breite);

    // Tool grid: (toolbox − 600) / 3 in whole twips, 150 twips apart, 200 from the top.
    const double tb = std::floor((f.FrameToolbox.Width() - 600) / 3);
    const double th = std::floor((f.FrameToolbox.Height() - 600) / 3);
    EXPECT_EQ(tb, 2161);
    EXPECT_EQ(th, 2045);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Row and column from the running index, left to right and then down. Tool 5 lies in row
        // 1, column 2, so its left edge is 2 * 2311 + 150 = 4772 and its top 2195 + 200 = 2395.
        const int r = i / 3, c = i % 3;
        EXPECT_EQ(f.tool[i].Left(), c * (tb + 150) + 150);
        EXPECT_EQ(f.tool[i].Top(), r * (th + 150) + 200);
        EXPECT_EQ(f.tool[i].Width(), tb);
        // The picture takes 85 percent of the tool height, 1738.25 twips, and the label starts
        // exactly where the picture ends.
        EXPECT_DOUBLE_EQ(f.Imagetool[i].Height(), 0.85 * th);
        EXPECT_DOUBLE_EQ(f.Labeltool[i].Top(), 0.85 * th);
    }
    // The ninth tool gets its place in the grid like the others but stays hidden.
    EXPECT_FALSE(f.tool[8].Visible());

    // Flags in one row above the head, each picture centred 40 twips low in its frame.
    for (int i : {0, 17}) {
        EXPECT_DOUBLE_EQ(f.Frame_Language[i].Left(), f.Frame_on_offline.Left() + i * 800);
        EXPECT_DOUBLE_EQ(f.Frame_Language[i].Top(), f.Framehead.Top() - 730);
        // These positions count from the flag's own frame, checked as its container below, so they
        // are the same for flag 0 and flag 17.
        EXPECT_EQ(f.ImageFlagge[i].Left(), 100);
        EXPECT_EQ(f.ImageFlagge[i].Top(), 190);
        EXPECT_EQ(f.ImageFlagge[i].Container(), &f.Frame_Language[i]);
    }
    // The current language's flag is framed.
    EXPECT_EQ(f.Frame_Language[0].BorderStyle(), ui::Border::FixedSingle);
    EXPECT_EQ(f.Frame_Language[1].BorderStyle(), ui::Border::None);

    // The family frame reaches 80 twips below the family label.
    EXPECT_EQ(f.FrameSteuerung.Height(), f.Steuerung.Top() + f.Steuerung.Height() + 80);
    EXPECT_EQ(f.VScroll.Height(), f.Steuerung.Height());
    EXPECT_EQ(f.VScroll.Max(), 4);

    // Status bar with its keyed panels.
    std::vector<std::string> schluessel;
    // Collects the keys in panel order, so the comparison checks the order and the number of
    // panels as well as their names.
    for (ui::StatusPanel* panel : f.sbrStatus.Panels()) schluessel.push_back(panel->Key());
    EXPECT_EQ(schluessel, (std::vector<std::string>{"Status", "Mode", "StatB0", "StatB1", "StatB2",
                                                    "StatB3", "StatB4", "AnzKommWied", "Message"}));
    EXPECT_EQ(f.sbrStatus.Top() + f.sbrStatus.Height(), hoehe);
}

TEST_F(MainWindowTest, PicturesAreDrawnOverTheirMasks) {
    Starten();
    shell::frmService& f = Haupt();
    const auto& ops = f.DisplayComputer[0].PaintOps();
    ASSERT_EQ(ops.size(), 4u);
    // MergePaint combines the inverted mask with the ground by OR, which turns the black parts of
    // the mask white; SrcAnd then puts the picture there by AND. In the reverse order the white
    // would cover the picture, so the order of the operations is part of the check.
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
    // The operations are fetched anew after the redraw. Offline the last one was linie.jpg, after
    // off.jpg; online the drawing ends with on.jpg.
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
    // The first counter starts just below its limit and the second far from it. One second later
    // they stand at 30000 and 6, so 30000 itself is still reached, and the step after it gives 0
    // rather than 1.
    P().protokoll.Sekunden = 29999;
    P().protokoll.Sekunden2 = 5;
    loop.WaitFor(1000);
    EXPECT_EQ(P().protokoll.Sekunden, 30000);
    EXPECT_EQ(P().protokoll.Sekunden2, 6);
    loop.WaitFor(1000);
    EXPECT_EQ(P().protokoll.Sekunden, 0);
}

TEST_F(MainWindowTest, AFlagClickAppliesItsLanguage) {
    Starten();
    // The caption is kept and later compared for difference, so the test needs no fixed
    // translation.
    const std::string deutsch = Haupt().mnuDatei.Caption();
    Haupt().ImageFlagge[1].ClickByUser();
    EXPECT_EQ(P().sprache.SpracheGeladen, 1);
    EXPECT_EQ(Einstellung(shell::einstellung::kLandesSprache), "1");
    EXPECT_NE(Haupt().mnuDatei.Caption(), deutsch);
    EXPECT_EQ(Haupt().Frame_Language[1].BorderStyle(), ui::Border::FixedSingle);
    EXPECT_EQ(Haupt().Frame_Language[0].BorderStyle(), ui::Border::None);
    EXPECT_EQ(Haupt().Steuerung.Caption(), P().texte.SteuerungsNamen[0]);

    // The flag of the language applied reads nothing.
    std::filesystem::remove(Wurzel() / "language/englisch/formular.eng");
    // The file has just been removed, so any attempt to read it again would show up as a language
    // file error.
    Haupt().ImageFlagge[1].ClickByUser();
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kFalsch);

    // A language without its file: its message, the texts stay, the setting is cleared.
    const std::string englisch = Haupt().mnuDatei.Caption();
    // The expected message is looked up before the click, in the texts of the language applied at
    // that moment.
    Wenn(P().texte.Texte[29][1], [this] { Box().CloseByUser(); });
    Haupt().ImageFlagge[2].ClickByUser();
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kWahr);
    EXPECT_EQ(Haupt().mnuDatei.Caption(), englisch);
    // The setting was "1" after the first click; the failed change empties it instead of keeping
    // the old language number.
    EXPECT_EQ(Einstellung(shell::einstellung::kLandesSprache), "");
    EXPECT_EQ(P().shell.ProgrammEnde, 0);
    EXPECT_TRUE(Haupt().Visible());
}

TEST_F(MainWindowTest, TheChosenLanguageSurvivesARestart) {
    EigenesProgramm erster(Installationsbaum());
    erster.A().Start();
    const std::string deutsch = erster.A().Fenster<shell::frmService>().mnuDatei.Caption();
    erster.A().Fenster<shell::frmService>().ImageFlagge[1].ClickByUser();
    const std::string englisch = erster.A().Fenster<shell::frmService>().mnuDatei.Caption();
    ASSERT_NE(englisch, deutsch);

    // The second program gets its own clock, loop and application object and takes only the home
    // path from the first. The language can therefore reach it only through what the first one
    // stored there.
    platform::VirtualClock uhr;
    ui::Loop schleife{uhr};
    ui::App zweiteApp{schleife};
    shell::Anwendung zweiter(zweiteApp, platform::HostEnv(erster.zuhause.path()), dlnex, qtrv,
                             shell::Hashkosten::Minimal());
    zweiter.Start();
    EXPECT_EQ(zweiter.P().sprache.Sprache, 1);
    EXPECT_EQ(zweiter.Fenster<shell::frmService>().mnuDatei.Caption(), englisch);
    EXPECT_EQ(zweiter.Fenster<shell::frmService>().Frame_Language[1].BorderStyle(), ui::Border::FixedSingle);
}

TEST_F(MainWindowTest, ABrokenLanguageFileShowsItsMessageAndTheToolRunsOn) {
    // Replaces the German file before the start, since the program reads it while starting. The
    // text awaited below is the one the file's first record carries.
    home.Put("drive_c/Quorvell/Zorvik_Service/language/deutsch/formular.dsch",
             "1;\"M\";28;\"Sprachdatei fehlerhaft\"\n1;\"X\";1;\"?\"\n");
    Wenn("Sprachdatei fehlerhaft", [this] { Box().CloseByUser(); });
    Starten();
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kWahr);
    EXPECT_EQ(P().shell.ProgrammEnde, 0);
}

TEST_F(MainWindowTest, WithoutAnyLanguageFileTheProgramEndsAfterItsMessage) {
    std::filesystem::remove(Wurzel() / "language/deutsch/formular.dsch");
    // The exit alone would not tell whether the user saw the reason, so the flag records that the
    // message came up before the exception left Start.
    bool gezeigt = false;
    Wenn("keine Sprachdatei vorhanden!  Programm wird beendet!", [&] {
        gezeigt = true;
        Box().CloseByUser();
    });
    EXPECT_THROW(A().Start(), ui::ExitRequested);
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(Einstellung(shell::einstellung::kLandesSprache), "");
}

TEST_F(MainWindowTest, HelpIsRecordedForTheCurrentLanguage) {
    Starten();
    Haupt().mnuhilfe.ClickByUser();
    // Stops the test if no request was recorded, because the following lines dereference it.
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
    // Setting the interval alone must not start the timer; the restart below does that and keeps
    // the interval of 1000.
    EXPECT_FALSE(Haupt().Timer2.Enabled());
    dienste.PollTaktNeuStarten();
    EXPECT_TRUE(Haupt().Timer2.Enabled());
    EXPECT_EQ(dienste.PollIntervall(), 1000);

    // The version text brings its own separator, and the rebuilt title is expected to end with it
    // unchanged.
    P().maschine.VersionsText = " / K55";
    dienste.TitelNeuAufbauen();
    EXPECT_TRUE(Haupt().Caption().ends_with("Version: V8.2 / K55")) << Haupt().Caption();
    // Locked first, so that the enabled state afterwards can only come from the service call.
    Haupt().mnuService.SetEnabled(false);
    dienste.ServiceMenueFreigeben();
    EXPECT_TRUE(Haupt().mnuService.Enabled());
}

}  // namespace
