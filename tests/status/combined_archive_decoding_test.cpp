/*
 * Checks how one raw record of the combined error archive turns into a grid row, through the
 * hybrid-module decoding or through the STM32 head decoding with its head kind. Expected cells
 * name their source, a position in a text table, a fixed text or nothing, so the tests need no
 * language file. The block tests split 90 bytes into records first and then send them through the
 * same row functions. The simulator's seeded archives take that path too, which ties the sample
 * data to the decoding.
 */
#include "status/combined_archive_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/error_archives.h"
#include "tests/support/case_names.h"

namespace {

using status::AusFehlertexte;
using status::AusTexte;
using status::Fest;
using status::KombiEintrag;
using status::KombiZeile;
using status::Leer;
using status::Stm32KopfArt;

// No head kind: the hybrid-module decoding.
struct Kombifall {
    std::string was;
    std::optional<Stm32KopfArt> kopf;
    // In order: module kind, code, extra value, minutes, hours. The record {1, 111, 40, 5, 1234}
    // therefore shows code 111, 40s and the stamp 1234h 5m.
    KombiEintrag eintrag;
    // In order: module, code, designation, time stamp, extra value, error text.
    KombiZeile zeile;
    friend void PrintTo(const Kombifall& f, std::ostream* os) { *os << f.was; }
};

// The missing head kind selects the hybrid-module decoding, so one table and one simulation check
// can serve both.
KombiZeile Dekodiert(const std::optional<Stm32KopfArt>& kopf, const KombiEintrag& e) {
    return kopf ? status::Stm32KopfZeile(e, *kopf) : status::HybridmodulZeile(e);
}

// The fields are the head kind, the T24KL flag, the drive variant and the offline flag. These
// three differ only in the head kind; cases that need another flag build their own value.
constexpr Stm32KopfArt kKopf1{1, false, 0, false};
constexpr Stm32KopfArt kKopf2{2, false, 0, false};
constexpr Stm32KopfArt kKopf3{3, false, 0, false};
// Shared by the cases because their records all carry 5 minutes and 1234 hours; the stamp does not
// depend on module kind or head kind.
const std::string kStempel = " 1234h :  5m";

// For the hybrid module the error text's row normally equals the code: kind 13 with code 55 reads
// row 55. Code 111 falls back to row 99, while code 150 has no text and leaves designation and
// error text empty. An unknown kind still shows code, stamp and extra value.
class CombinedArchiveRowTest : public ::testing::TestWithParam<Kombifall> {};

// For module kind 1 of an STM32 head, codes above 100 lose 100 before the text lookup. On head
// kind 1, codes 105 and 5 both read row 5 and are designated K1/ 105; code 251 becomes 151 and
// finds no text. Offline nothing is subtracted, so 105 reads row 105 and is designated K1/ 205.
TEST_P(CombinedArchiveRowTest, DecodesTheRecord) {
    EXPECT_EQ(Dekodiert(GetParam().kopf, GetParam().eintrag), GetParam().zeile);
}

// The extra value depends on both kinds. Head kind 1 leaves it empty; head kinds 2 and 3 show the
// MFM temperature, except that head kind 2 shows seconds after BS: for module kind 1. A code of 0
// empties the whole row, even when the other fields are filled, as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    Records, CombinedArchiveRowTest,
    ::testing::Values(
        Kombifall{"hybrid module kind 1 code 111 last text",
                  std::nullopt,
                  {1, 111, 40, 5, 1234},
                  {AusTexte(10, 2), " 111", AusFehlertexte(99, 30), kStempel, " 40s",
                   AusFehlertexte(99, 31)}},
        Kombifall{"hybrid module code 150 without texts",
                  std::nullopt,
                  {0, 150, 30, 5, 1234},
                  {AusTexte(2, 2), " 150", Leer(), kStempel, " 30s", Leer()}},
        Kombifall{"hybrid module kind 13",
                  std::nullopt,
                  {13, 55, 7, 5, 1234},
                  {AusTexte(7, 2), " 55", AusFehlertexte(55, 16), kStempel, " 7s",
                   AusFehlertexte(55, 17)}},
        Kombifall{"hybrid module unknown kind empties its cells",
                  std::nullopt,
                  {7, 20, 0, 5, 1234},
                  {Leer(), " 20", Leer(), kStempel, " 0s", Leer()}},
        Kombifall{"head kind 1 own code 105",
                  kKopf1,
                  {1, 105, 14, 5, 1234},
                  {AusTexte(1, 2), " 105", Fest("K1/ 105"), kStempel, "", AusFehlertexte(5, 49)}},
        Kombifall{"head kind 1 own code 5",
                  kKopf1,
                  {1, 5, 14, 5, 1234},
                  {AusTexte(1, 2), " 5", Fest("K1/ 105"), kStempel, "", AusFehlertexte(5, 49)}},
        Kombifall{"head kind 1 own code 251 beyond the tables",
                  kKopf1,
                  {1, 251, 14, 5, 1234},
                  {AusTexte(1, 2), " 251", Leer(), kStempel, "", Leer()}},
        Kombifall{"head kind 1 offline code 105 not adjusted",
                  Stm32KopfArt{1, false, 0, true},
                  {1, 105, 0, 5, 1234},
                  {AusTexte(1, 2), " 105", Fest("K1/ 205"), kStempel, "", AusFehlertexte(105, 49)}},
        Kombifall{
            "head kind 1 drive variant 3",
            Stm32KopfArt{1, false, 3, false},
            {3, 17, 38, 5, 1234},
            {AusTexte(2, 2, "-1"), " 17", Fest("F1/ 17"), kStempel, "", AusFehlertexte(17, 6)}},
        Kombifall{
            "head kind 1 drive other variant",
            kKopf1,
            {4, 17, 38, 5, 1234},
            {AusTexte(2, 2, "-2"), " 17", Fest("F2/ 17"), kStempel, "", AusFehlertexte(17, 4)}},
        Kombifall{"head kind 1 module 2 without designation",
                  kKopf1,
                  {2, 62, 45, 5, 1234},
                  {AusTexte(7, 2), " 62", Leer(), kStempel, "", AusFehlertexte(62, 16)}},
        Kombifall{"head kind 1 unknown kind 9",
                  kKopf1,
                  {9, 5, 45, 5, 1234},
                  {Leer(), " 5", Leer(), kStempel, "", Leer()}},
        Kombifall{
            "head kind 2 own code 220",
            kKopf2,
            {1, 220, 14, 5, 1234},
            {AusTexte(1, 2), " 220", Fest("S/ 220"), kStempel, "BS: 14s", AusFehlertexte(120, 3)}},
        Kombifall{"head kind 2 own code 220 T24KL",
                  Stm32KopfArt{2, true, 0, false},
                  {1, 220, 14, 5, 1234},
                  {AusTexte(1, 2), " 220", AusFehlertexte(120, 50), kStempel, "BS: 14s",
                   AusFehlertexte(120, 51)}},
        Kombifall{"head kind 2 kind 4 code 120",
                  kKopf2,
                  {4, 120, 45, 5, 1234},
                  {AusTexte(17, 2), " 120", Fest("C/ 120"), kStempel, "T-MFM: 45\u00b0C",
                   AusFehlertexte(120, 41)}},
        Kombifall{
            "head kind 2 kind 6 code 120 without text",
            kKopf2,
            {6, 120, 45, 5, 1234},
            {AusTexte(4, 2, "-2"), " 120", Fest("X/ 120"), kStempel, "T-MFM: 45\u00b0C", Leer()}},
        Kombifall{"head kind 3 MFM temperature",
                  kKopf3,
                  {2, 62, 45, 5, 1234},
                  {AusTexte(7, 2), " 62", AusFehlertexte(62, 16), kStempel, "T-MFM: 45\u00b0C",
                   AusFehlertexte(62, 17)}},
        Kombifall{"head kind 3 kind 6 unknown",
                  kKopf3,
                  {6, 5, 45, 5, 1234},
                  {Leer(), " 5", Leer(), kStempel, "T-MFM: 45\u00b0C", Leer()}},
        Kombifall{"head kind 0 code and stamp only",
                  Stm32KopfArt{},
                  {1, 5, 45, 5, 1234},
                  {Leer(), " 5", Leer(), kStempel, "", Leer()}},
        Kombifall{"empty record clears the row", kKopf2, {3, 0, 45, 5, 1234}, {}}),
    testsupport::FallName{});

TEST(CombinedArchiveBlockTest, ZeroBlockShowsFifteenEmptyRows) {
    // Fifteen records of six bytes each.
    const std::vector<std::uint8_t> block(90, 0);
    for (const KombiEintrag& e : status::KombiEintraege(block)) {
        EXPECT_EQ(status::HybridmodulZeile(e), KombiZeile{});
        EXPECT_EQ(status::Stm32KopfZeile(e, kKopf2), KombiZeile{});
    }
}

TEST(CombinedArchiveBlockTest, RecordsKeepStoredOrder) {
    std::vector<std::uint8_t> block(90, 0);
    // Record 14 starts at 14 * 6 = 84.
    block[84] = 5;  // record 14
    block[85] = 9;
    block[86] = 33;
    block[87] = 7;
    // The hours are stored low byte first, so 0x34 and 0x12 give 0x1234.
    block[88] = 0x34;
    block[89] = 0x12;
    const auto eintraege = status::KombiEintraege(block);
    EXPECT_EQ(eintraege[14], (KombiEintrag{5, 9, 33, 7, 0x1234}));
    EXPECT_EQ(eintraege[0], KombiEintrag{});
}

// Every seeded record of the simulated heads belongs to a module the decoding knows, and the
// records run back in time.
void PruefeSimulation(const std::vector<std::uint8_t>& block,
                      const std::optional<Stm32KopfArt>& kopf) {
    // Above any time a record can hold: 65535 hours and 255 minutes come to fewer than four
    // million minutes.
    long vorher = 1L << 30;
    int gefuellt = 0;
    for (const KombiEintrag& e : status::KombiEintraege(block)) {
        // An empty record decodes to an empty row, which would fail the module check below.
        if (e.code == 0) continue;
        ++gefuellt;
        const KombiZeile z = Dekodiert(kopf, e);
        EXPECT_NE(z.modul, Leer()) << "kind " << e.modulart;
        const long zeit = e.stunden * 60L + e.minuten;
        EXPECT_LT(zeit, vorher);
        vorher = zeit;
        // Head kind 1 has no extra value and the hybrid module shows its seconds without a prefix,
        // so the prefix is checked for the other head kinds only.
        if (kopf && kopf->kopfUntertyp != 1) {
            // Searching backwards from position 0 finds the prefix only at the very start of the
            // cell.
            EXPECT_EQ(z.zusatzwert.rfind(e.modulart == 1 ? "BS:" : "T-MFM:", 0), 0u);
        }
    }
    // Without this a block of empty records would pass, since the loop skips them.
    EXPECT_GT(gefuellt, 0);
}

TEST(CombinedArchiveBlockTest, SeededHybridModuleArchiveDecodes) {
    const auto block = sim::SampleHybridModuleArchive();
    PruefeSimulation(block, std::nullopt);
    // Row 99 is the fallback row that code 111 reaches in the table above.
    const KombiZeile letzterText = status::HybridmodulZeile(status::KombiEintraege(block)[1]);
    EXPECT_EQ(letzterText.bezeichnung, AusFehlertexte(99, 30));
}

TEST(CombinedArchiveBlockTest, SeededStm32HeadArchivesDecode) {
    for (const Stm32KopfArt& kopf : {kKopf1, kKopf2, kKopf3}) {
        SCOPED_TRACE(kopf.kopfUntertyp);
        const auto block = sim::SampleStm32HeadArchive(kopf.kopfUntertyp);
        PruefeSimulation(block, kopf);
        const KombiZeile kopfZeile = status::Stm32KopfZeile(status::KombiEintraege(block)[0], kopf);
        // The code cell keeps the stored 105; only the text lookup uses the reduced row 5, in
        // column 49 for head kind 1 and column 3 for the others.
        EXPECT_EQ(kopfZeile.code, " 105");
        EXPECT_EQ(kopfZeile.fehlertext, AusFehlertexte(5, kopf.kopfUntertyp == 1 ? 49 : 3));
    }
}

}  // namespace
