// The one parameter list reader over the rule rows of every family.
#include "parameter/parameter_list_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/programm.h"
#include "tests/parameter/read_request.h"
#include "tests/shell/shell_fixture.h"

namespace {

using parameter::Leseauftrag;
using parameter::Listenart;

// One record: row and the eleven further fields as written in the file.
std::string Satz(int zeile,
                 const std::string& rest = "\"Name\";1;\"Text\";\"1\";0;200;1;\"V\";0;0;1") {
    // The default fields describe a valid record, so a test replaces them only where it wants one
    // field to be wrong. With the row in front, a record has twelve fields.
    return std::to_string(zeile) + ";" + rest + "\n";
}

// Records for rows 0..n-1; without the last line end when `offen`.
std::string Saetze(int n, bool offen = false) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Satz(i);
    // Removing the last '\n' leaves the final record open. The check for empty is needed because
    // pop_back on an empty string is undefined.
    if (offen && !s.empty()) s.pop_back();
    return s;
}

shell::Textdatei Listendatei(const std::string& text) {
    return shell::Textdatei(platform::Bytes(text.begin(), text.end()));
}

// One list with the request it is read under and the outcome expected. For a refused list the row
// count is just a filler and is not compared.
struct Leserfall {
    const char* name;
    Leseauftrag auftrag;
    std::string text;
    bool ok;
    int zeilen;  // ListenZeilen of a good list
};

using parametertest::Auftrag;

// 256 characters between the quotes, one more than the 255 a field may hold.
const std::string kZuLang = "\"" + std::string(256, 'x') + "\"";

std::vector<Leserfall> Faelle() {
    // Needs the full count of records, each with its line end: 32 pass, 31 or an open last line do
    // not, and further records are left unread. The row is not tied to the count, since row 8
    // passes with a count of 1 in the clamp test, but row 33 is refused. A name may have 20
    // characters, and fields after the twelfth are skipped.
    const auto S = Listenart::Standard;
    // Reads one record beyond the count if there is one: a count of 32 with 40 records gives 33.
    // Rows go up to the count itself, so with a count of 2 row 2 is valid and row 3 is not, while
    // 999 is accepted as a special row. Negative minimums and a maximum of 500000 pass here,
    // unlike the negative maximum in a standard list.
    const auto K5 = Listenart::KopfSTM32;
    // Accepts the special row 999 and the one record beyond the count, as the STM32 head list
    // does.
    const auto L = Listenart::DravlonLademodul;
    // A thirteenth field makes the list bad here, where the standard list skips it. In the short
    // case the padding of blanks does not count as the missing 32nd record.
    const auto HM = Listenart::Hybridmodul;
    // Takes no count from the request: at least 74 records are needed and at most 79 are read, so
    // 80 records give 79 and row 79 is already out of range. An unfinished line after the 74th
    // record does no harm.
    const auto H = Listenart::Hybrid;
    // With an area of 66 and a second number of 32, more than 32 records are needed and at most 66
    // + 1 = 67 are read. 32 records are refused, 33 give 33 and 70 give 67; row 67 lies outside.
    const auto K = Listenart::Kompakt;
    // 129 records are the least. With the CAN flag a fourteenth field is taken and a fifteenth
    // ignored, even at 70000; without the flag, 70000 as the fourteenth field spoils the list.
    const auto D = Listenart::Dravlon;
    // Also needs 129 records but reports 128 lines, and still 128 when there are 130 records. A
    // description may have 150 characters; 151 refuse the list.
    const auto K6 = Listenart::KompaktSTM32;
    // In most of the refused lists that test a single bad field, valid records follow it, so that
    // neither the length of the file nor the number of records is the reason for the refusal.
    return {
        {"StandardFull", Auftrag(S, 32), Saetze(32), true, 32},
        {"StandardOneShort", Auftrag(S, 32), Saetze(31), false, 0},
        {"StandardReadsOnlyItsRecords", Auftrag(S, 32), Saetze(40), true, 32},
        {"StandardLastLineOpen", Auftrag(S, 32), Saetze(32, true), false, 0},
        {"StandardOperatingOneRecord", Auftrag(S, 1), Satz(0) + std::string(40, ' '), true, 1},
        {"StandardFourteenFieldsSkipped", Auftrag(S, 1),
         "0;\"N\";1;\"T\";\"1\";0;200;1;\"V\";0;0;1;\"x\";-7\n" + std::string(40, ' '), true, 1},
        {"StandardName21", Auftrag(S, 1),
         Satz(0, "\"" + std::string(21, 'n') + "\";1;;;0;1;1;;0;0;1") + Saetze(3), false, 0},
        {"StandardName20", Auftrag(S, 1),
         Satz(0, "\"" + std::string(20, 'n') + "\";1;;;0;1;1;;0;0;1") + Saetze(3), true, 1},
        {"StandardQuotedMin", Auftrag(S, 1), Satz(0, "\"N\";1;;;\"0\";1;1;;0;0;1") + Saetze(3),
         false, 0},
        {"StandardType5", Auftrag(S, 1), Satz(0, "\"N\";5;;;0;1;1;;0;0;1") + Saetze(3), false, 0},
        {"StandardNegativeMax", Auftrag(S, 1), Satz(0, "\"N\";1;;;0;-1;1;;0;0;1") + Saetze(3),
         false, 0},
        {"StandardMin256", Auftrag(S, 1), Satz(0, "\"N\";1;;;256;300;1;;0;0;1") + Saetze(3), false,
         0},
        {"StandardRow33", Auftrag(S, 1), Satz(33) + Saetze(3), false, 0},
        {"StandardUnquotedName", Auftrag(S, 1), Satz(0, "N;1;;;0;1;1;;0;0;1") + Saetze(3), false,
         0},
        {"StandardFieldOver255", Auftrag(S, 1),
         Satz(0, "\"N\";1;" + kZuLang + ";;0;1;1;;0;0;1") + Saetze(3), false, 0},
        {"StandardShortFile", Auftrag(S, 1), "0;;1;;;0;1;1;;0;0;1\n", false, 0},
        {"HeadStm32Full", Auftrag(K5, 264), Saetze(264), true, 264},
        {"HeadStm32LastLineOpen", Auftrag(K5, 264), Saetze(264, true), false, 0},
        {"HeadStm32ReadsOneMore", Auftrag(K5, 32), Saetze(40), true, 33},
        {"HeadStm32Row999", Auftrag(K5, 2), Satz(0) + Satz(999) + Satz(1), true, 3},
        {"HeadStm32RowAboveCount", Auftrag(K5, 2), Satz(3) + Saetze(3), false, 0},
        {"HeadStm32NegativeMin", Auftrag(K5, 1),
         Satz(0, "\"N\";4;;;-32768;500000;1;;0;0;1") + Satz(1), true, 2},
        {"HeadStm32Field13Ignored", Auftrag(K5, 1),
         Satz(0, "\"N\";1;;;0;1;1;;0;0;1;\"x\"") + Satz(1), true, 2},
        {"HeadStm32Field14Bad", Auftrag(K5, 1), Satz(0, "\"N\";1;;;0;1;1;;0;0;1;5;6") + Satz(1),
         false, 0},
        {"ChargerRow999", Auftrag(L, 1), Satz(999) + Satz(0), true, 2},
        {"HybridModuleFull", Auftrag(HM, 32), Saetze(32), true, 32},
        {"HybridModuleField13Bad", Auftrag(HM, 1), Satz(0, "\"N\";1;;;0;1;1;;0;0;1;5") + Saetze(3),
         false, 0},
        {"HybridModuleShort", Auftrag(HM, 32), Saetze(31) + std::string(40, ' '), false, 0},
        {"Hybrid73", Auftrag(H), Saetze(73), false, 0},
        {"Hybrid74", Auftrag(H), Saetze(74), true, 74},
        {"Hybrid74Open", Auftrag(H), Saetze(74) + "74;\"N\"", true, 74},
        {"Hybrid80", Auftrag(H), Saetze(80), true, 79},
        {"HybridRow79", Auftrag(H), Satz(79) + Saetze(80), false, 0},
        {"CompactExactlyCrcAnzahl", Auftrag(K, 0, 66, 32), Saetze(32), false, 0},
        {"CompactOneMore", Auftrag(K, 0, 66, 32), Saetze(33), true, 33},
        {"CompactWholeArea", Auftrag(K, 0, 66, 32), Saetze(70), true, 67},
        {"CompactRowAboveArea", Auftrag(K, 0, 66, 32), Satz(67) + Saetze(40), false, 0},
        {"Dravlon128", Auftrag(D), Saetze(128), false, 0},
        {"Dravlon129", Auftrag(D), Saetze(129), true, 129},
        {"DravlonCan14Fields", Auftrag(D, 0, 0, 0, true),
         Satz(0, "\"N\";6;;;0;1;1;;0;0;1;8192;3") + Saetze(129), true, 130},
        {"DravlonPlainField14AsCanIndex", Auftrag(D),
         Satz(0, "\"N\";1;;;0;1;1;;0;0;1;8192;70000") + Saetze(129), false, 0},
        {"DravlonCanField15Ignored", Auftrag(D, 0, 0, 0, true),
         Satz(0, "\"N\";1;;;0;1;1;;0;0;1;8192;3;70000") + Saetze(129), true, 130},
        {"Stm32Compact128", Auftrag(K6), Saetze(128), false, 0},
        {"Stm32Compact129", Auftrag(K6), Saetze(129), true, 128},
        {"Stm32CompactDescription150", Auftrag(K6),
         Satz(0, "\"N\";1;\"" + std::string(150, 'd') + "\";;0;1;1;;0;0;1") + Saetze(129), true,
         128},
        {"Stm32CompactDescription151", Auftrag(K6),
         Satz(0, "\"N\";1;\"" + std::string(151, 'd') + "\";;0;1;1;;0;0;1") + Saetze(129), false,
         0},
    };
}

class ListReaderCasesTest : public ::testing::TestWithParam<Leserfall> {};

TEST_P(ListReaderCasesTest, AcceptsOrRefusesTheList) {
    const Leserfall& f = GetParam();
    auto p = std::make_unique<parametertest::Leseziel>();
    auto datei = Listendatei(f.text);
    // The callers refuse a file shorter than the rule's smallest before reading.
    const bool lang = datei.Laenge() >= parameter::Regel(f.auftrag.art).kleinsteDatei;
    // For a file that is too short a default result stands in for the callers' refusal, so the
    // expectations below hold for both ways.
    const auto e = lang ? parameter::Listenleser(datei, f.auftrag, p->listen, p->datei)
                        : parameter::Leseergebnis{};
    EXPECT_EQ(e.ok, f.ok);
    if (f.ok) {
        EXPECT_EQ(e.listenZeilen, f.zeilen);
    }
}

// GoogleTest builds the test's name from this string, so case names must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, ListReaderCasesTest, ::testing::ValuesIn(Faelle()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListReaderTest, RecordsInAnyOrderFillTheirRowsAndLeaveTheOthers) {
    auto p = std::make_unique<parametertest::Leseziel>();
    // A mark in a row that the list does not mention: it must survive the reading.
    p->listen.ParameterName[3][2] = "before";
    // Row 5 comes before row 2, so the values land correctly only if the row number in the record
    // decides and not its position in the file.
    auto datei = Listendatei(Satz(5, "\"five\";1;;\"0,5\";0;9;1;;;;") +
                             Satz(2, "\"two\";3;;;0;9;1;;7;2;0") + std::string(40, ' '));
    Leseauftrag a = Auftrag(Listenart::Standard, 2);
    // The module type selects the column of the tables, so the results are expected in [row][2].
    a.modulTyp = 2;
    ASSERT_TRUE(parameter::Listenleser(datei, a, p->listen, p->datei).ok);
    EXPECT_EQ(p->listen.ParameterName[5][2], "five");
    // The factor stays text, with its decimal comma, and is not converted to a number.
    EXPECT_EQ(p->listen.ParameterFaktor[5][2], "0,5");
    EXPECT_EQ(p->listen.ParameterOffset[5][2], 0);  // empty numeric fields read 0
    EXPECT_EQ(p->listen.ParameterEditierbar[5][2], 0);
    EXPECT_EQ(p->listen.ParameterName[2][2], "two");
    EXPECT_EQ(p->listen.ParameterTyp[2][2], 3);
    EXPECT_EQ(p->listen.ParameterOffset[2][2], 7);
    EXPECT_EQ(p->listen.ParameterSchritt[2][2], 2);
    EXPECT_EQ(p->listen.ParameterName[3][2], "before");
    EXPECT_EQ(p->listen.ParameterName[5][1], "");  // another module type's column
}

TEST(ListReaderTest, ABadListLeavesTheTablesAsTheyWere) {
    auto p = std::make_unique<parametertest::Leseziel>();
    p->listen.SingleParamName[0] = "old";
    // The first record is valid and the second has the refused type 9. If rows were stored as they
    // are read, "new" would already have replaced "old". The 130 further records rule out a short
    // list as the cause.
    auto datei = Listendatei(Satz(0, "\"new\";1;;;0;1;1;;0;0;1") +
                             Satz(1, "\"N\";9;;;0;1;1;;0;0;1") + Saetze(130));
    EXPECT_FALSE(
        parameter::Listenleser(datei, Auftrag(Listenart::Dravlon), p->listen, p->datei).ok);
    EXPECT_EQ(p->listen.SingleParamName[0], "old");
}

TEST(ListReaderTest, WideRowsAndTheSpareRow) {
    auto p = std::make_unique<parametertest::Leseziel>();
    auto datei = Listendatei(Satz(0, "\"N\";3;;;0;500000;1;;65535;65535;1") +
                             Satz(999, "\"spare\";0;;;0;0;0;;0;0;0") +
                             Satz(264, "\"beyond\";0;;;0;0;0;;0;0;0"));
    Leseauftrag a = Auftrag(Listenart::KopfSTM32, 264);
    a.modulTyp = 7;
    const auto e = parameter::Listenleser(datei, a, p->listen, p->datei);
    EXPECT_FALSE(e.ok);  // 3 of 264 records: too short, but the fields were valid
    datei = Listendatei(Satz(0, "\"N\";3;;;0;500000;1;;65535;65535;1") +
                        Satz(999, "\"spare\";0;;;0;0;0;;0;0;0") +
                        Satz(2, "\"beyond\";0;;;0;0;0;;0;0;0"));
    // With a count of 2 the three records are enough, being the count and one more.
    a.parameterAnzahl = 2;
    ASSERT_TRUE(parameter::Listenleser(datei, a, p->listen, p->datei).ok);
    // 65535 must come back unchanged as offset and step, so neither may be held to the range of a
    // byte or of a signed 16-bit number.
    EXPECT_EQ(p->listen.ParameterOffset[0][7], 65535);
    EXPECT_EQ(p->listen.ParameterSchritt[0][7], 65535);
    EXPECT_EQ(p->listen.ParameterMax[0][7], 500000);
    // Row 999 is no index into the table: its record goes to the fixed row 265, even though the
    // count here is only 2.
    EXPECT_EQ(p->listen.ParameterName[265][7], "spare");
    // The count of 2 stands for rows 0 and 1; row 2 is the one additional row this kind of list
    // may fill.
    EXPECT_EQ(p->listen.ParameterName[2][7], "beyond");
}

TEST(ListReaderTest, SingleControllerOffsetMayBeNegative) {
    auto p = std::make_unique<parametertest::Leseziel>();
    // Row 77 leaves a gap after rows 0 to 73. The line count gives the number of records, 74 + 1 =
    // 75, while the value is stored at index 77.
    auto datei = Listendatei(Saetze(74) + Satz(77, "\"N\";4;;;0;500;1;;-65535;0;1"));
    const auto e = parameter::Listenleser(datei, Auftrag(Listenart::Hybrid), p->listen, p->datei);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.listenZeilen, 75);
    EXPECT_EQ(p->listen.SingleParamOffset[77], -65535);
}

// A maximum as the list states it, the row it stands in and the value expected in the table, under
// the two conditions that switch the clamps on.
struct Klemmfall {
    bool fahrVariante0;
    bool kopfAbVersion3;
    int zeile;
    int max;
    int erwartet;
};

class StandardClampsTest : public ::testing::TestWithParam<Klemmfall> {};

TEST_P(StandardClampsTest, LowerTheMax) {
    const Klemmfall& k = GetParam();
    auto p = std::make_unique<parametertest::Leseziel>();
    auto datei = Listendatei(Satz(k.zeile, "\"N\";1;;;0;" + std::to_string(k.max) + ";1;;0;0;1") +
                             std::string(40, ' '));
    Leseauftrag a = Auftrag(Listenart::Standard, 1);
    // The braces fill the conditions in the order fahrVariante0, kopfAbVersion3.
    a.klemmen = {k.fahrVariante0, k.kopfAbVersion3};
    ASSERT_TRUE(parameter::Listenleser(datei, a, p->listen, p->datei).ok);
    // The request leaves the module type at its default, so the results of the head and of the
    // drive cases are both looked up in column 0.
    EXPECT_EQ(p->listen.ParameterMax[static_cast<std::size_t>(k.zeile)][0], k.erwartet);
}

// With fahrVariante0 rows 6 and 7 are held to 125 and row 8 to 70, while row 9 keeps its 200. With
// kopfAbVersion3 row 0 is held to 17. The value 126 becoming 125 tests the edge, and the cases
// with both conditions off show that the same rows then stay as listed.
INSTANTIATE_TEST_SUITE_P(
    Rows, StandardClampsTest,
    ::testing::Values(Klemmfall{true, false, 6, 200, 125}, Klemmfall{true, false, 7, 126, 125},
                      Klemmfall{true, false, 8, 200, 70}, Klemmfall{true, false, 9, 200, 200},
                      Klemmfall{false, false, 6, 200, 200}, Klemmfall{false, true, 0, 20, 17},
                      Klemmfall{false, false, 0, 20, 20}));

TEST(ListReaderTest, ClampsFollowTheReportedModules) {
    auto p = std::make_unique<state::Programm>();
    // Only the entry of address 1 is set to variant 0, yet modules 1 and 9 both get the drive
    // clamps and module 2 does not.
    p->module.ModulVarianteNachAdresse[1] = 0;
    // Version 0x37 turns the head clamp on and 0x25, further down, leaves it off.
    p->module.ModulVersion[0] = 0x37;
    EXPECT_TRUE(parameter::StandardKlemmen(*p, 1).fahrVariante0);
    EXPECT_TRUE(parameter::StandardKlemmen(*p, 9).fahrVariante0);
    EXPECT_FALSE(parameter::StandardKlemmen(*p, 2).fahrVariante0);
    EXPECT_TRUE(parameter::StandardKlemmen(*p, 0).kopfAbVersion3);
    // Both reports are changed in the same object, which shows that the clamps are worked out anew
    // on each call.
    p->module.ModulVarianteNachAdresse[1] = 2;
    p->module.ModulVersion[0] = 0x25;
    EXPECT_FALSE(parameter::StandardKlemmen(*p, 1).fahrVariante0);
    EXPECT_FALSE(parameter::StandardKlemmen(*p, 0).kopfAbVersion3);
}

TEST(ListReaderTest, StandardListNamesFollowModuleAndMachine) {
    auto p = std::make_unique<state::Programm>();
    p->auswahl.MaschinenTypAuswahl = 1;
    EXPECT_EQ(parameter::StandardListe(*p, 0).name, "systemparameter_dorvanix");
    // Variant 2 at address 1 leads module 9 to another list than the one module 1 gets below with
    // variant 0.
    p->module.ModulVarianteNachAdresse[1] = 2;
    EXPECT_EQ(parameter::StandardListe(*p, 9).name, "DozodozFahrmodulParameter");
    p->module.ModulVarianteNachAdresse[1] = 0;
    EXPECT_EQ(parameter::StandardListe(*p, 1).name, "fahrmodulparameter");
    // The operating values of module 20 are a list of a single record.
    EXPECT_EQ(parameter::StandardListe(*p, 20).saetze, 1);
    // The language folder carries its own closing backslash, as does the "module\\" argument, so
    // the parts of the path can be joined as they are.
    p->sprache.SprachOrdner = "englisch\\";
    EXPECT_EQ(parameter::ListenPfad(*p, "module\\", "hubmodulparameter"),
              "C:\\Quorvell\\Zorvik_Service\\language\\englisch\\Parameterlisten\\module\\"
              "hubmodulparameter.txt");
}

class ListFileTest : public ShellTest {};

TEST_F(ListFileTest, AMissingListIsBadAndNothingIsCreated) {
    P().sprache.SprachOrdner = "deutsch\\";
    const std::string pfad = parameter::ListenPfad(P(), "module\\", "gibtesnicht");
    // The flag is set beforehand, so the false checked below must come from the failed reading.
    P().datei.ListeOk = state::kWahr;
    EXPECT_FALSE(parameter::ListeLesen(A(), pfad, Auftrag(Listenart::Standard, 32)).ok);
    EXPECT_EQ(P().datei.ListeOk, state::kFalsch);
    // The path inside the program is a Windows path; HostPfad gives the place on the host where a
    // file would have been created.
    EXPECT_FALSE(std::filesystem::exists(A().HostPfad(pfad)));

    // A list that exists must turn the flag back on, so one failure does not stick.
    const std::string liste = parameter::ListenPfad(P(), "module\\", "hubmodulparameter");
    Leseauftrag a = Auftrag(Listenart::Standard, 32);
    a.modulTyp = 4;
    EXPECT_TRUE(parameter::ListeLesen(A(), liste, a).ok);
    EXPECT_EQ(P().datei.ListeOk, state::kWahr);
    EXPECT_EQ(A().Zustand<parameter::Parameterlisten>().ParameterName[0][4], "Hubzeit auf");
}

// The texts of a list are ANSI in its language's code page and are stored decoded: the same
// byte 0xB3 is "³" in a German list and "ł" in a Polish one.
TEST_F(ListFileTest, ListTextsAreDecodedWithTheCodePageOfTheirLanguage) {
    struct Sprachfall {
        const char* ordner;
        const char* name;
    };
    const Sprachfall faelle[] = {{"deutsch", "Verzögerung ³"}, {"polnisch", "Verzögerung ł"}};
    // Row 0 is replaced by the record with the special characters: cutting the first record off
    // Saetze(32) leaves rows 1 to 31, so the total is again 32. The literal "\xB0" "C" is split
    // because C is a hex digit and would otherwise be read as part of the escape.
    const std::string liste =
        Satz(0, "\"Verz\xF6gerung \xB3\";1;\"Gr\xFC\xDF \xE4\";\"1\";0;200;1;\"\xB0" "C\";0;0;1") +
        Saetze(32).substr(Satz(0).size());
    for (const Sprachfall& fall : faelle) {
        SCOPED_TRACE(fall.ordner);
        // Both folders get exactly the same bytes, so a difference in the decoded text can come
        // only from the language.
        home.Put(std::string("drive_c/Quorvell/Zorvik_Service/language/") + fall.ordner +
                     "/Parameterlisten/module/liste.txt",
                 liste);
        P().sprache.SprachOrdner = std::string(fall.ordner) + "\\";
        Leseauftrag a = Auftrag(Listenart::Standard, 32);
        a.modulTyp = 4;
        ASSERT_TRUE(
            parameter::ListeLesen(A(), parameter::ListenPfad(P(), "module\\", "liste"), a).ok);
        const auto& l = A().Zustand<parameter::Parameterlisten>();
        EXPECT_EQ(l.ParameterName[0][4], fall.name);
        // The bytes for ü, ß, ä and ° mean the same in the German and the Polish code page, so a
        // single expectation serves both languages; only 0xB3 in the name tells them apart.
        EXPECT_EQ(l.ParameterBeschreibung[0][4], "Grüß ä");
        EXPECT_EQ(l.ParameterEinheit[0][4], "°C");
    }
}

}  // namespace
