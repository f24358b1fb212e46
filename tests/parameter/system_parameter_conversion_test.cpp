// The standard head's EEPROM block against the rows of the head's table.
#include "parameter/system_parameter_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <ostream>
#include <set>

#include "state/programm.h"
#include "tests/support/case_names.h"

namespace {

// As a decimal this is 165, above the 124 that Block() reaches at byte 24, so a row copied from
// the numbered pattern cannot be mistaken for an untouched one.
constexpr std::uint8_t kFremd = 0xA5;  // a value no conversion writes in these tests

// A program set up for the head, plus a separate output block. Rows live in column 0 of
// ParameterWerte, and EEPROM bytes are addressed by their own numbers, 4 to 24, so the tests never
// deal with array offsets.
struct Kopfprogramm {
    std::unique_ptr<state::Programm> p = std::make_unique<state::Programm>();
    parameter::Kopfblock block{};

    explicit Kopfprogramm(int maschinenTyp) {
        p->auswahl.MaschinenTypAuswahl = static_cast<std::int16_t>(maschinenTyp);
        p->auswahl.ModulTyp = 0;
        p->postfach.LeseAdresse = parameter::kKopfAdresse;
        // Rows and both output buffers start with the marker, so anything a conversion leaves
        // alone still shows it. A test that needs zero rows has to clear them itself.
        for (int r = 0; r < 32; ++r) Zeile(r) = kFremd;
        block.fill(kFremd);
        p->postfach.SchreibDaten.fill(kFremd);
    }
    std::uint8_t& Zeile(int r) { return p->abbilder.ParameterWerte[r][0]; }
    // Byte numbers start at 4, so byte 4 is element 0 and byte 24 is element 20. A number below 4
    // would index before the array.
    std::uint8_t& Gelesen(int byte) { return p->postfach.LeseDaten[byte - 4]; }
    std::uint8_t Geschrieben(int byte) const { return block[byte - 4]; }
    // The result goes into the member block, not into the mailbox, which lets the write test check
    // that SchreibDaten stays as it was.
    void Schreiben() { parameter::ConvertWriteSystemParameter(*p, block); }
    // A read block whose byte n holds 100 + n, with the flag bytes given.
    void Block(std::uint8_t byte5, std::uint8_t byte6) {
        // The loop also fills bytes 5 and 6, so the flag bytes must be set after it.
        for (int n = 4; n <= 24; ++n) Gelesen(n) = static_cast<std::uint8_t>(100 + n);
        Gelesen(5) = byte5;
        Gelesen(6) = byte6;
    }
};

// --- reading ---

struct Lesefall {
    const char* was;
    int maschinenTyp;
    std::uint8_t byte4, byte5, byte6;
    // Only the rows listed here are compared, so a row left out of a case goes unchecked, apart
    // from the fixed check of rows 24 to 29.
    std::map<int, int> zeilen;  // expected rows; rows 24..29 must keep their value
};

void PrintTo(const Lesefall& f, std::ostream* os) { *os << f.was; }

class HeadReadTest : public ::testing::TestWithParam<Lesefall> {};

// Fills the block, converts it and compares the rows, then checks that rows 24 to 29 still hold
// the marker for every machine type.
TEST_P(HeadReadTest, RowsFromTheBlock) {
    const Lesefall& f = GetParam();
    Kopfprogramm k(f.maschinenTyp);
    k.Block(f.byte5, f.byte6);
    // Set after Block(), which would otherwise replace the case's value with 104.
    k.Gelesen(4) = f.byte4;
    parameter::ConvertReadSystemParameter(*k.p);
    for (const auto& [zeile, wert] : f.zeilen) EXPECT_EQ(k.Zeile(zeile), wert) << "row " << zeile;
    for (int r = 24; r <= 29; ++r) EXPECT_EQ(k.Zeile(r), kFremd) << "row " << r;
}

// In types 0 and 3 a stored 6 in byte 4 becomes row value 5, while type 1 keeps it. In layout A
// the flag rows come from byte 6: 0x04 sets only row 8, which is bit 2. In layout B row 10 is bits
// 4 and 5 of byte 5: 0x1C gives 1, 0x2C gives 2, 0xF0 gives 3 and 0xCF gives 0. Rows 30 and 31
// take bytes 5 and 6 whole, and for type 7 they are the only rows written.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadReadTest,
    ::testing::Values(
        Lesefall{"type 0 reads a byte 4 of 6 as 5", 0, 6, 0, 0, {{1, 5}, {0, 107}, {23, 124}}},
        Lesefall{"type 3 reads a byte 4 of 6 as 5", 3, 6, 0, 0, {{1, 5}}},
        Lesefall{"type 1 keeps 6", 1, 6, 0, 0, {{1, 6}}},
        Lesefall{"type 1 keeps 5", 1, 5, 0, 0, {{1, 5}}},
        Lesefall{"layout A whole bytes",
                 0,
                 40,
                 0,
                 0,
                 {{0, 107},
                  {1, 40},
                  {3, 108},
                  {4, 119},
                  {5, 121},
                  {6, 120},
                  {7, 113},
                  {9, 109},
                  {12, 112},
                  {15, 114},
                  {17, 115},
                  {20, 118},
                  {21, 122},
                  {22, 123},
                  {23, 124}}},
        Lesefall{"layout A set bits read as 1",
                 1,
                 0,
                 0x00,
                 0xFF,
                 {{2, 1}, {8, 1}, {13, 1}, {14, 1}, {16, 1}, {31, 0xFF}, {30, 0}}},
        Lesefall{"layout A single bits",
                 0,
                 0,
                 0xFF,
                 0x04,
                 {{2, 0}, {8, 1}, {13, 0}, {14, 0}, {16, 0}, {31, 0x04}, {30, 0xFF}}},
        Lesefall{"layout B whole bytes and flags",
                 2,
                 40,
                 0x00,
                 0x0A,
                 {{0, 107},
                  {1, 109},
                  {2, 110},
                  {3, 0},
                  {8, 1},
                  {9, 1},
                  {11, 0},
                  {12, 40},
                  {13, 111},
                  {16, 114},
                  {31, 0x0A}}},
        Lesefall{"layout B two-bit field 1", 2, 0, 0x1C, 0, {{10, 1}, {30, 0x1C}}},
        Lesefall{"layout B two-bit field 2", 2, 0, 0x2C, 0, {{10, 2}, {30, 0x2C}}},
        Lesefall{"layout B two-bit field 3", 2, 0, 0xF0, 0, {{10, 3}, {30, 0xF0}}},
        Lesefall{"layout B two-bit field 0", 2, 0, 0xCF, 0, {{10, 0}, {30, 0xCF}}},
        Lesefall{"other machine type only the flag bytes",
                 7,
                 6,
                 0x12,
                 0x34,
                 {{30, 0x12},
                  {31, 0x34},
                  {0, kFremd},
                  {1, kFremd},
                  {2, kFremd},
                  {10, kFremd},
                  {23, kFremd}}}),
    testsupport::FallName{});

// --- writing ---

struct Schreibfall {
    const char* was;
    int maschinenTyp;
    std::map<int, int> zeilen;  // rows set before the write (all others 0)
    std::map<int, int> bytes;   // expected EEPROM bytes
};

void PrintTo(const Schreibfall& f, std::ostream* os) { *os << f.was; }

class HeadWriteTest : public ::testing::TestWithParam<Schreibfall> {};

// Converts the given rows into the block and compares the listed bytes. The second loop holds the
// conversion to its output parameter: the mailbox must still carry the marker everywhere.
TEST_P(HeadWriteTest, BlockFromTheRows) {
    const Schreibfall& f = GetParam();
    Kopfprogramm k(f.maschinenTyp);
    // The constructor left the marker in every row; without this reset its bits would turn up in
    // bytes that a case expects to come only from its own rows.
    for (int r = 0; r < 32; ++r) k.Zeile(r) = 0;
    for (const auto& [zeile, wert] : f.zeilen) k.Zeile(zeile) = static_cast<std::uint8_t>(wert);
    k.Schreiben();
    for (const auto& [byte, wert] : f.bytes)
        EXPECT_EQ(k.Geschrieben(byte), wert) << "byte " << byte;
    for (std::size_t i = 0; i < k.p->postfach.SchreibDaten.size(); ++i)
        EXPECT_EQ(k.p->postfach.SchreibDaten[i], kFremd) << "the mailbox is not touched, " << i;
}

// Flag rows win over the raw rows 30 and 31. Layout A owns bits 0 to 4 of byte 6, so 0xFF in row
// 31 leaves 0xE0; layout B owns bits 0, 1, 3 and 4, leaving 0xE4. Only a flag value of exactly 1
// sets its bit; 2 clears it. For the two-bit field, row 30 of 0x1C loses bits 4 and 5 to become
// 0x0C, and the value 2 adds 0x20, giving 0x2C. A field value of 7 counts as 0, so 0xFF becomes
// 0xCF.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadWriteTest,
    ::testing::Values(
        Schreibfall{"type 0 writes row 1 of 5 as 6", 0, {{1, 5}}, {{4, 6}}},
        Schreibfall{"type 3 writes row 1 of 5 as 6", 3, {{1, 5}}, {{4, 6}}},
        Schreibfall{"type 0 writes row 1 of 6 as 6", 0, {{1, 6}}, {{4, 6}}},
        Schreibfall{"type 1 writes 5 unchanged", 1, {{1, 5}}, {{4, 5}}},
        Schreibfall{"a flag row of 2 clears its bit", 0, {{31, 0x1F}, {2, 2}, {8, 1}}, {{6, 0x04}}},
        Schreibfall{"row 31 keeps only the bits no flag row owns", 0, {{31, 0xFF}}, {{6, 0xE0}}},
        Schreibfall{"layout A flag rows set their bits",
                    1,
                    {{2, 1}, {13, 1}, {8, 1}, {14, 1}, {16, 1}},
                    {{6, 0x1F}}},
        Schreibfall{"layout B two-bit field 2 over row 30", 2, {{10, 2}, {30, 0x1C}}, {{5, 0x2C}}},
        Schreibfall{"layout B two-bit field 3", 2, {{10, 3}, {30, 0x0C}}, {{5, 0x3C}}},
        Schreibfall{
            "layout B two-bit field out of range clears it", 2, {{10, 7}, {30, 0xFF}}, {{5, 0xCF}}},
        Schreibfall{"layout B row 31 keeps bits 2 and 5..7", 2, {{31, 0xFF}}, {{6, 0xE4}}},
        Schreibfall{"layout B whole bytes",
                    2,
                    {{12, 77}, {1, 9}, {4, 8}, {23, 24}},
                    {{4, 77}, {9, 9}, {8, 8}, {24, 24}}},
        Schreibfall{"other machine type only the flag bytes",
                    5,
                    {{30, 0x12}, {31, 0x34}, {0, 9}},
                    {{5, 0x12}, {6, 0x34}, {4, kFremd}, {7, kFremd}, {24, kFremd}}}),
    testsupport::FallName{});

TEST(HeadConversionTest, EveryLayoutCoversEachWholeByteOnce) {
    for (const int typ : {0, 1, 2, 3}) {
        const auto layout = parameter::KopfLayout(typ);
        ASSERT_TRUE(layout.has_value());
        // A multiset keeps duplicates, so a layout that maps two rows to the same byte fails; a
        // plain set would hide it.
        std::multiset<int> bytes;
        int flags = 0;
        for (const parameter::Kopfzeile& z : *layout) {
            if (z.art == parameter::Kopfzeile::Art::Byte) {
                bytes.insert(z.eepromByte);
            } else {
                ++flags;
            }
        }
        std::multiset<int> erwartet;
        for (int n = 4; n <= 24; ++n) {
            // Bytes 5 and 6 carry flags and are left out, which leaves 19 whole bytes for each
            // layout.
            if (n != 5 && n != 6) erwartet.insert(n);
        }
        EXPECT_EQ(bytes, erwartet) << "type " << typ;
        // Five entries in both layouts: layout A has five single bits, layout B four single bits
        // and one two-bit field that counts once.
        EXPECT_EQ(flags, 5) << "type " << typ;
    }
    // 4 and -1 lie just outside the known types 0 to 3, and both must give no layout rather than a
    // default one.
    EXPECT_FALSE(parameter::KopfLayout(4).has_value());
    EXPECT_FALSE(parameter::KopfLayout(-1).has_value());
}

// Reads a block into the rows and writes it back for every layout. The flag bytes 0xB7 and 0x6D
// mix set and clear bits, so a bit that is lost or moved on the way shows up.
TEST(HeadConversionTest, ReadThenWriteGivesTheBlockBack) {
    for (const int typ : {0, 1, 2, 3}) {
        for (const std::uint8_t byte4 : {std::uint8_t{5}, std::uint8_t{6}, std::uint8_t{40}}) {
            Kopfprogramm k(typ);
            k.Block(0xB7, 0x6D);
            k.Gelesen(4) = byte4;
            parameter::ConvertReadSystemParameter(*k.p);
            k.Schreiben();
            // Types 0 and 3 read 6 as 5 and write 5 as 6, so a stored 6 survives the round trip,
            // but a stored 5 stays 5 in the row and comes back as 6.
            const bool fuenfWirdSechs = (typ == 0 || typ == 3) && byte4 == 5;
            for (int n = 4; n <= 24; ++n) {
                const int erwartet = n == 4 && fuenfWirdSechs ? 6 : k.Gelesen(n);
                EXPECT_EQ(k.Geschrieben(n), erwartet) << "type " << typ << " byte " << n;
            }
        }
    }
}

// Editing one flag row must update row 30 or 31 at once. Row 13 set to 1 in type 0 turns 0xF0 into
// 0xF2; row 10 set to 2 in type 2 turns 0x0F into 0x2F, while the out-of-range 9 leaves the field
// at 0. Row 10 is no flag row in type 0, and type 5 has no layout, so neither changes anything.
TEST(HeadConversionTest, AnEditedFlagRowFollowsIntoTheFlagBytes) {
    struct Fall {
        int typ, zeile, wert, zeile30, zeile31;
    };
    // Rows 30 and 31 start at 0x0F and 0xF0.
    for (const Fall& f :
         {Fall{0, 13, 1, 0x0F, 0xF2}, Fall{1, 8, 1, 0x0F, 0xF4}, Fall{3, 16, 0, 0x0F, 0xE0},
          Fall{0, 14, 2, 0x0F, 0xF0}, Fall{2, 3, 1, 0x0F, 0xF1}, Fall{2, 11, 0, 0x0F, 0xE0},
          Fall{2, 10, 2, 0x2F, 0xF0}, Fall{2, 10, 9, 0x0F, 0xF0}, Fall{0, 10, 1, 0x0F, 0xF0},
          Fall{5, 13, 1, 0x0F, 0xF0}}) {
        Kopfprogramm k(f.typ);
        k.Zeile(30) = 0x0F;
        k.Zeile(31) = 0xF0;
        k.Zeile(f.zeile) = static_cast<std::uint8_t>(f.wert);
        parameter::KopfFlagbitsNachfuehren(*k.p, f.zeile);
        EXPECT_EQ(k.Zeile(30), f.zeile30) << "type " << f.typ << " row " << f.zeile;
        EXPECT_EQ(k.Zeile(31), f.zeile31) << "type " << f.typ << " row " << f.zeile;
    }
    // With ModulTyp 1 the same edit sits in column 1. For the head, row 13 would set bit 1 of row
    // 31; here row 31 has to stay 0.
    Kopfprogramm modul(0);
    modul.p->auswahl.ModulTyp = 1;
    modul.p->abbilder.ParameterWerte[13][1] = 1;
    parameter::KopfFlagbitsNachfuehren(*modul.p, 13);
    EXPECT_EQ(modul.p->abbilder.ParameterWerte[31][1], 0) << "only the head has flag rows";
}

}  // namespace
