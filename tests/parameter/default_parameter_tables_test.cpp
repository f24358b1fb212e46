// The standard editor's built-in defaults and the default file written from them.
#include "parameter/default_parameter_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <ostream>

#include "parameter/system_parameter_conversion.h"
#include "parameter/value_files.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/case_names.h"

namespace {

// No case expects 165 as a default, so a row still holding it was not written.
constexpr std::uint8_t kAlt = 0xA5;  // the image byte before the defaults are taken

// One module type under one machine type. modulTyp is also the column of the image that is filled
// and checked, and a maschinenTyp of -1 stands for no machine type chosen. zeilen lists only the
// rows worth checking, so a row left out of it is not compared.
struct Standardfall {
    const char* was;
    int modulTyp;
    int maschinenTyp;
    int varianteAdresse1;
    std::map<int, int> zeilen;  // expected rows; -1 = the image byte stays
};

// GoogleTest finds this overload through the argument's type and prints the case's name in place
// of its raw bytes.
void PrintTo(const Standardfall& f, std::ostream* os) { *os << f.was; }

class DefaultTableTest : public ::testing::TestWithParam<Standardfall> {};

TEST_P(DefaultTableTest, RowsTakeTheirDefaults) {
    const Standardfall& f = GetParam();
    auto p = std::make_unique<state::Programm>();
    p->auswahl.ModulTyp = static_cast<std::uint8_t>(f.modulTyp);
    p->auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(f.maschinenTyp);
    // The drive variant is set for address 1 even when the case is about module type 9, because
    // the second drive takes its defaults by the variant found there; 2 selects the asynchronous
    // table.
    p->module.ModulVarianteNachAdresse[1] = static_cast<std::uint8_t>(f.varianteAdresse1);
    // The marker goes into the selected column before the defaults are taken, so that a row
    // written with 0 can be told from one that was skipped.
    for (int r = 0; r < 34; ++r) p->abbilder.ParameterWerte[r][f.modulTyp] = kAlt;
    parameter::StandardwerteEintragen(*p);
    for (const auto& [zeile, wert] : f.zeilen) {
        EXPECT_EQ(p->abbilder.ParameterWerte[zeile][f.modulTyp], wert == -1 ? kAlt : wert)
            << "row " << zeile;
    }
    EXPECT_EQ(p->abbilder.ParameterWerte[32][f.modulTyp], kAlt) << "the checksum row stays";
}

// An expected 0 and an expected -1 claim different things: the service module's rows must be
// overwritten with 0, while module type 10 must leave the marker in place. The two cases for type
// 9 differ only in the variant at address 1, which turns row 0 from 100 to 0 and row 25 from 255
// to 36.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultTableTest,
    ::testing::Values(
        Standardfall{"head type 0",
                     0,
                     0,
                     0,
                     {{3, 30}, {8, 1}, {21, 100}, {22, 18}, {23, -1}, {29, -1}, {30, 4}, {31, 4}}},
        Standardfall{"head type 3", 0, 3, 0, {{0, 0}, {15, 7}, {22, 18}, {24, -1}, {31, 4}}},
        Standardfall{"head type 1", 0, 1, 0, {{4, 180}, {22, 12}, {23, -1}, {30, 4}, {31, 4}}},
        Standardfall{
            "head type 2",
            0,
            2,
            0,
            {{1, 2}, {2, 5}, {10, 1}, {22, 100}, {23, 12}, {24, -1}, {29, -1}, {30, 28}, {31, 0}}},
        Standardfall{
            "head without a machine type keeps its rows", 0, -1, 0, {{0, -1}, {22, -1}, {31, -1}}},
        Standardfall{"drive",
                     1,
                     0,
                     0,
                     {{0, 100}, {2, 168}, {18, 199}, {23, 1}, {24, 1}, {25, 255}, {31, 255}}},
        Standardfall{
            "asynchronous drive", 1, 0, 2, {{0, 0}, {2, 0}, {24, 0}, {25, 36}, {26, 0}, {31, 0}}},
        Standardfall{"second drive follows the drive at address 1",
                     9,
                     2,
                     0,
                     {{0, 100}, {9, 180}, {25, 255}}},
        Standardfall{"second drive with an asynchronous drive at address 1",
                     9,
                     2,
                     2,
                     {{0, 0}, {25, 36}, {31, 0}}},
        Standardfall{"clean module 1", 2, 0, 0, {{2, 30}, {4, 55}, {14, 60}, {21, 4}, {31, 0}}},
        Standardfall{"clean module 2", 3, 0, 0, {{4, 50}, {13, 0}, {16, 15}, {21, 4}}},
        Standardfall{"lift module 2", 5, 1, 0, {{0, 10}, {6, 5}, {20, 50}, {21, 0}}},
        Standardfall{"accessory", 6, 0, 0, {{1, 1}, {2, 120}, {4, 7}, {5, 0}}},
        Standardfall{"charger", 7, 0, 0, {{0, 1}, {4, 220}, {6, 5}, {7, 0}}},
        Standardfall{"service module", 8, 0, 0, {{0, 0}, {31, 0}}},
        Standardfall{"operating values", 20, 0, 0, {{0, 0}, {8, 0}, {31, 0}}},
        Standardfall{"module type without a table", 10, 0, 0, {{0, -1}, {31, -1}}}),
    testsupport::FallName{});

// The defaults store the same flags twice, once as single rows and once packed into rows 30 and
// 31. Carrying each of the rows 0 to 23 over into the packed bytes must therefore change nothing;
// a difference means that the two halves of a head table contradict each other.
TEST(DefaultTablesTest, HeadDefaultsAgreeWithTheirFlagBytes) {
    // The flag rows of each head table carry the same bits as its rows 30 and 31.
    for (const int typ : {0, 1, 2, 3}) {
        auto p = std::make_unique<state::Programm>();
        p->auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(typ);
        parameter::StandardwerteEintragen(*p);
        // Both bytes are copied before the loop, since they are what the carried-over flags are
        // compared with.
        const std::uint8_t byte5 = p->abbilder.ParameterWerte[30][0];
        const std::uint8_t byte6 = p->abbilder.ParameterWerte[31][0];
        for (int r = 0; r < 24; ++r) parameter::KopfFlagbitsNachfuehren(*p, r);
        EXPECT_EQ(p->abbilder.ParameterWerte[30][0], byte5) << "type " << typ;
        EXPECT_EQ(p->abbilder.ParameterWerte[31][0], byte6) << "type " << typ;
    }
}

class DefaultFileTest : public ShellTest {
protected:
    // Reads the first n bytes of a value file through the program's own reader. The check is an
    // EXPECT because GoogleTest's fatal assertions need a function that returns void, and this one
    // returns the bytes.
    platform::Bytes Datei(const std::string& pfad, std::size_t n) {
        const auto lesung = parameter::WertdateiLesen(A(), pfad, n);
        EXPECT_EQ(lesung.stand, parameter::Wertdateistand::Gelesen) << pfad;
        return lesung.bytes;
    }
};

TEST_F(DefaultFileTest, DriveDefaultsAreWrittenAsTheirFile) {
    P().auswahl.MaschinenTypAuswahl = 0;
    P().auswahl.ModulTyp = 1;
    const std::string pfad = parameter::StandardDateiPfad(P());
    EXPECT_EQ(pfad,
              "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\Modul_PIC18\\tv260_470\\"
              "modulparameter\\standard.fahr");
    ASSERT_TRUE(parameter::StandardwerteSchreiben(P(), A(), pfad).ok());
    const platform::Bytes inhalt = Datei(pfad, 32);
    // Together with the successful read of 32 bytes, the refusal of 33 pins the file's length to
    // exactly 32.
    EXPECT_EQ(parameter::WertdateiLesen(A(), pfad, 33).stand, parameter::Wertdateistand::ZuKurz)
        << "32 bytes, no checksum byte";
    // The file, the image column and the single-row lookup must agree on each row.
    // StandardwerteEintragen is not called here, so the image has to hold the defaults after the
    // write alone.
    for (int r = 0; r < 32; ++r) {
        EXPECT_EQ(inhalt[r], P().abbilder.ParameterWerte[r][1]) << "row " << r;
        EXPECT_EQ(inhalt[r], parameter::Standardwert(P(), 1, r)) << "row " << r;
    }
    for (int r = 25; r < 32; ++r) EXPECT_EQ(inhalt[r], 255) << "row " << r;
}

TEST_F(DefaultFileTest, RowsWithoutADefaultWriteTheirImageBytes) {
    P().auswahl.MaschinenTypAuswahl = 2;
    P().auswahl.ModulTyp = 0;
    // Head type 2 has no defaults for rows 24 to 29. Each gets its own row number, so a byte
    // written at the wrong offset would show as well as one replaced by a default.
    for (int r = 24; r <= 29; ++r) P().abbilder.ParameterWerte[r][0] = static_cast<std::uint8_t>(r);
    const std::string pfad = parameter::StandardDateiPfad(P());
    EXPECT_NE(pfad.find("zw310_350\\modulparameter\\standard.cpu"), std::string::npos) << pfad;
    ASSERT_TRUE(parameter::StandardwerteSchreiben(P(), A(), pfad).ok());
    const platform::Bytes inhalt = Datei(pfad, 32);
    for (int r = 24; r <= 29; ++r) EXPECT_EQ(inhalt[r], r) << "row " << r;
    EXPECT_EQ(inhalt[30], 28);

    // Row 30 = 28 goes to the machine as byte 5 = 0x1C.
    parameter::Kopfblock block{};
    parameter::ConvertWriteSystemParameter(P(), block);
    // The block begins with byte 4, so byte 5 sits at index 1. The conversion is given the program
    // and not the file, so this also shows that the write left 28 in the image.
    EXPECT_EQ(block[5 - 4], 0x1C);
}

// A path needs both parts: the folder comes from the machine type and the extension from the
// module type. Each is taken away in turn while the other is valid, and an empty string is the
// answer both times.
TEST_F(DefaultFileTest, NoPathWithoutModelFolderOrExtension) {
    P().auswahl.ModulTyp = 1;
    P().auswahl.MaschinenTypAuswahl = -1;
    EXPECT_EQ(parameter::StandardDateiPfad(P()), "");
    P().auswahl.MaschinenTypAuswahl = 1;
    P().auswahl.ModulTyp = 10;
    EXPECT_EQ(parameter::StandardDateiPfad(P()), "");
    // With machine type 1 still set, the second drive's extension follows the variant at address
    // 1, the same rule its default values follow.
    P().module.ModulVarianteNachAdresse[1] = 2;
    P().auswahl.ModulTyp = 9;
    EXPECT_NE(parameter::StandardDateiPfad(P()).find("T330K\\modulparameter\\standard.atrac"),
              std::string::npos);
}

}  // namespace
