/*
 * Checks how the battery tables are parsed, loaded into the program state and matched to machines.
 * Small builders write record text whose values can be computed from the record number, so a
 * shifted column or row shows up as a wrong number. The first tests parse such text directly under
 * a rule set; the later ones put files into the install tree of a simulated program and call the
 * loaders, which read them through the program's paths. The last two run the sample generator
 * script and check its tables, first on their own and then against the battery values of the
 * simulated machines.
 */
#include "addons/battery_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addons/stm32_battery_tables.h"
#include "platform/host_files.h"
#include "sim/addon_kits.h"
#include "shell/text_file_reader.h"
#include "state/file_state.h"
#include "tests/addons/table_from_text.h"
#include "tests/support/program_rig.h"

namespace {

// One "Batterie.txt" record: number r, category 1, capacity, maker, column 5, both masks,
// values 1..16 (value v = 10 r + v unless given).
std::string BatterieSatz(int r, std::string kapazitaet = "100", std::string hersteller = "SAMPLE",
                         std::string wert1 = "") {
    // Record 4 with defaults reads 4;1;100;"SAMPLE";0;3;3;41;42 and so on up to 56. Capacity and
    // value 1 are passed as text so that a case can supply a quoted number or a fraction.
    std::string s = std::to_string(r) + ";1;" + kapazitaet + ";\"" + hersteller + "\";0;3;3";
    for (int v = 1; v <= 16; ++v)
        s += ";" + (v == 1 && !wert1.empty() ? wert1 : std::to_string(10 * r + v));
    return s + "\r\n";
}

// The records are numbered from erste, and the number matters: five records starting at 0 make a
// valid table, while the same five starting at 1 are refused.
std::string BatterieSaetze(int anzahl, int erste = 0) {
    std::string s;
    for (int r = erste; r < erste + anzahl; ++r) s += BatterieSatz(r);
    return s;
}

// One Dravlon record; `mitId` adds the ID after the name.
std::string DravlonSatz(int r, bool mitId, std::string name = "SAMPLE", std::string flag = "1",
                        std::string anhang = "") {
    // Record 2 with an ID gives 1002, then the values 201 to 222, then the five model flags
    // 1;0;1;0;1. Without the ID each later field moves one place forward, so the record has 29
    // fields instead of 30. The parameter anhang goes in before the line end, which lets a case
    // add a surplus field.
    std::string s = "1;\"" + name + "\"";
    if (mitId) s += ";" + std::to_string(1000 + r);
    for (int v = 1; v <= 22; ++v) s += ";" + std::to_string(100 * r + v);
    s += ";" + flag + ";0;1;0;1" + anhang;
    return s + "\n";
}

std::string DravlonSaetze(int anzahl, bool mitId) {
    std::string s;
    for (int r = 0; r < anzahl; ++r) s += DravlonSatz(r, mitId);
    return s;
}

struct Tabellenfall {
    // Becomes part of the test's name, so it must be unique within the list and free of blanks and
    // punctuation, as googletest requires.
    const char* name;
    std::string inhalt;
    bool dravlon;
    // Only read for Dravlon tables, where it picks the rule set; the text in inhalt is built
    // separately, so a case can pair plain records with the ID rules on purpose.
    bool mitId;
    bool gueltig;
    int saetze;  // complete records counted (valid tables)
};

class BatteryTableCases : public ::testing::TestWithParam<Tabellenfall> {};

TEST_P(BatteryTableCases, ValidityAndRecordCount) {
    const Tabellenfall& f = GetParam();
    const addons::Tabellenregeln& regeln =
        f.dravlon ? addons::DravlonRegeln(f.mitId) : addons::BatterieRegeln();
    const addons::Tabellenlesung l = addontest::TabelleAusText(f.inhalt, regeln);
    EXPECT_EQ(l.gueltig, f.gueltig);
    if (f.gueltig) {
        EXPECT_EQ(l.saetze, f.saetze);
        // The record count goes on past the limit in behalteneZeilen, but the rows held stop
        // there, so code that walks the rows must not use saetze as its bound without checking.
        EXPECT_EQ(static_cast<int>(l.zeilen.size()), std::min(f.saetze, regeln.behalteneZeilen));
    }
}

// A heading of two quoted texts, which the battery rules accept ahead of record 0. It ends in a
// bare line feed while the records end in carriage return and line feed, so both endings occur in
// one table.
const std::string kKopf = "\"SAMPLE DATA - not for real machines\";\"made up\"\n";

// Most cases sit on either side of a limit: 5 complete records pass and 4 do not, a maker of 20
// characters passes and 21 does not, capacity 1000 passes and 1001 does not. An unterminated last
// record is not counted, so it does no harm after five good ones but leaves four good ones too
// few. A short record that does end its line refuses the whole table. The Dravlon rules are
// stricter: an empty line at the end or a surplus field, both tolerated in a battery table, makes
// the table invalid.
INSTANTIATE_TEST_SUITE_P(
    Tables, BatteryTableCases,
    ::testing::Values(
        Tabellenfall{"HeadingAndFiveRecords", kKopf + BatterieSaetze(5), false, false, true, 5},
        Tabellenfall{"NumberedFromOne", kKopf + BatterieSaetze(5, 1), false, false, false, 0},
        Tabellenfall{"FourRecords", BatterieSaetze(4), false, false, false, 0},
        Tabellenfall{"EmptyLinesSkipped", "\n" + BatterieSaetze(3) + "\n;\n" + BatterieSatz(3) +
                                              BatterieSatz(4) + "\n",
                     false, false, true, 5},
        Tabellenfall{"LastRecordWithoutLineEnd",
                     BatterieSaetze(5) + BatterieSatz(5).substr(0, BatterieSatz(5).size() - 2),
                     false, false, true, 5},
        Tabellenfall{"LastOfFiveWithoutLineEnd",
                     BatterieSaetze(4) + BatterieSatz(4).substr(0, BatterieSatz(4).size() - 2),
                     false, false, false, 0},
        Tabellenfall{"MakerOf20", BatterieSaetze(4) + BatterieSatz(4, "100", std::string(20, 'S')),
                     false, false, true, 5},
        Tabellenfall{"MakerOf21", BatterieSaetze(4) + BatterieSatz(4, "100", std::string(21, 'S')),
                     false, false, false, 0},
        Tabellenfall{"Capacity1000", BatterieSaetze(4) + BatterieSatz(4, "1000"), false, false,
                     true, 5},
        Tabellenfall{"Capacity1001", BatterieSaetze(4) + BatterieSatz(4, "1001"), false, false,
                     false, 0},
        Tabellenfall{"QuotedNumber", BatterieSaetze(4) + BatterieSatz(4, "\"100\""), false, false,
                     false, 0},
        Tabellenfall{"ShortRecord", BatterieSaetze(5) + "5;1;100\n", false, false, false, 0},
        Tabellenfall{"SurplusFieldsIgnored", BatterieSaetze(4) + "4;1;100;\"S\";0;3;3" +
                                                 std::string(16, ';') + "1;;\"x\"\n",
                     false, false, true, 5},
        Tabellenfall{"SeventeenRecords", BatterieSaetze(17), false, false, true, 17},
        Tabellenfall{"DravlonFive", DravlonSaetze(5, true), true, true, true, 5},
        Tabellenfall{"DravlonEmptyLineAtEnd", DravlonSaetze(5, true) + "\n", true, true, false, 0},
        Tabellenfall{"DravlonFlagTwo", DravlonSaetze(4, false) + DravlonSatz(4, false, "S", "2"),
                     true, false, false, 0},
        Tabellenfall{"DravlonNameOf17",
                     DravlonSaetze(4, true) + DravlonSatz(4, true, std::string(17, 'S')), true,
                     true, false, 0},
        Tabellenfall{"DravlonSurplusField",
                     DravlonSaetze(4, true) + DravlonSatz(4, true, "S", "1", ";0"), true, true,
                     false, 0},
        Tabellenfall{"DravlonPlainReadAsId", DravlonSaetze(5, false), true, true, false, 0},
        Tabellenfall{"DravlonFiftyTwo", DravlonSaetze(52, false), true, false, true, 52}),
    [](const ::testing::TestParamInfo<Tabellenfall>& i) { return std::string(i.param.name); });

// Records 3 and 4 carry 2.5 and 3.5 as value 1. Rounding halves up would give 3 and 4; the
// expected 2 and 4 hold only when a half goes to the even neighbour.
TEST(BatteryTableReader, NumbersRoundHalvesToEven) {
    std::string inhalt = BatterieSaetze(3);
    inhalt += BatterieSatz(3, "100", "SAMPLE", "2.5");
    inhalt += BatterieSatz(4, "100", "SAMPLE", "3.5");
    const addons::Tabellenlesung l = addontest::TabelleAusText(inhalt, addons::BatterieRegeln());
    ASSERT_TRUE(l.gueltig);
    // Value 1 is the sixth number kept (after category, capacity, column 5 and both masks).
    EXPECT_EQ(l.zeilen[3].zahlen[5], 2);
    EXPECT_EQ(l.zeilen[4].zahlen[5], 4);
}

// Both variants fill the same number layout, with 0 in the ID's place when the file has none.
// Setting that one entry to 0 in the row read with IDs must therefore make the two rows equal,
// which also shows that no later value has shifted.
TEST(BatteryTableReader, PlainDravlonValuesFollowTheName) {
    const addons::Tabellenlesung ohne =
        addontest::TabelleAusText(DravlonSaetze(5, false), addons::DravlonRegeln(false));
    const addons::Tabellenlesung mit =
        addontest::TabelleAusText(DravlonSaetze(5, true), addons::DravlonRegeln(true));
    ASSERT_TRUE(ohne.gueltig);
    ASSERT_TRUE(mit.gueltig);
    // Numbers kept: type, ID, values 1..22, model flags. Only the ID differs.
    std::vector<std::int32_t> erwartet = mit.zeilen[2].zahlen;
    EXPECT_EQ(erwartet[1], 1002);
    EXPECT_EQ(erwartet[2], 201);
    erwartet[1] = 0;
    EXPECT_EQ(ohne.zeilen[2].zahlen, erwartet);
    EXPECT_EQ(ohne.zeilen[2].text, "SAMPLE          ");
}

// The arguments are the head's version and the machine type. For type 30 the ID variant begins at
// version 38, while type 35 has it at version 37 already.
TEST(BatteryTableReader, IdVariantByVersionAndType) {
    EXPECT_FALSE(addons::BatterieIdVariante(37, 30));
    EXPECT_TRUE(addons::BatterieIdVariante(38, 30));
    EXPECT_TRUE(addons::BatterieIdVariante(37, 35));
}

}  // namespace

namespace {

class BatteryTableFile : public ::testing::Test {
protected:
    testsupport::ProgrammRig rig{sim::Family::Hybrid, 10, [](shell::Anwendung&) {}};
    std::string Pfad() { return rig.A().HostPfad(rig.P().pfade.MaschinendatenPfad + "Batterie.txt"); }
    void Schreiben(const std::string& inhalt) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and a loader called next sees the full content. Binary mode keeps the line
        // ends as the builders wrote them.
        std::ofstream(Pfad(), std::ios::binary) << inhalt;
    }
};

TEST_F(BatteryTableFile, MissingIsNotCreatedAndEmptyIsDeleted) {
    (void)platform::RemoveFile(Pfad());
    EXPECT_FALSE(addons::BatterieListeLesen(rig.A()));
    EXPECT_FALSE(platform::PathExists(Pfad()));
    Schreiben("");
    EXPECT_FALSE(addons::BatterieListeLesen(rig.A()));
    EXPECT_FALSE(platform::PathExists(Pfad()));
}

// The state is held by reference, so the checks after the second load see whatever that load left
// behind. Row 5, value 16 is 10 * 5 + 16 = 66. The second file has four good records and one with
// capacity 1001; the load fails, the six rows stay, and the file remains on disk, unlike an empty
// one.
TEST_F(BatteryTableFile, OnlyAValidTableReplacesTheOneHeld) {
    Schreiben(BatterieSaetze(6));
    ASSERT_TRUE(addons::BatterieListeLesen(rig.A()));
    const state::Anbausatzzustand& t = rig.P().anbausaetze;
    EXPECT_EQ(t.BatterieZeilen, 6);
    EXPECT_EQ(t.BatterieParameter[5][15], 66);
    EXPECT_EQ(t.BatterieHersteller[5], "SAMPLE");
    EXPECT_EQ(t.BatterieMaskeKompakt[5], 3);

    Schreiben(BatterieSaetze(4, 0) + BatterieSatz(4, "1001"));
    EXPECT_FALSE(addons::BatterieListeLesen(rig.A()));
    EXPECT_EQ(t.BatterieZeilen, 6);
    EXPECT_EQ(t.BatterieParameter[5][15], 66);
    EXPECT_TRUE(platform::PathExists(Pfad()));
}

}  // namespace

namespace {

TEST_F(BatteryTableFile, TheDravlonTableIsReadInTheVariantOfTheHead) {
    // The folder has to exist first, because an output stream creates a file but not its
    // directory.
    std::filesystem::create_directories(rig.A().HostPfad(rig.P().pfade.MaschinendatenPfad) +
                                        "/dravlon");
    std::ofstream(rig.A().HostPfad(rig.P().pfade.MaschinendatenPfad) + "/dravlon/BatterieDravlon.txt",
                  std::ios::binary)
        << DravlonSaetze(6, false);
    std::ofstream(rig.A().HostPfad(rig.P().pfade.MaschinendatenPfad) +
                      "/dravlon/BatterieDravlon_IdVonta.txt",
                  std::ios::binary)
        << DravlonSaetze(7, true);
    // The same table object serves both loads, and the files differ in length, 6 and 7 records, so
    // the row count tells which one was read. In row 1 the ID is 1000 + 1 and value 22 is 100 * 1
    // + 22 = 122.
    addons::Dravlonbatterietabelle t;
    rig.P().maschine.Maschinentyp = 30;
    rig.P().module.SingleModulVersion[0] = 37;
    ASSERT_TRUE(addons::BatterieListeDravlonLesen(rig.A(), t));
    EXPECT_EQ(t.Zeilen, 6);
    EXPECT_EQ(t.DravlonBatterieId[1], 0);
    rig.P().module.SingleModulVersion[0] = 38;
    ASSERT_TRUE(addons::BatterieListeDravlonLesen(rig.A(), t));
    EXPECT_EQ(t.Zeilen, 7);
    EXPECT_EQ(t.DravlonBatterieId[1], 1001);
    EXPECT_EQ(t.DravlonBatterieWert[1][21], 122);
    EXPECT_EQ(t.DravlonBatterieModell[0][0], 1);
}

}  // namespace

namespace {

int BeispieltabellenErzeugen(const std::filesystem::path& home) {
    const std::string befehl = std::string("python3 '") + ZORVIK_SOURCE_DIR +
                               "/tools/make-battery-samples/make_battery_samples.py' --home '" +
                               home.string() + "'";
    // Zero means the script ran and succeeded; a missing python3 or a failing script gives another
    // value, which the callers assert on before reading any table.
    return std::system(befehl.c_str());
}

TEST_F(BatteryTableFile, TheSampleGeneratorsTablesAreValid) {
    ASSERT_EQ(BeispieltabellenErzeugen(rig.home.path()), 0);
    ASSERT_TRUE(addons::BatterieListeLesen(rig.A()));
    const state::Anbausatzzustand& t = rig.P().anbausaetze;
    EXPECT_EQ(t.BatterieZeilen, 8);
    // Calling rfind with position 0 can only match at the very start, so a result of 0 means that
    // the maker begins with SAMPLE.
    for (int r = 0; r < t.BatterieZeilen; ++r)
        EXPECT_EQ(t.BatterieHersteller[static_cast<std::size_t>(r)].rfind("SAMPLE", 0), 0u);
    addons::Dravlonbatterietabelle d;
    for (std::uint8_t version : {37, 38}) {
        rig.P().module.SingleModulVersion[0] = version;
        ASSERT_TRUE(addons::BatterieListeDravlonLesen(rig.A(), d)) << int{version};
        EXPECT_EQ(d.Zeilen, 11);
    }
    // The STM32 tables: valid for their readers, every name a sample's, and a first record that
    // says what the file is and is offered on no machine.
    const auto lader = addons::BatterielisteLademodulLesen(rig.A(), 5);
    ASSERT_TRUE(lader);
    const auto kompakt = addons::BatterielisteStm32KompaktLesen(rig.A());
    ASSERT_TRUE(kompakt);
    // Pointers let one loop check both tables without copying them. The size is asserted before
    // front() is used, and it must exceed 1 because the first record is only the notice.
    for (const auto* tabelle : {&*lader, &*kompakt}) {
        ASSERT_GT(tabelle->size(), 1u);
        EXPECT_EQ(tabelle->front().name.rfind("SAMPLE DATA", 0), 0u);
        for (const addons::Stm32Batterie& b : *tabelle) EXPECT_EQ(b.name.rfind("SAMPLE", 0), 0u);
    }
    for (std::size_t spalte = 27; spalte < 32; ++spalte) EXPECT_EQ(lader->front().spalten[spalte], 0);
    EXPECT_EQ(kompakt->front().spalten[2], 0);
}

}  // namespace

namespace {

// With the sample tables laid out, every simulated hybrid and compact machine finds its battery:
// a row offered on its type holds what the machine holds (compact: correction byte 0, so value 7
// is the row's value 7 + value 16).
TEST_F(BatteryTableFile, TheSampleTablesHoldWhatTheSimulatedMachinesHold) {
    ASSERT_EQ(BeispieltabellenErzeugen(rig.home.path()), 0);
    ASSERT_TRUE(addons::BatterieListeLesen(rig.A()));
    const state::Anbausatzzustand& t = rig.P().anbausaetze;
    // Counts the rows offered for the mask bit whose leading values equal the machine's. A maske
    // of 0 picks the hybrid mask, anything else the compact one. Only as many values are compared
    // as the machine supplies, so maschine may hold at most the row's 16 values, and at least 7
    // when kompakt is set, since the correction is added to the seventh.
    const auto zeileMitWerten = [&t](const std::vector<int>& maschine, bool kompakt, int maske,
                                     int bit) {
        int treffer = 0;
        for (std::size_t r = 0; r < static_cast<std::size_t>(t.BatterieZeilen); ++r) {
            if ((maske == 0 ? t.BatterieMaskeHybrid[r] : t.BatterieMaskeKompakt[r]) & bit) {
                std::vector<int> zeile(t.BatterieParameter[r].begin(),
                                       t.BatterieParameter[r].begin() +
                                           static_cast<std::ptrdiff_t>(maschine.size()));
                if (kompakt) zeile[6] += t.BatterieParameter[r][15];
                treffer += zeile == maschine;
            }
        }
        return treffer;
    };
    const auto hybrid = sim::SampleHybridBatteryWords();
    const std::vector<int> woerter(hybrid.begin(), hybrid.end());
    // Exactly one match is required: 0 would mean that the machine's battery is missing from the
    // table, and 2 that it cannot be told from another row.
    EXPECT_EQ(zeileMitWerten(woerter, false, 0, 1), 1) << "type 10";
    EXPECT_EQ(zeileMitWerten(woerter, false, 0, 2), 1) << "types 11, 12";
    // Type 20 is looked up with bit 1 of the compact mask and type 21 with bit 2; a row with mask
    // 3 is offered on both.
    for (const auto& [typ, bit] : {std::pair{20, 1}, std::pair{21, 2}}) {
        const auto bytes = sim::SampleCompactBatteryValues(typ);
        EXPECT_EQ(zeileMitWerten({bytes.begin(), bytes.end()}, true, 1, bit), 1) << typ;
    }
}

}  // namespace
