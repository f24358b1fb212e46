// The key-tag image: its check byte, the bytes that do not enter it, byte 16's level and
// language, and the labels of the editor's columns.
#include "diagnostics/rfid_tag_image.h"

#include <gtest/gtest.h>

#include <random>

namespace diagnosticstest {
namespace {

using diagnostics::Tagabbild;
using diagnostics::TagCrcBerechnen;

TEST(RfidTagImageTest, CheckByteOfTheKnownImages) {
    // The braces zero the image, which the expected values need because the whole record and UID
    // enter the sum. A blank image has the check byte 123, so a stored zero would not match it.
    Tagabbild tag{};
    EXPECT_EQ(TagCrcBerechnen(tag), 123);
    tag[16] = 5;
    EXPECT_EQ(TagCrcBerechnen(tag), 68);
}

// Every byte of the record and of the UID enters the check byte; BCC0, BCC1, 9..15 and the
// second copy do not.
TEST(RfidTagImageTest, OnlyTheRecordAndTheUidEnterTheCheckByte) {
    // The fixed seed gives the same twenty images on each run, so a failure can be repeated.
    std::mt19937 zufall(44);
    for (int runde = 0; runde < 20; ++runde) {
        Tagabbild tag{};
        for (auto& b : tag) b = static_cast<std::uint8_t>(zufall());
        const std::uint8_t crc = TagCrcBerechnen(tag);
        for (int byte = 0; byte < diagnostics::TagLaenge; ++byte) {
            SCOPED_TRACE(byte);
            // A single flipped byte may leave the low byte alone; of eight flips one shows.
            int geaendert = 0;
            for (int bit = 0; bit < 8; ++bit) {
                // Each flip starts from a fresh copy, so the eight results differ from the
                // original by one bit each and cannot cancel out.
                Tagabbild anders = tag;
                anders[static_cast<std::size_t>(byte)] ^= static_cast<std::uint8_t>(1 << bit);
                geaendert += TagCrcBerechnen(anders) != crc;
            }
            // Seven UID bytes (0 to 7 without BCC0 at 3) and the 23 record bytes 16 to 38 count,
            // 30 in all. Byte 39 is the check byte itself and must stay out.
            const bool zaehlt = (byte <= 7 && byte != 3) || (byte >= 16 && byte <= 38);
            EXPECT_EQ(geaendert > 0, zaehlt);
        }
    }
}

TEST(RfidTagImageTest, TheBufferHoldsTheRecordThenTheSevenUidBytes) {
    Tagabbild tag{};
    // Each byte holds its own index, so a value in the buffer tells which image byte was copied
    // there.
    for (int i = 0; i < diagnostics::TagLaenge; ++i)
        tag[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    const auto puffer = diagnostics::CrcPufferFuellen(tag);
    for (int i = 0; i < 23; ++i) EXPECT_EQ(puffer[static_cast<std::size_t>(i)], 16 + i);
    // Index 3 is left out because BCC0 lies between the UID bytes; the seven others follow the
    // record at buffer places 23 to 29.
    const std::uint8_t uid[] = {0, 1, 2, 4, 5, 6, 7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(puffer[static_cast<std::size_t>(23 + i)], uid[i]);
}

struct Byte16Fall {
    std::uint8_t byte;
    std::optional<int> stufe;
    std::optional<int> sprache;
};

TEST(RfidTagImageTest, ByteSixteenHoldsLevelAndLanguage) {
    // The low three bits hold the level plus one, the upper five the language: 21 is 2 * 8 + 5, so
    // level 4 and language 2. Low bits of 0, 6 or 7 name no level; 159 gives language 19, while
    // 166 gives 20, which is out of range. Each half is judged alone, so one may be empty while
    // the other is valid.
    const Byte16Fall faelle[] = {{21, 4, 2},
                                 {0, std::nullopt, 0},
                                 {166, std::nullopt, std::nullopt},
                                 {159, std::nullopt, 19},
                                 {1, 0, 0}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(int(f.byte));
        EXPECT_EQ(diagnostics::TagStufe(f.byte), f.stufe);
        EXPECT_EQ(diagnostics::TagSprache(f.byte), f.sprache);
    }
    EXPECT_STREQ(diagnostics::TagStufenNamen()[4], "Konfiguration");
    EXPECT_STREQ(diagnostics::TagSprachenNamen()[2], "Sprache 3: Französisch");
    // Changing one half keeps the other: level 1 gives 2 * 8 + 2 = 18, language 3 gives 3 * 8 + 5
    // = 29.
    EXPECT_EQ(diagnostics::MitTagStufe(21, 1), 18);
    EXPECT_EQ(diagnostics::MitTagSprache(21, 3), 29);
}

TEST(RfidTagImageTest, LabelsOfTheEditorsColumns) {
    struct Fall {
        int byte;
        const char* name;
        const char* konfig;
        const char* benutzer;
    };
    // The names repeat from byte 40 for the second copy, but the two column labels belong to the
    // first copy only. The rows at 26 to 29 mark where they end: the user column after DATA10, the
    // configuration column after DATA12.
    const Fall faelle[] = {
        {0, "UID0", "", ""},
        {3, "BCC0", "", ""},
        {9, "Internal", "", ""},
        {15, "OTP3", "", ""},
        {16, "DATA0", "USER = 5 / Language", "USER = 1-5 / Language"},
        {17, "DATA1", "PCB-Version low", "T13/17/21"},
        {20, "DATA4", "Maschinen-Option 1", "TxxK"},
        {21, "DATA5", "Maschinen-Option 2", "T350K"},
        {22, "DATA6", "Maschinen-Option 3", "T350K"},
        {26, "DATA10", "Maschinen-Option 7", "ZWxxK"},
        {27, "DATA11", "Maschinen-Option 8", ""},
        {28, "DATA12", "Maschinen-Option 9", ""},
        {29, "DATA13", "", ""},
        {39, "CRC", "", ""},
        {40, "DATA0", "", ""},
        {62, "DATA22", "", ""},
        {63, "CRC", "", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.byte);
        EXPECT_EQ(diagnostics::TagByteName(f.byte), f.name);
        EXPECT_EQ(diagnostics::KonfigTagName(f.byte), f.konfig);
        EXPECT_EQ(diagnostics::BenutzerTagName(f.byte), f.benutzer);
    }
}

}  // namespace
}  // namespace diagnosticstest
