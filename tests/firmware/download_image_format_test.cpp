// The download image reader: which files each kind accepts at the edges of its length rule, the
// passes it sends, and the 66-byte blocks (address low byte first, the end block with 0xAA 0xAA
// and the last block's data).
#include "firmware/image/download_image_format.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace {

using firmware::ImageKind;

// Builds a file of `laenge` equal bytes. Length and content vary separately this way, so a row
// that differs only in length shows the length rule alone.
std::vector<std::uint8_t> Fuelldatei(std::size_t laenge, std::uint8_t fill = 0xFF) {
    return std::vector<std::uint8_t>(laenge, fill);
}

// The same filled file with the service CAN text at its fixed offset. A file too short to hold the
// whole text comes back as plain 0xFF, so the region test can use this builder for its shorter
// rows too.
std::vector<std::uint8_t> MitCanText(std::size_t laenge) {
    std::vector<std::uint8_t> d = Fuelldatei(laenge);
    // The text must fit completely, because the copy below would otherwise write past the end of
    // the vector.
    if (laenge >= firmware::kServiceCanTextOffset + firmware::kServiceCanText.size()) {
        std::copy(firmware::kServiceCanText.begin(), firmware::kServiceCanText.end(),
                  d.begin() + firmware::kServiceCanTextOffset);
    }
    return d;
}

// One row of the length test. `canText` selects the builder, and `angenommen` is the answer
// expected both from Accepts and, as a non-empty list, from PassesOf.
struct Laengenfall {
    const char* name;
    ImageKind art;
    std::size_t laenge;
    bool canText;
    bool angenommen;
};
// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes when
// a case fails.
void PrintTo(const Laengenfall& f, std::ostream* os) { *os << f.name; }

class DownloadImageLengthTest : public ::testing::TestWithParam<Laengenfall> {};

TEST_P(DownloadImageLengthTest, TheReaderAcceptsExactlyByItsLengthRule) {
    const Laengenfall& f = GetParam();
    const auto datei = f.canText ? MitCanText(f.laenge) : Fuelldatei(f.laenge);
    EXPECT_EQ(firmware::Accepts(f.art, datei), f.angenommen);
    // A refused file must also yield no passes, so a caller that looks only at the pass list comes
    // to the same answer as one that asks Accepts.
    EXPECT_EQ(firmware::PassesOf(f.art, datei).empty(), !f.angenommen);
}

// The rows sit on both sides of each limit. Head, Cleanmodul and conventional service files must
// be longer than the limit (0x1E000 fails, 0x1E001 passes), while drive and STM32 files may equal
// it. A CAN file needs exactly 0x20000 bytes and its text, and the conventional kind leaves out
// just that length, taking 0x20001 again.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DownloadImageLengthTest,
    ::testing::Values(
        Laengenfall{"head at 0x1E000 refused", ImageKind::HeadPic, 0x1E000, false, false},
        Laengenfall{"head at 0x1E001 accepted", ImageKind::HeadPic, 0x1E001, false, true},
        Laengenfall{"Cleanmodul at 0xF900 refused", ImageKind::Cleanmodul, 0xF900, false, false},
        Laengenfall{"Cleanmodul at 0xF901 accepted", ImageKind::Cleanmodul, 0xF901, false, true},
        Laengenfall{"drive at 0x1FFFF refused", ImageKind::Zapi, 0x1FFFF, false, false},
        Laengenfall{"drive at 0x20000 accepted", ImageKind::Zapi, 0x20000, false, true},
        Laengenfall{"service at 64768 refused", ImageKind::ServiceConventional, 0xFD00, false,
                    false},
        Laengenfall{"service at 64769 accepted", ImageKind::ServiceConventional, 0xFD01, false,
                    true},
        Laengenfall{"service at 0x20000 is not conventional", ImageKind::ServiceConventional,
                    0x20000, true, false},
        Laengenfall{"service at 0x20001 conventional", ImageKind::ServiceConventional, 0x20001,
                    false, true},
        Laengenfall{"CAN with its text", ImageKind::ServiceCan, 0x20000, true, true},
        Laengenfall{"CAN without its text", ImageKind::ServiceCan, 0x20000, false, false},
        Laengenfall{"CAN one byte longer", ImageKind::ServiceCan, 0x20001, true, false},
        Laengenfall{"STM32 below 0x80000 refused", ImageKind::HeadStm32, 0x7FFFF, false, false},
        Laengenfall{"STM32 at 0x80000 accepted", ImageKind::HeadStm32, 0x80000, false, true}),
    testsupport::FallName());

// One row of the region test. `erwartet` gives each pass as start offset, block count and first
// block address, and `letztesByte` checks the same region's end independently of the block count.
struct Bereichsfall {
    const char* name;
    ImageKind art;
    std::size_t laenge;
    std::uint8_t endeByte;  // byte 0x161F
    std::vector<firmware::DownloadPass> erwartet;
    std::size_t letztesByte;  // offset of the last byte sent
};
void PrintTo(const Bereichsfall& f, std::ostream* os) { *os << f.name; }

class DownloadImageRegionTest : public ::testing::TestWithParam<Bereichsfall> {};

TEST_P(DownloadImageRegionTest, PassesCoverTheKindsDownloadRegion) {
    const Bereichsfall& f = GetParam();
    std::vector<std::uint8_t> datei = MitCanText(f.laenge);
    // Set after the fill, for every kind, though only the head rows vary it. The shortest file
    // here has 0xFD01 bytes, so the offset lies inside it.
    datei[firmware::kHeadPicEndByteOffset] = f.endeByte;
    const auto passes = firmware::PassesOf(f.art, datei);
    EXPECT_EQ(passes, f.erwartet);
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(passes.empty());
    const auto& letzter = passes.back();
    // For a head ending 0xDF: 0x1600 + 64 * 1832 - 1 = 0x1DFFF, which is also the last offset of
    // the shortest head file accepted, 0x1E001 bytes less one.
    EXPECT_EQ(letzter.start + 64 * letzter.blocks - 1, f.letztesByte);
    // The block address is the offset / 64 wherever the region starts on its own address.
    for (const auto& p : passes) {
        // The drive module is left out because its region starts at offset 0x2000 but its blocks
        // count from address 0. For the head, 88 * 64 = 0x1600 holds.
        if (f.art != ImageKind::Zapi) {
            EXPECT_EQ(p.firstAddress * 64u, p.start);
        }
    }
}

// The conventional service module is the row with two passes, and they join without a gap: 72
// blocks end at 0x11FF, and the second pass starts at 0x1200 with address 72. A head whose end
// byte is neither 0xDF nor 0xBF gets the shorter region, 128 blocks less than for 0xDF.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DownloadImageRegionTest,
    ::testing::Values(
        Bereichsfall{
            "head ending 0xDF", ImageKind::HeadPic, 0x20000, 0xDF, {{0x1600, 1832, 88}}, 0x1DFFF},
        Bereichsfall{
            "head ending 0xBF", ImageKind::HeadPic, 0x20000, 0xBF, {{0x1600, 1704, 88}}, 0x1BFFF},
        Bereichsfall{"head ending otherwise",
                     ImageKind::HeadPic,
                     0x20000,
                     0x12,
                     {{0x1600, 1704, 88}},
                     0x1BFFF},
        Bereichsfall{"Cleanmodul", ImageKind::Cleanmodul, 0x10000, 0, {{0x1600, 908, 88}}, 0xF8FF},
        Bereichsfall{"drive module", ImageKind::Zapi, 0x20000, 0, {{0x2000, 1920, 0}}, 0x1FFFF},
        Bereichsfall{"service conventional",
                     ImageKind::ServiceConventional,
                     0xFD01,
                     0,
                     {{0x0000, 72, 0}, {0x1200, 940, 72}},
                     0xFCFF},
        Bereichsfall{"service CAN", ImageKind::ServiceCan, 0x20000, 0, {{0, 2048, 0}}, 0x1FFFF},
        Bereichsfall{"STM32", ImageKind::HeadStm32, 0x80000, 0, {{0x5000, 7872, 320}}, 0x7FFFF}),
    testsupport::FallName());

TEST(DownloadImageTest, BlocksCarryTheirAddressLowByteFirstAndTheEndBlockRepeatsTheLast) {
    std::vector<std::uint8_t> datei(0x20000);
    // Each byte becomes its offset modulo 256, so the first block starts with 0x00 and the last
    // with 0xC0, and mixing them up would show.
    std::iota(datei.begin(), datei.end(), 0);
    datei[firmware::kHeadPicEndByteOffset] = 0xDF;
    const firmware::DownloadPass pass = firmware::PassesOf(ImageKind::HeadPic, datei).front();

    const firmware::DownloadBlock erster = firmware::BlockOf(datei, pass, 0);
    EXPECT_EQ(erster[0], 88);
    EXPECT_EQ(erster[1], 0);
    EXPECT_TRUE(std::equal(erster.begin() + 2, erster.end(), datei.begin() + 0x1600));

    const firmware::DownloadBlock letzter = firmware::BlockOf(datei, pass, pass.blocks - 1);
    // 88 + 1831 = 1919 is 0x077F, sent as 0x7F then 0x07. Times 64 it gives 0x1DFC0, the offset
    // compared below.
    EXPECT_EQ(letzter[0] + 256 * letzter[1], 88 + 1831);
    EXPECT_TRUE(std::equal(letzter.begin() + 2, letzter.end(), datei.begin() + 0x1DFC0));

    // The index one past the last data block asks for the end block.
    const firmware::DownloadBlock ende = firmware::BlockOf(datei, pass, pass.blocks);
    EXPECT_EQ(ende[0], 0xAA);
    EXPECT_EQ(ende[1], 0xAA);
    EXPECT_TRUE(std::equal(ende.begin() + 2, ende.end(), letzter.begin() + 2));
}

TEST(DownloadImageTest, TheServiceModuleKindFollowsTheFileAlone) {
    EXPECT_EQ(firmware::ServiceKindOf(MitCanText(0x20000)), ImageKind::ServiceCan);
    // Without the text a file of 0x20000 bytes is neither kind: CAN needs the text, and the
    // conventional rule excludes this length.
    EXPECT_EQ(firmware::ServiceKindOf(Fuelldatei(0x20000)), std::nullopt);
    EXPECT_EQ(firmware::ServiceKindOf(Fuelldatei(0x10000)), ImageKind::ServiceConventional);
    EXPECT_EQ(firmware::ServiceKindOf(Fuelldatei(0xFD00)), std::nullopt);
}

}  // namespace
