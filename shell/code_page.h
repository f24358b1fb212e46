#pragma once
// The single-byte code pages of the language files and their decoding to UTF-8.
//
// A language file holds one byte per character in the Windows code page of its language. The
// field reader and the parser count and compare bytes; a text is turned into UTF-8 only when it
// is applied, with the code page of the language being loaded, so a text kept from an earlier
// language keeps the decoding it was applied with.
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

enum class Codepage : std::uint16_t {
    Windows1250 = 1250,  // Central European: Polish, Hungarian, Romanian, Czech
    Windows1251 = 1251,  // Cyrillic: Russian
    Windows1252 = 1252,  // Western European
    Windows1253 = 1253,  // Greek
    Windows1254 = 1254,  // Turkish
};

// The character a byte stands for; bytes below 0x80 are ASCII. A byte the code page leaves
// undefined gives U+FFFD.
char32_t ZeichenVon(std::uint8_t byte, Codepage seite);

// False for the few bytes a code page leaves undefined (such as 0x81 in Windows-1252).
bool ZeichenDefiniert(std::uint8_t byte, Codepage seite);

// The bytes of a text in the code page, as UTF-8.
std::string NachUtf8(std::string_view bytes, Codepage seite);

// True when the bytes are written in UTF-8 rather than a code page: valid UTF-8 throughout with
// at least one character of several bytes. Text of a code page is practically never that (its
// letters above 0x7F would have to come in exact lead and follow byte pairs), while a file an
// editor saved as UTF-8 always is.
bool InUtf8Geschrieben(std::string_view bytes);

// A file an editor saved as UTF-8, written back in the code page: each character becomes the
// byte the code page has for it. A character the code page lacks cannot be read as the file
// means it: the bytes then end before the line that holds it, and `vollstaendig` is false.
struct Codepagetext {
    std::string bytes;
    bool vollstaendig = true;
};
Codepagetext AusUtf8(std::string_view utf8, Codepage seite);

}  // namespace shell
