// What the end of every cycle shows: the "Status" and "Mode" panels and the on/off label by the
// state of engine and link, the status bytes, the busy and error panels, and the menus of
// families 0 and 4. The seconds counters and their wrap.
#include "comm/seconds_counter.h"
#include "tests/comm/engine_rig.h"

namespace enginetest {
namespace {

// The label colour a row of the state table gets when it names none.
constexpr ui::Color kSchwarz = ui::Rgb(0, 0, 0);
// Expected in the rows where KommAbbruch is 1, whatever the label says there.
constexpr ui::Color kHellrot = ui::Rgb(255, 144, 128);

// Sets state by hand and runs single cycles through Zyklus(), which takes no virtual time. Timer3
// stays enabled from the base class, so a test that lets the loop run (Bis, Laufen) gets the
// timer's cycles as well.
class StatusBarTest : public EngineTest {
protected:
    // Timer4 is the one-second timer that advances p.protokoll.Sekunden and Sekunden2. With it off
    // both counters stand still while a test waits; the tests about time switch it on again.
    StatusBarTest() { fenster->Timer4.SetEnabled(false); }

    // One cycle with the state as a test set it; nothing is sent (no poll tick).
    void Zyklus() { engine.KommunikationsZyklus(); }
    std::string Label() const { return fenster->Label_on_offline.Caption(); }
};

// One row of the state table: what to change from the default state, and what the two panels and
// the label must show after one cycle.
struct Zeile {
    const char* name;
    // A std::function rather than a plain function pointer, because the last row captures the
    // fixture to reach a flag inside the engine.
    std::function<void(state::Programm&)> zustand;
    // This alone separates the connected rows from the offline ones: p.verbindung is reset for
    // each row and no row sets Online.
    bool kanalOffen;
    // Expected texts are placeholders that name their place in the text table: "(15,1)" stands for
    // Texte[15][1].
    std::string status, mode, label;
    // Last and with a default, so that only the rows with another colour have to name it.
    ui::Color farbe = kSchwarz;
};

// Each row starts from the default state, applies its change, runs one cycle and compares both
// panels, the label and its colour. Rows that differ in one flag show which state wins: with
// KommAbbruch set, for example, NichtErlaubt turns the label from (9,1) into (41,1).
TEST_F(StatusBarTest, PanelsAndLabelByState) {
    const std::vector<Zeile> tabelle = {
        {"offline, family 0", [](state::Programm&) {}, false, "(6,1)", "(14,1)", "(46,1)"},
        {"offline, family 3", [](state::Programm& p) { p.maschine.Steuerungsfamilie = 3; }, false,
         "(6,1)", "(14,1)", "(7,1)"},
        {"offline, family 4", [](state::Programm& p) { p.maschine.Steuerungsfamilie = 4; }, false,
         "(6,1)", "(14,1)", "(7,1)"},
        {"offline, family 5", [](state::Programm& p) { p.maschine.Steuerungsfamilie = 5; }, false,
         "(6,1)", "(14,1)", "(46,1)"},
        {"offline, family 0, online simulation",
         [](state::Programm& p) { p.shell.OnlineSimulationMode = kWahr; }, false, "(6,1)", "(14,1)",
         "(7,1)"},
        {"channel being reopened", [](state::Programm& p) { p.erkennung.BitteWarten = kWahr; },
         false, "(6,1)", "(14,1)", "please wait"},
        {"dropped", [](state::Programm& p) { p.postfach.KommAbbruch = 1; }, false, "(8,1)",
         "(14,1)", "(9,1)", kHellrot},
        {"dropped, not allowed",
         [](state::Programm& p) {
             // Mode is expected empty here although the plain dropped row shows (14,1):
             // NichtErlaubt takes the mode text away too.
             p.postfach.KommAbbruch = 1;
             p.modus.NichtErlaubt = kWahr;
         },
         false, "(8,1)", "", "(41,1)", kHellrot},
        {"dropped, detection gave up",
         [](state::Programm& p) {
             p.postfach.KommAbbruch = 1;
             p.erkennung.ErkennungTimeout = kWahr;
         },
         false, "(8,1)", "(14,1)", "(45,1)", kHellrot},
        {"connected, normal operation", [](state::Programm& p) { p.modus.ModusNormal = kWahr; },
         true, "", "(10,1)", "(5,1) - (10,1)"},
        {"connected, normal, CAN route",
         [](state::Programm& p) {
             // CanAktiv and CanPortOffen go with the wish, so the row describes a route already
             // running. A route that is only wanted would make the cycle start the library first.
             p.modus.ModusNormal = kWahr;
             p.verbindung.CanGewuenscht = kWahr;
             p.verbindung.CanAktiv = kWahr;
             p.verbindung.CanPortOffen = kWahr;
         },
         true, "", "(10,1)-CAN", "(5,1) - (10,1)"},
        {"connected, no mode reported", [](state::Programm&) {}, true, "", "(14,1)", "(5,1)"},
        {"service mode", [](state::Programm& p) { p.modus.ServiceModusAktiv = kWahr; }, true, "",
         "(11,1)", "(5,1) - (11,1)"},
        {"service mode while the cleaning module is updated",
         [](state::Programm& p) {
             // The running update outranks the service mode it runs in: Mode shows (13,1) instead
             // of (11,1), and the label ends in (49,1).
             p.modus.ServiceModusAktiv = kWahr;
             p.firmware.CleanmodulUpdateLaeuft = kWahr;
         },
         true, "", "(13,1)", "(5,1) - (49,1)"},
        {"display-text mode", [](state::Programm& p) { p.modus.DisplaytextModus = kWahr; }, true,
         "", "(12,1)", "(5,1)\r(12,1)"},
        {"boot loader", [](state::Programm& p) { p.modus.BootModusAktiv = kWahr; }, true, "",
         "(13,1)", "(5,1) - (47,1)"},
        {"ZAPI update", [](state::Programm& p) { p.modus.ZapiUpdateModus = kWahr; }, true, "",
         "(13,1)", "(5,1) - (48,1)"},
        {"MFM update", [](state::Programm& p) { p.modus.MfmUpdateModus = kWahr; }, true, "",
         "(13,1)", "(5,1) - (51,1)"},
        {"charger update", [](state::Programm& p) { p.modus.OnboardladerUpdateModus = kWahr; },
         true, "", "(13,1)", "(5,1) - (50,1)"},
        {"test mode", [](state::Programm& p) { p.modus.TestmodusAktiv = kWahr; }, true, "",
         "(38,1)", "(5,1) - (38,1)"},
        {"single controller in its boot loader",
         [](state::Programm& p) { p.maschine.CanBootloaderModus = kWahr; }, true, "", "(13,1)",
         "(5,1) - (47,1)"},
        {"detection, family 1",
         [](state::Programm& p) {
             p.erkennung.AutoAdressierungAktiv = kWahr;
             p.maschine.Steuerungsfamilie = 1;
         },
         false, "(6,1)", "please wait", "(43,1)"},
        {"detection, family 3",
         [](state::Programm& p) {
             p.erkennung.AutoAdressierungAktiv = kWahr;
             p.maschine.Steuerungsfamilie = 3;
         },
         false, "(6,1)", "please wait", "(44,1)"},
        {"detection, family 6: the label keeps its text",
         [](state::Programm& p) {
             // Detection has label texts of its own for families 1 and 3. For family 6 the usual
             // offline text (7,1) stays, the one families 3 and 4 show without detection. It can't
             // be left over from the row before, which ended with (44,1).
             p.erkennung.AutoAdressierungAktiv = kWahr;
             p.maschine.Steuerungsfamilie = 6;
         },
         false, "(6,1)", "please wait", "(7,1)"},
        {"second library, type not yet known",
         [this](state::Programm& p) {
             // Only the label gives way to "please wait"; Mode goes on showing normal operation.
             p.modus.ModusNormal = kWahr;
             engine.Intern().QtrvSuche = kWahr;
         },
         true, "", "(10,1)", "please wait"},
    };
    // All rows share one engine and one window, so whatever a row may set is put back before the
    // next. A new row that touches another part of the state needs its reset added here.
    for (const Zeile& zeile : tabelle) {
        SCOPED_TRACE(zeile.name);
        p.maschine = {};
        p.modus = {};
        // The only mailbox field the rows set, so the rest of the mailbox is left alone.
        p.postfach.KommAbbruch = 0;
        p.erkennung = {};
        p.verbindung = {};
        p.firmware = {};
        p.shell = {};
        // Lives in the engine and not in p, so none of the resets above reaches it.
        engine.Intern().QtrvSuche = kFalsch;
        // Without this a row that expects an empty Mode would find the text of the row before if
        // the cycle did not write the panel.
        fenster->sbrStatus.Panel("Mode").SetText("");
        if (zeile.kanalOffen != bauteil.PortOpen()) bauteil.SetPortOpen(zeile.kanalOffen);
        // After the resets, or they would wipe out the row's own state.
        zeile.zustand(p);
        Zyklus();
        EXPECT_EQ(fenster->Panel("Status"), zeile.status);
        EXPECT_EQ(fenster->Panel("Mode"), zeile.mode);
        EXPECT_EQ(Label(), zeile.label);
        EXPECT_EQ(fenster->Label_on_offline.ForeColor(), zeile.farbe);
    }
}

// A fresh state has family 0, so the first cycle needs no setup.
TEST_F(StatusBarTest, OfflineTheFamilyLabelOfFamilies0And5ShowsItsOfflineText) {
    Zyklus();
    EXPECT_EQ(fenster->Steuerung.Caption(), "automatisch");
    // Set by hand to a text other than "automatisch", so that finding it again shows the cycle
    // left the caption alone for family 1.
    fenster->Steuerung.SetCaption("Familie 1");
    p.maschine.Steuerungsfamilie = 1;
    Zyklus();
    EXPECT_EQ(fenster->Steuerung.Caption(), "Familie 1");
}

// Takes the Status panel after each of six answers: neighbouring samples must differ, and from the
// second on each must be empty or the machine name.
TEST_F(StatusBarTest, TheMachineNameBlinksWithTheAnswersInTheStandardSet) {
    p.maschine.MaschinentypName = "T330K";
    engine.VerbindungAufbauen();
    std::vector<std::string> gesehen;
    for (int i = 0; i < 6; ++i) {
        // Both waits are needed. The flag is still false from the answer before, so waiting for
        // false alone would return at once and take the same state twice.
        Bis([&] { return p.protokoll.TelegrammGesendet == kWahr; });
        Bis([&] { return p.protokoll.TelegrammGesendet == kFalsch; });
        gesehen.push_back(fenster->Panel("Status"));
    }
    // Read after the answers, since going online may replace the name set above.
    const std::string name = p.maschine.MaschinentypName;
    for (std::size_t i = 1; i < gesehen.size(); ++i) {
        EXPECT_NE(gesehen[i], gesehen[i - 1]) << i;
        EXPECT_TRUE(gesehen[i].empty() || gesehen[i] == name) << gesehen[i];
    }
}

// A steady poll changes little but the blinking name and the mailbox's command: a panel's text
// is built when what it shows changed and handed over when the text changed, or when the bar
// changed under the engine (a panel written by someone else), not nine texts every cycle. A new
// language's text is built too.
TEST_F(StatusBarTest, APanelIsWrittenWhenItsTextChanged) {
    p.maschine.MaschinentypName = "T330K";
    engine.VerbindungAufbauen();
    // Lets the given number of telegrams go out and be answered, one after the other.
    auto antworten = [&](int anzahl) {
        for (int i = 0; i < anzahl; ++i) {
            Bis([&] { return p.protokoll.TelegrammGesendet == kWahr; });
            Bis([&] { return p.protokoll.TelegrammGesendet == kFalsch; });
        }
    };
    // The hello and the two configuration requests take three answers; the fourth belongs to the
    // first status poll. The counts taken next therefore cover steady polling only.
    antworten(4);
    const std::uint64_t zyklenVorher = engine.ZyklenGelaufen();
    const int geschriebenVorher = fenster->panelGeschrieben;
    const std::uint64_t gebautVorher = engine.Intern().PanelTexteGebaut;
    antworten(10);
    const std::uint64_t zyklen = engine.ZyklenGelaufen() - zyklenVorher;
    const int geschrieben = fenster->panelGeschrieben - geschriebenVorher;
    const std::uint64_t gebaut = engine.Intern().PanelTexteGebaut - gebautVorher;
    // Enough cycles for the limit on built texts to mean something: at 20 cycles it allows 60,
    // while nine texts in every cycle would make 180.
    ASSERT_GE(zyklen, 20u);
    EXPECT_GE(geschrieben, 10);  // the name, at every answer
    // Three writes per answer leave room for the blinking name and for StatB4, which follows the
    // mailbox's command.
    EXPECT_LE(geschrieben, 3 * 10);
    // "Status" and "Mode" follow the link in every cycle; of the others only what changed.
    EXPECT_LE(gebaut, 2 * zyklen + 2 * 10) << zyklen << " cycles";

    // Both texts must be there before the panels are emptied, or finding them again would prove
    // nothing. The state behind them does not change, so the next cycle has to notice the emptied
    // panels themselves.
    const std::string meldung = fenster->Panel("Message");
    const std::string statusbyte = fenster->Panel("StatB2");
    ASSERT_FALSE(meldung.empty());
    // Searching from the end with position 0 can only match at the very start, so this tests for a
    // prefix.
    ASSERT_EQ(statusbyte.rfind("(17,1)", 0), 0u) << statusbyte;
    fenster->sbrStatus.Panel("Message").SetText("");
    fenster->sbrStatus.Panel("StatB2").SetText("");
    Zyklus();
    EXPECT_EQ(fenster->Panel("Message"), meldung);
    EXPECT_EQ(fenster->Panel("StatB2"), statusbyte);

    // The status byte stays the same and only its caption changes, so a panel rebuilt for new byte
    // values alone would keep the old caption.
    p.texte.Texte[15][1] = "SB-0:";
    Zyklus();
    EXPECT_EQ(fenster->Panel("StatB0").rfind("SB-0:", 0), 0u) << fenster->Panel("StatB0");
}

// The variant is added when both TypGruppeT470K and T470KSimVariante2 are set. The second cycle
// shows that the name does not blink in this mode and that the addition is not appended twice.
TEST_F(StatusBarTest, InOfflineTestModeTheNameStaysAndTheT470KVariantIsAdded) {
    p.verbindung.OfflineTestmode = kWahr;
    p.maschine.MaschinentypName = "T470K";
    p.maschine.TypGruppeT470K = kWahr;
    p.shell.T470KSimVariante2 = kWahr;
    Zyklus();
    EXPECT_EQ(fenster->Panel("Status"), "T470K SparVKW");
    Zyklus();
    EXPECT_EQ(fenster->Panel("Status"), "T470K SparVKW");
}

// The channel is closed and family 0 would show (46,1); the waiting text replaces it. Its second
// half, (38,1), is the text that Mode shows once test mode is active.
TEST_F(StatusBarTest, WaitingForTestModeShowsItInTheLabel) {
    p.shell.TestmodusWarten = kWahr;
    Zyklus();
    EXPECT_EQ(Label(), "(39,1) (38,1)");
    EXPECT_EQ(fenster->Label_on_offline.Font().size, 16);
}

TEST_F(StatusBarTest, StatusBytesInHexAndTheMailboxCode) {
    p.verbindung.Online = 1;  // offline the cycle clears the status bytes
    // The values cover capital hex letters and the leading zero: 0x05 must read 05 and 0x00 must
    // read 00.
    p.modus.StatB0 = 0xAB;
    p.modus.StatB1 = 0x05;
    p.modus.StatB2 = 0x00;
    p.modus.StatB3 = 0x7F;
    p.postfach.Kommando = 1;
    Zyklus();
    EXPECT_EQ(fenster->Panel("StatB0"), "(15,1)AB");
    EXPECT_EQ(fenster->Panel("StatB1"), "(16,1)05");
    EXPECT_EQ(fenster->Panel("StatB2"), "(17,1)00");
    EXPECT_EQ(fenster->Panel("StatB3"), "(18,1)7F");
    EXPECT_EQ(fenster->Panel("StatB4"), "Cmd: 1");
    // The cycle clears the bytes before it shows them, so AB turns into 00 within this one cycle.
    p.verbindung.Online = 0;
    Zyklus();
    EXPECT_EQ(fenster->Panel("StatB0"), "(15,1)00");
}

TEST_F(StatusBarTest, RepetitionsAndMessagePanels) {
    // With no display-text repetitions counted, the panel shows the busy value.
    engine.Intern().MaxBusyAnzeige = 3;
    Zyklus();
    EXPECT_EQ(fenster->Panel("AnzKommWied"), "B: 3");
    p.verbindung.Online = 1;
    // The busy value is still 3, so the repetition count takes the panel over from it.
    p.displaytext.DisplaytextWiederholungen = 2;
    Zyklus();
    EXPECT_EQ(fenster->Panel("AnzKommWied"), "(20,1) 2");

    // The number of modules is shown in hex. Each entry reads variant and address, a slash, then
    // the version, also in hex: address 15 without a variant gives F/35, variant 2 with address 1
    // gives 21/21. Entries never filled read 0/0.
    p.module.ModulAnzahl = 0x1A;
    p.module.ModulAdresse[0] = 15;
    p.module.ModulVersion[0] = 0x35;
    p.module.ModulVariante[1] = 2;
    p.module.ModulAdresse[1] = 1;
    p.module.ModulVersion[1] = 0x21;
    Zyklus();
    EXPECT_EQ(fenster->Panel("Message"),
              "(21,1)1A  (22,1) F/35  21/21  0/0  0/0  0/0  0/0  0/0  0/0  0/0  0/0");

    // In test mode the tester's command and measured value replace the module list, both in
    // decimal.
    p.modus.TestmodusAktiv = kWahr;
    p.tester.TesterKommando = 5;
    p.tester.TesterMesswertKennung = 150;
    Zyklus();
    EXPECT_EQ(fenster->Panel("Message"), "Kommando: 5   Messwert: 150");

    // Test mode is still on, so the text for this command outranks the tester's values.
    p.postfach.Kommando = 10;
    Zyklus();
    EXPECT_EQ(fenster->Panel("Message"), "(26,7)");

    // An error without a text of its own leaves the panel as it was.
    p.postfach.KommFehler = 110;
    p.postfach.KommAbbruch = 1;  // so that no retry clears it
    Zyklus();
    EXPECT_EQ(fenster->Panel("Message"), "(26,7)");
}

TEST_F(StatusBarTest, MenusOfFamilies0And4FollowBootAndServiceModuleUpdate) {
    using comm::Hauptmenue;
    // The family is still 0, one of the two whose menus the cycle sets.
    p.verbindung.Online = 1;
    Zyklus();
    for (Hauptmenue m : {Hauptmenue::LoadSoftware, Hauptmenue::Buskonfiguration, Hauptmenue::Busmon,
                         Hauptmenue::displayedit, Hauptmenue::Service, Hauptmenue::EraseEeprom})
        EXPECT_TRUE(fenster->Menue(m).Enabled()) << static_cast<int>(m);
    EXPECT_FALSE(fenster->Menue(Hauptmenue::Debug).Visible());  // no supervisor

    p.shell.SupervisorAktiv = kWahr;
    Zyklus();
    EXPECT_TRUE(fenster->Menue(Hauptmenue::Debug).Visible());
    EXPECT_TRUE(fenster->Menue(Hauptmenue::Debug).Enabled());

    // The supervisor flag stays set, so it is the boot loader that hides the debug menu. Loading
    // software is the one menu checked here that stays usable.
    p.modus.BootModusAktiv = kWahr;
    Zyklus();
    for (Hauptmenue m : {Hauptmenue::Buskonfiguration, Hauptmenue::Busmon, Hauptmenue::displayedit,
                         Hauptmenue::LoadDisplaytexte, Hauptmenue::Service, Hauptmenue::EraseEeprom,
                         Hauptmenue::Debug})
        EXPECT_FALSE(fenster->Menue(m).Enabled()) << static_cast<int>(m);
    EXPECT_TRUE(fenster->Menue(Hauptmenue::LoadSoftware).Enabled());
    EXPECT_FALSE(fenster->Menue(Hauptmenue::Debug).Visible());

    // The hybrid module (family 4) in its service-module update: the same.
    p.modus.BootModusAktiv = kFalsch;
    Zyklus();
    // Leaving boot mode must have enabled the menu again; otherwise the check after the update
    // mode would pass on a leftover.
    ASSERT_TRUE(fenster->Menue(Hauptmenue::Service).Enabled());
    p.maschine.Steuerungsfamilie = 4;
    p.modus.ServicemodulUpdateModus = kWahr;
    Zyklus();
    EXPECT_FALSE(fenster->Menue(Hauptmenue::Service).Enabled());
    // No cycle runs between this and the change to family 2, so the service menu is still off.
    // Families 0 and 4 would get it back in the next cycle; family 2 must find it as it was.
    p.modus.ServicemodulUpdateModus = kFalsch;

    // Other families keep their menus as they are.
    p.maschine.Steuerungsfamilie = 2;
    p.modus.BootModusAktiv = kFalsch;
    Zyklus();
    EXPECT_FALSE(fenster->Menue(Hauptmenue::Service).Enabled());
}

// A steady poll leaves the menus of family 0 alone: they are set once for what they follow
// (the family, the boot and update modes, the supervisor), again when that changes or when
// another writer changed one of them, not in every cycle.
TEST_F(StatusBarTest, TheMenusAreSetOncePerChange) {
    using comm::Hauptmenue;
    p.maschine.MaschinentypName = "T330K";
    engine.VerbindungAufbauen();
    auto antworten = [&](int anzahl) {
        for (int i = 0; i < anzahl; ++i) {
            Bis([&] { return p.protokoll.TelegrammGesendet == kWahr; });
            Bis([&] { return p.protokoll.TelegrammGesendet == kFalsch; });
        }
    };
    // Gets the menus set for the connected state before the counting starts.
    antworten(2);
    ASSERT_TRUE(fenster->Menue(Hauptmenue::Service).Enabled());
    const std::uint64_t zyklenVorher = engine.ZyklenGelaufen();
    // The window's count of menu switches, taken as the mark the later counts are compared with.
    const int vorher = fenster->menueGeschaltet;
    antworten(10);
    // Makes sure enough cycles ran for an unchanged count to show that they skipped the menus.
    ASSERT_GE(engine.ZyklenGelaufen() - zyklenVorher, 20u);
    EXPECT_EQ(fenster->menueGeschaltet, vorher);

    // What they follow changed: one pass, with the debug menu shown.
    p.shell.SupervisorAktiv = kWahr;
    Zyklus();
    EXPECT_GT(fenster->menueGeschaltet, vorher);
    EXPECT_TRUE(fenster->Menue(Hauptmenue::Debug).Visible());
    const int nachSupervisor = fenster->menueGeschaltet;
    antworten(3);
    // Three more answers with the supervisor still active: the change was handled once and not
    // repeated.
    EXPECT_EQ(fenster->menueGeschaltet, nachSupervisor);

    // Another writer switched a menu off: the next cycle sets it as the state says, once.
    fenster->Menue(Hauptmenue::Busmon).SetEnabled(false);
    Zyklus();
    EXPECT_TRUE(fenster->Menue(Hauptmenue::Busmon).Enabled());
    const int nachFremd = fenster->menueGeschaltet;
    EXPECT_GT(nachFremd, nachSupervisor);
    antworten(3);
    EXPECT_EQ(fenster->menueGeschaltet, nachFremd);
}

// Ten ticks of the one-second timer with nothing sent: no error may arise, Timer1 stays off and
// the label keeps its offline text.
TEST_F(StatusBarTest, NoTimeOutWithoutATelegram) {
    fenster->Timer4.SetEnabled(true);
    Laufen(10000);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(Label(), "(46,1)");
    EXPECT_FALSE(fenster->Timer1.Enabled());
    EXPECT_TRUE(bauteil.gesendet.empty());
}

// 30000 is itself a value of the counter, so a full round has 30001 steps.
TEST(SecondsCounterTest, WrapsAfter30000AndElapsedCountsAcrossTheWrap) {
    EXPECT_EQ(comm::SekundenWeiter(29999), 30000);
    EXPECT_EQ(comm::SekundenWeiter(30000), 0);
    struct Fall {
        std::int16_t start, jetzt;
        std::int32_t vergangen;
    };
    // From 29999 to 1 the counter passes 30000 and 0, which makes three steps. From 1 to 0 is the
    // longest span that can be told, 30000; one step more is back at the start and reads as 0.
    for (const Fall f : {Fall{10, 17, 7}, Fall{29999, 1, 3}, Fall{30000, 0, 1}, Fall{5, 5, 0},
                         Fall{0, 30000, 30000}, Fall{1, 0, 30000}}) {
        EXPECT_EQ(comm::SekundenSeit(f.start, f.jetzt), f.vergangen)
            << f.start << " -> " << f.jetzt;
    }
    // It agrees with a wait that counts each change of the counter.
    std::int16_t zaehler = 29995;
    int aenderungen = 0;
    // Five steps reach 30000, the sixth gives 0 and the twelfth 6, so the loop compares spans
    // before, at and after the wrap.
    for (int i = 0; i < 12; ++i) {
        zaehler = comm::SekundenWeiter(zaehler);
        ++aenderungen;
        EXPECT_EQ(comm::SekundenSeit(29995, zaehler), aenderungen);
    }
}

TEST_F(StatusBarTest, TheOneSecondTimerCountsBothCountersAcrossTheWrap) {
    fenster->Timer4.SetEnabled(true);
    // Different starting values make the counters wrap on different ticks, so one that merely
    // followed the other would show up.
    p.protokoll.Sekunden = 29998;
    p.protokoll.Sekunden2 = 29999;
    // One millisecond past the third tick, so that it has certainly run.
    Laufen(3001);  // three ticks: 29999, 30000, 0 and 30000, 0, 1
    EXPECT_EQ(p.protokoll.Sekunden, 0);
    EXPECT_EQ(p.protokoll.Sekunden2, 1);
}

}  // namespace
}  // namespace enginetest
