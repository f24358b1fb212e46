// The program's window services: each operation reaches the main window's member it names, the
// message box shows and answers as the windows expect, and the settings land in the store.
#include <functional>

#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/full_medium.h"

namespace {

// Drives the window services through the Fensterumgebung interface and checks their effect on the
// real main window, message box and settings store. The operations on the main window run from a
// table of action and check pairs, all against one started program. Boxes that wait for an answer
// need their reaction registered with Wenn before the call that opens them, because that call
// returns only after the box is closed. The settings tests compare what the interface reports with
// what the store and its file hold.
class ApplicationWindowServicesTest : public ShellTest {
protected:
    void SetUp() override { Starten(); }
    shell::Fensterumgebung& U() { return A().Umgebung(); }
};

// tun acts through the interface alone; gilt also gets the main window, so a service cannot vouch
// for itself.
struct Umgebungsfall {
    const char* name;
    std::function<void(shell::Fensterumgebung&)> tun;
    std::function<bool(shell::Fensterumgebung&, shell::frmService&)> gilt;
};

TEST_F(ApplicationWindowServicesTest, EachMainWindowOperationReachesTheMemberItNames) {
    using U_ = shell::Fensterumgebung;
    using H_ = shell::frmService;
    // The cases share one program, so their order counts. Each switch is moved both ways in
    // neighbouring entries, which means the second check cannot pass on a state left from the
    // start. The poll tick, engine clock, family choice and frames end switched on, the watchdog
    // off.
    const Umgebungsfall faelle[] = {
        {"poll interval", [](U_& u) { u.PollIntervallSetzen(1234); },
         [](U_& u, H_& h) { return h.Timer2.Interval() == 1234 && u.PollIntervall() == 1234; }},
        {"poll tick off", [](U_& u) { u.PollTaktSchalten(false); },
         [](U_&, H_& h) { return !h.Timer2.Enabled(); }},
        {"poll tick on", [](U_& u) { u.PollTaktSchalten(true); },
         [](U_&, H_& h) { return h.Timer2.Enabled(); }},
        {"watchdog interval", [](U_& u) { u.AntwortWaechterIntervallSetzen(300); },
         [](U_&, H_& h) { return h.Timer1.Interval() == 300; }},
        {"watchdog on", [](U_& u) { u.AntwortWaechterSchalten(true); },
         [](U_&, H_& h) { return h.Timer1.Enabled(); }},
        {"watchdog off", [](U_& u) { u.AntwortWaechterSchalten(false); },
         [](U_&, H_& h) { return !h.Timer1.Enabled(); }},
        {"engine clock off", [](U_& u) { u.EngineZyklusSchalten(false); },
         [](U_&, H_& h) { return !h.Timer3.Enabled(); }},
        {"engine clock on", [](U_& u) { u.EngineZyklusSchalten(true); },
         [](U_&, H_& h) { return h.Timer3.Enabled(); }},
        {"family choice off", [](U_& u) { u.FamilienwahlFreigeben(false); },
         [](U_&, H_& h) { return !h.VScroll.Enabled(); }},
        {"family choice on", [](U_& u) { u.FamilienwahlFreigeben(true); },
         [](U_&, H_& h) { return h.VScroll.Enabled(); }},
        {"frames hidden", [](U_& u) { u.RahmenVerbergen(); },
         [](U_& u, H_& h) {
             // RahmenSichtbar has to agree with both frames, not just one of them.
             return !h.Frame_on_offline.Visible() && !h.FrameToolbox.Visible() &&
                    !u.RahmenSichtbar();
         }},
        {"frames shown", [](U_& u) { u.RahmenZeigen(); },
         [](U_& u, H_& h) {
             return h.Frame_on_offline.Visible() && h.FrameToolbox.Visible() && u.RahmenSichtbar();
         }},
        {"help file", [](U_& u) { u.HilfeDateiSetzen("C:\\Hilfe\\SERVICEHELP.HLP"); },
         [](U_&, H_& h) {
             return h.CommonDialog1.HelpFile() == "C:\\Hilfe\\SERVICEHELP.HLP" &&
                    h.CommonDialog1.HelpCommand() == 3;
         }},
    };
    for (const Umgebungsfall& f : faelle) {
        // Nothing runs between action and check, so each operation must take effect before it
        // returns.
        f.tun(U());
        EXPECT_TRUE(f.gilt(U(), Haupt())) << f.name;
    }
    EXPECT_EQ(U().KanalOffen(), Haupt().getComOpen());
    // Compares addresses: the services must work on the program's own state, not on a copy.
    EXPECT_EQ(&U().P(), &P());
}

TEST_F(ApplicationWindowServicesTest, TheBoxesAnswerAndTheSettingsLandInTheStore) {
    // Hinweis returns with its box still standing, so the box can be examined directly and has to
    // be taken down by HinweisAusblenden.
    U().Hinweis("Lesen");
    EXPECT_TRUE(BoxZeigt("Lesen"));
    EXPECT_EQ(Box().Labelmeldung.BackColor(), ui::Rgb(128, 255, 128));
    EXPECT_FALSE(Box().Button[0].Visible());
    U().HinweisAusblenden();
    EXPECT_FALSE(Box().Visible());

    // Button 1 is the yes; closing the box without a button, as below, counts as no.
    Wenn("Weiter?", [this] { Box().Button[1].ClickByUser(); });
    EXPECT_TRUE(U().JaNeinFragen("Weiter?"));
    Wenn("Loeschen?", [this] { Box().CloseByUser(); });
    EXPECT_FALSE(U().JaNeinFragen("Loeschen?"));

    // Set only inside the reaction, so it proves that the box really appeared before the call
    // returned.
    bool gezeigt = false;
    Wenn("Summe", [&] {
        gezeigt = true;
        Box().CloseByUser();
    });
    U().Zusammenfassung("Summe");
    EXPECT_TRUE(gezeigt);
    EXPECT_FALSE(Box().Visible());

    // Reset first, or the true left by the summary would hide an error box that never came. The
    // colour is read inside the reaction because the box is gone afterwards.
    gezeigt = false;
    Wenn("Fehler", [&] {
        gezeigt = Box().Labelmeldung.BackColor() == ui::Rgb(255, 144, 128);
        Box().CloseByUser();
    });
    U().Fehler("Fehler");
    EXPECT_TRUE(gezeigt);
    EXPECT_FALSE(Box().Visible());

    // The leading blank belongs to the value and must survive both saving and reading.
    EXPECT_TRUE(U().EinstellungSpeichern("BS-KopfCpu", " 12h 3m").Gespeichert());
    EXPECT_EQ(Einstellung("BS-KopfCpu"), " 12h 3m");
    EXPECT_EQ(U().EinstellungLesen("BS-KopfCpu"), " 12h 3m");
    EXPECT_EQ(U().EinstellungLesen("BS-Unbekannt"), "");
}

// Several keys go in one write through the seam; on a full disk the result carries the store's
// error number and the file keeps every byte it had.
TEST_F(ApplicationWindowServicesTest, SeveralKeysAreStoredTogetherOrNotAtAll) {
    const shell::Einstellungswert werte[] = {{"BS-KopfCpu", " 1h 2m"}, {"BS-Cleanmodul", " 3h 4m"}};
    ASSERT_TRUE(U().EinstellungenSpeichern(werte).Gespeichert());
    EXPECT_EQ(Einstellung("BS-KopfCpu"), " 1h 2m");
    EXPECT_EQ(Einstellung("BS-Cleanmodul"), " 3h 4m");

    // Taken after the first save, so the file already holds both keys and a partial second write
    // would show as a difference.
    const std::string vorher = ReadText(Store().FileFor(shell::einstellung::kAnwendung));
    const shell::Einstellungswert neu[] = {{"BS-KopfCpu", " 5h 6m"}, {"BS-Cleanmodul", " 7h 8m"}};
    // Declared outside the block because the result is examined after voll has gone; the full disk
    // covers only this one save.
    shell::Einstellungsspeicherung s;
    {
        testsupport::VollerDatentraeger voll;
        s = U().EinstellungenSpeichern(neu);
    }
    EXPECT_FALSE(s.Gespeichert());
    EXPECT_EQ(s.fehler.number, platform::file_error::kDiskFull);
    EXPECT_EQ(ReadText(Store().FileFor(shell::einstellung::kAnwendung)), vorher);
    // The message joins the program's own text, the store's error number 61 with a closing
    // bracket, and the caller's line after a line break.
    EXPECT_EQ(shell::Einstellungsfehlertext(P(), s, "weiter"),
              P().texte.Texte[64][1] + "61)\nweiter");
}

}  // namespace
