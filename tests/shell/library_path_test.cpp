// The path argument the CAN library reads: Windows-1252 bytes ended by "@", or none when the
// library would read another name.
#include "shell/library_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_names.h"

namespace {

// Each row pairs a UTF-8 path with the exact bytes expected, terminator included; nullopt stands
// for a refusal, which differs from an empty byte list.
struct Pfadfall {
    std::string name;
    std::string pfad;
    std::optional<std::vector<std::uint8_t>> bytes;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw content.
    friend void PrintTo(const Pfadfall& f, std::ostream* os) { *os << f.name; }
};

class LibraryPathTest : public ::testing::TestWithParam<Pfadfall> {};

TEST_P(LibraryPathTest, EncodesOrRefuses) {
    EXPECT_EQ(shell::BibliotheksPfad(GetParam().pfad), GetParam().bytes);
}

// The two-character row shrinks from five UTF-8 bytes to three: C3 A4 becomes E4, E2 82 AC becomes
// 80, then the terminator. The last row is a lead byte without its continuation byte.
INSTANTIATE_TEST_SUITE_P(
    Paths, LibraryPathTest,
    ::testing::Values(
        Pfadfall{"plain ASCII", "C:\\a.hex",
                 std::vector<std::uint8_t>{'C', ':', '\\', 'a', '.', 'h', 'e', 'x', '@'}},
        Pfadfall{"umlaut and euro sign", "\xC3\xA4\xE2\x82\xAC",
                 std::vector<std::uint8_t>{0xE4, 0x80, '@'}},
        Pfadfall{"an at sign would end the name early", "a@b.hex", std::nullopt},
        Pfadfall{"a character outside the code page", "\xE6\x97\xA5.hex", std::nullopt},
        Pfadfall{"broken UTF-8", "\xC3", std::nullopt}),
    testsupport::FallName{});

}  // namespace
