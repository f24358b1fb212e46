// Error counting and the connection-lost recovery: the busy limit, retry once then drop, what a
// drop stops, unloads and shows, and the port error.
#include "comm/busy_limit.h"
#include "comm/mailbox_waiting.h"
#include "tests/comm/engine_rig.h"

namespace enginetest {
namespace {

// The rows pin the formula 500 / interval + 2, rounded half to even and never below 15: 20 ms
// gives 25 + 2 = 27, 5 ms gives 102, while 500 ms gives 3 and is raised to 15. Type 32 gets ten
// times as much at 20 ms, yet the same 15 at 500 ms. In the two search rows limit times interval
// is 30,000 ms both times, so there the limit halves when the interval doubles.
TEST(BusyLimitTest, FollowsThePollInterval) {
    struct Fall {
        const char* name;
        std::int32_t intervall;
        std::int16_t typ = 0;
        bool qtrvSuche = false;
        std::int16_t maxBusy;
    };
    const Fall faelle[] = {
        {"500 ms", 500, 0, false, 15},
        {"20 ms", 20, 0, false, 27},
        {"5 ms", 5, 0, false, 102},
        {"1 ms", 1, 0, false, 502},
        {"200 ms: 4.5 goes to the even 4, then at least 15", 200, 0, false, 15},
        {"Dravlon at 20 ms", 20, 32, false, 270},
        {"Dravlon at 500 ms", 500, 32, false, 15},
        {"second library searching at 500 ms", 500, -1, true, 60},
        {"second library searching at 1000 ms", 1000, -1, true, 30},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A fresh state for each row, so that the search flags of one row cannot reach the next.
        auto p = std::make_unique<state::Programm>();
        p->maschine.Maschinentyp = fall.typ;
        // A search row needs both the open connection and the wish for the route; the result
        // reports the search back in QtrvSuche.
        if (fall.qtrvSuche) {
            p->verbindung.Online = 1;
            p->verbindung.QtrvGewuenscht = kWahr;
        }
        const comm::Busygrenze g = comm::BusyGrenzeBerechnen(*p, fall.intervall);
        EXPECT_EQ(g.MaxBusy, fall.maxBusy);
        EXPECT_EQ(g.QtrvSuche, fall.qtrvSuche);
    }
    // 500 / 40 + 2 = 14.5 is rounded to the even 14, then raised to 15; 500 / 9 + 2 = 57.6 -> 58.
    auto p = std::make_unique<state::Programm>();
    EXPECT_EQ(comm::BusyGrenzeBerechnen(*p, 9).MaxBusy, 58);
    // A forwarded block whose first bytes are 1 and 4 may be busy 100 times.
    p->postfach.Kommando = 215;
    p->postfach.BlockDaten[0] = 1;
    p->postfach.BlockDaten[1] = 4;
    // The interval alone would give 15 here, so the 100 can only come from the command and its two
    // block bytes.
    EXPECT_EQ(comm::BusyGrenzeBerechnen(*p, 500).MaxBusy, 100);
}

// During detection the family decides, not only the 15 passed in: family 4 is still within its
// limit at 1 and over it at 2, families 1 and 5 are within at 14 and over at 15. Reaching the
// limit already counts as over.
TEST(BusyLimitTest, DuringDetectionByFamily) {
    auto p = std::make_unique<state::Programm>();
    p->erkennung.AutoAdressierungAktiv = kWahr;
    struct Fall {
        std::int16_t familie, busy;
        bool ueber;
    };
    // One state serves all rows; each row sets both the family and the count, so nothing carries
    // over.
    for (const Fall fall : {Fall{1, 14, false}, Fall{1, 15, true}, Fall{3, 15, true},
                            Fall{4, 1, false}, Fall{4, 2, true}, Fall{0, 2, true},
                            Fall{5, 14, false}, Fall{5, 15, true}, Fall{6, 15, true}}) {
        SCOPED_TRACE(fall.familie);
        p->maschine.Steuerungsfamilie = fall.familie;
        p->postfach.BusyZaehler = fall.busy;
        EXPECT_EQ(comm::BusyGrenzeUeberschritten(*p, 15), fall.ueber);
    }
}

class ErrorHandlingTest : public EngineTest {
protected:
    // A plain window, one that hides unless all windows are being unloaded, and one that
    // refuses to go.
    struct Fenster : ui::Form {
        enum class Art { Einfach, Versteckt, Weigert };
        Fenster(ui::App& app, std::string name, Art art, state::Programm& p)
            : Form(app, std::move(name)), art_(art), p_(p) {}
        // A plain window leaves `cancel` as it came and goes. The hiding one cancels and hides
        // itself while AlleFormsEntladen is not set, so finding it unloaded later shows that the
        // flag was set during the unloading.
        void OnQueryUnload(bool& cancel, ui::UnloadMode) override {
            if (art_ == Art::Weigert ||
                (art_ == Art::Versteckt && !state::Gesetzt(p_.meldung.AlleFormsEntladen))) {
                cancel = true;
                if (art_ == Art::Versteckt) Hide();
            }
        }
        Art art_;
        state::Programm& p_;
    };
    // The caller must keep the returned pointer to the end of the test: the window is destroyed
    // with it, and the tests ask Loaded() after the drop.
    std::unique_ptr<Fenster> Oeffnen(const char* name, Fenster::Art art) {
        auto f = ui::MakeForm<Fenster>(app, name, art, p);
        f->Show();
        return f;
    }
};

// The poll goes out about 500 ms after the last answer, so 600 ms hold just one request. The next
// 2000 ms let the lost answer be counted, and the last 600 ms hold the retry.
TEST_F(ErrorHandlingTest, OneTimeOutThenAGoodAnswerKeepsTheConnection) {
    Verbunden();
    Maschine().InjectFault({.kind = sim::FaultKind::DropAnswer, .command = 1});
    Laufen(600);
    EXPECT_EQ(Maschine().Requests().size(), 1u);
    Laufen(2000);
    EXPECT_EQ(p.postfach.FehlerZaehler, 1);
    Laufen(600);
    EXPECT_EQ(Maschine().Requests().size(), 2u);  // the retry
    // A good answer sets the count back to 0, so only two failures in a row drop the connection.
    EXPECT_EQ(p.postfach.FehlerZaehler, 0);
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_TRUE(meldungen.anzeigen.empty());
}

TEST_F(ErrorHandlingTest, TwoTimeOutsDropAndTheMessageClosesItselfAfterAboutEightSeconds) {
    Verbunden();
    Maschine().GoSilent();
    Bis([&] { return p.postfach.KommAbbruch == 1; });
    EXPECT_EQ(Maschine().Requests().size(), 2u);
    // Long enough for the message to end without the test closing it, and for any request after
    // the drop to show up in the count below.
    Laufen(30000);

    ASSERT_EQ(meldungen.anzeigen.size(), 1u);
    const auto& m = meldungen.anzeigen[0];
    EXPECT_EQ(m.text, "(37,1)");
    EXPECT_EQ(m.knopf, state::Knopfart::Ok);
    EXPECT_EQ(m.farbe, state::Farbart::Hellrot);
    EXPECT_TRUE(m.durchBedingung);
    EXPECT_GE(m.endeMs - m.gezeigtMs, 7000);
    EXPECT_LE(m.endeMs - m.gezeigtMs, 8000);

    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(bauteil.PortOpen());
    EXPECT_FALSE(fenster->Timer1.Enabled());
    EXPECT_FALSE(fenster->Timer2.Enabled());
    EXPECT_EQ(engine.Intern().OnlineSitzung, kFalsch);
    EXPECT_EQ(p.tester.TesterStop, kWahr);
    EXPECT_EQ(p.status.ModulKonfigAbbruch, 1);
    EXPECT_EQ(fenster->Panel("Status"), "(8,1)");
    EXPECT_EQ(fenster->Label_on_offline.Caption(), "(9,1)");
    EXPECT_EQ(fenster->Label_on_offline.ForeColor(), ui::Rgb(255, 144, 128));
    // The panel keeps the text of the error itself, here the time-out, while the message box shows
    // the general text (37,1).
    EXPECT_EQ(fenster->Panel("Message"), "(23,1)");
    EXPECT_TRUE(fenster->VScroll.Enabled());
    EXPECT_GE(fenster->neuAusgelegt, 1);
    EXPECT_EQ(Maschine().Requests().size(), 2u);  // nothing more after the drop
}

// At 500 ms the limit is 15: error 106 on the 15th busy answer, the retry starts a new count,
// and the next 15 drop the connection.
TEST_F(ErrorHandlingTest, BusyAnswersDropTheConnectionAfterTheLimitAndOneRetry) {
    Verbunden();
    p.postfach.Beschaeftigt = kWahr;
    // Only command 7 is answered busy, and every time, so each repetition of the read adds one to
    // the count.
    Maschine().InjectFault(
        {.kind = sim::FaultKind::AnswerBusy, .times = sim::kPersistent, .command = 7});
    p.postfach.LeseModul = 2;
    p.postfach.LeseAnzahl = 4;
    p.postfach.Kommando = 7;
    // The machine logs a request before its answer is back. Waiting also for TelegrammGesendet to
    // clear makes sure that the counters are read after the answer was evaluated.
    auto gehoert = [&](std::size_t n) {
        return Maschine().Requests().size() == n && p.protokoll.TelegrammGesendet == kFalsch;
    };
    Bis([&] { return gehoert(14); });
    EXPECT_EQ(p.postfach.BusyZaehler, 14);
    EXPECT_EQ(p.postfach.FehlerZaehler, 0);
    EXPECT_EQ(fenster->Panel("AnzKommWied"), "B: 14");
    Bis([&] { return gehoert(15); });
    // The 15th busy answer turns the count into one error: the busy count goes from 14 to 0, the
    // error count from 0 to 1, and the connection stays.
    EXPECT_EQ(p.postfach.FehlerZaehler, 1);
    EXPECT_EQ(p.postfach.BusyZaehler, 0);
    EXPECT_EQ(p.verbindung.Online, 1);
    Bis([&] { return p.postfach.KommAbbruch == 1; });
    // Twice the limit of 15: the first run ends in the retry, the second in the drop.
    EXPECT_EQ(Maschine().Requests().size(), 30u);
    EXPECT_EQ(p.postfach.KommFehler, 106);
    EXPECT_EQ(fenster->Panel("Message"), "(30,1)");
}

TEST_F(ErrorHandlingTest, ADropUnloadsTheOtherWindowsAndEndsTheirWaits) {
    auto einfach = Oeffnen("frmEinfach", Fenster::Art::Einfach);
    auto versteckt = Oeffnen("frmVersteckt", Fenster::Art::Versteckt);
    auto weigert = Oeffnen("frmWeigert", Fenster::Art::Weigert);
    auto wartend = Oeffnen("frmWartend", Fenster::Art::Einfach);
    Verbunden();
    Maschine().GoSilent();

    // A read of the waiting window, posted and waited for inside its own handler.
    std::optional<comm::Warteergebnis> ergebnis;
    bool entladenWaehrendWarten = false;
    loop.When([&] { return !wartend->Loaded(); },
              [&] { entladenWaehrendWarten = !ergebnis.has_value(); });
    p.postfach.LeseModul = 2;
    p.postfach.LeseAnzahl = 4;
    p.postfach.Kommando = 7;
    // The wait runs the loop from inside this call, so the time-outs, the drop and the unloading
    // all happen before it returns.
    ergebnis = comm::KommandoAbwarten(
        p, loop, {comm::Kommandocodes::MitFolgeschritten(7), &p.postfach.LeseFertig, {}});

    ASSERT_TRUE(ergebnis.has_value());
    EXPECT_EQ(*ergebnis, comm::Warteergebnis::Abgebrochen);
    EXPECT_TRUE(entladenWaehrendWarten);  // unloaded while its handler still waited
    EXPECT_FALSE(einfach->Loaded());
    // It would have cancelled and only hidden itself had AlleFormsEntladen not been set during the
    // unloading; the flag is cleared again by the end.
    EXPECT_FALSE(versteckt->Loaded());
    EXPECT_TRUE(weigert->Loaded());
    EXPECT_TRUE(fenster->Loaded());
    // Four, although frmWeigert is still loaded: the number is not that of the windows that really
    // went.
    EXPECT_EQ(engine.Intern().EntladeZaehler, 4);
    EXPECT_EQ(p.meldung.AlleFormsEntladen, kFalsch);
    EXPECT_GE(fenster->aufgebaut, 1);
    EXPECT_EQ(fenster->programmBeendet, 0);
    ASSERT_EQ(meldungen.anzeigen.size(), 1u);  // the wait ended after the message closed
}

TEST_F(ErrorHandlingTest, ADropLeavesTheCanRoute) {
    canFamilie = sim::Family::Standard;
    Verbunden();
    p.verbindung.CanGewuenscht = kWahr;
    // canMaschine is null until the route is opened, so it is tested first. The first request
    // heard there shows that the route is in use.
    Bis([&] { return canMaschine && !canMaschine->maschine.Requests().empty(); });
    EXPECT_EQ(p.verbindung.CanAktiv, kWahr);
    // Only the machine behind the library falls silent; the one on the serial port would still
    // answer, so the drop must come from the route.
    canMaschine->maschine.GoSilent();
    Bis([&] { return p.postfach.KommAbbruch == 1; });
    EXPECT_EQ(dlnex.Log().Named("DLNEX_DllDeInit").size(), 1u);
    // The wish is cleared along with the active route, not the active route alone.
    EXPECT_EQ(p.verbindung.CanGewuenscht, kFalsch);
    EXPECT_EQ(p.verbindung.CanAktiv, kFalsch);
}

TEST_F(ErrorHandlingTest, ADropWhileTheBusMonitorIsOpenKeepsTheWindowsAndShowsNoMessage) {
    auto einfach = Oeffnen("frmEinfach", Fenster::Art::Einfach);
    p.entwickler.BusSpyAktiv = kWahr;
    Verbunden();
    Maschine().GoSilent();
    Bis([&] { return p.postfach.KommAbbruch == 1; });
    // A message or an unloading that must not come needs time in which it could have come.
    Laufen(10000);
    EXPECT_TRUE(einfach->Loaded());
    EXPECT_TRUE(meldungen.anzeigen.empty());
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_GE(fenster->aufgebaut, 1);  // laid out for its family in any case
}

TEST_F(ErrorHandlingTest,
       DuringTheServiceModuleUpdateTheFirstErrorAbortsTheUpdateAndTheSecondOnlyCloses) {
    auto einfach = Oeffnen("frmEinfach", Fenster::Art::Einfach);
    p.firmware.ServicemodulUpdateLaeuft = kWahr;
    Verbunden();
    Maschine().GoSilent();
    Bis([&] { return p.postfach.FehlerZaehler == 1; });
    EXPECT_EQ(p.firmware.UpdateAbbruch, kWahr);
    EXPECT_EQ(p.verbindung.Online, 1);
    // Cleared by hand, so that the check after the second error shows it being set anew.
    p.firmware.UpdateAbbruch = kFalsch;
    // Waits on Online, because KommAbbruch stays 0 on this path and would never end the wait.
    Bis([&] { return p.verbindung.Online == 0; });
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_FALSE(bauteil.PortOpen());
    EXPECT_EQ(p.firmware.UpdateAbbruch, kWahr);  // a stop flag like the others
    Laufen(10000);
    EXPECT_TRUE(einfach->Loaded());
    EXPECT_TRUE(meldungen.anzeigen.empty());
    // An ordinary drop lays the main window out again; this one leaves it alone.
    EXPECT_EQ(fenster->neuAusgelegt, 0);
}

TEST_F(ErrorHandlingTest, DuringDetectionTheFirstErrorRestartsTheDetection) {
    auto einfach = Oeffnen("frmEinfach", Fenster::Art::Einfach);
    Maschine().GoSilent();
    engine.VerbindungAufbauen();
    p.erkennung.AutoAdressierungAktiv = kWahr;
    // Any value but 0 will do: the restart has to set it back, which would not show from 0.
    p.protokoll.Sekunden = 5;
    Laufen(100);
    EXPECT_EQ(fenster->Panel("Mode"), "please wait");
    EXPECT_EQ(fenster->Label_on_offline.Caption(), "(42,1)");
    Bis([&] { return p.erkennung.ErkennungNeustart == kWahr; });
    EXPECT_EQ(Maschine().Requests().size(), 1u);  // no retry
    EXPECT_EQ(p.protokoll.Sekunden, 0);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(p.verbindung.Online, 0);
    Laufen(10000);
    EXPECT_TRUE(einfach->Loaded());
    EXPECT_TRUE(meldungen.anzeigen.empty());
}

TEST_F(ErrorHandlingTest, ANotAllowedStatusDropsAtOnceWithoutTheMessage) {
    Verbunden();
    Maschine().SetStatB(1, 0x41);
    Bis([&] { return p.postfach.KommAbbruch == 1; });
    // One request where a time-out takes two: a refused status is not retried.
    EXPECT_EQ(Maschine().Requests().size(), 1u);
    Laufen(10000);
    EXPECT_TRUE(meldungen.anzeigen.empty());
    // The label differs from the (9,1) of a drop after time-outs.
    EXPECT_EQ(fenster->Label_on_offline.Caption(), "(41,1)");
}

TEST_F(ErrorHandlingTest, PortError8018ShowsItsMessageAndDropsWithoutRetry) {
    bauteil.geraetDa = false;  // the port does not open; going online does not say so
    std::int64_t geschlossen = -1;
    // Starts at -1, so that the 0 expected below also proves that the closing callback ran.
    int abbruchBeimSchliessen = -1;
    // The message holds up the cycle that shows it, so it has to be closed from the loop: three
    // seconds after it opens, the callback notes the time and the drop flag, then closes it.
    loop.When([&] { return meldungen.Offen(); },
              [&] {
                  loop.At(Now() + 3000, [&] {
                      geschlossen = Now();
                      abbruchBeimSchliessen = p.postfach.KommAbbruch;
                      meldungen.Schliessen();
                  });
              });
    engine.VerbindungAufbauen();
    EXPECT_EQ(p.verbindung.Online, 1);
    Bis([&] { return p.postfach.KommAbbruch == 1; });

    // At least one, since the connection-lost message may already be open by now; the exact count
    // of two is checked after the long run.
    ASSERT_GE(meldungen.anzeigen.size(), 1u);
    const auto& portfehler = meldungen.anzeigen[0];
    EXPECT_EQ(portfehler.text, "(32,1)");
    EXPECT_EQ(portfehler.knopf, state::Knopfart::Keine);
    EXPECT_EQ(portfehler.farbe, state::Farbart::Hellrot);
    EXPECT_EQ(portfehler.endeMs, geschlossen);
    EXPECT_EQ(p.postfach.KommFehler, 110);
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_TRUE(bauteil.gesendet.empty());
    // No cycle ran while the message waited: the drop came right after it was closed.
    EXPECT_EQ(abbruchBeimSchliessen, 0);
    Laufen(20000);
    ASSERT_EQ(meldungen.anzeigen.size(), 2u);
    EXPECT_EQ(meldungen.anzeigen[1].text, "(37,1)");
    EXPECT_LE(meldungen.anzeigen[1].gezeigtMs - geschlossen, 2);
}

}  // namespace
}  // namespace enginetest
