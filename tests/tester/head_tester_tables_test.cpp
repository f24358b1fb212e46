/*
 * Pins the head tester's tables by calling their functions directly, without a window or a
 * machine. An answer is traced to its slot and an input state to its word, while switching an
 * output or a lift yields a module and the codes for it. The last test decodes a block of presence
 * bits into the lifts, outputs and slots that a head has or lacks. The table loops name the
 * failing case through a scoped trace.
 */
#include "tester/head_tester_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

using tester::Hubrichtung;
using tester::Kopfart;

struct AntwortFall {
    std::uint8_t modul;
    std::int32_t adresse;
    std::optional<int> slot;
};

TEST(HeadTesterTablesTest, AModuleAnswerFindsItsSlotByNodeAndAddress) {
    // The address alone does not settle the slot: 106 is slot 2 on module 3, slot 6 on module 4
    // and slot 33 on module 5. A pair that belongs to no slot must give nullopt.
    const AntwortFall faelle[] = {
        {3, 108, 0},
        {3, 106, 2},
        {4, 106, 6},
        {5, 106, 33},
        {5, 138, 35},
        {3, 115, 27},
        {1, 1000, std::nullopt},
        {6, 100, std::nullopt},
        {3, 101, std::nullopt},
    };
    for (const AntwortFall& f : faelle) {
        // The cast makes the module print as a number; a std::uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << int(f.modul) << "/" << f.adresse);
        EXPECT_EQ(tester::KopfSlotDerAntwort(f.modul, f.adresse), f.slot);
    }
    // The types: a signed byte, a signed word, an unsigned word, the head's block.
    EXPECT_EQ(tester::KopfAnfrage(27)->typ, tester::Werttyp::ByteMit);
    EXPECT_EQ(tester::KopfAnfrage(1)->typ, tester::Werttyp::WortMit);
    EXPECT_EQ(tester::KopfAnfrage(0)->typ, tester::Werttyp::WortOhne);
    EXPECT_EQ(tester::KopfAnfrage(24)->adresse, 1000);
    EXPECT_EQ(tester::KopfAnfrage(62)->adresse, 1020);
    // Slot numbers have gaps: 36 has no request although 62 does, so a caller must check the
    // result before reading through it.
    EXPECT_FALSE(tester::KopfAnfrage(63));
    EXPECT_FALSE(tester::KopfAnfrage(36));
}

struct WortFall {
    int zeile;
    int zustand;
    std::optional<int> wort;
};

TEST(HeadTesterTablesTest, EachDigitalRowShowsTheWordsOfItsInput) {
    // States need not run on without a break: row 12 gives 24 for state 4, a named constant for 5,
    // 27 for 6, nothing for 7, then 25 and 26 for 254 and 255.
    const WortFall faelle[] = {
        {0, 17, tester::kZustandAlsZahl},
        {1, 0, 12},
        {1, 1, 13},
        {1, 2, std::nullopt},
        {5, 2, 16},
        {5, 3, 19},
        {5, 4, std::nullopt},
        {12, 0, 20},
        {12, 4, 24},
        {12, 5, tester::kZustandConfig},
        {12, 6, 27},
        {12, 7, std::nullopt},
        {12, 254, 25},
        {12, 255, 26},
        {13, 0, std::nullopt},
    };
    for (const WortFall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.zeile << ": " << f.zustand);
        EXPECT_EQ(tester::KopfZustandswort(f.zeile, f.zustand), f.wort);
    }
    EXPECT_EQ(tester::KopfEingangsbyte(2), 11);
    EXPECT_EQ(tester::KopfEingangsbyte(5), 7);
    EXPECT_EQ(tester::KopfEingangsbyte(13), -1);
}

struct SchaltFall {
    Kopfart art;
    int k;
    bool ein;
    std::uint8_t modul;
    std::vector<std::int16_t> codes;
};

TEST(HeadTesterTablesTest, OutputsWriteTheirCodesByHeadKind) {
    // The same output can need another code per head kind: output 2 on is 1 on the combustion head
    // and 33 on the battery head. Output 11 sends two codes for one switch, and their order counts
    // in the comparison.
    const SchaltFall faelle[] = {
        {Kopfart::Verbrenner, 0, false, 3, {10}},   {Kopfart::Batterie, 1, true, 3, {11}},
        {Kopfart::Verbrenner, 2, true, 4, {1}},     {Kopfart::Batterie, 2, true, 4, {33}},
        {Kopfart::Batterie, 3, false, 5, {18}},     {Kopfart::Batterie, 4, true, 6, {48}},
        {Kopfart::Batterie, 4, false, 6, {16}},     {Kopfart::Verbrenner, 5, true, 4, {5}},
        {Kopfart::Andere, 6, true, 0, {}},          {Kopfart::Andere, 7, false, 4, {20}},
        {Kopfart::Batterie, 11, true, 4, {23, 25}}, {Kopfart::Verbrenner, 11, false, 4, {24, 26}},
        {Kopfart::Andere, 13, true, 3, {5}},
    };
    for (const SchaltFall& f : faelle) {
        SCOPED_TRACE(testing::Message() << int(f.art) << " output " << f.k << " " << f.ein);
        const tester::Kopfschaltung s = tester::KopfAusgang(f.art, f.k, f.ein);
        EXPECT_EQ(s.codes, f.codes);
        if (!f.codes.empty()) {
            EXPECT_EQ(s.modul, f.modul);
        }
    }
    // Output 6 ticks its values on the combustion head alone; off unticks them on every kind.
    EXPECT_EQ(tester::KopfAusgangSlots(Kopfart::Verbrenner, 6, true), (std::vector<int>{6, 9}));
    EXPECT_TRUE(tester::KopfAusgangSlots(Kopfart::Batterie, 6, true).empty());
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(tester::KopfAusgangSlots(Kopfart::Batterie, 6, false), (std::vector<int>{6, 9}));
}

struct HubFall {
    Kopfart art;
    int k;
    Hubrichtung r;
    bool hebt, senkt;
    std::uint8_t modul;
    std::vector<std::int16_t> codes;
};

TEST(HeadTesterTablesTest, LiftFourFollowsTheDirectionItWasLastGiven) {
    using enum Hubrichtung;
    // On the combustion head, lift 4 first ends the opposite movement: raising while it lowers
    // gives 12, then 9. Halt sends only the off code of the running movement, and nothing at rest.
    // The battery head's lift 4 sends 7 and then 31 to raise, but just 31 when it already lifts,
    // and its halt is 32 even at rest.
    const HubFall faelle[] = {
        {Kopfart::Verbrenner, 4, Heben, false, false, 4, {9}},
        {Kopfart::Verbrenner, 4, Heben, false, true, 4, {12, 9}},
        {Kopfart::Verbrenner, 4, Senken, true, false, 4, {10, 11}},
        {Kopfart::Verbrenner, 4, Senken, false, false, 4, {11}},
        {Kopfart::Verbrenner, 4, Halt, false, true, 4, {12}},
        {Kopfart::Verbrenner, 4, Halt, true, false, 4, {10}},
        {Kopfart::Verbrenner, 4, Halt, false, false, 4, {}},
        {Kopfart::Batterie, 4, Heben, false, false, 4, {7, 31}},
        {Kopfart::Batterie, 4, Heben, true, false, 4, {31}},
        {Kopfart::Batterie, 4, Senken, false, false, 4, {8, 31}},
        {Kopfart::Batterie, 4, Halt, false, false, 4, {32}},
        {Kopfart::Batterie, 5, Heben, false, false, 6, {26}},
        {Kopfart::Verbrenner, 5, Senken, false, false, 5, {19}},
        {Kopfart::Andere, 4, Heben, false, false, 0, {}},
        {Kopfart::Andere, 0, Halt, false, false, 5, {10}},
        {Kopfart::Batterie, 3, Senken, false, false, 5, {15}},
    };
    for (const HubFall& f : faelle) {
        SCOPED_TRACE(testing::Message() << int(f.art) << " lift " << f.k << " " << int(f.r) << " "
                                        << f.hebt << f.senkt);
        const tester::Kopfschaltung s = tester::KopfHub(f.art, f.k, f.r, f.hebt, f.senkt);
        EXPECT_EQ(s.codes, f.codes);
        if (!f.codes.empty()) {
            EXPECT_EQ(s.modul, f.modul);
        }
    }
}

bool Ohne(const tester::Kopfausstattung& a, int slot) {
    return std::ranges::find(a.ohneSlots, slot) != a.ohneSlots.end();
}

TEST(HeadTesterTablesTest, ThePresenceBitsHideFramesAndRows) {
    std::array<std::uint8_t, 40> block{};
    block[0] = 0x0F;
    tester::Kopfausstattung a = tester::KopfAusstattungAus(block);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(a.hub[std::size_t(k)]) << k;
    EXPECT_FALSE(a.hub[4]);
    EXPECT_FALSE(a.hub[5]);
    for (int k = 2; k <= 12; ++k) EXPECT_FALSE(a.ausgang[std::size_t(k)]) << k;
    for (int k : {0, 1, 13}) EXPECT_TRUE(a.ausgang[std::size_t(k)]) << k;
    for (int s : {6, 7, 8, 9, 22, 23, 24, 35, 53, 54, 55, 56, 57, 59, 60})
        EXPECT_TRUE(Ohne(a, s)) << s;
    for (int s : {10, 13, 19, 21, 50, 58}) EXPECT_FALSE(Ohne(a, s)) << s;

    // Byte 0 keeps its 0x0F, so the change in the result comes from byte 1 alone: slot 7, hidden
    // in the first decode, is shown again.
    block[1] = 0x20;  // outputs 7..9 without output 10
    a = tester::KopfAusstattungAus(block);
    for (int k : {7, 8, 9}) EXPECT_TRUE(a.ausgang[std::size_t(k)]) << k;
    EXPECT_FALSE(a.ausgang[10]);
    EXPECT_FALSE(a.ausgang10);
    EXPECT_FALSE(Ohne(a, 7));

    block.fill(0xFF);
    a = tester::KopfAusstattungAus(block);
    EXPECT_TRUE(a.ohneSlots.empty());
    EXPECT_TRUE(a.ausgang10);
    EXPECT_TRUE(std::ranges::all_of(a.hub, [](bool b) { return b; }));
}

}  // namespace
