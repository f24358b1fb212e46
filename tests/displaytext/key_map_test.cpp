// The editors' German keyboard: (key, shift state) to a display byte, and a typed character
// back to the German key that produces it.
#include "displaytext/key_map.h"

#include <gtest/gtest.h>

namespace key_map_test {

using displaytext::kAltGr;
using displaytext::kOhneUmschalt;
using displaytext::kUmschalt;

struct Tastenfall {
    int taste;
    int umschalt;
    int zeichen;  // -1: the key changes nothing
};

TEST(EditorKeyMapTest, TurnsKeysIntoDisplayBytes) {
    // Only the three named shift states produce characters; 'A' with state 2, 3 or 4 gives
    // nothing. Shifted umlaut keys give nothing either, while the space bar still gives a space
    // with AltGr.
    const Tastenfall faelle[] = {
        {'A', kOhneUmschalt, 'a'}, {'Z', kUmschalt, 'Z'},  {'3', kUmschalt, 127},
        {'Q', kAltGr, '@'},        {'M', kAltGr, 181},     {'E', kAltGr, -1},
        {'0', kAltGr, '}'},        {'7', kAltGr, '{'},     {'1', kAltGr, -1},
        {186, kOhneUmschalt, 252}, {186, kUmschalt, -1},   {192, kUmschalt, -1},
        {222, kUmschalt, -1},      {220, kOhneUmschalt, -1}, {220, kUmschalt, 176},
        {187, kAltGr, '~'},        {191, kUmschalt, '\''}, {219, kOhneUmschalt, 223},
        {226, kUmschalt, '>'},     {32, kAltGr, ' '},      {'A', 2, -1},
        {'A', 4, -1},              {'A', 3, -1},           {37, kOhneUmschalt, -1},
    };
    for (const Tastenfall& f : faelle) {
        const auto z = displaytext::ZeichenVonTaste(f.taste, f.umschalt);
        // An empty result is mapped to -1, which is no display byte, so one comparison covers both
        // outcomes.
        EXPECT_EQ(z ? *z : -1, f.zeichen) << f.taste << " shift " << f.umschalt;
    }
}

TEST(EditorKeyMapTest, TurnsTypedCharactersBackIntoGermanKeys) {
    struct Rueckfall {
        char32_t zeichen;
        int taste;
        int umschalt;
    };
    // The characters are Unicode here, not display bytes: '§' leads to shifted '3', the key whose
    // display byte is 127 in the test above.
    const Rueckfall faelle[] = {
        {U'§', '3', kUmschalt}, {U'@', 'Q', kAltGr},     {U'µ', 'M', kAltGr},
        {U'z', 'Z', kOhneUmschalt}, {U'Y', 'Y', kUmschalt}, {U'°', 220, kUmschalt},
        {U'ß', 219, kOhneUmschalt}, {U'?', 219, kUmschalt}, {U'~', 187, kAltGr},
        {U'#', 191, kOhneUmschalt}, {U'>', 226, kUmschalt}, {U'"', '2', kUmschalt},
    };
    for (const Rueckfall& f : faelle) {
        const auto t = displaytext::TasteVonZeichen(f.zeichen);
        // Stops the test at a character without a key, since the lines below dereference the
        // result.
        ASSERT_TRUE(t) << static_cast<int>(f.zeichen);
        EXPECT_EQ(t->taste, f.taste) << static_cast<int>(f.zeichen);
        EXPECT_EQ(t->umschalt, f.umschalt) << static_cast<int>(f.zeichen);
    }
    // Characters whose German key yields no display byte must be refused, for instance 'Ü' on
    // shifted 186 or '€' on AltGr and 'E'.
    for (char32_t keins : {U'Ü', U'^', U'€', U'|', U'\\', U'é'})
        EXPECT_FALSE(displaytext::TasteVonZeichen(keins)) << static_cast<int>(keins);
}

}  // namespace key_map_test
