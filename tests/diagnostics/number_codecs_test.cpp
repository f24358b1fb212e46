// The two stored forms of the serial and material numbers.
#include "diagnostics/number_codecs.h"

#include <gtest/gtest.h>

#include <vector>

namespace diagnosticstest {
namespace {

using Codebytes = std::vector<std::uint8_t>;

// The text form stores one byte per character, separators included, so the eleven characters of
// 1.234-567.8 give eleven bytes.
TEST(NumberCodecsTest, TextForm) {
    const Codebytes material{0x31, 0x2E, 0x32, 0x33, 0x34, 0x2D, 0x35, 0x36, 0x37, 0x2E, 0x38};
    EXPECT_EQ(diagnostics::ZeichenAusText("1.234-567.8"), material);
    EXPECT_EQ(diagnostics::ZeichenAusText("123456"),
              (Codebytes{0x31, 0x32, 0x33, 0x34, 0x35, 0x36}));
    EXPECT_EQ(diagnostics::NummerAusZeichen(material), "1.234-567.8");
    // Reading drops leading blanks but keeps a trailing one; a field of blanks alone gives the
    // empty text.
    EXPECT_EQ(diagnostics::NummerAusZeichen(Codebytes{' ', ' ', '4', '2', ' '}), "42 ");
    EXPECT_EQ(diagnostics::NummerAusZeichen(Codebytes{' ', ' '}), "");
}

struct DravlonFall {
    const char* name;
    Codebytes seriell;  // four bytes read at 44
    std::uint32_t serie;
    Codebytes material;  // four bytes at 105
    const char* text;
    bool umkehrbar;  // the bytes come back from the number
};

TEST(NumberCodecsTest, DravlonBinaryAndBcd) {
    // The serial number is the low 20 bits of the first three bytes, low byte first: 40 E2 F1
    // gives F1E240, cut to 1E240, which is 123456. The fourth byte does not count, as the 77
    // shows. The material number has one decimal digit per half byte; for the erased bytes, 15 at
    // each of eight decimal places adds up to 166666665, whose first eight digits are the expected
    // text.
    const DravlonFall faelle[] = {
        {"sample",
         {0x40, 0xE2, 0xF1, 0x00},
         123456,
         {0x12, 0x34, 0x56, 0x78},
         "1.234-567.8",
         false},
        {"leading zeros",
         {0x40, 0xE2, 0x01, 0x77},
         123456,
         {0x00, 0x12, 0x34, 0x56},
         "0.012-345.6",
         true},
        {"read sample", {0x00, 0x00, 0x00, 0x00}, 0, {0x01, 0x23, 0x45, 0x67}, "0.123-456.7", true},
        {"erased",
         {0xFF, 0xFF, 0xFF, 0xFF},
         1048575,
         {0xFF, 0xFF, 0xFF, 0xFF},
         "1.666-666.6",
         false},
    };
    for (const DravlonFall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(diagnostics::DravlonSeriennummer(f.seriell), f.serie);
        EXPECT_EQ(diagnostics::DravlonMaterialnummer(f.material), f.text);
        if (f.umkehrbar) {
            const auto drei = diagnostics::DravlonSeriennummerBytes(f.serie);
            EXPECT_EQ(Codebytes(drei.begin(), drei.end()),
                      Codebytes(f.seriell.begin(), f.seriell.begin() + 3));
        }
        // The sample's serial bytes cannot come back, since the F of F1 is not part of the number,
        // but its material bytes hold plain digits and do.
        if (f.umkehrbar || std::string(f.name) == "sample") {
            const auto bcd = diagnostics::DravlonMaterialnummerBytes(f.text);
            EXPECT_EQ(Codebytes(bcd.begin(), bcd.end()), f.material);
        }
    }
    const auto sample = diagnostics::DravlonSeriennummerBytes(123456);
    EXPECT_EQ(Codebytes(sample.begin(), sample.end()), (Codebytes{0x40, 0xE2, 0x01}));
    // 999999 is F423F in hexadecimal and fits the 20 bits; the writer gives three bytes, so a zero
    // fills the fourth.
    const auto hoechste = diagnostics::DravlonSeriennummerBytes(999999);
    EXPECT_EQ(diagnostics::DravlonSeriennummer(Codebytes{hoechste[0], hoechste[1], hoechste[2], 0}),
              999999U);
}

TEST(NumberCodecsTest, AnEntryIsCompleteWithoutPrompts) {
    EXPECT_TRUE(diagnostics::EingabeVollstaendig("1.234-567.8"));
    EXPECT_TRUE(diagnostics::EingabeVollstaendig("654321"));
    EXPECT_FALSE(diagnostics::EingabeVollstaendig("1.234-567._"));
    EXPECT_FALSE(diagnostics::EingabeVollstaendig("_54321"));
    // Separators and leading zeros add nothing to the value.
    EXPECT_EQ(diagnostics::Ziffernwert("0.012-345.6"), 123456U);
}

}  // namespace
}  // namespace diagnosticstest
