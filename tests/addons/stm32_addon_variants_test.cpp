// The equipment rows of the STM32 windows as data: what each preselects from the head bytes of
// addresses 5, 6, 7 and which bits an item writes.
#include "addons/stm32_addon_variants.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Kopf = std::array<std::uint8_t, 3>;

// Checks the rows of the window variants in both directions: Vorwahl turns head bytes into the
// preselected item, and BitsSetzen turns a chosen item back into bits. BitsSetzen changes the
// bytes in place, so each case compares all three bytes and also catches a change to bits that
// belong to other equipment.
struct Bitfall {
    const char* name;
    int zeile;        // row of VarianteZwMedium (0 side broom, 1 ksb, 2 beacon)
    Kopf gelesen;
    int vorwahl;
    int eintrag;      // then written
    bool batterie;    // TypGruppeZW_MediumBat
    Kopf geschrieben;
};

TEST(Stm32AddonVariantsTest, HeadBitsOfTheMediumWindow) {
    // The beacon's item numbers are not its bit values: item 1 sets both bits (0x03), item 2 bit 0
    // (0x01), item 3 bit 1 (0x02) and item 0 clears both, which turns 0xFE into 0xFC.
    const std::vector<Bitfall> faelle = {
        {"side broom: bit 2 decides, 6 follows", 0, {0x04, 0, 0}, 1, 0, false, {0x00, 0, 0}},
        {"side broom: bit 6 alone is not fitted", 0, {0x40, 0, 0}, 0, 1, false, {0x44, 0, 0}},
        {"ksb on a battery model", 1, {0x00, 0x00, 0}, 0, 1, true, {0x88, 0x40, 0}},
        {"ksb elsewhere: no bit 7", 1, {0x00, 0x00, 0}, 0, 1, false, {0x08, 0x40, 0}},
        {"ksb off clears 3, 7 and 6 of byte 6", 1, {0xFF, 0xFF, 0xFF}, 1, 0, true, {0x77, 0xBF, 0xFF}},
        {"beacon both", 2, {0, 0, 0x03}, 1, 2, false, {0, 0, 0x01}},
        {"beacon bit 0 alone", 2, {0, 0, 0x01}, 2, 3, false, {0, 0, 0x02}},
        {"beacon bit 1 alone", 2, {0, 0, 0xFE}, 3, 0, false, {0, 0, 0xFC}},
        {"beacon neither", 2, {0xFF, 0xFF, 0xFC}, 0, 1, false, {0xFF, 0xFF, 0xFF}},
    };
    const auto& zeilen = addons::VarianteZwMedium().zeilen;
    for (const Bitfall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto& z = zeilen[static_cast<std::size_t>(f.zeile)];
        EXPECT_EQ(addons::Vorwahl(z, f.gelesen), f.vorwahl);
        Kopf k = f.gelesen;
        addons::BitsSetzen(z, f.eintrag, f.batterie, k);
        EXPECT_EQ(k, f.geschrieben);
    }
}

TEST(Stm32AddonVariantsTest, TheModelWindowsSwitchOneBitOfByte6Each) {
    const struct {
        const addons::Stm32Variante& v;
        std::vector<std::uint8_t> bits;
    } faelle[] = {{addons::VarianteT350K(), {0x01, 0x02, 0x04}}, {addons::VarianteT24KL(), {0x02}}};
    for (const auto& f : faelle) {
        ASSERT_EQ(f.v.zeilen.size(), f.bits.size());
        for (std::size_t i = 0; i < f.bits.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& z = f.v.zeilen[i];
            // First the row's own bit is the only one set in byte 6, then the only one clear (0x02
            // gives 0xFD), so a row that looked at a neighbouring bit would fail one of the two.
            EXPECT_EQ(addons::Vorwahl(z, Kopf{0xFF, f.bits[i], 0xFF}), 1);
            EXPECT_EQ(addons::Vorwahl(z, Kopf{0xFF, static_cast<std::uint8_t>(~f.bits[i]), 0xFF}), 0);
            Kopf k{0, 0, 0};
            addons::BitsSetzen(z, 1, false, k);
            EXPECT_EQ(k, (Kopf{0, f.bits[i], 0}));
        }
    }
}

}  // namespace
