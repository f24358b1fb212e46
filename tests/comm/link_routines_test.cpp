// Going online, going offline and resetting the link: what each of the three routines clears,
// closes and restarts, and their edge cases.
#include "tests/comm/engine_rig.h"

namespace enginetest {
namespace {

// Runs the engine's connect, disconnect and reset routines on the rig and compares program state,
// timers, ports and window afterwards. The helper first brings up a connection over the second
// library and then sets flags by hand, so that a routine which forgets to clear one is noticed.
// Disconnecting and resetting share most of their effects, and one table holds what differs
// between them. The remaining tests cover offline test mode, connecting while already connected,
// state left by an earlier machine, and the status text for each family.
class LinkRoutinesTest : public EngineTest {
protected:
    // Online over the second library's route with some state the routines treat differently.
    void VerbundenUeberQtrv() {
        Verbunden();
        kanal.setComOpen(true);
        p.verbindung.QtrvGewuenscht = kWahr;
        // The wish alone does not switch the route; the next cycle turns it into QtrvAktiv, which
        // is why the assertion comes after it.
        NaechsterZyklus();
        ASSERT_EQ(p.verbindung.QtrvAktiv, kWahr);
        bauteil.SetPortOpen(true);  // the serial port, under the library's route
        p.postfach.Beschaeftigt = kWahr;
        p.erkennung.ErkennungTimeout = kWahr;
        p.abbilder.ModulGeladen[3] = kWahr;
        // Any value other than 0 would do: disconnecting must keep it and resetting must bring it
        // to 0.
        engine.Intern().MaxBusyAnzeige = 5;
        p.modus.ServiceModusAktiv = kWahr;
        p.verbindung.SinglesteuerungModus = kWahr;
        p.module.KopfAdresse = 1;
        p.maschine.Stm32KompaktBootloaderModus = kWahr;
        // Taken at the end of the setup, so windows rebuilt while connecting do not count towards
        // the routine under test.
        aufgebautVorher = fenster->aufgebaut;
        fenster->Timer3.SetEnabled(false);  // the routines alone
    }
    int aufgebautVorher = 0;
};

// Disconnecting ends the session: poll timer off, window rebuilt, loaded modules forgotten, serial
// port closed. Resetting keeps the session and the poll timer and rebuilds nothing, but sets
// MaxBusyAnzeige to 0 and closes the library's port. Both rows run on the same fixture, so each
// has to leave it at rest for the next.
TEST_F(LinkRoutinesTest, GoingOfflineAndResettingDifferAsCallersRelyOn) {
    struct Erwartet {
        const char* routine;
        std::function<void()> ausfuehren;
        bool pollTaktLaeuft;
        int neuAufgebaut;
        state::VbBool beschaeftigt, onlineSitzung, erkennungTimeout, modulGeladen;
        std::int16_t maxBusyAnzeige;
        int serielleSchliessungen;  // going offline closes the serial port after the library
        state::VbBool
            qtrvPortOffenDanach;  // resetting closes the library's route before leaving it
    };
    const Erwartet faelle[] = {
        {"VerbindungTrennen", [&] { engine.VerbindungTrennen(); }, false, 1, kFalsch, kFalsch,
         kFalsch, kFalsch, 5, 1, kWahr},
        {"KommunikationZuruecksetzen", [&] { engine.KommunikationZuruecksetzen(); }, true, 0, kWahr,
         kWahr, kWahr, kWahr, 0, 0, kFalsch},
    };
    for (const Erwartet& e : faelle) {
        SCOPED_TRACE(e.routine);
        VerbundenUeberQtrv();
        const int schliessungenVorher = bauteil.schliessungen;
        // Drops the calls made while connecting, so exactly one DeInit afterwards belongs to the
        // routine.
        qtrv.Log().Clear();
        e.ausfuehren();

        // Both: the library route left, the link at rest, the machine forgotten.
        EXPECT_EQ(qtrv.Log().Named("QTRV_Dll_DeInit").size(), 1u);
        EXPECT_EQ(p.verbindung.QtrvGewuenscht, kFalsch);
        EXPECT_EQ(p.verbindung.QtrvAktiv, kFalsch);
        EXPECT_EQ(p.verbindung.Online, 0);
        EXPECT_EQ(p.postfach.Kommando, 0);
        EXPECT_EQ(p.postfach.KommAbbruch, 0);
        // -1 stands for no known type; 0 would not do, because it is a valid machine type.
        EXPECT_EQ(p.maschine.Maschinentyp, -1);
        EXPECT_EQ(p.maschine.MaschinentypName, "");
        EXPECT_EQ(p.maschine.Stm32KompaktBootloaderModus, kFalsch);
        EXPECT_EQ(p.modus.ServiceModusAktiv, kFalsch);
        EXPECT_EQ(p.verbindung.SinglesteuerungModus, kFalsch);
        EXPECT_EQ(p.module.KopfAdresse, 0);
        EXPECT_FALSE(fenster->Timer1.Enabled());
        EXPECT_EQ(fenster->Timer2.Interval(), 500);
        EXPECT_TRUE(fenster->VScroll.Enabled());
        EXPECT_EQ(fenster->Label_on_offline.Caption(), "(46,1)");

        // Where they differ.
        EXPECT_EQ(fenster->Timer2.Enabled(), e.pollTaktLaeuft);
        EXPECT_EQ(fenster->aufgebaut - aufgebautVorher, e.neuAufgebaut);
        EXPECT_EQ(p.postfach.Beschaeftigt, e.beschaeftigt);
        EXPECT_EQ(engine.Intern().OnlineSitzung, e.onlineSitzung);
        EXPECT_EQ(p.erkennung.ErkennungTimeout, e.erkennungTimeout);
        EXPECT_EQ(p.abbilder.ModulGeladen[3], e.modulGeladen);
        EXPECT_EQ(engine.Intern().MaxBusyAnzeige, e.maxBusyAnzeige);
        // Measured as a difference, because the counter keeps running over both rows.
        EXPECT_EQ(bauteil.schliessungen - schliessungenVorher, e.serielleSchliessungen);
        EXPECT_EQ(p.verbindung.QtrvPortOffen, e.qtrvPortOffenDanach);

        // Undoes the setup for the next row. After a reset the session flag and the poll timer are
        // still on, so a disconnect has to follow, and since disconnecting leaves QtrvPortOffen
        // set, that flag is cleared by hand.
        fenster->Timer3.SetEnabled(true);
        engine.VerbindungTrennen();
        p.verbindung.QtrvPortOffen = kFalsch;
    }
}

// The first reset finds the port closed and keeps the test mode; the second finds it open, closes
// it and ends the mode. On this direct route resetting does close the serial port, whereas over
// the library's route it leaves that port open.
TEST_F(LinkRoutinesTest, ResettingEndsOfflineTestModeOnlyWhenTheChannelWasOpen) {
    p.verbindung.OfflineTestmode = kWahr;
    engine.KommunikationZuruecksetzen();
    EXPECT_EQ(p.verbindung.OfflineTestmode, kWahr);
    bauteil.SetPortOpen(true);
    engine.KommunikationZuruecksetzen();
    EXPECT_EQ(p.verbindung.OfflineTestmode, kFalsch);
    EXPECT_FALSE(bauteil.PortOpen());
    // Going offline leaves it alone.
    p.verbindung.OfflineTestmode = kWahr;
    bauteil.SetPortOpen(true);
    engine.VerbindungTrennen();
    EXPECT_EQ(p.verbindung.OfflineTestmode, kWahr);
}

// The connect routine works as a toggle: called with the channel open, it ends the connection and
// posts no new hello.
TEST_F(LinkRoutinesTest, GoingOnlineWithTheChannelOpenGoesOffline) {
    engine.VerbindungAufbauen();
    Laufen(700);
    ASSERT_EQ(p.verbindung.Online, 1);
    // Remembered after the first call, so the expected step of one belongs to the second call
    // alone.
    const int computerbild = fenster->computerbild;
    engine.VerbindungAufbauen();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(bauteil.PortOpen());
    EXPECT_EQ(fenster->Label_on_offline.Caption(), "(46,1)");
    EXPECT_EQ(fenster->computerbild, computerbild + 1);
    EXPECT_TRUE(fenster->VScroll.Enabled());
    EXPECT_FALSE(fenster->Timer2.Enabled());
}

// The port was never opened here, so the test mode alone is enough to turn the connect call into a
// disconnect.
TEST_F(LinkRoutinesTest, GoingOnlineInOfflineTestModeGoesOfflineAndKeepsTheTestMode) {
    p.verbindung.OfflineTestmode = kWahr;
    engine.VerbindungAufbauen();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(bauteil.PortOpen());
    EXPECT_EQ(p.verbindung.OfflineTestmode, kWahr);
    EXPECT_EQ(engine.Intern().OnlineSitzung, kFalsch);
}

// No time passes between the call and the checks, so they see the state the routine itself leaves:
// 230 posted, both timers running and the session flag set, before any answer has arrived.
TEST_F(LinkRoutinesTest, GoingOnlineClearsNotAllowedAndPostsTheHello) {
    // Left by the machine before: nothing of it may carry over to the new connection.
    p.modus.BootloaderEinschritt = kWahr;
    p.maschine.CanBootloaderModus = kWahr;
    p.maschine.TypGruppeT24KL = kWahr;
    p.modus.NichtErlaubt = kWahr;
    p.postfach.KommAbbruch = 1;
    p.abbilder.ModulGeladen[0] = kWahr;
    // Enabled first, because connecting must lock the family selection and disconnecting releases
    // it again.
    fenster->VScroll.SetEnabled(true);
    engine.VerbindungAufbauen();
    EXPECT_EQ(p.modus.NichtErlaubt, kFalsch);
    EXPECT_EQ(p.modus.BootloaderEinschritt, kFalsch);
    EXPECT_EQ(p.maschine.CanBootloaderModus, kFalsch);
    EXPECT_EQ(p.maschine.TypGruppeT24KL, kFalsch);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_EQ(p.postfach.Kommando, 230);
    EXPECT_EQ(p.protokoll.PollFlag, 1);
    EXPECT_EQ(engine.Intern().OnlineSitzung, kWahr);
    EXPECT_EQ(p.abbilder.ModulGeladen[0], kFalsch);
    EXPECT_TRUE(fenster->Timer1.Enabled());
    EXPECT_TRUE(fenster->Timer2.Enabled());
    EXPECT_FALSE(fenster->VScroll.Enabled());
    EXPECT_EQ(fenster->Label_on_offline.Caption(), "(5,1)");
    EXPECT_EQ(fenster->aufgebaut, 1);
}

// Scroll position and family differ at the upper end: position 4 means family 6, while position 2
// means family 2. Both routines take the family from the bar again, so a family set by hand lasts
// only until the call.
TEST_F(LinkRoutinesTest, TheFamilyComesFromTheScrollBarAndDecidesTheOfflineText) {
    fenster->VScroll.SetValue(4);
    engine.VerbindungTrennen();
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 6);
    fenster->VScroll.SetValue(2);
    engine.KommunikationZuruecksetzen();
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 2);

    struct Fall {
        std::int16_t familie;
        const char* text;
    };
    // The rule of the status bar: text (46, 1) for families 0 and 5 only.
    for (const Fall f : {Fall{0, "(46,1)"}, Fall{5, "(46,1)"}, Fall{4, "(7,1)"}, Fall{1, "(7,1)"},
                         Fall{3, "(7,1)"}, Fall{6, "(7,1)"}}) {
        SCOPED_TRACE(f.familie);
        // The scroll bar still stands at 2 here, yet the text follows the family set by hand, so
        // the text is chosen before the family is taken from the bar.
        p.maschine.Steuerungsfamilie = f.familie;
        engine.VerbindungTrennen();
        EXPECT_EQ(fenster->Label_on_offline.Caption(), f.text);
        // Set again because the disconnect has just replaced the family with the one from the
        // scroll bar.
        p.maschine.Steuerungsfamilie = f.familie;
        engine.KommunikationZuruecksetzen();
        EXPECT_EQ(fenster->Label_on_offline.Caption(), f.text);
    }
}

}  // namespace
}  // namespace enginetest
