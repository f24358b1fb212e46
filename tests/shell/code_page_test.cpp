// Decoding the language files' code pages.
#include "shell/code_page.h"

#include <gtest/gtest.h>

namespace {

using shell::Codepage;

// The expected texts are UTF-8 literals, so the source has to be saved and compiled as UTF-8.
// Bytes below 0x80 come out unchanged, as the plain ASCII case shows.
TEST(CodePageTest, DecodesCharactersOfEachPage) {
    struct Fall {
        Codepage seite;
        const char* bytes;
        const char* utf8;
    };
    for (const Fall& f : {
             Fall{Codepage::Windows1252, "\xE4\xF6\xFC\xDF", "äöüß"},
             Fall{Codepage::Windows1252, "\x80", "€"},
             Fall{Codepage::Windows1250, "\xB9\xEA\xB3", "ąęł"},
             Fall{Codepage::Windows1250, "\x8A\xF5", "Šő"},
             Fall{Codepage::Windows1251, "\xC0\xFF", "Ая"},
             Fall{Codepage::Windows1253, "\xC1\xF9", "Αω"},
             Fall{Codepage::Windows1254, "\xFD\xFE\xF0\xDE", "ışğŞ"},
             Fall{Codepage::Windows1251, "plain ASCII", "plain ASCII"},
         }) {
        EXPECT_EQ(shell::NachUtf8(f.bytes, f.seite), f.utf8) << static_cast<int>(f.seite);
    }
}

// Whether a byte is defined is decided for each byte and page: in Windows-1252, 0x81 has no
// character while its neighbour 0x80 is the euro sign. NachUtf8 does not drop an undefined byte;
// one byte gives one U+FFFD.
TEST(CodePageTest, UndefinedBytesBecomeTheReplacementCharacter) {
    EXPECT_FALSE(shell::ZeichenDefiniert(0x81, Codepage::Windows1252));
    EXPECT_TRUE(shell::ZeichenDefiniert(0x80, Codepage::Windows1252));
    EXPECT_FALSE(shell::ZeichenDefiniert(0x98, Codepage::Windows1251));
    EXPECT_EQ(shell::NachUtf8("\x81", Codepage::Windows1252), "\uFFFD");
}

}  // namespace
