// The language slot a display-text file is loaded into, and the files that would land in
// another language's slot.
#include "firmware/single_controller/language_slot.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/case_names.h"

namespace {

// Checks how a display-text file is matched to a language slot: the number leading its name picks
// the slot, while its length and the machine type help decide whether it is accepted. Each row
// pairs a file name, length and type with the expected verdict. The parameterised test asks for
// that verdict first and goes on to the slot and its start address only for a file that fits.
struct Slotfall {
    std::string name;
    std::string datei;
    std::size_t laenge;
    int typ;
    bool passt;
    int slot;               // when it fits
    std::uint16_t adresse;  // when it fits
    friend void PrintTo(const Slotfall& f, std::ostream* os) { *os << f.name; }
};

class LanguageSlotTest : public ::testing::TestWithParam<Slotfall> {};

TEST_P(LanguageSlotTest, PlacesTheFileInItsSlotOrRefusesIt) {
    const Slotfall& f = GetParam();
    EXPECT_EQ(firmware::TextdateiPasst(f.datei, f.laenge, f.typ), f.passt);
    // Refused rows carry 0 for slot and address as mere fillers, so the checks below must not run
    // for them.
    if (!f.passt) return;
    ASSERT_EQ(firmware::Sprachslot(f.datei), f.slot);
    // Addresses count 64-byte blocks. A 2048-byte slot spans 32 of them, so slot 7 of type 31
    // starts at 0x5000 + 7 * 32 = 0x50E0; types 34 and 35 step by 64 blocks.
    EXPECT_EQ(firmware::Textblockadresse(f.slot, f.typ), f.adresse);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LanguageSlotTest,
    ::testing::Values(
        Slotfall{"first slot", "00_A_GB.T_hex", 2048, 30, true, 0, 0x5000},
        Slotfall{"second slot of a small model", "02_A_F.hex", 2048, 33, true, 2, 0x5040},
        Slotfall{"second slot of the t21f", "02_A_F.hex", 4096, 34, true, 2, 0x5080},
        Slotfall{"last slot of the t310f", "20_B_X.hex", 2048, 35, true, 20, 0x5000 + 20 * 64},
        Slotfall{"one digit", "7_B_S.hex", 2048, 31, true, 7, 0x5000 + 7 * 32},
        Slotfall{"no number in the name", "A_GB.hex", 2048, 30, false, 0, 0},
        Slotfall{"a number past the last slot", "25_A_GB.hex", 2048, 30, false, 0, 0},
        Slotfall{"a long run of digits", "00000000000000000000000000099_A.hex", 2048, 30, false, 0,
                 0},
        Slotfall{"shorter than a slot", "01_A_D.hex", 2047, 30, false, 0, 0},
        Slotfall{"longer than a small model's slot", "01_A_D.hex", 2049, 32, false, 0, 0},
        Slotfall{"fills the t21f's slot", "01_A_D.hex", 4096, 34, true, 1, 0x5040},
        Slotfall{"longer than the t310f's slot", "01_A_D.hex", 4097, 35, false, 0, 0}),
    testsupport::FallName{});

}  // namespace
