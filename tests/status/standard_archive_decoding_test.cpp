/*
 * Checks how the raw bytes of an archive slot become the rows shown on screen. RingEintraege puts
 * the six records of a slot in order, newest first, and ArchivZeile turns one record into a row
 * according to the kind of slot; SlotZeilen covers both steps for a whole slot. Rows hold
 * references to the language tables rather than finished strings, so most tests compare
 * references, and Aufloesen fetches the words at the end. The last test runs the simulator's own
 * sample slots through the same ordering.
 */
#include "status/standard_archive_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sim/error_archives.h"
#include "tests/support/case_names.h"

namespace {

using status::AusFehlertexte;
using status::AusTexte;
using status::Fest;
using status::SlotZeile;
using status::StandardEintrag;

// Record r holds code r + 1, so the codes read back name the records.
std::vector<std::uint8_t> NummerierterSlot(std::uint8_t zeiger) {
    // A slot is 25 bytes: the pointer, then six records of four bytes with minutes, hours low,
    // hours high and code. Record 2 becomes 2, 3, 0, 3.
    std::vector<std::uint8_t> slot{zeiger};
    for (int r = 0; r < 6; ++r)
        slot.insert(slot.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(r + 1), 0,
                                 static_cast<std::uint8_t>(r + 1)});
    return slot;
}

// The pointer is a byte offset into the records, just past the newest one. Pointer 8 makes record
// 8 / 4 - 1 = 1 the newest, followed by 0 and then, wrapping round, 5 down to 2. Pointer 0 wraps
// at once and starts with record 5.
struct Ringfall {
    std::uint8_t zeiger;
    std::vector<int> satzfolge;  // records newest first
    friend void PrintTo(const Ringfall& f, std::ostream* os) { *os << "pointer " << int(f.zeiger); }
};

class RingOrderTest : public ::testing::TestWithParam<Ringfall> {};

TEST_P(RingOrderTest, RecordsComeNewestFirst) {
    const auto eintraege = status::RingEintraege(NummerierterSlot(GetParam().zeiger));
    ASSERT_TRUE(eintraege.has_value());
    std::vector<int> folge;
    for (const StandardEintrag& e : *eintraege) folge.push_back(e.code - 1);
    EXPECT_EQ(folge, GetParam().satzfolge);
    // The hours also equal the record number plus one, so this catches a record whose fields were
    // read from the wrong bytes.
    EXPECT_EQ((*eintraege)[0].stunden, GetParam().satzfolge[0] + 1);
}

INSTANTIATE_TEST_SUITE_P(Pointers, RingOrderTest,
                         ::testing::Values(Ringfall{0, {5, 4, 3, 2, 1, 0}},
                                           Ringfall{8, {1, 0, 5, 4, 3, 2}},
                                           Ringfall{20, {4, 3, 2, 1, 0, 5}}),
                         testsupport::FallName{});

// A valid pointer is a multiple of 4 from 0 to 20. 2 and 7 fall inside a record, 24 lies past the
// start of the last one, and 255 breaks both rules.
TEST(StandardArchiveSlotTest, InvalidPointerChangesOnlyTheMarkedCell) {
    for (const std::uint8_t zeiger : {2, 7, 24, 255}) {
        const status::SlotInhalt inhalt =
            status::SlotZeilen(status::KopfSlot(), NummerierterSlot(zeiger));
        EXPECT_FALSE(inhalt.zeigerGueltig) << int(zeiger);
    }
    EXPECT_EQ(status::UngueltigerZeigerText(), AusTexte(7, 12));
}

// Pointer 0 is valid, so a slot of zeros is not an error: its six records have code 0 and give
// default rows.
TEST(StandardArchiveSlotTest, ClearedSlotShowsSixEmptyRows) {
    const status::SlotInhalt inhalt =
        status::SlotZeilen(status::CleanSlot(1), std::vector<std::uint8_t>(25, 0));
    ASSERT_TRUE(inhalt.zeigerGueltig);
    for (const SlotZeile& z : inhalt.zeilen) EXPECT_EQ(z, SlotZeile{});
}

TEST(StandardArchiveSlotTest, PartlyFilledRingLeavesTheLaterRowsEmpty) {
    std::vector<std::uint8_t> slot(25, 0);
    // Record 1 is the newest and record 0 comes next, so they fill rows 0 and 1 although record 0
    // lies first in the bytes.
    slot[0] = 8;
    slot[4] = 9;   // record 0: clean code 9
    slot[5] = 30;  // record 1: minutes 30, hours 600, code 2
    // The hours are stored low byte first: 600 splits into 88 and 2, and 2 * 256 + 88 gives 600
    // again.
    slot[6] = 600 % 256;
    slot[7] = 600 / 256;
    slot[8] = 2;
    const status::SlotInhalt inhalt = status::SlotZeilen(status::CleanSlot(1), slot);
    EXPECT_EQ(inhalt.zeilen[0].code, " 2");
    EXPECT_EQ(inhalt.zeilen[0].zeitstempel, " 600h :  30m");
    EXPECT_EQ(inhalt.zeilen[1].code, " 9");
    for (std::size_t j = 2; j < 6; ++j) EXPECT_EQ(inhalt.zeilen[j], SlotZeile{});
}

// eintrag lists minutes, hours and code; zeile lists designation, code, time stamp and error text.
// {5, 1234, 6} therefore reads 1234h and 5m with code 6.
struct Zeilenfall {
    std::string was;
    status::ArchivSlot slot;
    StandardEintrag eintrag;
    SlotZeile zeile;
    friend void PrintTo(const Zeilenfall& f, std::ostream* os) { *os << f.was; }
};

class StandardArchiveRowTest : public ::testing::TestWithParam<Zeilenfall> {};

TEST_P(StandardArchiveRowTest, DecodesTheRecord) {
    EXPECT_EQ(status::ArchivZeile(GetParam().slot, GetParam().eintrag), GetParam().zeile);
}

// For the head, the text index is not always the code: 12 leads to 9, 40 to 14 and 60 to 22. In
// the drive, lift and accessory cases the index equals the code, and the kind of slot picks the
// second index. A code without a text still gives a row with a dash, whereas code 0 clears the row
// even if the record has a time.
INSTANTIATE_TEST_SUITE_P(
    Codes, StandardArchiveRowTest,
    ::testing::Values(Zeilenfall{"head code 6 range designation",
                                 status::KopfSlot(),
                                 {5, 1234, 6},
                                 {Fest("K1/113-115"), " 6", " 1234h :  5m", AusFehlertexte(6, 0)}},
                      Zeilenfall{"head code 40 text without designation",
                                 status::KopfSlot(),
                                 {0, 0, 40},
                                 {Fest("-"), " 40", " 0h :  0m", AusFehlertexte(14, 0)}},
                      Zeilenfall{"head code 7 nothing known",
                                 status::KopfSlot(),
                                 {0, 0, 7},
                                 {Fest("-"), " 7", " 0h :  0m", {}}},
                      Zeilenfall{"head code 12 marker",
                                 status::KopfSlot(),
                                 {59, 65535, 12},
                                 {AusTexte(8, 12), " 12", " 65535h :  59m", AusFehlertexte(9, 0)}},
                      Zeilenfall{"head code 60 last index",
                                 status::KopfSlot(),
                                 {1, 2, 60},
                                 {Fest("K1/163"), " 60", " 2h :  1m", AusFehlertexte(22, 0)}},
                      Zeilenfall{"drive code 3 marker",
                                 status::FahrSlot(0),
                                 {1, 2, 3},
                                 {AusTexte(8, 12), " 3", " 2h :  1m", AusFehlertexte(3, 4)}},
                      Zeilenfall{"asynchronous drive code 25",
                                 status::FahrSlot(2),
                                 {1, 2, 25},
                                 {Fest("F1/1"), " 25", " 2h :  1m", AusFehlertexte(25, 6)}},
                      Zeilenfall{"asynchronous drive code 24 dash",
                                 status::FahrSlot(2),
                                 {1, 2, 24},
                                 {Fest("-"), " 24", " 2h :  1m", AusFehlertexte(24, 6)}},
                      Zeilenfall{"second drive keeps first prefix",
                                 status::Fahr2Slot(),
                                 {1, 2, 22},
                                 {Fest("F1/122"), " 22", " 2h :  1m", AusFehlertexte(22, 4)}},
                      Zeilenfall{"clean code 120 without text",
                                 status::CleanSlot(2),
                                 {1, 2, 120},
                                 {Fest("-"), " 120", " 2h :  1m", {}}},
                      Zeilenfall{"lift 2 code 22",
                                 status::HubSlot(2),
                                 {1, 2, 22},
                                 {Fest("H2/132"), " 22", " 2h :  1m", AusFehlertexte(22, 12)}},
                      Zeilenfall{"accessory code 2 marker",
                                 status::ZubehoerSlot(),
                                 {1, 2, 2},
                                 {AusTexte(8, 12), " 2", " 2h :  1m", AusFehlertexte(2, 14)}},
                      Zeilenfall{
                          "empty record clears the row", status::ZubehoerSlot(), {1, 2, 0}, {}}),
    testsupport::FallName{});

// The marker takes its designation from Texte[8][12], while the one for code 6 is fixed and does
// not depend on the tables; just its error text is looked up.
TEST(StandardArchiveSlotTest, TextsResolveFromTheLanguageTables) {
    // On the heap, as the program keeps it: the tables are large.
    const auto tabelle = std::make_unique<state::Texttabelle>();
    state::Texttabelle& texte = *tabelle;
    texte.Texte[8][12] = "Warnung";
    texte.Fehlertexte[6][0] = "Akku leer";
    const SlotZeile marker = status::ArchivZeile(status::KopfSlot(), {0, 1, 12});
    const SlotZeile bereich = status::ArchivZeile(status::KopfSlot(), {0, 1, 6});
    EXPECT_EQ(status::Aufloesen(marker.bezeichnung, texte), "Warnung");
    EXPECT_EQ(status::Aufloesen(bereich.bezeichnung, texte), "K1/113-115");
    EXPECT_EQ(status::Aufloesen(bereich.fehlertext, texte), "Akku leer");
    EXPECT_EQ(status::Aufloesen(AusFehlertexte(151, 0), texte), "");
}

// The simulated head seeds its slots on its own; read newest first they must run back in time,
// with the empty records after the filled ones.
TEST(StandardArchiveSlotTest, SeededSlotsReadNewestFirst) {
    for (int k = 0; k < sim::kStandardSlots; ++k) {
        const auto eintraege = status::RingEintraege(sim::SampleStandardSlot(k));
        ASSERT_TRUE(eintraege.has_value()) << "slot " << k;
        // Larger than any time a record can hold: 65535 hours and 255 minutes make 3932355
        // minutes, so the first filled record passes the comparison.
        long vorher = 1L << 30;
        bool leerGesehen = false;
        int gefuellt = 0;
        for (const StandardEintrag& e : *eintraege) {
            if (e.code == 0) {
                // From here on, a filled record fails the test, because empty ones may only come
                // last.
                leerGesehen = true;
                continue;
            }
            ++gefuellt;
            const long zeit = e.stunden * 60L + e.minuten;
            EXPECT_FALSE(leerGesehen) << "slot " << k;
            EXPECT_LT(zeit, vorher) << "slot " << k;
            vorher = zeit;
        }
        // A slot with no filled record would pass the loop without a single comparison, so the
        // first three must have at least one.
        if (k <= 2) {
            EXPECT_GT(gefuellt, 0) << "slot " << k;
        }
    }
}

}  // namespace
