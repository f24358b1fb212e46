// The editor's table without a machine (offline test mode): the value check as a table, the
// head's flag bits, keys and cursor, and the fill's edge cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameter/frm_parameter_modul.h"
#include "tests/parameter/editor_rig.h"
#include "tests/support/case_names.h"

namespace {

using editortest::EditorRig;
using state::kFalsch;
using state::kWahr;

// Module type used by most tests here; it is also the second index into ParameterWerte and the
// parameter lists.
constexpr std::uint8_t kCleanmodul = 2;

using Zeile = editortest::Listenzeile;

// An editor of module type `typ` whose list the test writes, in offline test mode.
class Tisch : public EditorRig {
public:
    // Everything the fill depends on is put in place here, before the form is first shown. A test
    // then changes single rows or bytes and calls Oeffnen last.
    explicit Tisch(std::uint8_t typ = kCleanmodul) : typ_(typ) {
        A().Start();
        P().verbindung.OfflineTestmode = kWahr;
        P().verbindung.Online = 1;
        P().auswahl.ModulTyp = typ;
        P().auswahl.MaschinenTypAuswahl = 0;
        // Rows 0 to 32 make 33 rows: 32 parameter bytes and, for a module, the checksum in row 32.
        // Each gets the default row, so a test states only what differs.
        for (int r = 0; r <= 32; ++r) Setzen(r, Zeile{});
    }
    // Call this before Oeffnen: the fill takes the row definitions from the lists when the form is
    // shown.
    void Setzen(int r, const Zeile& z) { editortest::ListenzeileSetzen(Listen(), typ_, r, z); }
    parameter::frmparameter_modul& Oeffnen() {
        Editor().Show();
        return Editor();
    }
    // Returns a reference into the live image, so the same call presets a raw byte before the fill
    // and reads back what the check stored.
    std::uint8_t& Wert(int r) {
        return P().abbilder.ParameterWerte[static_cast<std::size_t>(r)][typ_];
    }
    // Grid row 0 is the header, so parameter r stands in grid row r + 1; column 10 holds the value
    // in display units.
    std::string Zelle(int r) { return Editor().Tabelle.TextMatrix(r + 1, 10); }
    void Taste(int code, int shift = 0) { Editor().Tabelle.HandleKeyDown(code, shift); }
    void Tippen(const std::string& text) {
        // Key codes are sent, not characters. Digits have the same code as their character, but
        // the character code of '.' is 46, which as a key code is Delete, so the period key 190 is
        // sent instead.
        for (char c : text) Taste(c == '.' ? 190 : c);
    }
    // Types `text` into parameter row `r` and presses Enter.
    void Eingeben(int r, const std::string& text) {
        Editor().Tabelle.ClickCell(r + 1, 10);
        Tippen(text);
        Taste(13);
    }
    std::uint8_t typ_;
};

// --- the value check -------------------------------------------------------------------------

struct Wertpruefall {
    const char* name;
    // The cases fill this in the order type, factor, minimum, maximum, offset, step. Minimum and
    // maximum limit the raw value, not the displayed one.
    Zeile zeile;
    const char* eingabe;
    bool angenommen;
    int roh;              // raw word stored (low + 256 * high for 16-bit rows)
    const char* anzeige;  // display text after the check
    friend void PrintTo(const Wertpruefall& f, std::ostream* os) { *os << f.name; }
};

class ValueCheckTest : public ::testing::TestWithParam<Wertpruefall>, public Tisch {};

TEST_P(ValueCheckTest, TakesOverOrRefusesTheTypedValue) {
    const Wertpruefall& f = GetParam();
    Setzen(5, f.zeile);
    // The 3 is a marker: a refused entry must leave it in place. Row 6 is cleared because a 16-bit
    // row keeps its high byte there.
    Wert(5) = 3;
    Wert(6) = 0;
    Oeffnen();
    Eingeben(5, f.eingabe);
    // Types from 3 up span two rows, low byte first: 300 is stored as 44 in row 5 and 1 in row 6,
    // and 44 + 256 * 1 gives 300 again.
    const int roh = Wert(5) + (f.zeile.typ >= 3 ? 256 * Wert(6) : 0);
    if (f.angenommen) {
        EXPECT_EQ(Editierung().WertUngueltig, kFalsch);
        EXPECT_EQ(roh, f.roh);
        EXPECT_EQ(Zelle(5), f.anzeige);
        // Parameter 5 is grid row 6, so an accepted Enter ends one row further down, in row 7.
        EXPECT_EQ(Editor().Tabelle.Row(), 7);
        // Each accepted value has to renew the checksum too, otherwise row 32 would no longer
        // match the block.
        EXPECT_EQ(Wert(32), Editor().CrcParameter(kCleanmodul));
    } else {
        EXPECT_EQ(Editierung().WertUngueltig, kWahr);
        EXPECT_EQ(Wert(5), 3);
        EXPECT_EQ(Editor().Statuszeile.Caption(), T(19, 6));
        EXPECT_EQ(Editor().Statuszeile.BackColor(), parameter::frmparameter_modul::kHellrot);
        EXPECT_EQ(Editor().Tabelle.Row(), 6);  // the row holds the cursor
    }
}

// The raw value is the typed value divided by the factor, plus the offset: 7 / 0.5 + 10 = 24. A
// step then rounds it: 12.3 / 0.1 = 123 becomes 125 with step 5, shown as 12.5. An exact half goes
// to the even neighbour: 1.25 / 0.5 = 2.5 becomes 2, shown as 1. A factor of zero or an empty one
// gives no raw value and is refused, and a byte row refuses 300 although its list allows 1000.
INSTANTIATE_TEST_SUITE_P(
    Rows, ValueCheckTest,
    ::testing::Values(
        Wertpruefall{"StepRoundsToWholeSteps", {1, "0.1", 0, 255, 0, 5}, "12.3", true, 125, "12.5"},
        Wertpruefall{"NoStepTakesTheValue", {1, "0.1", 0, 255, 0, 0}, "12.3", true, 123, "12.3"},
        Wertpruefall{"OffsetOnAByteRow", {1, "0.5", 0, 255, 10, 0}, "7", true, 24, "7"},
        Wertpruefall{
            "OffsetOnAWordRowShowsWhatWasTyped", {3, "0.5", 0, 65535, 10, 0}, "7", true, 24, "7"},
        Wertpruefall{
            "WordRowSplitsIntoLowAndHighByte", {3, "1", 0, 2000, 0, 0}, "300", true, 300, "300"},
        Wertpruefall{
            "CommaListFactorReadsAsPoint", {1, "0,5", 0, 255, 0, 0}, "2.5", true, 5, "2.5"},
        Wertpruefall{"HalfGoesToTheEvenRaw", {1, "0.5", 0, 255, 0, 0}, "1.25", true, 2, "1"},
        Wertpruefall{"TheLongestLeadingNumberCounts", {1, "1", 0, 255, 0, 0}, "5..", true, 5, "5"},
        Wertpruefall{"AboveMaxIsRefused", {1, "1", 0, 100, 0, 0}, "101", false, 0, ""},
        Wertpruefall{"BelowMinIsRefused", {1, "1", 20, 100, 0, 0}, "19", false, 0, ""},
        Wertpruefall{"ZeroFactorIsRefused", {1, "0", 0, 255, 0, 0}, "5", false, 0, ""},
        Wertpruefall{"EmptyFactorIsRefused", {1, "", 0, 255, 0, 0}, "5", false, 0, ""},
        Wertpruefall{"AByteRowTakesNoMoreThanAByte", {1, "1", 0, 1000, 0, 0}, "300", false, 0, ""}),
    testsupport::FallName());

// --- the head's flag bits ------------------------------------------------------------------------

struct Flagfall {
    const char* name;
    int maschinentyp;
    int zeile;
    const char* eingabe;
    int flagzeile;
    // The complete flag byte before and after the entry, so that bits which must not change are
    // checked as well.
    std::uint8_t vorher, nachher;
    friend void PrintTo(const Flagfall& f, std::ostream* os) { *os << f.name; }
};

class HeadFlagBitsTest : public ::testing::TestWithParam<Flagfall>, public Tisch {
protected:
    // Module type 0 is the head; its rows are the ones that mirror into flag bytes.
    HeadFlagBitsTest() : Tisch(0) {}
};

TEST_P(HeadFlagBitsTest, AHeadRowMirrorsIntoItsFlagByte) {
    const Flagfall& f = GetParam();
    P().auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(f.maschinentyp);
    // The flag byte is preset before the form opens, and the typed row is a different one, so a
    // change here can come only from the mirroring.
    Wert(f.flagzeile) = f.vorher;
    Oeffnen();
    Eingeben(f.zeile, f.eingabe);
    EXPECT_EQ(Wert(f.flagzeile), f.nachher);
}

// In the second case 0xFF becomes 0xFE: the value 2 clears bit 0 and leaves the other seven alone.
// In the third, 0x10 becomes 0x20, because the value 2 clears bit 4 and sets bit 5 in the same
// step. Which row feeds which flag byte depends on the machine type.
INSTANTIATE_TEST_SUITE_P(
    Rows, HeadFlagBitsTest,
    ::testing::Values(Flagfall{"Type0Row2OneSetsBit0", 0, 2, "1", 31, 0x00, 0x01},
                      Flagfall{"Type0Row2TwoClearsBit0", 0, 2, "2", 31, 0xFF, 0xFE},
                      Flagfall{"Type2Row10TwoSetsBit5ClearsBit4", 2, 10, "2", 30, 0x10, 0x20}),
    testsupport::FallName());

// --- keys and cursor --------------------------------------------------------------------------

class EditorKeysTest : public ::testing::Test, public Tisch {};

// Grid row 31 is parameter 30, so the first Enter stores 9 and moves on to row 32, parameter 31.
// That is the last row before the checksum, where Enter neither moves nor checks, and the typed 8
// stays text only.
TEST_F(EditorKeysTest, EnterMovesDownAndChecksButDoesNothingOnTheLastRow) {
    Oeffnen();
    Editor().Tabelle.ClickCell(31, 10);
    Tippen("9");
    Taste(13);
    EXPECT_EQ(Editor().Tabelle.Row(), 32);
    EXPECT_EQ(Wert(30), 9);
    Tippen("8");
    Taste(13);
    EXPECT_EQ(Editor().Tabelle.Row(), 32);
    EXPECT_EQ(Wert(31), 0);  // not checked yet
}

TEST_F(EditorKeysTest, RowsOfTypeZeroAreSkippedInTheDirectionOfTheMove) {
    Setzen(5, Zeile{.typ = 0});
    Oeffnen();
    Editor().Tabelle.ClickCell(5, 10);  // parameter 4
    Editor().Tabelle.SetRow(6);         // parameter 5, hidden: on down to parameter 6
    EXPECT_EQ(Editor().Tabelle.Row(), 7);
    Editor().Tabelle.SetRow(6);  // up again: on to parameter 4
    EXPECT_EQ(Editor().Tabelle.Row(), 5);
    // A skipped row is hidden by a height of 0 and stays in the grid, so the rule that parameter r
    // is in grid row r + 1 holds for the rows below it.
    EXPECT_EQ(Editor().Tabelle.RowHeight(6), 0);
}

TEST_F(EditorKeysTest, EscapeBringsBackTheLastAcceptedTextAfterARefusedValue) {
    Setzen(5, Zeile{.max = 100});
    Wert(5) = 42;
    Oeffnen();
    // 300 exceeds the maximum of 100, so the raw value stays 42 while the refused text is still in
    // the cell.
    Eingeben(5, "300");
    ASSERT_EQ(Editierung().WertUngueltig, kWahr);
    // The first key after a refusal replaces the text, giving "5" and not "3005". Escape then
    // returns to 42, the last accepted text, and not to the refused 300.
    Tippen("5");  // a new entry starts
    EXPECT_EQ(Zelle(5), "5");
    Taste(27);
    EXPECT_EQ(Zelle(5), "42");
    EXPECT_EQ(Editierung().EditierungOffen, kFalsch);
}

TEST_F(EditorKeysTest, F12ShowsTheExtendedColumnsAndBack) {
    Oeffnen();
    parameter::frmparameter_modul& e = Editor();
    EXPECT_EQ(e.Tabelle.ColWidth(8), 0);
    EXPECT_EQ(e.Info.Caption(), T(27, 6));
    // 123 is the key code of F12; pressing it again switches back.
    Taste(123);
    for (int c : {2, 4, 7, 8}) EXPECT_GT(e.Tabelle.ColWidth(c), 0) << c;
    EXPECT_EQ(e.Tabelle.ColWidth(3), 4900);
    EXPECT_EQ(e.Info.Caption(), T(28, 6));
    // Column 8 shows the raw byte in decimal and hex. It is filled only in the extended view and
    // emptied again on leaving it, as the last check shows.
    EXPECT_EQ(e.Tabelle.TextMatrix(1, 8), " 0    Hex=00  ");
    Taste(123);
    EXPECT_EQ(e.Tabelle.ColWidth(8), 0);
    EXPECT_EQ(e.Tabelle.TextMatrix(1, 8), "");
}

// Grid row 4 is parameter 3, hence the number in the text. The checksum in grid row 33 has no
// description, and pressing it must also clear the tooltip of the row before.
TEST_F(EditorKeysTest, ARowDescriptionIsTheTooltipOfAPressedRow) {
    Oeffnen();
    Editor().Tabelle.ClickCell(4, 10);
    EXPECT_EQ(Editor().Tabelle.ToolTipText(), "Zeile 3\nzweite");
    Editor().Tabelle.ClickCell(33, 10);
    EXPECT_EQ(Editor().Tabelle.ToolTipText(), "");
}

// --- the fill --------------------------------------------------------------------------------

class EditorFillTest : public ::testing::Test, public Tisch {};

TEST_F(EditorFillTest, NoRowToShowDisablesTheActionsAndF12) {
    // A row of type 0 is not shown, so this leaves the grid without a visible row. Reading and
    // writing are then disabled, but closing must stay possible.
    for (int r = 0; r <= 32; ++r) Setzen(r, Zeile{.typ = 0});
    Oeffnen();
    parameter::frmparameter_modul& e = Editor();
    EXPECT_EQ(e.SichtbareZeilen, 0);
    EXPECT_EQ(e.Statuszeile.Caption(), T(45, 6));
    EXPECT_EQ(e.Statuszeile.BackColor(), parameter::frmparameter_modul::kGelb);
    for (ui::CommandButton* b :
         {&e.ReadMaschine, &e.ReadDatei, &e.ReadStandard, &e.WriteMaschine, &e.WriteDatei})
        EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(e.Abbruch.Enabled());
    Taste(123);
    EXPECT_EQ(Editierung().ErweiterteAnsicht, kFalsch);
}

// For the supervisor, rows of type 0 count as visible too, so all 33 appear, and column 0 carries
// their parameter number: grid row 8 is parameter 7.
TEST_F(EditorFillTest, SupervisorSeesEveryRowByItsNumberAndTheWordsSecondByteGreen) {
    for (int r = 0; r <= 32; ++r) Setzen(r, Zeile{.typ = 0, .editierbar = 0});
    Setzen(3, Zeile{.typ = 3, .editierbar = 0});
    P().shell.SupervisorAktiv = kWahr;
    Oeffnen();
    parameter::frmparameter_modul& e = Editor();
    EXPECT_EQ(e.SichtbareZeilen, 33);
    EXPECT_EQ(e.Tabelle.TextMatrix(8, 0), " 7");
    // The 16-bit row at parameter 3 takes parameter 4 as its second byte, which is grid row 5 and
    // green. Grid row 6 is parameter 5, belongs to no word and keeps the light red.
    EXPECT_EQ(e.Tabelle.Cell(5, 10).back, parameter::frmparameter_modul::kHellgruen);
    EXPECT_EQ(e.Tabelle.Cell(6, 10).back, parameter::frmparameter_modul::kHellrot);
}

TEST_F(EditorFillTest, FactorsWithACommaAreStoredWithAPointAndScaleTheValue) {
    Setzen(4, Zeile{.faktor = "0,5"});
    Wert(4) = 1;
    Oeffnen();
    // The fill rewrites the factor in the list itself, so later calculations read a point. The raw
    // value 1 times 0.5 then shows as 0.5.
    EXPECT_EQ(Listen().ParameterFaktor[4][kCleanmodul], "0.5");
    EXPECT_EQ(Zelle(4), "0.5");
    EXPECT_EQ(Editor().Tabelle.TextMatrix(0, 10), T(40, 6));
}

TEST_F(EditorFillTest, AModuleGetsAFreshChecksumInRow32) {
    Wert(0) = 0xFF;
    Wert(1) = 0x00;
    // A stale checksum is planted here; opening alone must replace it, without any entry being
    // made.
    Wert(32) = 0;
    Oeffnen();
    EXPECT_EQ(Wert(32), Editor().CrcParameter(kCleanmodul));
    EXPECT_EQ(Editor().Tabelle.TextMatrix(33, 3), "Checksumme über Parameter 0-31");
}

TEST_F(EditorFillTest, AllRowsReadOnlyPutsTheCursorOnTheFirstRow) {
    for (int r = 0; r <= 32; ++r) Setzen(r, Zeile{.editierbar = 0});
    Oeffnen();
    // With no editable row to go to, the cursor falls back to grid row 1, which is parameter 0.
    EXPECT_EQ(Editierung().EditZeile, 1);
    EXPECT_EQ(Editor().Tabelle.Row(), 1);
}

// The display takes the offset off before scaling: (24 - 10) * 0.5 = 7. Type 4 spans rows 4 and 5,
// so row 5 is zeroed as the high byte. The type 2 row is scaled in the same way: 17 * 1 = 17.
TEST_F(EditorFillTest, AWordRowShowsItsValueWithoutTheOffsetAndCharAndIntRowsAreComputed) {
    Setzen(4, Zeile{.typ = 4, .faktor = "0.5", .max = 65535, .offset = 10});
    Setzen(8, Zeile{.typ = 2, .faktor = "1", .offset = 0});
    Wert(4) = 24;
    Wert(5) = 0;
    Wert(8) = 17;
    Oeffnen();
    EXPECT_EQ(Zelle(4), "7");
    EXPECT_EQ(Zelle(8), "17");
}

// --- the asynchronous drive's rows ----------------------------------------------------------

struct Sonderfall {
    const char* name;
    // Raw bytes of rows 25 and 15, on which the scaling of the other rows depends.
    std::uint8_t p25, p15;
    const char* faktor;
    int zeile;
    std::uint8_t wert;
    const char* anzeige;
    int min, max;  // the raw limits the fill shows and checks (rows 0..2), else unchecked (-1)
    friend void PrintTo(const Sonderfall& f, std::ostream* os) { *os << f.name; }
};

class AsynchronousDriveFillTest : public ::testing::TestWithParam<Sonderfall>, public Tisch {
protected:
    // Variant 2 at address 1 makes module type 1 the asynchronous drive. It must be set before
    // Oeffnen, since the fill chooses the special scaling by it.
    AsynchronousDriveFillTest() : Tisch(1) { P().module.ModulVarianteNachAdresse[1] = 2; }
};

TEST_P(AsynchronousDriveFillTest, ScalesTheRowByOtherRowsOfTheBlock) {
    const Sonderfall& f = GetParam();
    Setzen(f.zeile, Zeile{.faktor = f.faktor, .min = 0, .max = 255});
    Wert(25) = f.p25;
    Wert(15) = f.p15;
    Wert(27) = 50;
    // Written last so that the case's own value wins when its row is one of those preset above, as
    // with row 27.
    Wert(f.zeile) = f.wert;
    Oeffnen();
    EXPECT_EQ(Zelle(f.zeile), f.anzeige);
    if (f.min >= 0) {
        // Shown in display units; the list keeps its own limits for the next fill.
        const double faktor = std::stod(f.faktor);
        EXPECT_EQ(std::stod(Editor().Tabelle.TextMatrix(f.zeile + 1, 5)), f.min * faktor);
        EXPECT_EQ(std::stod(Editor().Tabelle.TextMatrix(f.zeile + 1, 6)), f.max * faktor);
        // The narrower limits belong to this fill only. If they were written back to the list, a
        // later fill with another row 25 would start from the wrong limits.
        EXPECT_EQ(Listen().ParameterMin[static_cast<std::size_t>(f.zeile)][1], 0);
        EXPECT_EQ(Listen().ParameterMax[static_cast<std::size_t>(f.zeile)][1], 255);
    }
}

class AsynchronousDriveEditTest : public ::testing::Test, public Tisch {
protected:
    AsynchronousDriveEditTest() : Tisch(1) { P().module.ModulVarianteNachAdresse[1] = 2; }
};

// Row 2 shows 30 * 100 / 1000 = 3, and with row 25 at zero rows 0 and 1 show 0. Row 27 shows 50 *
// 360 / 1000 = 18 when row 15 is set and 50 * 240 / 1000 = 12 when it is zero. Row 28 builds on
// the displayed 18 of row 27: 100 * 18 / 10 / 10 = 18.
INSTANTIATE_TEST_SUITE_P(
    Rows, AsynchronousDriveFillTest,
    ::testing::Values(Sonderfall{"Row0WithRow25ZeroAndAHalfFactor", 0, 0, "0.5", 0, 10, "0", 0, 0},
                      Sonderfall{"Row1WithRow25ZeroAndFactorTwo", 0, 0, "2", 1, 10, "0", 2, 0},
                      Sonderfall{"Row2ScalesByRow25", 100, 0, "1", 2, 30, "3", 1, 4},
                      Sonderfall{"Row27With360WhenRow15IsSet", 100, 1, "1", 27, 50, "18", -1, -1},
                      Sonderfall{"Row27With240WhenRow15IsZero", 100, 0, "1", 27, 50, "12", -1, -1},
                      Sonderfall{"Row28ScalesByRow27sText", 100, 1, "1", 28, 100, "18", -1, -1}),
    testsupport::FallName());

// The limits hold for the unrounded raw value; only a value within them is rounded, a half
// to the even neighbour. Row 27 divides by 24 here (row 15 is 0), rows 0..2 by row 25 (200)
// and add 1 below their raw limit 200.
struct Sonderpruefall {
    const char* name;
    int zeile;
    int min, max;  // the list's limits
    const char* eingabe;
    bool angenommen;
    // Compared only for accepted entries; the refused cases leave it at 0.
    int roh;
    friend void PrintTo(const Sonderpruefall& f, std::ostream* os) { *os << f.name; }
};

class AsynchronousDriveCheckTest : public ::testing::TestWithParam<Sonderpruefall>, public Tisch {
protected:
    AsynchronousDriveCheckTest() : Tisch(1) { P().module.ModulVarianteNachAdresse[1] = 2; }
};

TEST_P(AsynchronousDriveCheckTest, ChecksTheUnroundedRawThenRoundsHalfToEven) {
    const Sonderpruefall& f = GetParam();
    Setzen(f.zeile, Zeile{.min = f.min, .max = f.max});
    Wert(25) = 200;
    Wert(15) = 0;
    // The 77 is a marker that differs from each expected raw value, so both a refusal and a
    // takeover can be recognised.
    Wert(f.zeile) = 77;
    Oeffnen();
    Eingeben(f.zeile, f.eingabe);
    if (f.angenommen) {
        EXPECT_EQ(Editierung().WertUngueltig, kFalsch);
        EXPECT_EQ(Wert(f.zeile), f.roh);
    } else {
        EXPECT_EQ(Editierung().WertUngueltig, kWahr);
        EXPECT_EQ(Wert(f.zeile), 77);
        EXPECT_EQ(Editor().Statuszeile.Caption(), T(19, 6));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AsynchronousDriveCheckTest,
    ::testing::Values(
        Sonderpruefall{"Raw200Point4AboveMax200IsRefused", 27, 5, 200, "48.096", false, 0},
        Sonderpruefall{"Raw200AtMax200IsTaken", 27, 5, 200, "48", true, 200},
        Sonderpruefall{"Raw4Point6BelowMin5IsRefused", 27, 5, 200, "1.104", false, 0},
        Sonderpruefall{"Raw4Point5AboveMax4IsRefused", 27, 0, 4, "1.08", false, 0},
        Sonderpruefall{"Raw4Point5GoesDownToEven4", 27, 4, 200, "1.08", true, 4},
        Sonderpruefall{"Raw5Point5GoesUpToEven6", 27, 5, 200, "1.32", true, 6},
        Sonderpruefall{"Raw6Point5GoesDownToEven6", 27, 5, 200, "1.56", true, 6},
        Sonderpruefall{"Row0Raw200Point4AboveItsLimitIsRefused", 0, 0, 255, "39.88", false, 0},
        Sonderpruefall{"Row0Raw50Point5GoesDownToEven50", 0, 0, 255, "9.9", true, 50}),
    testsupport::FallName());

TEST_F(AsynchronousDriveEditTest, AnAcceptedSpecialRowRefillsAndKeepsTheCursor) {
    Wert(25) = 100;
    Wert(15) = 1;
    Wert(27) = 50;
    Wert(28) = 100;
    Oeffnen();
    // Confirms the starting point: row 28 follows the 18 shown in row 27 before the edit, so the
    // later 24.1 can only come from the refill.
    ASSERT_EQ(Zelle(28), "18");
    Eingeben(27, "24");  // 24 * 100 / 36 = 66.7: raw 67
    EXPECT_EQ(Wert(27), 67);
    // The refill shows row 27 from its raw byte (67 * 360 / 100 = 241.2), and row 28 follows
    // that text: cut(100 * 24.1 / 10) / 10.
    EXPECT_EQ(Zelle(27), "24.1");
    EXPECT_EQ(Zelle(28), "24.1");
    // Grid row 29 is parameter 28, the row after the edited one: the refill must not throw the
    // cursor back to the start.
    EXPECT_EQ(Editor().Tabelle.Row(), 29);
    EXPECT_EQ(Editor().Tabelle.Col(), 10);
}

}  // namespace
