// The Dravlon battery blocks byte for byte, and the read-back that identifies a battery.
#include "addons/dravlon_battery_blocks.h"

#include <gtest/gtest.h>

#include <vector>

#include "comm/checksum.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Row 0: "AB", type 5, ID 0x1234, value 1 0x0102, value 5 0x1234, value 7 7, value 16 0xFFFF,
// value 22 0x0304; row 1 equal but for its ID.
addons::Dravlonbatterietabelle Goldtabelle() {
    addons::Dravlonbatterietabelle t;
    t.Zeilen = 2;
    for (std::size_t r = 0; r < 2; ++r) {
        t.DravlonBatterieTyp[r] = 5;
        t.DravlonBatterieName[r] = "AB              ";
        t.DravlonBatterieId[r] = r == 0 ? 0x1234 : 0x9999;
        auto& w = t.DravlonBatterieWert[r];
        w[0] = 0x0102;
        w[4] = 0x1234;
        w[6] = 7;
        w[15] = 0xFFFF;
        w[21] = 0x0304;
    }
    return t;
}

Bytes Leer(std::size_t n) { return Bytes(n, 0); }

Bytes Seriell(bool mitId) {
    Bytes b = Leer(62);
    for (std::size_t i = 0; i < 16; ++i) b[i] = i == 0 ? 'A' : i == 1 ? 'B' : ' ';
    if (mitId) b[14] = 0x34, b[15] = 0x12;
    b[16] = 0x02, b[17] = 0x01;          // value 1
    b[24] = 0x34, b[25] = 0x12;          // value 5
    b[28] = 7;                           // value 7
    b[46] = 0xFF, b[47] = 0xFF;          // value 16
    b[58] = 0x04, b[59] = 0x03;          // value 22
    b[60] = mitId ? 88 : 94;
    b[61] = 5;
    return b;
}

TEST(DravlonBatteryBlocksTest, SerialBlocksPlainAndWithId) {
    const auto t = Goldtabelle();
    const auto plain = addons::DravlonSerienblock(t, 0, false);
    const auto id = addons::DravlonSerienblock(t, 0, true);
    EXPECT_EQ(Bytes(plain.begin(), plain.end()), Seriell(false));
    EXPECT_EQ(Bytes(id.begin(), id.end()), Seriell(true));
}

TEST(DravlonBatteryBlocksTest, CanBlockWithFourByteValues5_7And16) {
    Bytes b = Leer(71);
    for (std::size_t i = 0; i < 14; ++i) b[i] = i == 0 ? 'A' : i == 1 ? 'B' : ' ';
    b[15] = 0x34, b[16] = 0x12;  // the ID, 32 bits
    b[19] = 0x02, b[20] = 0x01;  // value 1
    b[27] = 0x34, b[28] = 0x12;  // value 5, 4 bytes
    b[33] = 7;                   // value 7, 4 bytes
    b[53] = 0xFF, b[54] = 0xFF;  // value 16, 4 bytes
    b[67] = 0x04, b[68] = 0x03;  // value 22
    b[69] = 88;
    b[70] = 5;
    const auto can = addons::DravlonCanblock(Goldtabelle(), 0, true);
    EXPECT_EQ(Bytes(can.begin(), can.end()), b);
    // The plain table has no ID: zeros, and a checksum without it.
    const auto plain = addons::DravlonCanblock(Goldtabelle(), 0, false);
    EXPECT_EQ(plain[15], 0);
    EXPECT_EQ(plain[16], 0);
    EXPECT_EQ(plain[69], 158);
}

// The head's answer from 190: a byte, the type shown, the block's first 60 bytes, the checksum.
Bytes Antwort(bool mitId, std::uint8_t typ) {
    const Bytes block = Seriell(mitId);
    Bytes a{0, typ};
    a.insert(a.end(), block.begin(), block.begin() + 60);
    a.push_back(comm::PruefsummeUeber(a));
    a.push_back(0);
    return a;
}

TEST(DravlonBatteryBlocksTest, TheReadBackIdentifiesByNameTypeValuesAndInTheIdVariantTheId) {
    const auto t = Goldtabelle();
    for (bool mitId : {false, true}) {
        SCOPED_TRACE(mitId);
        const auto r = addons::DravlonRuecklesen(Antwort(mitId, 5).data(), mitId);
        EXPECT_TRUE(r.pruefsummeRichtig);
        EXPECT_TRUE(addons::DravlonBatteriePasst(t, 0, r, mitId));
        // Row 1 differs in its ID only.
        EXPECT_EQ(addons::DravlonBatteriePasst(t, 1, r, mitId), !mitId);
        EXPECT_FALSE(addons::DravlonBatteriePasst(
            t, 0, addons::DravlonRuecklesen(Antwort(mitId, 6).data(), mitId), mitId));
    }
    Bytes verdorben = Antwort(false, 5);
    verdorben[62] ^= 1;
    EXPECT_FALSE(addons::DravlonRuecklesen(verdorben.data(), false).pruefsummeRichtig);
}

}  // namespace
