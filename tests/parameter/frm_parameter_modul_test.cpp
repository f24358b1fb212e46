// The standard parameter editor against the simulated machine at byte level on the virtual
// clock: the read sequence, the checksum byte, the questions before a write, writing and
// writing the same again, a lost commit, defaults written, Abbruch, and what sends nothing.
#include "parameter/frm_parameter_modul.h"

#include <gtest/gtest.h>

#include "comm/command_codes.h"
#include "sim/fault.h"
#include "sim/standard_hooks.h"
#include "tests/parameter/editor_rig.h"
#include "tests/support/case_names.h"
#include "tests/support/hex.h"

namespace {

using editortest::EditorTest;
using platform::Bytes;
using state::kFalsch;
using state::kWahr;

// Works the parameter editor as a user would, with clicks and key presses, and judges it by the
// status line, the image in P().abbilder and the requests logged by the simulated machine. A test
// connects with Verbinden, opens a module and then reads, types or writes. The results are checked
// straight after the click, so hooks set with loop.When or SchliessenWenn have to be in place
// before it. ClearLogs marks the point from which requests are counted.
constexpr std::uint8_t kFahrmodul = 1;

TEST_F(EditorTest, OpeningTheDriveAsksForServiceModeThenReadsTheBlockAndItsChecksum) {
    Verbinden();
    Bytes block(32);
    // Each byte gets its own value, 10 to 41, so a value stored in the wrong row fails the
    // comparison below.
    for (int i = 0; i < 32; ++i) block[i] = static_cast<std::uint8_t>(10 + i);
    BlockSetzen(kFahrmodul, block);
    // A time of -1 means the hook did not fire, so the check for at least 0 also proves that
    // service mode was requested.
    std::int64_t servicemodus = -1, lesen = -1;
    loop.When([&] { return Anzahl(comm::KommandoServiceModusEin) > 0; },
              [&] { servicemodus = clock.NowMs(); });
    std::int64_t ergebnis = -1;
    loop.When([&] { return Anzahl(comm::KommandoLesenAnfrage) > 0; },
              [&] { lesen = clock.NowMs(); });
    loop.When([&] { return Anzahl(comm::KommandoLesenErgebnis) > 0; },
              [&] { ergebnis = clock.NowMs(); });
    Oeffnen(kFahrmodul);

    parameter::frmparameter_modul& e = Editor();
    ASSERT_TRUE(e.Visible());
    EXPECT_FALSE(Auswahl().Visible());
    EXPECT_EQ(e.Statuszeile.Caption(), T(18, 6));
    EXPECT_EQ(e.Statuszeile.BackColor(), parameter::frmparameter_modul::kHellgruen);
    EXPECT_GE(servicemodus, 0);
    EXPECT_GT(lesen, servicemodus);
    const auto& r = M().Requests();
    const auto lese =
        std::find_if(r.begin(), r.end(), [](const auto& q) { return q.command == 7; });
    ASSERT_NE(lese, r.end());
    // Module 1, address 0 and count 0x21 = 33: the 32 values and the checksum byte behind them
    // come in one read.
    EXPECT_EQ(lese->data, testsupport::Hex("01 00 21"));
    EXPECT_EQ(Anzahl(comm::KommandoLesenErgebnis), 1);
    EXPECT_GE(ergebnis - lesen, 1000);  // the result is fetched a tick later
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ(P().abbilder.ParameterWerte[i][1], block[i]) << i;
    // The valid flag and the enabled file save both depend on a matching checksum; the test with
    // the spoiled checksum shows the opposite pair.
    EXPECT_EQ(P().abbilder.ParameterGueltig[1], kWahr);
    EXPECT_TRUE(e.WriteDatei.Enabled());
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
}

TEST_F(EditorTest, HeadOperatingValuesAndTheDeveloperSwitchReadTheirOwnBlocks) {
    Verbinden();
    Oeffnen(0);
    ASSERT_TRUE(Editor().Visible());
    // Returns the payloads of the read commands and clears the log, so each call covers just the
    // window opened since the call before.
    auto lesungen = [this] {
        std::vector<Bytes> l;
        for (const auto& r : M().Requests())
            if (r.command == 7 || r.command == 5) l.push_back(r.data);
        M().ClearLogs();
        return l;
    };
    // Module 0 is read from address 4, with a count of 0x15 = 21.
    EXPECT_EQ(lesungen(), std::vector<Bytes>{testsupport::Hex("00 04 15")});
    Editor().CloseByUser();

    Oeffnen(20);
    // Module 0x14 = 20 has a 16-bit address, low byte first: CD 03 is 0x03CD = 973, followed by
    // the count of 9.
    EXPECT_EQ(lesungen(), std::vector<Bytes>{testsupport::Hex("14 CD 03 09")});
    Editor().CloseByUser();

    P().entwickler.AsynchronFahrmodulLesen = kWahr;
    M().Module(kFahrmodul).Write8(64, Bytes(128, 0x5A));
    Oeffnen(kFahrmodul);
    // With the switch set, three 64-byte reads cover addresses 0 to 191. The order is part of the
    // check: 64 first, then 128, and the block at 0 last.
    EXPECT_EQ(lesungen(),
              (std::vector<Bytes>{testsupport::Hex("01 40 40"), testsupport::Hex("01 80 40"),
                                  testsupport::Hex("01 00 40")}));
    // 0x5A was put at addresses 64 to 191 only, so finding it in row 100 shows that the additional
    // blocks reached the image.
    EXPECT_EQ(P().abbilder.ParameterWerte[100][1], 0x5A);
    EXPECT_EQ(Editor().Tabelle.Rows(), 201);
}

TEST_F(EditorTest, AWrongChecksumByteShowsTheValuesButForbidsSaving) {
    Verbinden();
    Bytes block(32, 3);
    BlockSetzen(kFahrmodul, block);
    sim::SpoilBlockChecksum(M(), kFahrmodul);
    // The checksum text comes as a box as well as in the status line. Its closing is arranged
    // before Oeffnen, because the box appears while the editor is still opening.
    SchliessenWenn(T(17, 6));
    Oeffnen(kFahrmodul);
    parameter::frmparameter_modul& e = Editor();
    EXPECT_EQ(e.Statuszeile.Caption(), T(17, 6));
    EXPECT_EQ(e.Statuszeile.BackColor(), parameter::frmparameter_modul::kHellrot);
    EXPECT_EQ(P().abbilder.ParameterWerte[0][1], 3);
    EXPECT_EQ(P().abbilder.ParameterGueltig[1], kFalsch);
    EXPECT_FALSE(e.WriteDatei.Enabled());
    // A bad checksum blocks the file save but not the write to the machine; with the valid flag
    // off, that write first asks question 42.
    EXPECT_TRUE(e.WriteMaschine.Enabled());
}

// Types `text` into parameter row `r` of the open editor and presses Enter.
void Eingeben(editortest::EditorRig& rig, int r, const std::string& text) {
    // The table has a heading row, so parameter r sits in table row r + 1: parameter 5 is clicked
    // in row 6. Column 10 takes the entry.
    rig.Editor().Tabelle.ClickCell(r + 1, 10);
    for (char c : text) {
        // Digits have the same number as character and as key code, but '.' is character 46 while
        // the period key has code 190, so it needs translating.
        int taste = c == '.' ? 190 : c;
        rig.Editor().Tabelle.HandleKeyDown(taste, 0);
    }
    int enter = 13;
    rig.Editor().Tabelle.HandleKeyDown(enter, 0);
}

TEST_F(EditorTest, AWriteSendsTheChangedBlockThroughBusyAnswersAndTheSameWriteAgainSendsNothing) {
    Verbinden();
    Oeffnen(kFahrmodul);
    ASSERT_EQ(Editor().Statuszeile.Caption(), T(18, 6));
    Eingeben(*this, 5, "12.5");  // factor 0,5
    // The image holds raw bytes: 12.5 divided by the factor 0.5 is 25.
    ASSERT_EQ(P().abbilder.ParameterWerte[5][1], 25);
    M().ClearLogs();
    M().SetBusyBeforeServing(comm::KommandoSchreibenAnfrage, 2);  // busy twice, then served
    Editor().WriteMaschine.ClickByUser();
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(21, 6));
    EXPECT_EQ(Editor().Statuszeile.BackColor(), parameter::frmparameter_modul::kHellgruen);
    // Two requests answered as busy and the one that was served make three.
    EXPECT_EQ(Anzahl(comm::KommandoSchreibenAnfrage), 3);
    EXPECT_EQ(Block(kFahrmodul)[5], 25);
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);

    M().ClearLogs();
    Editor().WriteMaschine.ClickByUser();
    // After the successful write nothing differs from the machine any more, so the second click
    // ends with text 22 and without a request.
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(22, 6));
    EXPECT_EQ(Anzahl(comm::KommandoSchreibenAnfrage), 0);

    // Reopened, the machine's value is read back.
    Editor().CloseByUser();
    // The image is zeroed so that the 25 found after reopening can only have come from the
    // machine.
    P().abbilder.ParameterWerte[5][1] = 0;
    Oeffnen(kFahrmodul);
    EXPECT_EQ(P().abbilder.ParameterWerte[5][1], 25);
}

struct Fragefall {
    const char* name;
    bool anderer_typ;  // another machine type chosen than the connected one
    bool gelesen;      // the image was read (ParameterGueltig)
    // The text numbers of the questions expected, in the order asked. An empty list means the
    // write runs on to the comparison, which finds nothing changed.
    std::vector<int> fragen;
    friend void PrintTo(const Fragefall& f, std::ostream* os) { *os << f.name; }
};

// TestWithParam supplies the test base and the rig joins as a second base, so the test body can
// call Verbinden or Editor() directly.
class EditorQuestionTest : public ::testing::TestWithParam<Fragefall>,
                           public editortest::EditorRig {};

TEST_P(EditorQuestionTest, ANoDeclinesTheWriteAndSendsNothing) {
    const Fragefall& f = GetParam();
    Verbinden();
    Auswahl().Show();
    // The other type must be chosen before ok opens the editor, so the steps through the selection
    // window are written out here.
    if (f.anderer_typ) Auswahl().Maschinentyp.SelectItemByUser(1);
    Auswahl().Modultyp.SelectItemByUser(Eintrag(kFahrmodul));
    SchliessenWenn(T(16, 6));
    Auswahl().ok.ClickByUser();
    // The read on opening has set the flag, so the unread state is produced by clearing it
    // afterwards.
    if (!f.gelesen) P().abbilder.ParameterGueltig[1] = kFalsch;
    std::vector<int> gefragt;
    // Both questions are watched in every case, so one that should not appear is recorded too and
    // fails the comparison. The number is captured by value because the loop variable is gone when
    // the hook runs.
    for (int frage : {41, 42}) {
        loop.When([this, frage] { return BoxZeigt(T(frage, 6)); },
                  [this, frage, &gefragt] {
                      gefragt.push_back(frage);
                      Box().CloseByUser();  // closing counts as no
                  });
    }
    M().ClearLogs();
    Editor().WriteMaschine.ClickByUser();
    EXPECT_EQ(gefragt, f.fragen);
    // A declined question ends with text 29. Without a question the unchanged values give text 22,
    // so no case sends a write request.
    EXPECT_EQ(Editor().Statuszeile.Caption(), f.fragen.empty() ? T(22, 6) : T(29, 6));
    EXPECT_EQ(Anzahl(comm::KommandoSchreibenAnfrage), 0);
    EXPECT_TRUE(Editor().ReadDatei.Enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorQuestionTest,
                         ::testing::Values(Fragefall{"OtherMachineType", true, true, {41}},
                                           Fragefall{"NeitherReadNorLoaded", false, false, {42}},
                                           Fragefall{"NoQuestionWhenAllFits", false, true, {}}),
                         testsupport::FallName());

TEST_F(EditorTest, ALostCommitLeavesTheMachineCopyAndTheNextWriteSendsTheBlock) {
    Verbinden();
    Oeffnen(kFahrmodul);
    const std::uint8_t alt = Block(kFahrmodul)[5];
    // The new value has to differ from the machine's present one. Both candidates are even, so
    // half of it is a whole number to type: 20 gives "10", 22 gives "11".
    const std::uint8_t neu = alt == 20 ? 22 : 20;  // factor 0,5
    const std::string text = std::to_string(neu / 2);
    Eingeben(*this, 5, text);
    sim::LoseCommitSteps(M(), sim::kPersistent);
    M().ClearLogs();
    // The notice that the write may have arrived stays until its OK: the technician gives it.
    parametertest::JedeMeldungSchliessen(A(), loop);
    Editor().WriteMaschine.ClickByUser();
    EXPECT_GE(Anzahl(comm::KommandoSchreibenErgebnis), 1);
    EXPECT_NE(Editor().Statuszeile.Caption(), T(21, 6));
    EXPECT_EQ(Block(kFahrmodul)[5], alt);
    // The copy of the machine's values must keep the old byte. Had it taken the new one, the next
    // write would find no difference and send nothing.
    EXPECT_EQ(P().abbilder.ParameterWerteMaschine[5][1], alt);
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);

    M().ClearFaults();
    // The failed write can have cost the connection, and the second half of the test needs one.
    if (P().verbindung.Online != 1) Anbinden();
    if (!Editor().Visible()) {  // the lost link closed the windows
        Oeffnen(kFahrmodul);
        // Reopening reads the old byte back from the machine, so the entry has to be typed again.
        Eingeben(*this, 5, text);
    }
    M().ClearLogs();
    Editor().WriteMaschine.ClickByUser();
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(21, 6));
    EXPECT_EQ(Anzahl(comm::KommandoSchreibenAnfrage), 1);
    EXPECT_EQ(Block(kFahrmodul)[5], neu);
}

TEST_F(EditorTest, TheOperatingValuesDefaultsAreWrittenThoughTheyAreAllZero) {
    Verbinden();
    // Values other than zero are stored first, so the nine zeros at the end can only come from the
    // write.
    M().Module(20).Write16(973, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9});
    Oeffnen(20);
    ASSERT_EQ(P().abbilder.ParameterWerte[0][20], 1);
    Editor().ReadStandard.ClickByUser();
    M().ClearLogs();
    // With the flag off the write would ask question 42, which nothing here answers.
    P().abbilder.ParameterGueltig[20] = kWahr;
    Editor().WriteMaschine.ClickByUser();
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(21, 6));
    EXPECT_EQ(Anzahl(comm::KommandoSchreiben16Anfrage), 1);
    EXPECT_EQ(M().Module(20).Read16(973, 9), Bytes(9, 0));
}

TEST_F(EditorTest, AbbruchWhileWaitingForServiceModeEndsAtOnceAndReadsNothing) {
    Verbinden();
    loop.When(
        [this] {
            // The condition is evaluated before the editor exists as well; the check on the left
            // keeps Editor() from being called until it has been created.
            return A().Erstellt<parameter::frmparameter_modul>() && Editor().WartetAufServicemodus;
        },
        [this] { Editor().Abbruch.ClickByUser(); });
    Oeffnen(kFahrmodul);
    parameter::frmparameter_modul& e = Editor();
    EXPECT_TRUE(e.Visible());
    EXPECT_FALSE(e.VorgangLaeuft);
    EXPECT_TRUE(e.ReadDatei.Enabled());
    EXPECT_EQ(e.Statuszeile.Caption(), "");
    EXPECT_EQ(Anzahl(comm::KommandoLesenAnfrage), 0);
}

TEST_F(EditorTest, AbbruchDuringAReadKeepsTheMenusQuietUntilTheReadEnds) {
    Verbinden();
    Oeffnen(kFahrmodul);  // service mode on
    // The delay of 300 ms keeps the read open long enough for Abbruch to fall between request and
    // answer.
    M().SetAnswerDelayMs(300);
    bool beschaeftigtNachAbbruch = false;
    loop.When([this] { return Anzahl(comm::KommandoLesenAnfrage) > 0; },
              [this, &beschaeftigtNachAbbruch] {
                  Editor().Abbruch.ClickByUser();
                  // The flag has to be caught inside the hook: it is still set right after Abbruch
                  // but free again once the click on ReadMaschine returns.
                  beschaeftigtNachAbbruch = P().postfach.Beschaeftigt == kWahr;
              });
    M().ClearLogs();
    // Opening has set the flag. Cleared here, it would turn true again if the aborted read were
    // still taken over as a valid image.
    P().abbilder.ParameterGueltig[1] = kFalsch;
    Editor().ReadMaschine.ClickByUser();
    EXPECT_TRUE(beschaeftigtNachAbbruch);
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    EXPECT_EQ(Anzahl(comm::KommandoLesenAnfrage), 1);
    EXPECT_EQ(P().abbilder.ParameterGueltig[1], kFalsch);
    EXPECT_EQ(Editor().Statuszeile.Caption(), "");
    EXPECT_TRUE(Editor().ReadMaschine.Enabled());
}

TEST_F(EditorTest, TheServiceModuleAndTheOfflineTestModeSendNothing) {
    Verbinden();
    sim::AddStandardModule(M(), 8);
    // The module is added after connecting, so its presence is entered by hand.
    P().module.ModulVorhanden[8] = kWahr;
    Oeffnen(8);
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(45, 6));
    Editor().WriteMaschine.ClickByUser();
    EXPECT_EQ(Editor().Statuszeile.Caption(), T(45, 6));
    Editor().CloseByUser();

    P().verbindung.OfflineTestmode = kWahr;
    Oeffnen(kFahrmodul);
    Editor().ReadMaschine.ClickByUser();
    Editor().WriteMaschine.ClickByUser();
    // The log is not cleared in this test, so the loop covers module 8 as well as the offline
    // part.
    for (int befehl : Befehle()) {
        EXPECT_NE(befehl, comm::KommandoServiceModusEin);
        EXPECT_NE(befehl, comm::KommandoLesenAnfrage);
        EXPECT_NE(befehl, comm::KommandoSchreibenAnfrage);
    }
}

}  // namespace
