// The group packer of both graphic loaders: which present files give which blocks on the wire
// (item byte and position per data block, "E" for an end block, "K" where a short file stops the
// run), and the pattern lookup of the STM32 head's graphic folders.
#include "displaytext/graphic_groups.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "displaytext/frm_kopf_stm32_load_display.h"
#include "platform/host_env.h"
#include "tests/platform/temp_folder.h"

namespace graphic_groups_test {

using displaytext::Grafikart;
using displaytext::Grafikbytes;
using displaytext::Paarregel;

// Item files by number (-1: the uni-text): their length; every byte is the item number + 1.
using Dateien = std::map<int, std::size_t>;

// The set ends at item 63, so a pair that starts at 63 never finds its partner 64; the cases with
// shifted pairs build on that.
Dateien Alle(std::size_t laenge, std::initializer_list<int> ohne = {}) {
    Dateien d;
    for (int i = 0; i <= 63; ++i) d[i] = laenge;
    for (int i : ohne) d.erase(i);
    return d;
}

// g groups' tokens: item byte "i.b" per data block, then "E".
void Gruppe(std::vector<std::string>& v, int itemByte, int bloecke) {
    for (int b = 0; b < bloecke; ++b) v.push_back(std::to_string(itemByte) + "." + std::to_string(b));
    v.push_back("E");
}
std::vector<std::string> Gruppen(std::initializer_list<std::pair<int, int>> g) {
    std::vector<std::string> v;
    for (auto [byte, n] : g) Gruppe(v, byte, n);
    return v;
}
// Each group's item byte is the number of its first item, so schritt is the count of items in a
// group. With 8, 8, 4 the item bytes run 0, 8 up to 56, and eight icons of 32 bytes fill four
// blocks.
std::vector<std::string> Gleichmaessig(int gruppen, int schritt, int bloecke) {
    std::vector<std::string> v;
    for (int g = 0; g < gruppen; ++g) Gruppe(v, g * schritt, bloecke);
    return v;
}

struct Lauf {
    std::vector<std::string> folge;
    std::vector<std::array<std::uint8_t, 66>> bloecke;
};

// Drives the packer as a loader does: fetch a block, then acknowledge it, until no block is left
// or a short file stops the run. Naechster alone does not advance; only Quittiert moves on.
Lauf Packen(Grafikart art, Paarregel regel, const Dateien& dateien) {
    displaytext::Gruppenpacker packer(
        displaytext::GrafikformVon(art), regel, [&dateien](int item) -> std::optional<Grafikbytes> {
            const auto f = dateien.find(item);
            if (f == dateien.end()) return std::nullopt;
            // The fill is the item number plus one so that item 0 differs from the zero filler.
            return Grafikbytes(f->second, static_cast<std::uint8_t>(item + 1));
        });
    Lauf lauf;
    while (auto blk = packer.Naechster()) {
        // A short file ends the sequence for good, so its block is neither recorded nor
        // acknowledged.
        if (blk->kurz) {
            lauf.folge.push_back("K");
            break;
        }
        // Asked again before the acknowledgement, the packer hands out the same block.
        EXPECT_EQ(packer.Naechster()->daten, blk->daten);
        lauf.folge.push_back(blk->endblock ? std::string("E")
                                           : std::to_string(blk->daten[0]) + "." +
                                                 std::to_string(blk->daten[1]));
        lauf.bloecke.push_back(blk->daten);
        packer.Quittiert();
        // Guard against a packer that never finishes. The longest expected sequence is 64 pictures
        // of 33 blocks, 2112 entries, well below the limit.
        if (lauf.folge.size() > 5000) break;
    }
    return lauf;
}

TEST(GraphicGroupPackerTest, PresentFilesGiveTheirWireSequence) {
    const auto Z = Paarregel::ZweitesNullen;
    const auto B = Paarregel::BeideOderKeins;
    struct Fall {
        const char* name;
        Grafikart art;
        Paarregel regel;
        Dateien dateien;
        std::vector<std::string> folge;
    };
    // A missing picture leaves neither data blocks nor an end block behind, and the pictures after
    // it keep their numbers.
    std::vector<std::string> ohne05;
    for (int i = 0; i <= 63; ++i)
        if (i != 5) Gruppe(ohne05, i, 32);
    // Icons 00 to 06 and 08 to 15 remain. With zeros allowed, 06 goes out alone as the fourth
    // block. The hybrid rule drops 06, so the pair 08 and 09 takes position 3 of the group still
    // open ("8.3"), and the next group begins with 10 and 11.
    Dateien luecke16 = Alle(32);
    luecke16.erase(7);
    for (int i = 16; i <= 63; ++i) luecke16.erase(i);
    // Without icon 00 the pairs start at odd numbers: 01 with 02, up to 63 with 64. The item byte
    // is still rounded down to a multiple of eight, so the zero-filling rule gives the same
    // sequence as a complete set.
    Dateien ab01 = Alle(32, {0});
    // The pair rule concerns 16x16 icons only: a lone 32x32 icon 63 is sent under either rule,
    // with item byte 62. A short second 16x16 icon gives "K" at once, because its bytes belong in
    // the same block as the first icon.
    const Fall faelle[] = {
        {"complete pictures", Grafikart::Bild, Z, Alle(2048), Gleichmaessig(64, 1, 32)},
        {"complete 16x16 icons", Grafikart::Icon16, Z, Alle(32), Gleichmaessig(8, 8, 4)},
        {"complete 16x16 icons, hybrid", Grafikart::Icon16, B, Alle(32), Gleichmaessig(8, 8, 4)},
        {"complete 32x32 icons", Grafikart::Icon32, B, Alle(128), Gleichmaessig(32, 2, 4)},
        {"complete 48x48 icons", Grafikart::Icon48, Z, Alle(288), Gleichmaessig(64, 1, 5)},
        {"complete 64x64 icons", Grafikart::Icon64, Z, Alle(512), Gleichmaessig(64, 1, 8)},
        {"picture 05 missing", Grafikart::Bild, Z, Alle(2048, {5}), ohne05},
        {"uni-text", Grafikart::UniText, Z, {{-1, 2048}}, Gruppen({{0, 32}})},
        {"uni-text missing", Grafikart::UniText, B, {}, {}},
        {"only 16x16 icon 00", Grafikart::Icon16, Z, {{0, 32}}, Gruppen({{0, 1}})},
        {"only 16x16 icon 00, hybrid", Grafikart::Icon16, B, {{0, 32}}, {}},
        {"16x16 gap at 07", Grafikart::Icon16, Z, luecke16, Gruppen({{0, 4}, {8, 4}})},
        {"16x16 gap at 07, hybrid", Grafikart::Icon16, B, luecke16,
         {"0.0", "0.1", "0.2", "8.3", "E", "8.0", "8.1", "8.2", "E"}},
        {"16x16 pairs shifted to 63 and 64", Grafikart::Icon16, Z, ab01, Gleichmaessig(8, 8, 4)},
        {"16x16 pairs shifted to 63 and 64, hybrid: the open group is closed", Grafikart::Icon16,
         B, ab01, [] {
             // The pair 63 and 64 is dropped, which leaves 31 pairs: seven groups of four and a
             // last one of three that still needs its end block.
             auto v = Gleichmaessig(7, 8, 4);
             Gruppe(v, 56, 3);
             return v;
         }()},
        {"only 32x32 icon 63", Grafikart::Icon32, B, {{63, 128}}, Gruppen({{62, 2}})},
        {"48x48 icon of 287 bytes", Grafikart::Icon48, Z, {{0, 287}},
         {"0.0", "0.1", "0.2", "0.3", "K"}},
        {"short second 16x16 icon", Grafikart::Icon16, B, {{0, 32}, {1, 31}}, {"K"}},
        {"short second 16x16 icon, STM32", Grafikart::Icon16, Z, {{0, 32}, {1, 31}}, {"K"}},
        {"short picture", Grafikart::Bild, Z, {{3, 2000}}, [] {
             // 2000 bytes hold 31 full blocks, 1984 bytes; the 16 left over cannot fill block 31.
             std::vector<std::string> v;
             for (int b = 0; b < 31; ++b) v.push_back("3." + std::to_string(b));
             v.push_back("K");
             return v;
         }()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Packen(f.art, f.regel, f.dateien).folge, f.folge);
    }
}

TEST(GraphicGroupPackerTest, AGivenUpBlockIsFilledFromItsFileAgain) {
    std::uint8_t inhalt = 0x11;
    displaytext::Gruppenpacker packer(
        displaytext::GrafikformVon(Grafikart::Bild), Paarregel::ZweitesNullen,
        [&inhalt](int item) -> std::optional<Grafikbytes> {
            if (item != 0) return std::nullopt;
            return Grafikbytes(2048, inhalt);
        });
    ASSERT_EQ(packer.Naechster()->daten[2], 0x11);
    inhalt = 0x22;  // the file changed while its block was given up
    // No Quittiert came in between, so this is block 0 again, but its bytes are read anew and not
    // kept from the first call.
    const auto wieder = packer.Naechster();
    ASSERT_TRUE(wieder);
    EXPECT_EQ(wieder->daten[1], 0);
    EXPECT_EQ(wieder->daten[2], 0x22);
    EXPECT_EQ(wieder->daten[65], 0x22);
}

TEST(GraphicGroupPackerTest, BlocksCarryTheFileBytesAndTheirFillers) {
    // A 16x16 pair: the first icon, then the second or zeros.
    Lauf paar = Packen(Grafikart::Icon16, Paarregel::ZweitesNullen, {{0, 32}, {1, 32}, {2, 32}});
    // Icons 00 and 01 share a block, 02 gets one of its own, and the end block is the third.
    ASSERT_EQ(paar.bloecke.size(), 3u);
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(paar.bloecke[0][2 + k], 1);
        EXPECT_EQ(paar.bloecke[0][34 + k], 2);
        EXPECT_EQ(paar.bloecke[1][2 + k], 3);
        EXPECT_EQ(paar.bloecke[1][34 + k], 0);
    }
    // The 48x48 icon's fifth block: bytes 256..287, then 0xFF; end blocks 0xAA 0xAA and zeros.
    Lauf gross = Packen(Grafikart::Icon48, Paarregel::ZweitesNullen, {{9, 300}});
    ASSERT_EQ(gross.bloecke.size(), 6u);
    for (int k = 0; k < 64; ++k) EXPECT_EQ(gross.bloecke[4][2 + k], k < 32 ? 10 : 0xFF) << k;
    EXPECT_EQ(gross.bloecke[5][0], 0xAA);
    EXPECT_EQ(gross.bloecke[5][1], 0xAA);
    for (int k = 2; k < 66; ++k) EXPECT_EQ(gross.bloecke[5][k], 0);
}

TEST(GraphicGroupPackerTest, PatternLookupTakesTheFirstMatchByNameWithoutCase) {
    TempFolder home;
    const platform::HostEnv env(home.path());
    // Two names fit bild_07 with .pic, and "_alt" sorts before "_logo". The others fail on the
    // prefix, the extension or the number.
    for (const char* n : {"bild_07_logo.pic", "Bild_07_alt.PIC", "icon16_07.pic", "bild_070.txt",
                          "bild_08.pic"})
        home.Put(std::string("drive_c/g/") + n, "x");
    // The name comes back in the spelling it has on disk, not in that of the pattern.
    EXPECT_EQ(displaytext::ErsteDateiNachMuster(env, "C:\\g\\", "bild_07", ".pic"),
              std::optional<std::string>("Bild_07_alt.PIC"));
    EXPECT_EQ(displaytext::ErsteDateiNachMuster(env, "C:\\g\\", "bild_09", ".pic"), std::nullopt);
    // A folder that does not exist gives no match, just like a folder without a fitting file.
    EXPECT_EQ(displaytext::ErsteDateiNachMuster(env, "C:\\nirgends\\", "bild_07", ".pic"),
              std::nullopt);
}

}  // namespace graphic_groups_test
