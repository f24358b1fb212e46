// Applying a language: a flag click reads the language's file from its folder and shows its
// texts decoded in the language's code page.
#include <string>

#include "tests/shell/shell_fixture.h"
#include "tests/support/case_names.h"

namespace {

struct Sprachfall {
    const char* name;
    int flagge;
    const char* datei;   // below the language root
    const char* utf8;    // what the bytes B9 F0 FE read as in the language's code page
};

void PrintTo(const Sprachfall& f, std::ostream* os) { *os << f.name; }

class LanguageCodePageTest : public ShellTest, public ::testing::WithParamInterface<Sprachfall> {};

// The German file with the caption of the file menu replaced by three bytes that every code page
// of the tool reads differently.
TEST_P(LanguageCodePageTest, TheFlagShowsTheLanguagesTextsInItsCodePage) {
    const Sprachfall& f = GetParam();
    const std::string deutsch = ReadText(Wurzel() / "language/deutsch/formular.dsch");
    home.Put(std::filesystem::path("drive_c/Quorvell/Zorvik_Service/language") / f.datei,
             deutsch + "1;\"F\";20;\"\xB9\xF0\xFE\"\n");
    Starten();
    Haupt().ImageFlagge[f.flagge].ClickByUser();
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kFalsch);
    EXPECT_EQ(Haupt().mnuDatei.Caption(), f.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageCodePageTest,
    ::testing::Values(Sprachfall{"French", 2, "franzoesisch/formular.franz", "¹ðþ"},
                      Sprachfall{"Finnish", 10, "finnisch/formular.fin", "¹ðþ"},
                      Sprachfall{"Polish", 11, "polnisch/formular.poln", "ąđţ"},
                      Sprachfall{"Hungarian", 12, "ungarisch/formular.ung", "ąđţ"},
                      Sprachfall{"Romanian", 13, "rumaenisch/formular.rum", "ąđţ"},
                      Sprachfall{"Czech", 14, "tschechisch/formular.tsch", "ąđţ"},
                      Sprachfall{"Turkish", 15, "tuerkisch/formular.tuerk", "¹ğş"},
                      Sprachfall{"Greek", 16, "griechisch/formular.greek", "Ήπώ"},
                      Sprachfall{"Russian", 17, "russisch/formular.rus", "№рю"}),
    testsupport::FallName());

}  // namespace
