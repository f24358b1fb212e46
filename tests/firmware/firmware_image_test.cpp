// The six image kinds as the converter builds them from Intel-HEX: size, fill, the checksum's
// value and place, the marker bytes, relocations, identification fields and names.
#include "firmware/image/firmware_image.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/image/intel_hex_conversion.h"
#include "tests/firmware/source_bytes.h"
#include "tests/support/case_names.h"
#include "tools/make-firmware-samples/firmware_samples.h"

namespace {

using firmware::Abbildart;
using firmware::Konvertierung;
using firmware::Stm32Option;
using testsupport::Quellbytes;
namespace samples = firmware_samples;
namespace text = firmware::konvertertext;

// Turns prepared source data into Intel-HEX text, based at the segment address of the kind, and
// runs the converter on it. Tests use this when they have altered the data first; unaltered
// samples go through SampleSource instead. The default option lets tests of the other kinds leave
// it out, and extra hands further records through to HexOf.
Konvertierung Konvertiere(Abbildart art, const samples::SourceData& daten,
                          Stm32Option option = Stm32Option::Qtrv,
                          const std::vector<std::string>& extra = {}) {
    return firmware::IntelHexKonvertieren(
        art, Quellbytes(samples::HexOf(daten, samples::SegmentBaseOf(art), extra)), option);
}

// Reads a 16-bit word with the low byte first, so the bytes 0x34 0x12 give 0x1234. There is no
// bounds check: o + 1 must lie inside the image.
std::uint16_t Wort(const firmware::Bytes& b, std::size_t o) {
    return static_cast<std::uint16_t>(b[o] + 256 * b[o + 1]);
}

// The sums as the boot loaders check them, independently of the converter's code.
std::uint16_t Bytesumme(const firmware::Bytes& b, std::size_t von, std::size_t bis) {
    // Both ends of the range are included. Even 0x20000 bytes of 0xFF stay far below the limit of
    // a 32-bit unsigned, so the sum is reduced modulo 65536 just once, by the cast at the end.
    unsigned s = 0;
    for (std::size_t o = von; o <= bis; ++o) s += b[o];
    return static_cast<std::uint16_t>(s);
}
// Adds up low-byte-first words over one or more ranges, modulo 65536. The image is taken by value
// because the marker bytes are overwritten before summing, and the caller's image must keep its
// own bytes for the later checks.
std::uint16_t Wortsumme(firmware::Bytes b,
                        const std::vector<std::pair<std::size_t, std::size_t>>& bereiche,
                        std::optional<std::size_t> marken) {
    // The image stores 0xFF 0xFF at the marker place, but the sum counts 0xAA 0x55 there. The word
    // therefore adds 0x55AA instead of 0xFFFF, and summing the image as it stands would give a
    // different result.
    if (marken) {
        b[*marken] = 0xAA;
        b[*marken + 1] = 0x55;
    }
    unsigned s = 0;
    for (const auto& [von, bis] : bereiche) {
        // The end of a range is its last byte, so the last word starts one byte earlier. For
        // 0x2000 to 0x203F that is the word at 0x203E, which leaves the stored word at 0x2040 out
        // of the sum.
        for (std::size_t o = von; o < bis; o += 2) s += Wort(b, o);
    }
    return static_cast<std::uint16_t>(s);
}

// One row per image kind and option, holding the expected layout as plain numbers. The test works
// out the checksum from these ranges, so a change to a region in the converter must be matched
// here by hand.
struct Artfall {
    const char* name;
    Abbildart art;
    // Handed to SampleSource. For the PIC head it is the end byte that places the sum, for the
    // Cleanmodul the version number; the other kinds pass 0.
    int variante;
    Stm32Option option;
    std::size_t groesse;
    std::uint8_t fill;
    std::size_t fillProbe;  // an offset no record writes
    bool wortsumme;
    std::vector<std::pair<std::size_t, std::size_t>> bereiche;  // [von, bis]
    // Offset of the stored sum, low byte first. Empty for the drive module, whose sum sits at
    // 0x2040 between its two ranges instead of behind a single one.
    std::optional<std::size_t> summeBei;
    // Offset of the first of two marker bytes, or empty for kinds whose sum treats no bytes
    // specially.
    std::optional<std::size_t> marken;
};
// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// failure messages instead of a dump of the struct's bytes. It must stay in the same namespace as
// the struct.
void PrintTo(const Artfall& f, std::ostream* os) { *os << f.name; }

class ImageKindTest : public ::testing::TestWithParam<Artfall> {};

// Converts an unaltered sample and checks the result from outside: size, fill, checksum value,
// checksum place and markers. The expected sum is computed from the finished image, so relocated
// blocks inside a region are part of it.
TEST_P(ImageKindTest, ASampleSourceGivesTheKindsImage) {
    const Artfall& f = GetParam();
    const Konvertierung k = firmware::IntelHexKonvertieren(
        f.art, Quellbytes(samples::SampleSource(f.art, f.variante)), f.option);
    ASSERT_TRUE(k.ok) << k.meldung;
    // This has to stop the test on failure, because the lines below index the image at fixed
    // offsets up to its last bytes.
    ASSERT_EQ(k.abbild.size(), f.groesse);
    EXPECT_EQ(k.abbild[f.fillProbe], f.fill);
    std::uint16_t erwartet = 0;
    if (f.wortsumme) {
        erwartet = Wortsumme(k.abbild, f.bereiche, f.marken);
    } else {
        // Adding into a 16-bit variable wraps modulo 65536, the same reduction that Bytesumme
        // applies to each range.
        for (const auto& [von, bis] : f.bereiche) erwartet += Bytesumme(k.abbild, von, bis);
    }
    // The sum is checked twice: here as the value the converter reports, and below as the word it
    // left in the image. Either could be wrong without the other.
    EXPECT_EQ(k.pruefsumme, erwartet);
    if (f.summeBei) {
        EXPECT_EQ(Wort(k.abbild, *f.summeBei), erwartet);
    } else {
        EXPECT_EQ(Wort(k.abbild, 0x2040), erwartet);  // the drive module's stored word
    }
    if (f.marken) {
        // The markers must still be 0xFF in the image, although the sum counted them as 0xAA 0x55.
        EXPECT_EQ(k.abbild[*f.marken], 0xFF);
        EXPECT_EQ(k.abbild[*f.marken + 1], 0xFF);
    }
    const std::string sample = "SAMPLE";
    // Finding the sample's text shows that source data reached the image; size, fill and a
    // matching sum alone would not prove that.
    EXPECT_NE(std::search(k.abbild.begin(), k.abbild.end(), sample.begin(), sample.end()),
              k.abbild.end());
}

// For the PIC head the end byte gives the page of the sum: 0xDF puts it at 0x1DFFE and ends the
// region at 0x1DFFD, 0xBF gives 0x1BFFE, and 0x10 gives 0x110FE. The three STM32 rows share size,
// sum place and markers; only the QTRV row splits the region, skipping 0x5800 to 0x9FFF.
INSTANTIATE_TEST_SUITE_P(Kinds, ImageKindTest,
                         ::testing::Values(Artfall{"head ending 0xDF",
                                                   Abbildart::HeadPic,
                                                   0xDF,
                                                   Stm32Option::Qtrv,
                                                   0x20000,
                                                   0xFF,
                                                   0x1F000,
                                                   false,
                                                   {{0x1600, 0x1DFFD}},
                                                   0x1DFFE,
                                                   std::nullopt},
                                           Artfall{"head ending 0xBF",
                                                   Abbildart::HeadPic,
                                                   0xBF,
                                                   Stm32Option::Qtrv,
                                                   0x20000,
                                                   0xFF,
                                                   0x1F000,
                                                   false,
                                                   {{0x1600, 0x1BFFD}},
                                                   0x1BFFE,
                                                   std::nullopt},
                                           Artfall{"head ending 0x10",
                                                   Abbildart::HeadPic,
                                                   0x10,
                                                   Stm32Option::Qtrv,
                                                   0x20000,
                                                   0xFF,
                                                   0x1F000,
                                                   false,
                                                   {{0x1600, 0x110FD}},
                                                   0x110FE,
                                                   std::nullopt},
                                           Artfall{"service conventional",
                                                   Abbildart::ServiceConventional,
                                                   0,
                                                   Stm32Option::Qtrv,
                                                   0x10000,
                                                   0xFF,
                                                   0x8000,
                                                   false,
                                                   {{0x1200, 0xFCFD}},
                                                   0xFCFE,
                                                   std::nullopt},
                                           Artfall{"service CAN",
                                                   Abbildart::ServiceCan,
                                                   0,
                                                   Stm32Option::Qtrv,
                                                   0x20000,
                                                   0xFF,
                                                   0x8000,
                                                   true,
                                                   {{0x0, 0x1FFFD}},
                                                   0x1FFFE,
                                                   0x1FFFC},
                                           Artfall{"Cleanmodul",
                                                   Abbildart::Cleanmodul,
                                                   53,
                                                   Stm32Option::Qtrv,
                                                   0x10000,
                                                   0xFF,
                                                   0x8000,
                                                   false,
                                                   {{0x1600, 0xF8FD}},
                                                   0xF8FE,
                                                   std::nullopt},
                                           Artfall{"drive module",
                                                   Abbildart::Zapi,
                                                   0,
                                                   Stm32Option::Qtrv,
                                                   0x20000,
                                                   0x00,
                                                   0x8000,
                                                   true,
                                                   {{0x2000, 0x203F}, {0x2042, 0x1FFFF}},
                                                   std::nullopt,
                                                   std::nullopt},
                                           Artfall{"STM32 conventional",
                                                   Abbildart::HeadStm32,
                                                   0,
                                                   Stm32Option::Konventionell,
                                                   0x80000,
                                                   0xFF,
                                                   0x60000,
                                                   true,
                                                   {{0x5000, 0x7FFFD}},
                                                   0x7FFFE,
                                                   0x7FFFC},
                                           Artfall{"STM32 conventional to QTRV",
                                                   Abbildart::HeadStm32,
                                                   0,
                                                   Stm32Option::KonvNachQtrv,
                                                   0x80000,
                                                   0xFF,
                                                   0x60000,
                                                   true,
                                                   {{0x5000, 0x7FFFD}},
                                                   0x7FFFE,
                                                   0x7FFFC},
                                           Artfall{"STM32 QTRV",
                                                   Abbildart::HeadStm32,
                                                   0,
                                                   Stm32Option::Qtrv,
                                                   0x80000,
                                                   0xFF,
                                                   0x60000,
                                                   true,
                                                   {{0x5000, 0x57FF}, {0xA000, 0x7FFFD}},
                                                   0x7FFFE,
                                                   0x7FFFC}),
                         testsupport::FallName());

// Checks where each kind places its copied blocks, comparing source and destination within the
// finished image. The destinations lie inside the summed regions, so a copy made after summing
// would leave a sum that no longer fits.
TEST(FirmwareImageTest, RelocationsCopyTheirSourceBeforeTheSum) {
    // Cleanmodul: the boot block twice, the copy inside the sum.
    const Konvertierung clean = firmware::IntelHexKonvertieren(
        Abbildart::Cleanmodul, Quellbytes(samples::SampleSource(Abbildart::Cleanmodul, 52)));
    ASSERT_TRUE(clean.ok);
    // The 0x1600 bytes from the start land at 0xD800 to 0xEDFF. The original lies below the summed
    // region, which starts at 0x1600, so the boot block enters the sum through its copy alone.
    EXPECT_TRUE(std::equal(clean.abbild.begin(), clean.abbild.begin() + 0x1600,
                           clean.abbild.begin() + 0xD800));
    EXPECT_EQ(firmware::CleanmodulAbbildVersion(clean.abbild), 52);

    // CAN service module: 2,047 bytes from 0x3F000, the 2,048th stays fill.
    samples::SourceData can = samples::SampleData(Abbildart::ServiceCan);
    // Fills source bytes 0x3F7F0 to 0x3F7FF, across the end of the copied block. 0x3F7FE is byte
    // 2,047 and arrives at 0x1F7FE; 0x3F7FF is the next one and must not arrive, so 0x1F7FF keeps
    // its 0xFF. Without this data the limit could not be told from fill.
    can.Put(0x3F7F0, samples::Bytes(16, 0x5A));
    const Konvertierung k = Konvertiere(Abbildart::ServiceCan, can);
    ASSERT_TRUE(k.ok) << k.meldung;
    EXPECT_EQ(k.abbild[0x1F000], 'S');
    EXPECT_EQ(k.abbild[0x1F7FE], 0x5A);
    EXPECT_EQ(k.abbild[0x1F7FF], 0xFF);

    // STM32: the options copy the boot block to different places.
    const samples::SourceData stm = samples::SampleData(Abbildart::HeadStm32);
    // Both conversions start from the same data, so differences between the images come from the
    // option. The conventional copy fills 0x78000 to 0x7CFFF. The QTRV copy fills 0x76000 to
    // 0x7AFFF, which leaves room right behind it for the second block, 0x7B000 to 0x7F7FF.
    const Konvertierung konv = Konvertiere(Abbildart::HeadStm32, stm, Stm32Option::Konventionell);
    const Konvertierung qtrv = Konvertiere(Abbildart::HeadStm32, stm, Stm32Option::Qtrv);
    ASSERT_TRUE(konv.ok && qtrv.ok);
    EXPECT_TRUE(std::equal(konv.abbild.begin(), konv.abbild.begin() + 0x5000,
                           konv.abbild.begin() + 0x78000));
    EXPECT_TRUE(std::equal(qtrv.abbild.begin(), qtrv.abbild.begin() + 0x5000,
                           qtrv.abbild.begin() + 0x76000));
    EXPECT_TRUE(std::equal(qtrv.abbild.begin() + 0x5800, qtrv.abbild.begin() + 0xA000,
                           qtrv.abbild.begin() + 0x7B000));
}

// Measures what one source byte adds to the sum by converting before and after changing it. The
// difference shows how often the byte is counted, without knowing either total.
TEST(FirmwareImageTest, TheQtrvSumLeavesOutTheRegionItCopies) {
    samples::SourceData stm = samples::SampleData(Abbildart::HeadStm32);
    // Both reference images must be built before the Put below, since that changes the same source
    // object.
    const Konvertierung vorher = Konvertiere(Abbildart::HeadStm32, stm, Stm32Option::Qtrv);
    const Konvertierung vorherKonv =
        Konvertiere(Abbildart::HeadStm32, stm, Stm32Option::KonvNachQtrv);
    // A byte in 0x5800..0x9FFF also lands in the copy at 0x7B000 and beyond.
    stm.Put(0x6000, samples::Bytes{0x01});
    // Source byte 0x6000 lies 0x800 into the copied part, so it appears again at 0x7B800.
    const Konvertierung nachher = Konvertiere(Abbildart::HeadStm32, stm, Stm32Option::Qtrv);
    const Konvertierung nachherKonv =
        Konvertiere(Abbildart::HeadStm32, stm, Stm32Option::KonvNachQtrv);
    ASSERT_TRUE(vorher.ok && nachher.ok && vorherKonv.ok && nachherKonv.ok);
    // QTRV sums the copy only; conventional-to-QTRV sums both places.
    const auto einmal = static_cast<std::uint16_t>(nachher.pruefsumme - vorher.pruefsumme);
    // The byte goes from fill 0xFF to 0x01 at an even offset, so it is the low byte of its word
    // and changes the sum by -254, which is 0xFF02. Counted twice it gives -508, or 0xFE04. This
    // relies on the sample writing nothing at 0x6000.
    EXPECT_EQ(einmal, static_cast<std::uint16_t>(0x01 - 0xFF));
    EXPECT_EQ(static_cast<std::uint16_t>(nachherKonv.pruefsumme - vorherKonv.pruefsumme),
              static_cast<std::uint16_t>(2 * einmal));
}

// Names one byte of a kind's identification fields; the test overwrites it and expects the
// conversion to be refused.
struct Kennungsfall {
    const char* name;
    Abbildart art;
    std::size_t offset;
};
void PrintTo(const Kennungsfall& f, std::ostream* os) { *os << f.name; }

class IdentificationTest : public ::testing::TestWithParam<Kennungsfall> {};

// Spoils a single identification byte in otherwise valid data. Comparing the exact message shows
// that the identification check refused it and not some other error, and the empty image shows
// that a refused conversion hands out no partial result.
TEST_P(IdentificationTest, AWrongFieldWritesNoImage) {
    const Kennungsfall& f = GetParam();
    samples::SourceData d = samples::SampleData(f.art, f.art == Abbildart::HeadPic ? 0xDF : 0);
    // 0x42 only works as a wrong value while it differs from what the field must hold. A new row
    // needs an offset where that is true.
    d.Put(f.offset, samples::Bytes{0x42});
    const Konvertierung k = Konvertiere(f.art, d);
    EXPECT_FALSE(k.ok);
    EXPECT_EQ(k.meldung, text::kBootblock);
    EXPECT_TRUE(k.abbild.empty());
}

// The head's 0x08 lies below its summed region, which starts at 0x1600, so no checksum would
// notice a change there. The drive module has no row here; its refusal is tested through its
// stored sum below.
INSTANTIATE_TEST_SUITE_P(
    Kinds, IdentificationTest,
    ::testing::Values(Kennungsfall{"head 0x167E", Abbildart::HeadPic, 0x167E},
                      Kennungsfall{"head 0x08", Abbildart::HeadPic, 0x08},
                      Kennungsfall{"service 0x00", Abbildart::ServiceConventional, 0x00},
                      Kennungsfall{"CAN 0x1FFFA", Abbildart::ServiceCan, 0x1FFFA},
                      Kennungsfall{"Cleanmodul 0x185C", Abbildart::Cleanmodul, 0x185C},
                      Kennungsfall{"STM32 0x7FFFA", Abbildart::HeadStm32, 0x7FFFA}),
    testsupport::FallName());

// The drive module brings its checksum along in the source, and the converter compares it with its
// own result. The word at 0x2040 is outside both summed ranges, so changing it leaves the computed
// sum alone and only the comparison can fail.
TEST(FirmwareImageTest, TheDriveModulesStoredSumMustMatchInBothBytes) {
    const samples::SourceData gut = samples::SampleData(Abbildart::Zapi);
    // The lookup needs a block of the sample data that starts exactly at 0x2040; at() throws if
    // there is none.
    const auto gespeichert = gut.bytes.at(0x2040);
    for (int byte : {0, 1}) {
        samples::SourceData d = gut;
        samples::Bytes falsch = gespeichert;
        // Flipping one bit always yields a different value. Each pass spoils just one of the two
        // bytes, so a comparison that looked at only half of the word would fail one of them.
        falsch[static_cast<std::size_t>(byte)] ^= 0x01;
        d.Put(0x2040, falsch);
        EXPECT_EQ(Konvertiere(Abbildart::Zapi, d).meldung, text::kCrcFehler) << byte;
    }
}

// The download's check of an image by the sum it carries, per kind and STM32 option.
struct Summenfall {
    const char* name;
    Abbildart art;
    int variante;
    Stm32Option option;
    std::vector<std::size_t> gezaehlt;    // bytes inside the summed region (or the sum itself)
    std::vector<std::size_t> ungezaehlt;  // bytes the sum leaves out
};
void PrintTo(const Summenfall& f, std::ostream* os) { *os << f.name; }

// Shares the image builder among the three tests below: the untouched image fits, a counted byte
// breaks it, and an uncounted one does not.
class ImageSumCheckTest : public ::testing::TestWithParam<Summenfall> {
protected:
    static firmware::Bytes Bild(const Summenfall& f) {
        const Konvertierung k = firmware::IntelHexKonvertieren(
            f.art, Quellbytes(samples::SampleSource(f.art, f.variante)), f.option);
        // GoogleTest's ASSERT macros need a function returning void, so a failed conversion is
        // only recorded here and the function still returns.
        EXPECT_TRUE(k.ok) << k.meldung;
        return k.abbild;
    }
};

TEST_P(ImageSumCheckTest, TheConvertersImageFitsItsSum) {
    // The check receives the kind and the image but not the STM32 option. Images made with each of
    // the three options must therefore be accepted from their bytes alone.
    EXPECT_TRUE(firmware::PruefsummeStimmt(GetParam().art, Bild(GetParam())));
}

TEST_P(ImageSumCheckTest, OneByteChangedInsideTheRegionIsCaught) {
    const Summenfall& f = GetParam();
    const firmware::Bytes gut = Bild(f);
    for (std::size_t o : f.gezaehlt) {
        // Tries the lowest and the highest bit. One flip moves a byte sum by 1 or 128 and a word
        // sum by at most 0x8000, never by a multiple of 65536, so the change cannot vanish in the
        // 16-bit sum.
        for (std::uint8_t aenderung : {0x01, 0x80}) {
            // Each change starts from a fresh copy, so that two changes can never cancel each
            // other out.
            firmware::Bytes b = gut;
            b[o] ^= aenderung;
            EXPECT_FALSE(firmware::PruefsummeStimmt(f.art, b)) << std::hex << o;
        }
    }
}

TEST_P(ImageSumCheckTest, BytesTheSumLeavesOutChangeNothing) {
    const Summenfall& f = GetParam();
    firmware::Bytes b = Bild(f);
    // All listed bytes are changed in one image. For the STM32 and CAN kinds this includes the
    // markers, so the check must count their fixed values and not what the image holds there.
    for (std::size_t o : f.ungezaehlt) b[o] ^= 0x5A;
    EXPECT_TRUE(firmware::PruefsummeStimmt(f.art, b));
}

// The offsets sit on both sides of the region borders, where an off-by-one would show: 0x15FF is
// free and 0x1600 counted, 0x1DFFF still belongs to the sum and 0x1E000 no longer does. Offset
// 0x5800 is counted for conventional-to-QTRV but not for QTRV. When a region changes, these lists
// must change along with the ranges in the Artfall table.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageSumCheckTest,
    ::testing::Values(
        // The head's end byte sets the region: changed, the sum is looked for elsewhere.
        Summenfall{"head ending 0xDF",
                   Abbildart::HeadPic,
                   0xDF,
                   Stm32Option::Qtrv,
                   {0x1600, 0x161F, 0x1680, 0x10000, 0x1DFFD, 0x1DFFE, 0x1DFFF},
                   {0x0000, 0x15FF, 0x1E000, 0x1FFFF}},
        Summenfall{"head ending 0xBF",
                   Abbildart::HeadPic,
                   0xBF,
                   Stm32Option::Qtrv,
                   {0x1600, 0x161F, 0x1BFFD, 0x1BFFE},
                   {0x0100, 0x1C000, 0x1DFFE}},
        Summenfall{"service conventional",
                   Abbildart::ServiceConventional,
                   0,
                   Stm32Option::Qtrv,
                   {0x1200, 0x8000, 0xFCFD, 0xFCFF},
                   {0x0000, 0x0100, 0x11FF, 0xFD00}},
        Summenfall{"service CAN",
                   Abbildart::ServiceCan,
                   0,
                   Stm32Option::Qtrv,
                   {0x00000, 0x1F000, 0x1FFE0, 0x1FFFB, 0x1FFFE},
                   {0x1FFFC, 0x1FFFD}},
        Summenfall{"Cleanmodul",
                   Abbildart::Cleanmodul,
                   53,
                   Stm32Option::Qtrv,
                   {0x1600, 0xD800, 0xF8F0, 0xF8FD, 0xF8FE},
                   {0x0000, 0x15FF, 0xF900, 0xFFFF}},
        Summenfall{"drive module",
                   Abbildart::Zapi,
                   0,
                   Stm32Option::Qtrv,
                   {0x2000, 0x2041, 0x2100, 0x1FFFF},
                   {0x0000, 0x1FFF}},
        Summenfall{"STM32 conventional",
                   Abbildart::HeadStm32,
                   0,
                   Stm32Option::Konventionell,
                   {0x5000, 0x6000, 0x78000, 0x7FFF0, 0x7FFFF},
                   {0x0000, 0x4FFF, 0x7FFFC, 0x7FFFD}},
        Summenfall{"STM32 conventional to QTRV",
                   Abbildart::HeadStm32,
                   0,
                   Stm32Option::KonvNachQtrv,
                   {0x5000, 0x5800, 0x9FFF, 0x76000, 0x7FFFE},
                   {0x0000, 0x7FFFC}},
        // The QTRV region leaves out the part it copies to 0x7B000.
        Summenfall{"STM32 QTRV",
                   Abbildart::HeadStm32,
                   0,
                   Stm32Option::Qtrv,
                   {0x5000, 0x57FF, 0xA000, 0x7B000, 0x7FFFE},
                   {0x0000, 0x5800, 0x9FFF, 0x7FFFD}}),
    testsupport::FallName());

// A truncated image must be refused and not read past its end.
TEST(FirmwareImageTest, AnImageTooShortForItsRegionDoesNotFit) {
    const std::string quelle = samples::SampleSource(Abbildart::HeadPic, 0xDF);
    firmware::Bytes b =
        firmware::IntelHexKonvertieren(Abbildart::HeadPic, Quellbytes(quelle)).abbild;
    // With end byte 0xDF the sum occupies 0x1DFFE and 0x1DFFF. This size keeps the first of them
    // and cuts the second, the smallest cut that makes the word incomplete.
    b.resize(0x1DFFF);
    EXPECT_FALSE(firmware::PruefsummeStimmt(Abbildart::HeadPic, b));
    // 0x100 bytes end long before the STM32 region begins at 0x5000, so here not even the start of
    // the region exists.
    EXPECT_FALSE(firmware::PruefsummeStimmt(Abbildart::HeadStm32, firmware::Bytes(0x100, 0xFF)));
}

// The sum is written as it lies in memory: 0x1234 becomes 3412, and 0x00AB becomes AB00 with its
// zeros kept. Month and day are padded to two digits, so March gives 03.
TEST(FirmwareImageTest, NamesCarryTheDateAndTheSumLowByteFirst) {
    const platform::CalendarDate datum{2026, 3, 12};
    EXPECT_EQ(firmware::AbbildName("kopf", datum, 0x1234), "kopf(20260312)CS3412.PIC");
    EXPECT_EQ(firmware::AbbildName("a b", {2031, 11, 5}, 0x00AB), "a b(20311105)CSAB00.PIC");
    // The base name ends at the first dot, so both .final and .hex are dropped, while the space
    // stays. A name without a dot comes back unchanged.
    EXPECT_EQ(firmware::BasisNameVon("kopf v2.final.hex"), "kopf v2");
    EXPECT_EQ(firmware::BasisNameVon("ohne"), "ohne");
}

}  // namespace
