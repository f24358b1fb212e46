// A bad language file at start-up: the message the box shows, whether the file could supply its
// own text or not, and the tool running on after it.
#include "shell/bad_language_file_text.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/language_table.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace einstellung = shell::einstellung;

class BadLanguageFileTest : public ShellTest {
protected:
    // Read in binary so that the bytes come back unchanged and a case differs from the installed
    // file only by what it puts in front. A file that cannot be opened gives an empty string, not
    // an error.
    std::string Datei(const std::string& relativ) const {
        std::ifstream in(Wurzel() / "language" / relativ, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

struct Sprachdateifall {
    const char* name;
    int sprache;
    std::string datei;  // the language file of that language
    std::string text;   // what the box shows
    bool okKnopf;
};

TEST_F(BadLanguageFileTest, TheBoxShowsATextAndTheToolRunsOn) {
    const std::string deutsch = Datei("deutsch/formular.dsch");
    const std::string englisch = Datei("englisch/formular.eng");
    // A record whose last field is 300 characters long. Where it stands decides the text: with
    // record 28 ahead of it the box shows that record's text, while whatever follows the long
    // field no longer counts.
    const std::string zuLang = "1;\"M\";1;\"" + std::string(300, 'x') + "\"\n";
    const std::string eigenerText = "1;\"M\";28;\"Eigener Text\"\n";
    const std::string builtIn = "Die Sprachdatei ist fehlerhaft!";
    // The OK button is expected exactly where the built-in text is shown; the one case with its
    // own text expects a box without it.
    const std::vector<Sprachdateifall> faelle = {
        {"ByteOrderMark", 0, "\xEF\xBB\xBF" + deutsch, builtIn, true},
        {"BadFirstLine", 0, "kaputt\n" + deutsch, builtIn, true},
        {"FewerThanEightRecords", 0, "1;\"M\";1;\"a\"\n1;\"M\";2;\"b\"\n1;\"M\";3;\"c\"\n", builtIn,
         true},
        {"LongFieldBeforeItsOwnText", 0, zuLang + deutsch, builtIn, true},
        {"LongFieldAfterItsOwnText", 0, eigenerText + zuLang + deutsch, "Eigener Text", false},
        {"EnglishByteOrderMark", 1, "\xEF\xBB\xBF" + englisch, "The language file is corrupt!",
         true},
    };
    for (const Sprachdateifall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EigenesProgramm programm(Installationsbaum());
        const char* pfad = fall.sprache == 0 ? "deutsch/formular.dsch" : "englisch/formular.eng";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Start() runs.
        std::ofstream(programm.home.path() / "drive_c/Quorvell/Zorvik_Service/language" / pfad,
                      std::ios::binary)
            << fall.datei;
        programm.EinstellungSetzen(einstellung::kLandesSprache, std::to_string(fall.sprache));
        shell::Anwendung& a = programm.A();

        std::string gezeigt;
        bool okKnopf = false;
        ui::Color farbe = 0;
        // Registered before Start(), because the box comes up and is answered within that call;
        // the checks after it read what was noted here.
        programm.loop.When(
            [&] {
                return a.Erstellt<shell::frmMeldung>() && a.Fenster<shell::frmMeldung>().Visible();
            },
            [&] {
                shell::frmMeldung& box = a.Fenster<shell::frmMeldung>();
                gezeigt = box.Labelmeldung.Caption();
                okKnopf = box.Button[0].Visible() && box.Button[0].Enabled();
                farbe = box.Labelmeldung.BackColor();
                // Without a usable OK button the title bar is the way to close the box.
                if (okKnopf) {
                    box.Button[0].ClickByUser();
                } else {
                    box.CloseByUser();
                }
            });
        a.Start();

        EXPECT_EQ(gezeigt, fall.text);
        EXPECT_EQ(okKnopf, fall.okKnopf);
        // farbe starts at 0, so a box that never appeared fails here too.
        EXPECT_EQ(farbe, ui::Rgb(255, 144, 128));
        EXPECT_EQ(a.P().sprache.SprachdateiFehler, state::kWahr);
        EXPECT_EQ(a.P().shell.ProgrammEnde, 0);
        EXPECT_TRUE(a.Fenster<shell::frmService>().Visible());
        EXPECT_FALSE(a.Fenster<shell::frmMeldung>().Visible());
    }
}

TEST(BadLanguageFileTextTest, EveryLanguageHasItsOwnAndOtherIndexesGetTheGermanOne) {
    // Equal texts collapse in the set, so its size reaches the number of languages only if no two
    // share a text.
    std::set<std::string_view> texte;
    for (int sprache = 0; sprache < shell::kSprachenAnzahl; ++sprache) {
        texte.insert(shell::FehlerhafteSprachdateiText(sprache));
    }
    EXPECT_EQ(texte.size(), static_cast<std::size_t>(shell::kSprachenAnzahl));
    // As the texts are distinct, 18 can match index 0 only by lying outside the table.
    EXPECT_EQ(shell::FehlerhafteSprachdateiText(18), shell::FehlerhafteSprachdateiText(0));
    EXPECT_EQ(shell::FehlerhafteSprachdateiText(-1), shell::FehlerhafteSprachdateiText(0));
}

}  // namespace
