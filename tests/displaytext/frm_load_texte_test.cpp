// The standard head's display-text loader against the simulated machine, byte for byte on the
// virtual clock: the head classification, the block command, the language bytes, a given-up
// block, short and missing tables, the offline test mode and every way out of a run.
#include "displaytext/frm_load_texte.h"

#include <gtest/gtest.h>

#include "comm/command_codes.h"
#include "displaytext/table_paths.h"
#include "shell/frm_meldung.h"
#include "tests/displaytext/loader_rig.h"

namespace frm_load_texte_test {

using displaytext::frmLoadTexte;
using anzeigeladetest::Bytes;
using anzeigeladetest::Inhalt;
using anzeigeladetest::AnzeigeLadeRig;

// Runs the loader window and judges it by the commands sent and the texts the simulated display
// ends up holding. The path helper takes a language index from 0, while the lists have an extra
// entry in front, so list position 5 loads language 4. Except in the offline test, the versions
// are set before connecting; then the table files are laid, the window is opened and Start is
// clicked. That click returns when the run is over, so whatever must happen during the run is
// registered as a loop hook beforehand.
std::string Pfad(AnzeigeLadeRig& r, int sprachindex, int modell = 0) {
    return displaytext::TabellenPfad(
        r.P(), {displaytext::Tabellenart::Standardkopf, modell, displaytext::Sprachgruppe::A,
                sprachindex});
}

// Every way out of a run leaves the engine free and the tick at rest.
void RuheGeprueft(AnzeigeLadeRig& r) {
    EXPECT_EQ(r.P().postfach.Beschaeftigt, state::kFalsch);
    EXPECT_EQ(r.Takt(), 500);
}

TEST(FrmLoadTexteTest, HeadVersionDecidesListsLanguageByteAndBlockCommand) {
    struct Fall {
        std::uint8_t kopf;
        std::uint8_t servicemodul;
        bool zweiSlots;
        int befehl;
        int sprachbyte;  // language at list position 5 of list 1, restore box checked
    };
    // Heads 0x2F and 0xA0 have two slots, 0x30 and 0xA1 one. At head 0x30 service module 34 gives
    // block command 202 and 33 gives 200, while head 0x21 gets 200 even with module 50. For list 1
    // a two-slot head is sent slot number 1; a one-slot head gets the language with 0x80 added for
    // the restore box: 0x80 + 4 = 0x84.
    for (const Fall& f : {Fall{0x2F, 50, true, 202, 0x01}, Fall{0x30, 34, false, 202, 0x84},
                          Fall{0x30, 33, false, 200, 0x84}, Fall{0xA0, 50, true, 202, 0x01},
                          Fall{0xA1, 50, false, 202, 0x84}, Fall{0x21, 50, true, 200, 0x01}}) {
        SCOPED_TRACE(testing::Message() << std::hex << int(f.kopf) << "/" << int(f.servicemodul));
        AnzeigeLadeRig r(sim::Family::Standard, 0);
        r.Versionen(f.kopf, f.servicemodul);
        r.Verbinden();
        const Bytes tabelle = Inhalt(8192, 5);
        r.Schreiben(Pfad(r, 4), tabelle);
        frmLoadTexte& w = r.Oeffnen<frmLoadTexte>();
        EXPECT_EQ(w.Maschinentyp.ListIndex(), 0);
        EXPECT_EQ(w.Sprache2.Visible(), f.zweiSlots);
        EXPECT_EQ(w.RestoreSprache.Visible(), !f.zweiSlots);
        EXPECT_EQ(w.Sprache1.List(0), r.T(f.zweiSlots ? 1 : 12, 7));
        EXPECT_EQ(w.Sprache1.List(1), r.T(21, 2));  // the language's name alone
        EXPECT_EQ(w.Sprache1.List(18), r.T(37, 2));
        if (f.zweiSlots) {
            EXPECT_EQ(w.Sprache2.List(2), r.T(20, 2));
        }
        w.Sprache1.SetListIndex(5);
        w.Start.ClickByUser();
        EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));
        // 8192 bytes in blocks of 64 make 128 commands. A run with 200 also sends 128 of command
        // 201, and the other block command must not appear at all.
        EXPECT_EQ(r.Anzahl(f.befehl), 128);
        EXPECT_EQ(r.Anzahl(f.befehl == 200 ? 202 : 200), 0);
        if (f.befehl == 200) {
            EXPECT_EQ(r.Anzahl(201), 128);
        }
        EXPECT_EQ(r.Sprachbytes(f.befehl), std::vector<int>{f.sprachbyte});
        // The mask strips the flag bits and leaves the place of the text: 0x84 & 0x1F = 4, and
        // 0x01 stays 1.
        EXPECT_EQ(r.Lader().DisplayText(f.sprachbyte & 0x1F), tabelle);
        RuheGeprueft(r);
        EXPECT_TRUE(w.Fertig.Enabled());
    }
}

TEST(FrmLoadTexteTest, AllLanguagesSendTheirBytesInOrder) {
    struct Fall {
        int restore;
        int erstes;
    };
    for (const Fall& f : {Fall{1, 0xC0}, Fall{0, 0x40}}) {
        AnzeigeLadeRig r(sim::Family::Standard, 3);
        r.Versionen(0x30, 34);
        r.Verbinden();
        for (int s = 0; s < 18; ++s) r.Schreiben(Pfad(r, s, 3), Inhalt(8192, s));
        frmLoadTexte& w = r.Oeffnen<frmLoadTexte>();
        EXPECT_EQ(r.P().displaytext.SprachAuswahl1, 100);
        w.RestoreSprache.SetValue(f.restore);
        w.Start.ClickByUser();
        // In a full run 0x40 is added to each language but the last, and 0x80 to the first alone
        // if the restore box is on, giving 0xC0. The loop appends 0x41 to 0x50, and 0x11 ends the
        // run without flags, 18 bytes in all.
        std::vector<int> erwartet{f.erstes};
        for (int n = 2; n <= 17; ++n) erwartet.push_back(0x40 + n - 1);
        erwartet.push_back(0x11);
        EXPECT_EQ(r.Sprachbytes(202), erwartet);
        for (int s = 0; s < 18; ++s) EXPECT_EQ(r.Lader().DisplayText(static_cast<std::uint8_t>(s)), Inhalt(8192, s)) << s;
        EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));
        EXPECT_EQ(w.ImageFlagge1.Picture().substr(w.ImageFlagge1.Picture().size() - 13),
                  "uniflagge.jpg");
        RuheGeprueft(r);
    }
}

TEST(FrmLoadTexteTest, AGivenUpBlockRestartsItsLanguage) {
    struct Fall {
        const char* name;
        std::uint8_t kopf;
        int liste1, liste2;      // list positions (list 1 first entry: all languages)
        std::uint8_t sprachbyte;  // the language whose block 40 is given up
        std::vector<int> folge;   // language bytes of the block-0 sends
    };
    // 0x44 stands twice because the fifth language starts again from block 0. The languages before
    // it are not repeated, so 19 bytes go out instead of 18.
    std::vector<int> alle{0xC0, 0x41, 0x42, 0x43, 0x44, 0x44};
    for (int n = 6; n <= 17; ++n) alle.push_back(0x40 + n - 1);
    alle.push_back(0x11);
    // In the second case the lists pick languages 2 and 6, but the bytes name slots 1 and 2. The
    // fault hits slot 2, so that slot alone is sent again.
    for (const Fall& f : {Fall{"language 5 of all", 0x30, 0, 0, 0x44, alle},
                          Fall{"list 2 of a two-slot head", 0xA0, 3, 7, 0x02, {1, 2, 2}}}) {
        SCOPED_TRACE(f.name);
        AnzeigeLadeRig r(sim::Family::Standard, 0);
        r.Versionen(f.kopf, 34);
        r.Verbinden();
        for (int s = 0; s < 18; ++s) r.Schreiben(Pfad(r, s), Inhalt(8192, s));
        sim::ArmDisplayBlockFault(r.M(), {sim::DisplayBlockFaultKind::Busy, 40, f.sprachbyte, 6, 0});
        frmLoadTexte& w = r.Oeffnen<frmLoadTexte>();
        w.Sprache1.SetListIndex(f.liste1);
        if (f.liste2) w.Sprache2.SetListIndex(f.liste2);
        int gesehen = 0;
        // The counter is back at 0 by the end of the run, so its value of 1 has to be caught by a
        // hook while the Start click is still running.
        r.loop.When([&r] { return r.P().displaytext.DisplaytextWiederholungen == 1; },
                    [&gesehen] { ++gesehen; });
        w.Start.ClickByUser();
        EXPECT_EQ(gesehen, 1);
        EXPECT_EQ(r.Sprachbytes(202), f.folge);
        EXPECT_EQ(r.Lader().DisplayText(f.sprachbyte & 0x1F), Inhalt(8192, f.liste2 ? f.liste2 - 1 : 4));
        EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));
        EXPECT_EQ(r.P().displaytext.DisplaytextWiederholungen, 0);
        RuheGeprueft(r);
    }
}

TEST(FrmLoadTexteTest, ShortMissingAndEmptyTablesEndTheRun) {
    struct Fall {
        const char* name;
        std::optional<std::size_t> laenge;  // nothing: no file
        int bloecke;
        int meldung;
        bool geschlossen;
    };
    // 8191 bytes fill 127 blocks of 64 and leave 63 bytes, so the run breaks off before the last
    // block and closes the window. A missing or empty table ends the run before any block is sent,
    // and the window stays open.
    for (const Fall& f : {Fall{"8191 bytes", 8191, 127, 4, true},
                          Fall{"missing", std::nullopt, 0, 2, false},
                          Fall{"empty", 0, 0, 2, false}}) {
        SCOPED_TRACE(f.name);
        AnzeigeLadeRig r(sim::Family::Standard, 0);
        r.Versionen(0x30, 34);
        r.Verbinden();
        if (f.laenge) r.Schreiben(Pfad(r, 2), Inhalt(*f.laenge, 2));
        frmLoadTexte& w = r.Oeffnen<frmLoadTexte>();
        r.Quittieren(w);
        w.Sprache1.SetListIndex(3);
        w.Start.ClickByUser();
        EXPECT_EQ(r.meldungen, std::vector<std::string>{r.T(f.meldung, 7)});
        EXPECT_EQ(r.meldungsfarben,
                  std::vector<ui::Color>{f.meldung == 2 ? ui::Rgb(255, 0, 0) : ui::Rgb(255, 255, 0)});
        EXPECT_EQ(r.Anzahl(202), f.bloecke);
        EXPECT_FALSE(r.Da(Pfad(r, 2)) && f.laenge != 8191u);  // nothing created, empty deleted
        EXPECT_EQ(w.Visible(), !f.geschlossen);
        EXPECT_FALSE(w.Start.Enabled());
        RuheGeprueft(r);
        if (!f.geschlossen) {
            w.Abbruch.ClickByUser();
            EXPECT_FALSE(w.Visible());
        }
        // Command 230, which leaves the display-text mode, may come after the window has closed,
        // so the loop runs on until it is seen.
        r.loop.WaitUntil([&r] { return r.Anzahl(230) > 0; });
    }
}

TEST(FrmLoadTexteTest, OfflineTestModeRunsWithoutTraffic) {
    AnzeigeLadeRig r(sim::Family::Standard, 0);
    r.A().Start();
    r.A().Umgebung().OfflineModusUmschalten();
    ASSERT_TRUE(state::Gesetzt(r.P().verbindung.OfflineTestmode));
    // No machine reports its type and head version here, so both are set by hand before the window
    // opens.
    r.P().maschine.Maschinentyp = 0;
    r.P().module.KopfCpuVersion = 0x30;
    r.Schreiben(Pfad(r, 0), Inhalt(8192, 1));
    r.M().ClearLogs();
    frmLoadTexte& w = r.Oeffnen<frmLoadTexte>();
    w.Sprache1.SetListIndex(1);
    w.Start.ClickByUser();
    EXPECT_TRUE(r.M().Requests().empty());
    EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));
    RuheGeprueft(r);
}

// Start again while the run waits for the display-text mode: the button takes no click, and the
// language goes out once.
TEST(FrmLoadTexteTest, StartTakesNoSecondClickWhileTheRunWaitsForTheMode) {
    AnzeigeLadeRig r(sim::Family::Standard, 0);
    r.Versionen(0x30, 34);
    r.Verbinden();
    r.Schreiben(Pfad(r, 4), Inhalt(8192, 5));
    frmLoadTexte& w = r.Oeffnen<frmLoadTexte>();
    w.Sprache1.SetListIndex(5);
    bool gesperrt = false;
    // Command 232 asks for the display-text mode, so its first appearance marks the moment when
    // the run has begun and waits for the answer.
    r.loop.When([&r] { return r.Anzahl(232) > 0; },
                [&w, &gesperrt] {
                    gesperrt = !w.Start.Enabled();
                    if (!gesperrt) w.Start.ClickByUser();
                });
    w.Start.ClickByUser();
    EXPECT_TRUE(gesperrt);
    // 128 is one full pass of the table; a second run would double it.
    EXPECT_EQ(r.Anzahl(202), 128);
    EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(10, 7));
}

TEST(FrmLoadTexteTest, AbbruchInTheModeWaitClosesAndLeavesTheMode) {
    AnzeigeLadeRig r(sim::Family::Standard, 0);
    r.Versionen(0x30, 34);
    sim::IgnoreDisplayTextModeRequests(r.M());
    r.Verbinden();
    // A machine left in service mode: the mode request is never answered by the display mode.
    comm::ServiceModusEin(r.P());
    r.loop.WaitUntil([&r] { return state::Gesetzt(r.P().modus.ServiceModusAktiv); });
    r.Schreiben(Pfad(r, 0), Inhalt(8192, 1));
    frmLoadTexte& w = r.Oeffnen<frmLoadTexte>();
    // The hook waits until 232 has been sent and command 1 more than twice, so Abbruch is clicked
    // while the mode request is still unanswered.
    r.loop.When([&r] { return r.Anzahl(232) > 0 && r.Anzahl(1) > 2; },
                [&w] { w.Abbruch.ClickByUser(); });
    w.Start.ClickByUser();
    EXPECT_FALSE(w.Visible());
    r.loop.WaitUntil([&r] { return r.Anzahl(230) > 0; });
    EXPECT_EQ(r.Anzahl(202), 0);
    RuheGeprueft(r);
}

TEST(FrmLoadTexteTest, AbbruchDuringARunStopsItAndAgainCloses) {
    AnzeigeLadeRig r(sim::Family::Standard, 0);
    r.Versionen(0x30, 34);
    r.Verbinden();
    r.Schreiben(Pfad(r, 0), Inhalt(8192, 1));
    frmLoadTexte& w = r.Oeffnen<frmLoadTexte>();
    w.Sprache1.SetListIndex(1);
    // The click comes at the 30th block. One more block may still go out, hence fewer than 32.
    r.loop.When([&r] { return r.Anzahl(202) == 30; }, [&w] { w.Abbruch.ClickByUser(); });
    w.Start.ClickByUser();
    // The first Abbruch ends the run with text 9 instead of the done text 10 and leaves the window
    // ready for another start. With no run going on, the next Abbruch closes it.
    EXPECT_EQ(r.Spalte(w, "Spalte1"), r.T(9, 7));
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.Start.Enabled());
    EXPECT_LT(r.Anzahl(202), 32);
    RuheGeprueft(r);
    w.Abbruch.ClickByUser();
    EXPECT_FALSE(w.Visible());
}

TEST(FrmLoadTexteTest, APulledCableEndsTheRunWithoutDoneText) {
    AnzeigeLadeRig r(sim::Family::Standard, 0);
    r.Versionen(0x30, 34);
    r.Verbinden();
    r.Schreiben(Pfad(r, 0), Inhalt(8192, 1));
    sim::ArmDisplayBlockFault(r.M(), {sim::DisplayBlockFaultKind::PullCable, 60, std::nullopt, 1, 0});
    frmLoadTexte& w = r.Oeffnen<frmLoadTexte>();
    w.Sprache1.SetListIndex(1);
    // The first box, the notice of the cut run that stays until its OK, is closed as a
    // technician closes it; the lost connection's message after it closes by itself.
    std::string meldung;
    r.loop.When(
        [&r] {
            // Erstellt is asked first, so Fenster is queried for visibility only once the message
            // window has been created.
            return r.A().Erstellt<shell::frmMeldung>() && r.A().Fenster<shell::frmMeldung>().Visible();
        },
        [&r, &meldung] {
            meldung = r.A().Fenster<shell::frmMeldung>().Labelmeldung.Caption();
            r.A().Fenster<shell::frmMeldung>().CloseByUser();
        });
    w.Start.ClickByUser();
    // It names the block the line cut (block 60 of the table, the 61st sent) and that the
    // display's texts are incomplete.
    EXPECT_TRUE(meldung.starts_with(r.T(37, 1) + "\n")) << meldung;
    EXPECT_NE(meldung.find(r.T(7, 7) + " 61/"), std::string::npos) << meldung;
    EXPECT_TRUE(meldung.ends_with("\n" + r.T(52, 7))) << meldung;
    EXPECT_EQ(r.P().verbindung.Online, 0);
    EXPECT_NE(r.Spalte(w, "Spalte1"), r.T(10, 7));
    // Blocks 0 to 59 make 60 commands; whether the cut 61st is counted is left open.
    EXPECT_GE(r.Anzahl(202), 60);
    EXPECT_LE(r.Anzahl(202), 61);
    RuheGeprueft(r);
}

}  // namespace frm_load_texte_test
