// The serial port settings dialog on the virtual clock, with sixteen test ports behind the main
// window's channel (simulated machines on some): the list, OK and cancel, the armed search and
// what it shows and stores, a port change that fails, and the machine picture that the main
// window's picture cycle paints into the dialog, hidden or shown.
#include "shell/frm_einstellung.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "shell/shell_windows.h"
#include "tests/support/case_names.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/port_board.h"
#include "tests/support/simulated_machine.h"

namespace {

using shell::frmEinstellung;

// The colours tell the state of the message line: grey at opening and while a search is armed,
// yellow while it runs, light green after a find, light red when a port change or a search has
// failed.
constexpr ui::Color kGrau = ui::Rgb(192, 192, 192);
constexpr ui::Color kGelb = ui::Rgb(255, 255, 0);
constexpr ui::Color kHellgruen = ui::Rgb(128, 255, 128);
constexpr ui::Color kHellrot = ui::Rgb(255, 144, 128);

// Keeps the port board and its machines for one test. Text, Meldung, Farbe and Gespeichert read
// the state afresh at every call, so they can stand in conditions that the loop polls as well as
// in expectations.
class SettingsDialogTest : public ShellTest {
protected:
    void SetUp() override {
        shell::ShellFensterRegistrieren(A());
        Starten();
        // The board becomes the channel's serial port after start-up, so its log holds nothing
        // from starting, while the stored port is already the "1" that start-up wrote.
        Haupt().Kanal().SeriellSetzen(ports);
    }

    void MaschineAn(int port) {
        // The machine is appended before back() hands its tool end to the board. Holding it by
        // pointer keeps its address while the vector grows, which a vector of the objects
        // themselves would not.
        maschinen.push_back(std::make_unique<testsupport::Simulierte>(loop));
        ports.Anschliessen(port, maschinen.back()->WerkzeugEnde());
    }
    // Connected through the computer picture, as a technician connects.
    void Verbinden(int port) {
        // SetCommPort changes the channel's port but not the stored setting, which is why tests
        // that connect this way still expect "1" to be stored. A failed ASSERT leaves this helper,
        // not the test that called it.
        ASSERT_EQ(ports.SetCommPort(port), 0);
        Haupt().DisplayComputer[0].ClickByUser();
        ASSERT_EQ(P().verbindung.Online, 1);
        ASSERT_EQ(P().maschine.Maschinentyp, 0);
    }
    frmEinstellung& Dialog() { return A().Fenster<frmEinstellung>(); }
    void Oeffnen() {
        Haupt().mnuParaSeriell.ClickByUser();
        ASSERT_TRUE(Dialog().Visible());
    }
    // The first click only arms the search; OK then runs it instead of storing the choice. Suchen
    // returns when the search is over, so whatever should happen in the middle of it has to be
    // armed with loop.When beforehand.
    void Suchen() {
        Dialog().autosearch.ClickByUser();
        Dialog().ok.ClickByUser();
    }
    // Column 3 holds this dialog's texts. The tests use 1 for a port change that failed, 2 for an
    // armed search, 3 for nothing found, 4 and 5 around the number of the port found, and 6 for
    // nothing found while a port was held.
    std::string Text(int index) { return P().texte.Texte[static_cast<std::size_t>(index)][3]; }
    std::string Meldung() { return Dialog().meldungszeile.Caption(); }
    ui::Color Farbe() { return Dialog().meldungszeile.BackColor(); }
    std::string Gespeichert() { return Einstellung(shell::einstellung::kComAnschluss); }
    // The port's traffic: opens, closes and frames, in order.
    int Oeffnungen() {
        int n = 0;
        // Searching backwards from position 0 can match only at the very start, so "open 8" adds 1
        // while "close 3" adds 0.
        for (const std::string& z : ports.protokoll) n += z.rfind("open", 0) == 0;
        return n;
    }
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back;
    // "a/b.jpg" gives "b.jpg".
    std::string Dateiname(const std::string& pfad) { return pfad.substr(pfad.rfind('/') + 1); }

    testsupport::Portfeld ports;
    std::vector<std::unique_ptr<testsupport::Simulierte>> maschinen;
};

// --- the list, OK and cancel ---------------------------------------------------------------

TEST_F(SettingsDialogTest, EveryShowingListsCom1ToCom16WithTheCurrentPortChosen) {
    ASSERT_EQ(ports.SetCommPort(5), 0);
    // The second round shows that reopening fills the list afresh (16 entries, not 32) and forgets
    // the COM9 that was picked before the cancel. The list counts from 0, so COM5 is entry 4.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        Oeffnen();
        const ui::ComboBox& liste = Dialog().comPort;
        ASSERT_EQ(liste.ListCount(), 16);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(liste.List(i), "Com" + std::to_string(i + 1));
        EXPECT_EQ(liste.ListIndex(), 4);
        EXPECT_EQ(Meldung(), "");
        EXPECT_EQ(Farbe(), kGrau);
        EXPECT_TRUE(Dialog().autosearch.Enabled());
        // Another choice, then cancel: nothing changes.
        Dialog().comPort.SelectItemByUser(8);
        Dialog().Abbruch.ClickByUser();
        EXPECT_FALSE(Dialog().Visible());
        EXPECT_EQ(ports.CommPort(), 5);
    }
    EXPECT_EQ(Gespeichert(), "1");  // as start-up stored it
}

TEST_F(SettingsDialogTest, OkWithThePortUnchangedOnlyStoresItAndCloses) {
    ASSERT_EQ(ports.SetCommPort(5), 0);
    Oeffnen();
    Dialog().ok.ClickByUser();
    EXPECT_EQ(Gespeichert(), "5");
    EXPECT_FALSE(Dialog().Visible());
    // The stored value went from "1" to "5", yet the port itself must not be touched: an unchanged
    // port brings neither a close nor an open.
    EXPECT_EQ(ports.protokoll, std::vector<std::string>{});
    EXPECT_FALSE(Dialog().Aktiviert);
}

TEST_F(SettingsDialogTest, ChangingThePortWhileConnectedReopensTheChannelOnTheNewPort) {
    MaschineAn(3);
    MaschineAn(8);
    Verbinden(3);
    Oeffnen();
    // Connecting has already written to the log; without clearing it the first two entries below
    // would not be those of the change.
    ports.protokoll.clear();
    Dialog().comPort.SelectItemByUser(7);
    Dialog().ok.ClickByUser();

    // The old port has to be closed before the new one is opened. Just two entries are compared,
    // because frames to the machine on COM8 may follow them.
    EXPECT_EQ((std::vector<std::string>(ports.protokoll.begin(), ports.protokoll.begin() + 2)),
              (std::vector<std::string>{"close 3", "open 8"}));
    EXPECT_EQ(ports.CommPort(), 8);
    EXPECT_TRUE(Haupt().getComOpen());
    EXPECT_EQ(Gespeichert(), "8");
    EXPECT_FALSE(Dialog().Visible());
}

TEST_F(SettingsDialogTest, APortChangeThatFailsKeepsTheOldPortAndTheDialogOpen) {
    MaschineAn(3);
    Verbinden(3);
    Oeffnen();
    Dialog().comPort.SelectItemByUser(4);  // nothing on COM5
    Dialog().ok.ClickByUser();

    EXPECT_EQ(Meldung(), Text(1));
    EXPECT_EQ(Farbe(), kHellrot);
    // The channel gets its old number back but is not opened again, so the tool is left
    // unconnected on COM3. Nothing was stored, and the dialog stays for another choice.
    EXPECT_EQ(ports.CommPort(), 3);
    EXPECT_FALSE(Haupt().getComOpen());
    EXPECT_TRUE(Dialog().Visible());
    EXPECT_EQ(Gespeichert(), "1");
}

// --- the automatic search --------------------------------------------------------------------

TEST_F(SettingsDialogTest, ChoosingAnEntryAfterTheSearchButtonDisarmsTheSearch) {
    MaschineAn(2);
    Oeffnen();
    Dialog().autosearch.ClickByUser();
    EXPECT_EQ(Meldung(), Text(2));
    EXPECT_EQ(Farbe(), kGrau);
    EXPECT_TRUE(Dialog().SucheAngefordert);
    EXPECT_FALSE(Dialog().autosearch.Enabled());

    // Entry 5 is COM6. Choosing it takes the arming back, so the OK below stores the choice and
    // closes. Had the search run, it would have found the machine on COM2 instead.
    Dialog().comPort.SelectItemByUser(5);
    EXPECT_FALSE(Dialog().SucheAngefordert);
    EXPECT_EQ(Meldung(), "");
    EXPECT_TRUE(Dialog().autosearch.Enabled());
    Dialog().ok.ClickByUser();
    EXPECT_EQ(Oeffnungen(), 0);  // no search ran
    EXPECT_EQ(Gespeichert(), "6");
    EXPECT_FALSE(Dialog().Visible());
}

TEST_F(SettingsDialogTest, ASuccessfulSearchChoosesAndStoresThePortAndTheNextOkCloses) {
    MaschineAn(16);
    Oeffnen();
    ui::Color waehrendDerSuche = kGrau;
    // The colour has to be read in mid-search, since Suchen returns with the final one already
    // shown. Starting from grey makes the yellow expectation fail if this caption never appears.
    loop.When([this] { return Meldung() == "COM  16"; }, [&] { waehrendDerSuche = Farbe(); });
    Suchen();

    EXPECT_EQ(waehrendDerSuche, kGelb);
    EXPECT_TRUE(Dialog().Visible());
    EXPECT_EQ(Dialog().comPort.ListIndex(), 15);
    // The search stores the port it found by itself, before any further OK.
    EXPECT_EQ(Gespeichert(), "16");
    EXPECT_EQ(Meldung(), Text(4) + " 16 " + Text(5));
    EXPECT_EQ(Farbe(), kHellgruen);
    EXPECT_FALSE(Haupt().getComOpen());

    // With "16" already stored, the next OK would show no effect; putting "1" back makes its own
    // write visible. The search is no longer armed, so this OK stores and closes.
    EinstellungSetzen(shell::einstellung::kComAnschluss, "1");
    Dialog().ok.ClickByUser();
    EXPECT_EQ(Gespeichert(), "16");
    EXPECT_FALSE(Dialog().Visible());
}

TEST_F(SettingsDialogTest, ASearchThatFindsNothingKeepsTheOldPortAndSaysWhetherAPortWasHeld) {
    ASSERT_EQ(ports.SetCommPort(7), 0);
    Oeffnen();
    // Entry 2 is COM3, chosen to differ from the channel's COM7. After the fruitless search the
    // list must stand on entry 6, which is COM7, so a choice that was not confirmed is dropped.
    Dialog().comPort.SelectItemByUser(2);
    Suchen();
    EXPECT_EQ(Meldung(), Text(3));
    EXPECT_EQ(Farbe(), kHellrot);
    EXPECT_EQ(Dialog().comPort.ListIndex(), 6);
    EXPECT_EQ(ports.CommPort(), 7);
    EXPECT_FALSE(Dialog().PortBelegt);

    // With one port held, the same empty result reads differently: text 6 instead of text 3, and
    // PortBelegt goes from false to true. The channel's port and the stored value stay untouched
    // in both rounds.
    ports.Belegen(11);
    Suchen();
    EXPECT_EQ(Meldung(), Text(6));
    EXPECT_EQ(Farbe(), kHellrot);
    EXPECT_TRUE(Dialog().PortBelegt);
    EXPECT_EQ(ports.CommPort(), 7);
    EXPECT_EQ(Gespeichert(), "1");
    EXPECT_TRUE(Dialog().Visible());
}

// --- clicks during the search ----------------------------------------------------------------
// Silent ports on COM1..COM10, a machine on COM16 chosen in the dialog first; one click comes
// while the search tries COM2. A connect, disconnect or family change and the dialog's cancel
// end the search, which then stores nothing; coming back to the dialog or a second search leave
// it running. Either way the next connect reaches the machine on COM16.

enum class Klick {
    Computerbild,
    Familienpfeil,
    MenueNochmal,
    DialogWiederAktiviert,
    ZweiteSuche,
    Abbrechen,
    Schliessfeld,
    MenueOhneMaschine,
    Offlinetestmodus
};

struct Suchklickfall {
    const char* name;
    Klick klick;
    bool beendet;  // the click ends the search
};

// GoogleTest finds PrintTo through argument-dependent lookup, so it has to stay in the namespace
// of Suchklickfall. Without it a failing case would be printed as raw bytes.
void PrintTo(const Suchklickfall& f, std::ostream* os) { *os << f.name; }

class SettingsDialogSearchClicks : public SettingsDialogTest,
                                   public ::testing::WithParamInterface<Suchklickfall> {
protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        // A port with a silent machine opens but brings no answer, so the search has to go on from
        // each of them and a click can fall into its try of COM2. COM11 to COM15 have nothing
        // attached.
        for (int port = 1; port <= 10; ++port) {
            maschinen.push_back(std::make_unique<testsupport::Simulierte>(loop));
            maschinen.back()->maschine.GoSilent();
            ports.Anschliessen(port, maschinen.back()->WerkzeugEnde());
        }
        // This machine has to be attached last, because Maschine16() takes the last element of the
        // list.
        MaschineAn(16);
    }
    sim::Machine& Maschine16() { return maschinen.back()->maschine; }

    void Klicken(Klick k) {
        // The switch has no default: an enumerator added without a case here would click nothing,
        // and the test would then see an undisturbed search.
        switch (k) {
            case Klick::Computerbild: Haupt().DisplayComputer[0].ClickByUser(); break;
            case Klick::Familienpfeil: Haupt().VScroll.ClickArrow(1); break;
            case Klick::MenueNochmal:
                Haupt().SetFocus();  // the main window's menu bar takes the click
                Haupt().mnuParaSeriell.ClickByUser();
                break;
            case Klick::DialogWiederAktiviert:
                Haupt().SetFocus();
                Dialog().SetFocus();
                break;
            case Klick::ZweiteSuche:
                // As far as the buttons take a click.
                Haupt().SetFocus();
                Dialog().SetFocus();
                if (Dialog().autosearch.Enabled()) Dialog().autosearch.ClickByUser();
                if (Dialog().ok.Enabled()) Dialog().ok.ClickByUser();
                break;
            case Klick::Abbrechen: Dialog().Abbruch.ClickByUser(); break;
            case Klick::Schliessfeld: Dialog().CloseByUser(); break;
            case Klick::MenueOhneMaschine:
                // "Keine Maschine verbunden!" waits for its OK; the search does not wait under it.
                loop.When([this] { return A().Fenster<shell::frmMeldung>().Visible(); },
                          [this] { A().Fenster<shell::frmMeldung>().CloseByUser(); });
                // The closer above has to be armed first, because this menu click waits in the
                // message box until somebody closes it.
                Haupt().SetFocus();
                Haupt().mnuFehlerarchiv.ClickByUser();
                break;
            case Klick::Offlinetestmodus:
                Haupt().SetFocus();
                Haupt().mnuofflinemode.ClickByUser();
                break;
        }
    }
    // Ports the search opened beyond COM2.
    int SpaetereOeffnungen() {
        // COM16 is left out because a connect on the port chosen beforehand opens it too. An
        // opening from COM3 to COM15 can come only from a search that went on.
        int n = 0;
        for (int port = 3; port <= 15; ++port)
            for (const std::string& z : ports.protokoll) n += z == "open " + std::to_string(port);
        return n;
    }
    bool ZeigtOnline() {
        // Only the start is compared, since more text may follow the word for online in the
        // caption.
        return Haupt().Label_on_offline.Caption().rfind(P().texte.Texte[5][1], 0) == 0;
    }
};

TEST_P(SettingsDialogSearchClicks, TheSearchEndsOrGoesOnAndTheNextConnectReachesTheMachine) {
    const Suchklickfall& f = GetParam();
    // This first showing makes COM16 both the channel's port and the stored one. An ended search
    // therefore falls back to 16 and a completed one finds 16, so the same number is expected
    // whichever way the case goes.
    Oeffnen();
    Dialog().comPort.SelectItemByUser(15);
    Dialog().ok.ClickByUser();
    ASSERT_EQ(Gespeichert(), "16");
    Oeffnen();
    bool geklickt = false;
    loop.When([this] { return Meldung() == "COM  2"; },
              [&] {
                  geklickt = true;
                  Klicken(f.klick);
              });
    Suchen();
    // Without this check the cases that expect the search to go on would pass even if no click had
    // come.
    ASSERT_TRUE(geklickt);
    loop.WaitFor(1000);  // the engine shows the link as it stands

    EXPECT_EQ(Gespeichert(), "16");
    EXPECT_EQ(ports.CommPort(), 16);
    EXPECT_EQ(P().protokoll.PortSucheProbe, state::kFalsch);
    if (f.beendet) {
        EXPECT_EQ(SpaetereOeffnungen(), 0);
        EXPECT_NE(Meldung(), Text(4) + " 16 " + Text(5));
    } else {
        EXPECT_GT(SpaetereOeffnungen(), 0);
        EXPECT_EQ(Meldung(), Text(4) + " 16 " + Text(5));
        EXPECT_EQ(Farbe(), kHellgruen);
        EXPECT_FALSE(Dialog().autosearch.Enabled());
    }
    // This is the index of the first request that the connect sends. For the computer picture it
    // stays 0, since the search ended at COM2 and no frame had reached COM16. Otherwise it is the
    // count before the click: after three requests from the search the login must be
    // Requests()[3].
    std::size_t vorDemVerbinden = 0;
    if (f.klick == Klick::Computerbild) {
        // The click connected on the port there was before the search.
        EXPECT_EQ(P().verbindung.Online, 1);
        EXPECT_TRUE(ZeigtOnline());
    } else {
        if (f.klick == Klick::Offlinetestmodus) {
            // The mode came on; switched off again, the tool is as before the search.
            EXPECT_EQ(P().verbindung.OfflineTestmode, state::kWahr);
            Haupt().SetFocus();
            Haupt().mnuofflinemode.ClickByUser();
            EXPECT_EQ(P().verbindung.OfflineTestmode, state::kFalsch);
        }
        EXPECT_EQ(P().verbindung.Online, 0);
        EXPECT_FALSE(Haupt().getComOpen());
        EXPECT_FALSE(ZeigtOnline());
        // The connect below is expected to find type 0, so the family that the arrow moved is set
        // back first.
        if (f.klick == Klick::Familienpfeil) Haupt().VScroll.ClickArrow(-1);  // back again
        if (Dialog().Visible()) Dialog().Abbruch.ClickByUser();
        vorDemVerbinden = Maschine16().Requests().size();
        Haupt().DisplayComputer[0].ClickByUser();
    }
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().maschine.Maschinentyp, 0);
    EXPECT_TRUE(ZeigtOnline());
    ASSERT_GT(Maschine16().Requests().size(), vorDemVerbinden);
    EXPECT_EQ(Maschine16().Requests()[vorDemVerbinden].command, comm::KommandoAnmeldung);
    EXPECT_EQ(ports.CommPort(), 16);
    // A login that was answered could still be followed by a dropped link; three more seconds show
    // that the connection holds.
    loop.WaitFor(3000);
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().postfach.KommAbbruch, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsDialogTest, SettingsDialogSearchClicks,
    ::testing::Values(Suchklickfall{"the computer picture", Klick::Computerbild, true},
                      Suchklickfall{"an arrow of the family scroll bar", Klick::Familienpfeil, true},
                      Suchklickfall{"the menu item again", Klick::MenueNochmal, false},
                      Suchklickfall{"the dialog activated again", Klick::DialogWiederAktiviert,
                                false},
                      Suchklickfall{"a second search", Klick::ZweiteSuche, false},
                      Suchklickfall{"cancel", Klick::Abbrechen, true},
                      Suchklickfall{"the close box", Klick::Schliessfeld, true},
                      Suchklickfall{"a menu entry that needs the machine",
                                    Klick::MenueOhneMaschine, true},
                      Suchklickfall{"the offline test mode", Klick::Offlinetestmodus, true}),
    testsupport::FallName());

TEST_F(SettingsDialogTest, AConnectDuringTheSearchToASilentOldPortIsNotShownOnline) {
    // COM1 is the port from start-up and is silent here. The click ends the search at COM2 and
    // tries to connect where nobody answers, so the tool must end offline, with COM1 still stored
    // and the search button free again.
    for (int port = 1; port <= 3; ++port) {
        maschinen.push_back(std::make_unique<testsupport::Simulierte>(loop));
        maschinen.back()->maschine.GoSilent();
        ports.Anschliessen(port, maschinen.back()->WerkzeugEnde());
    }
    MaschineAn(16);
    Oeffnen();
    loop.When([this] { return Meldung() == "COM  2"; },
              [this] { Haupt().DisplayComputer[0].ClickByUser(); });
    Suchen();
    loop.WaitFor(1000);

    EXPECT_EQ(Gespeichert(), "1");
    EXPECT_EQ(ports.CommPort(), 1);
    EXPECT_EQ(P().verbindung.Online, 0);
    EXPECT_FALSE(Haupt().Label_on_offline.Caption().rfind(P().texte.Texte[5][1], 0) == 0);
    EXPECT_EQ(Meldung(), "");
    EXPECT_TRUE(Dialog().autosearch.Enabled());

    // A search now runs through and finds the machine, and the connect reaches it.
    Suchen();
    EXPECT_EQ(Gespeichert(), "16");
    // A successful search leaves the dialog open and the channel closed, so the dialog is closed
    // first and the picture click then opens COM16.
    Dialog().ok.ClickByUser();
    Haupt().DisplayComputer[0].ClickByUser();
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().maschine.Maschinentyp, 0);
}

// --- captions and pictures -------------------------------------------------------------------

TEST_F(SettingsDialogTest, ShowsTheCaptionsOfTheCurrentLanguage) {
    Haupt().ImageFlagge[1].ClickByUser();  // English
    Oeffnen();
    EXPECT_EQ(Dialog().Caption(), "Serial port settings");
    EXPECT_EQ(Dialog().Abbruch.Caption(), "Cancel");
    EXPECT_EQ(Dialog().autosearch.Caption(), "automatic port detection");
    EXPECT_EQ(Dialog().LabelComPort.Caption(), "Serial port");
    EXPECT_EQ(Dialog().HelpContextID(), 10);
    EXPECT_EQ(Haupt().CommonDialog1.HelpCommand(), 3);
}

TEST_F(SettingsDialogTest, EveryPictureOfTheDialogIsPaintedOverItsMask) {
    Oeffnen();  // before the first picture tick: the machine pair is the cycle's
    EXPECT_EQ(Dialog().DisplayMaschine.PaintOps().size(), 0u);
    for (ui::PictureBox* bild :
         {&Dialog().DisplayLogo, &Dialog().DisplayNotebook, &Dialog().DisplayModule}) {
        SCOPED_TRACE(bild->Name());
        const auto& ops = bild->PaintOps();
        ASSERT_EQ(ops.size(), 2u);
        // MergePaint ORs the inverted mask into the box, then SrcAnd ANDs the picture over it.
        // Where the mask is 00 the ground becomes FF, and FF AND p leaves the picture's p. Where
        // it is FF the ground stays, and white in the picture keeps it. In the reverse order the
        // mask step would turn the figure white.
        EXPECT_EQ(ops[0].rop, ui::RasterOp::MergePaint);
        EXPECT_EQ(ops[1].rop, ui::RasterOp::SrcAnd);
    }
    EXPECT_EQ(Dateiname(Dialog().DisplayModule.PaintOps()[1].file), "servicemodul_200.jpg");
    EXPECT_EQ(Dateiname(Dialog().DisplayModule.PaintOps()[0].file), "servicemodul_200Mask.jpg");
    EXPECT_NE(Dialog().PictureRS232.Picture(), "");
    EXPECT_NE(Dialog().PictureUSB.Picture(), "");
}

TEST_F(SettingsDialogTest, ThePictureCyclePaintsTheHiddenDialogForEveryType) {
    // The picture cycle itself creates the dialog: it does not exist here, and two seconds later
    // it does, still hidden, without anyone having opened it.
    EXPECT_FALSE(A().Erstellt<frmEinstellung>());
    loop.WaitFor(2000);  // type 1, whose row loads the dialog's pair too
    ASSERT_TRUE(A().Erstellt<frmEinstellung>());
    EXPECT_FALSE(Dialog().Visible());
    // Index 0 is the picture and index 1 its mask, so the mask is expected as the first operation.
    // Exactly two operations also mean that a later painting replaces the earlier pair instead of
    // adding to it.
    auto zeigtHauptfensterbild = [this] {
        const auto& ops = Dialog().DisplayMaschine.PaintOps();
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0].file, Haupt().PictureMaschine[1].Picture());
        EXPECT_EQ(ops[0].rop, ui::RasterOp::MergePaint);
        EXPECT_EQ(ops[1].file, Haupt().PictureMaschine[0].Picture());
        EXPECT_EQ(ops[1].rop, ui::RasterOp::SrcAnd);
        EXPECT_EQ(Dialog().PictureMaschine[0].Picture(), Haupt().PictureMaschine[0].Picture());
        EXPECT_EQ(Dialog().PictureMaschine[1].Picture(), Haupt().PictureMaschine[1].Picture());
    };
    EXPECT_EQ(Dateiname(Haupt().PictureMaschine[0].Picture()), "dorvanix_150Pixel.jpg");
    zeigtHauptfensterbild();

    // Type 100, whose row leaves the dialog's pair out: the dialog gets it all the same, so its
    // own layout shows the machine of the main window.
    P().maschine.Steuerungsfamilie = 5;
    // No machine is connected, so the family was set by hand; with the offline test mode on, the
    // following picture ticks bring that family's picture, as the file name below shows.
    Haupt().mnuofflinemode.ClickByUser();
    loop.WaitFor(2000);
    EXPECT_EQ(Dateiname(Haupt().PictureMaschine[0].Picture()), "ZW270_260KJ_150.jpg");
    zeigtHauptfensterbild();
    // Showing the dialog must keep what it was given while hidden, so the same check runs once
    // more.
    Oeffnen();
    zeigtHauptfensterbild();
}

}  // namespace
