// The STM32 battery tables: the charger table's and the compact table's rules on small files,
// the charger block built from a record, and the match that ignores the charger's own bytes.
#include "addons/stm32_battery_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/text_file_reader.h"
#include "state/file_state.h"
#include "tests/addons/table_from_text.h"

namespace {

// One charger record: type code, name, columns 3..26 = 3 + r + c (bytes), the words 6, 12, 17,
// 18 = 1000 r + c, column 27, flags 28..32 all 1. `ersetzt` replaces column `spalte`.
std::string Ladesatz(int r, int spalte = 0, const std::string& ersetzt = "", int felder = 32) {
    // Columns count from 1, so the default spalte = 0 matches none and the record stays intact.
    std::vector<std::string> f;
    for (int c = 1; c <= 32; ++c) {
        std::string wert;
        // The value depends on the column: with r = 4, column 6 gets 4006 and column 3 gets 3 + 4
        // + 3 = 10. The modulo keeps the byte columns at 255 or below; the words fit 16 bits up to
        // r = 65.
        if (c == 1) wert = std::to_string(r);
        else if (c == 2) wert = "\"SAMPLE " + std::to_string(r) + "\"";
        else if (c == 6 || c == 12 || c == 17 || c == 18) wert = std::to_string(1000 * r + c);
        else if (c >= 28) wert = "1";
        else wert = std::to_string((3 + r + c) % 256);
        f.push_back(c == spalte ? ersetzt : wert);
    }
    // A 33rd field is added on request, and the resize below keeps it; a smaller felder cuts from
    // the end, so 31 drops the last flag.
    if (felder > 32) f.push_back("7");
    f.resize(static_cast<std::size_t>(std::min(felder, 33)));
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i) s += (i ? ";" : "") + f[i];
    return s + "\r\n";
}

// Records are numbered from 0: Ladesaetze(4) yields 0 to 3, and an appended Ladesatz(4, ...) is
// the fifth record, the one a case alters.
std::string Ladesaetze(int anzahl) {
    std::string s;
    for (int r = 0; r < anzahl; ++r) s += Ladesatz(r);
    return s;
}

// Twelve fields: code, quoted name, angebot and nine zeros. The record ends in a bare line feed,
// unlike the charger record's CR LF.
std::string Kompaktsatz(const std::string& code, const std::string& name,
                        const std::string& angebot = "1") {
    return code + ";\"" + name + "\";" + angebot + ";0;0;0;0;0;0;0;0;0\n";
}

// mindest reaches the charger rules alone. behalten counts the rows left in the result, also when
// gueltig is false.
struct Stm32Tabellenfall {
    const char* name;
    std::string inhalt;
    bool kompakt;
    int mindest;
    bool gueltig;
    int behalten;
};

// Rejection does not empty the result: a fault in the fifth record leaves the four before it. The
// cap of 31 rows drops the surplus without invalidating the table, yet records behind the cap are
// still checked, as the 256 in record 35 shows.
TEST(Stm32BatteryTablesTest, RulesOfBothTables) {
    const std::string n16(16, 'N');
    const std::string n30(30, 'K');
    const std::vector<Stm32Tabellenfall> faelle = {
        {"five records", Ladesaetze(5), false, 5, true, 5},
        {"four records", Ladesaetze(4), false, 5, false, 4},
        {"four records, T470K", Ladesaetze(4), false, 1, true, 4},
        {"33 fields read as 32", Ladesaetze(4) + Ladesatz(4, 0, "", 33), false, 5, true, 5},
        {"31 fields", Ladesaetze(4) + Ladesatz(4, 0, "", 31), false, 5, false, 4},
        {"empty line at the end", Ladesaetze(5) + "\r\n", false, 5, false, 5},
        {"last record without line feed", Ladesaetze(4) + Ladesatz(4).substr(0, Ladesatz(4).size() - 2),
         false, 5, false, 4},
        {"40 records keep 31", Ladesaetze(40), false, 5, true, 31},
        {"bad value in record 35", Ladesaetze(35) + Ladesatz(35, 3, "256") + Ladesaetze(4), false,
         5, false, 31},
        {"name of 16", Ladesaetze(4) + Ladesatz(4, 2, "\"" + n16 + "\""), false, 5, true, 5},
        {"name of 17", Ladesaetze(4) + Ladesatz(4, 2, "\"" + n16 + "X\""), false, 5, false, 4},
        {"name unquoted", Ladesaetze(4) + Ladesatz(4, 2, "SAMPLE"), false, 5, false, 4},
        {"word 65535", Ladesaetze(4) + Ladesatz(4, 6, "65535"), false, 5, true, 5},
        {"word 65536", Ladesaetze(4) + Ladesatz(4, 6, "65536"), false, 5, false, 4},
        {"flag 2", Ladesaetze(4) + Ladesatz(4, 31, "2"), false, 5, false, 4},
        {"compact: one record", Kompaktsatz("1", "SAMPLE"), true, 1, true, 1},
        {"compact: no record", "", true, 1, false, 0},
        {"compact: name of 30", Kompaktsatz("1", n30), true, 1, true, 1},
        {"compact: name of 31", Kompaktsatz("1", n30 + "X"), true, 1, false, 0},
        {"compact: short record", "1;\"SAMPLE\";1;0\n", true, 1, false, 0},
        {"compact: empty line", Kompaktsatz("1", "SAMPLE") + "\n", true, 1, false, 1},
        {"compact: code 65536", Kompaktsatz("65536", "SAMPLE"), true, 1, false, 0},
    };
    for (const Stm32Tabellenfall& f : faelle) {
        SCOPED_TRACE(f.name);
        const addons::Tabellenlesung l =
            addontest::TabelleAusText(f.inhalt, f.kompakt ? addons::Stm32KompaktRegeln()
                                                    : addons::LadetabelleRegeln(f.mindest));
        EXPECT_EQ(l.gueltig, f.gueltig);
        EXPECT_EQ(static_cast<int>(l.zeilen.size()), f.behalten);
    }
}

// 40000 lies above the signed 16-bit limit of 32767 and must not turn negative. SAMPLE has 6
// characters and gets 24 spaces to reach the 30 of a compact name.
TEST(Stm32BatteryTablesTest, NamesArePaddedAndCodesKeptWhole) {
    const addons::Tabellenlesung l =
        addontest::TabelleAusText(Kompaktsatz("40000", "SAMPLE") + Kompaktsatz("2.5", "B", "0"),
                                  addons::Stm32KompaktRegeln());
    ASSERT_TRUE(l.gueltig);
    EXPECT_EQ(l.zeilen[0].zahlen[0], 40000);
    EXPECT_EQ(l.zeilen[0].text, "SAMPLE" + std::string(24, ' '));
    EXPECT_EQ(l.zeilen[1].zahlen[0], 2);  // halves to the even neighbour
    EXPECT_EQ(l.zeilen[1].zahlen[2], 0);
}

// A record whose columns are the numbers the layout gives them, words spread over both bytes.
addons::Stm32Batterie Goldsatz() {
    addons::Stm32Batterie s;
    s.spalten.assign(32, 0);
    // Column c sits at index c - 1. The word columns are overwritten afterwards, so this loop has
    // to come first; columns 28 to 32 stay 0.
    for (int c = 3; c <= 27; ++c) s.spalten[static_cast<std::size_t>(c - 1)] = c;
    s.spalten[0] = 0x1234;   // type code
    s.spalten[5] = 0xABCD;   // column 6
    s.spalten[11] = 0x0102;  // column 12
    s.spalten[16] = 0xFFFF;  // column 17
    s.spalten[17] = 0x0300;  // column 18
    s.typ = 0x1234;
    return s;
}

// Words go in low byte first: column 6 = 0xABCD becomes CD AB at bytes 3 and 4, the type code
// 0x1234 becomes 34 12 at 25 and 26. Column 27 has no place in the block: byte 30 holds column 26
// and byte 31 is the charger's.
TEST(Stm32BatteryTablesTest, TheChargerBlockIsBuiltByteExactWithTheChargersOwnBytes) {
    addons::Ladeblock gelesen{};
    // The filler 0xEE does not occur in the expected block, so a byte wrongly taken over from
    // gelesen would show.
    gelesen.fill(0xEE);
    gelesen[24] = 0x55;
    gelesen[31] = 0x66;
    const addons::Ladeblock b = addons::LadeblockBauen(Goldsatz(), gelesen);
    const addons::Ladeblock erwartet{3,    4,    5,  0xCD, 0xAB, 7,  8,  9,  10,   11,   0x02,
                                     0x01, 13,   14, 15,   16,   0xFF, 0xFF, 0x00, 0x03, 19, 20,
                                     21,   22,   0x55, 0x34, 0x12, 23, 24, 25, 26, 0x66};
    EXPECT_EQ(b, erwartet);
}

TEST(Stm32BatteryTablesTest, TheMatchIgnoresBytes24And31Only) {
    addons::Ladeblock gelesen = addons::LadeblockBauen(Goldsatz(), {});
    gelesen[24] = 9;
    gelesen[31] = 9;
    EXPECT_TRUE(addons::LadeblockPasst(Goldsatz(), gelesen));
    // The sample covers both ends of the compared range, the two neighbours of byte 24, and the
    // high bytes of column 6 and of the type code.
    for (std::size_t i : {0u, 4u, 23u, 25u, 26u, 30u}) {
        SCOPED_TRACE(i);
        addons::Ladeblock anders = gelesen;
        anders[i] ^= 1;
        EXPECT_FALSE(addons::LadeblockPasst(Goldsatz(), anders));
    }
}

}  // namespace
