// The model tables of the T350K, T24KL and T470K testers as pure functions: decoding and scaling
// per model, node 3's variant rule at request and answer, the features of the equipment block
// and of the offline simulation, and the writes of clicks.
#include "tester/head_model_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tester/slot_values.h"

namespace {

using tester::Kopfmodell;
using tester::Kopfschreibung;

// One row of the decoding table: the slot of a model, the two answer bytes in the order they
// arrive, the decoded number before scaling, and the text after it. One-byte slots ignore the
// second byte, so some rows put a stray 7 or 9 there.
struct Modellwertfall {
    const char* modell;
    int slot;
    std::uint8_t erstes, zweites;
    std::int32_t wert;
    // Compared character for character, leading blank included: " 123.4" has one, "0.7" and "-7.0"
    // have none.
    const char* gezeigt;  // as the grid shows value × factor ÷ divisor
};

// Any name other than the first two yields the T470K, so a misspelt name in a row tests that model
// instead of failing.
const Kopfmodell& ModellNamens(const std::string& n) {
    if (n == "T350K") return tester::ModellT350K();
    if (n == "T24KL") return tester::ModellT24KL();
    return tester::ModellT470K();
}

// Words arrive low byte first: 0xD2, 0x04 is 0x04D2 = 1234. On slot 10 of the T350K, 200 becomes
// 200 - 256 = -56 and shows as -7.0, while 250 is clipped to 0 first and so never turns into -6.
// The level word of the T470K is the exception, with its high byte first, and maps to steps: 193
// gives 0, 194 gives 10, 705 gives 90 and 706 gives 100.
TEST(HeadModelTablesTest, AnswersDecodeAndScaleAsEachModelNeeds) {
    const Modellwertfall faelle[] = {
        {"T350K", 0, 0xD2, 0x04, 1234, " 123.4"},
        {"T350K", 1, 7, 0, 7, "0.7"},
        {"T350K", 10, 40, 0, 40, " 5.0"},
        {"T350K", 10, 200, 0, -56, "-7.0"},  // signed byte
        {"T350K", 10, 250, 0, 0, " 0.0"},    // clipped before the sign
        {"T350K", 10, 251, 9, 0, " 0.0"},
        {"T350K", 13, 0xFF, 0xFF, 65535, " 65535.0"},
        {"T350K", 2, 0xFF, 0xFF, -1, "-1.0"},
        {"T350K", 18, 251, 0, 251, " 251.0"},  // node 7 address 53 is not clipped
        {"T24KL", 0, 0xDC, 0x05, 1500, " 1.5"},
        {"T24KL", 2, 156, 255, -100, "-10.0"},
        {"T24KL", 5, 35, 0, 35, " 3.5"},
        {"T24KL", 7, 0x00, 0x80, -32768, "-32768.0"},
        {"T24KL", 1, 251, 7, 251, " 251.0"},  // no clip on this model
        {"T470K", 3, 255, 0, 255, " 10.0"},
        {"T470K", 3, 128, 0, 128, " 5.0"},
        {"T470K", 29, 10, 0, 10, " 130.0"},
        {"T470K", 0, 0xE8, 0x03, 1000, " 1.0"},
        {"T470K", 28, 0x01, 0x90, 30, " 30.0"},    // level word, first byte high: 400
        {"T470K", 28, 0x02, 0xC2, 100, " 100.0"},  // 706
        {"T470K", 28, 0x00, 193, 0, " 0.0"},
        {"T470K", 28, 0x00, 194, 10, " 10.0"},
        {"T470K", 28, 0x02, 0xC1, 90, " 90.0"},  // 705
        {"T470K", 41, 251, 0, 0, " 0.0"},
        {"T470K", 41, 200, 0, -56, "-7.0"},
    };
    for (const Modellwertfall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.modell << " slot " << f.slot << " bytes "
                                        << int(f.erstes) << ", " << int(f.zweites));
        const tester::Modellslot* s = tester::ModellSlot(ModellNamens(f.modell), f.slot);
        // The slot is dereferenced below, so a missing one must end the test here; the remaining
        // rows then do not run.
        ASSERT_NE(s, nullptr);
        const std::int32_t v = tester::ModellWert(*s, f.erstes, f.zweites);
        EXPECT_EQ(v, f.wert);
        // The cast comes before the multiplication so that the division keeps its fraction: 1234
        // becomes 123.4 and not 123.
        EXPECT_EQ(tester::Wertetext(static_cast<double>(v) * s->faktor / s->teiler), f.gezeigt);
    }
}

TEST(HeadModelTablesTest, TheRecordKeepsTheRawBytesBeforeTheLevelSwap) {
    // The raw value stays low byte first even for a level: 0x90 * 256 + 0x01 = 0x9001, where
    // decoding the same bytes reads 0x0190 = 400.
    EXPECT_EQ(tester::ModellRohwert(tester::Modelltyp::Pegel, 0x01, 0x90), 0x9001u);
    EXPECT_EQ(tester::ModellRohwert(tester::Modelltyp::ByteMit, 200, 7), 200u);
    // Raw words are unsigned: 255 * 256 + 156 = 65436, though the same bytes decode to -100 on
    // slot 2 of the T24KL.
    EXPECT_EQ(tester::ModellRohwert(tester::Modelltyp::WortMit, 156, 255), 65436u);
}

struct Variantenfall {
    const char* modell;
    std::uint8_t variante;
    std::uint8_t modul;
    std::int32_t adresse;
    // Empty when the answer belongs to no slot under that variant.
    std::optional<int> slot;  // the answer decodes into
};

// An answer is matched by node, address and the variant known on arrival. On the T350K, slot 0 is
// address 108 at variant 3 and 54 at variant 0, so an answer from the other variant's address
// finds no slot. The node counts too: address 122 on the T24KL is slot 1 at node 3 but slot 7 at
// node 5.
TEST(HeadModelTablesTest, NodeThreeDecodesByTheVariantOfItsModuleNow) {
    const Variantenfall faelle[] = {
        {"T350K", 3, 3, 118, 3},
        {"T350K", 2, 3, 118, std::nullopt},  // read whatever the variant, decoded for 3 only
        {"T350K", 3, 3, 108, 0},
        {"T350K", 0, 3, 54, 0},
        {"T350K", 3, 3, 54, std::nullopt},
        {"T350K", 0, 3, 108, std::nullopt},
        {"T350K", 0, 7, 51, 10},
        {"T470K", 2, 3, 108, 1},
        {"T470K", 3, 3, 108, std::nullopt},
        {"T470K", 0, 3, 105, std::nullopt},
        {"T470K", 0, 5, 56, 28},
        {"T470K", 2, 1, 2000, std::nullopt},  // the head's block is no module answer
        {"T24KL", 0, 3, 122, 1},
        {"T24KL", 3, 5, 122, 7},
    };
    for (const Variantenfall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.modell << " variant " << int(f.variante) << " node "
                                        << int(f.modul) << " address " << f.adresse);
        const tester::Modellslot* s =
            tester::ModellSlotDerAntwort(ModellNamens(f.modell), f.modul, f.adresse, f.variante);
        // A null slot becomes an empty optional, so one comparison covers both found and not
        // found.
        EXPECT_EQ(s ? std::optional<int>(s->slot) : std::nullopt, f.slot);
    }
    // The request address is chosen when the request is prepared.
    const Kopfmodell& t350 = tester::ModellT350K();
    const tester::Modellslot& slot0 = *tester::ModellSlot(t350, 0);
    const tester::Modellslot& slot3 = *tester::ModellSlot(t350, 3);
    EXPECT_EQ(tester::ModellAdresse(t350, slot0, 3), 108);
    EXPECT_EQ(tester::ModellAdresse(t350, slot0, 0), 54);
    // Slot 3 has the same request address at variant 0, although its answer is decoded at variant
    // 3 only.
    EXPECT_EQ(tester::ModellAdresse(t350, slot3, 0), 118);
}

struct Merkmalfall {
    const char* name;
    const char* modell;
    bool offline, sim1, sim2;
    std::uint8_t byte0, byte1;
    std::array<bool, 3> module;  // present at 7, 12, unused
    // The whole mask is compared, so a surplus feature fails the row just as a missing one does.
    tester::Merkmale erwartet;
};

// Online the simulation flags must have no effect: the T470K row with both set and byte 1 = 0
// expects no feature. Offline the T350K shows everything without any flag, while the T470K keeps
// dosing and adds the rest by simulated variant.
TEST(HeadModelTablesTest, FeaturesComeFromTheBlockOnlineAndFromTheSimulationOffline) {
    using namespace tester;
    const Merkmalfall faelle[] = {
        {"T350K all bits",
         "T350K",
         false,
         false,
         false,
         0x20,
         0x07,
         {false, true, false},
         kMerkmalP1 | kMerkmalP2 | kMerkmalP3 | kMerkmalP4 | kMerkmalModul12},
        {"T350K byte 1 = 0, no module 12", "T350K", false, false, false, 0x20, 0, {}, kMerkmalP1},
        {"T350K offline shows all", "T350K", true, false, false, 0, 0, {}, kAlleMerkmale},
        {"T24KL dosing and module 7",
         "T24KL",
         false,
         false,
         false,
         0,
         0x02,
         {true, false, false},
         kMerkmalDosierung | kMerkmalModul7},
        {"T24KL byte 1 = 0", "T24KL", false, false, false, 0xFF, 0, {}, 0},
        {"T470K online all",
         "T470K",
         false,
         false,
         false,
         0,
         0x53,
         {},
         kMerkmalVKW | kMerkmalSparVKW | kMerkmalDosierung | kMerkmalKnoten10},
        {"T470K online byte 1 = 0", "T470K", false, true, true, 0, 0, {}, 0},
        {"T470K offline variant 1",
         "T470K",
         true,
         true,
         false,
         0,
         0,
         {},
         kMerkmalVKW | kMerkmalDosierung | kMerkmalKnoten10},
        {"T470K offline variant 2",
         "T470K",
         true,
         false,
         true,
         0,
         0,
         {},
         kMerkmalSparVKW | kMerkmalDosierung | kMerkmalKnoten10},
        {"T470K offline neither", "T470K", true, false, false, 0, 0, {}, kMerkmalDosierung},
    };
    for (const Merkmalfall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Zeroed for each row, so only bytes 0 and 1 can cause a feature.
        std::array<std::uint8_t, 40> block{};
        block[0] = f.byte0;
        block[1] = f.byte1;
        std::array<state::VbBool, 21> module{};
        module[7] = f.module[0] ? state::kWahr : state::kFalsch;
        module[12] = f.module[1] ? state::kWahr : state::kFalsch;
        const Merkmalslage lage{f.offline, f.sim1, f.sim2, block, module};
        EXPECT_EQ(ModellMerkmale(ModellNamens(f.modell), lage), f.erwartet);
    }
}

// Each expected pair is a node and the code written to it, in sending order. An off click may
// write code 0, which is still a write, or nothing at all where the drive has no off.
TEST(HeadModelTablesTest, ClicksWriteTheirChainsAndLiftStopsByTheirDirection) {
    using namespace tester;
    using K = std::vector<Kopfschreibung>;
    const Kopfmodell& t350 = ModellT350K();
    EXPECT_EQ(AntriebSchreibungen(*ModellAntrieb(t350, 5), true, kAlleMerkmale),
              (K{{7, 48}, {8, 48}}));
    EXPECT_EQ(AntriebSchreibungen(*ModellAntrieb(t350, 8), false, kAlleMerkmale), (K{{12, 0}}));
    EXPECT_TRUE(AntriebSchreibungen(*ModellAntrieb(t350, 9), false, kAlleMerkmale).empty());
    const Kopfmodell& t470 = ModellT470K();
    // The features passed in pick the node for drive 6: node 6 with VKW, node 8 with SparVKW
    // alone.
    EXPECT_EQ(AntriebSchreibungen(*ModellAntrieb(t470, 6), true, kMerkmalVKW), (K{{6, 1}}));
    EXPECT_EQ(AntriebSchreibungen(*ModellAntrieb(t470, 6), true, kMerkmalSparVKW), (K{{8, 48}}));
    EXPECT_EQ(AntriebSchreibungen(*ModellAntrieb(t470, 6), false, kMerkmalSparVKW), (K{{8, 16}}));
    const Modellhub& hub0 = *ModellHub(ModellT24KL(), 0);
    // The two flags say whether the lift was last raised or lowered. On this lift the stop is 2
    // after raising, 4 after lowering and 0 when neither is known.
    EXPECT_EQ(HubSchreibungen(hub0, Hubbefehl::Halt, true, false), (K{{5, 2}}));
    EXPECT_EQ(HubSchreibungen(hub0, Hubbefehl::Halt, false, true), (K{{5, 4}}));
    EXPECT_EQ(HubSchreibungen(hub0, Hubbefehl::Halt, false, false), (K{{5, 0}}));
    EXPECT_EQ(HubSchreibungen(*ModellHub(t470, 1), Hubbefehl::Halt, true, false), (K{{7, 16}}));
}

}  // namespace
