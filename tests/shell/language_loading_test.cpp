// Applying a language: a flag click reads the language's file from its folder and shows its
// texts decoded in the language's code page; the choice is kept for the next start; a broken or
// missing file brings its message.
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "shell/bad_language_file_text.h"
#include "shell/code_page.h"
#include "shell/text_file_reader.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/case_names.h"
#include "tests/support/full_medium.h"

namespace {

class LanguageLoadingTest : public ShellTest {
protected:
    // Every box that comes up from now on is closed as a person closes it; its text is kept.
    void BoxenSchliessen() {
        loop.When([this] { return A().Erstellt<shell::frmMeldung>() && Box().Visible(); },
                  [this] {
                      boxen.push_back(Box().Labelmeldung.Caption());
                      Box().CloseByUser();
                      BoxenSchliessen();
                  });
    }
    std::vector<std::string> boxen;
};

// The main window's captions: its title, its labels and its menus.
std::vector<std::string> Beschriftungen(shell::frmService& haupt) {
    std::vector<std::string> texte{haupt.Caption()};
    for (const ui::Control* c : haupt.Controls()) {
        if (const auto* m = dynamic_cast<const ui::Menu*>(c)) texte.push_back(m->Caption());
        if (const auto* l = dynamic_cast<const ui::Label*>(c)) texte.push_back(l->Caption());
    }
    return texte;
}

TEST_F(LanguageLoadingTest, AFlagClickAppliesItsLanguage) {
    Starten();
    const std::string deutsch = Haupt().mnuDatei.Caption();
    Haupt().ImageFlagge[1].ClickByUser();
    EXPECT_EQ(P().sprache.SpracheGeladen, 1);
    EXPECT_EQ(Einstellung(shell::einstellung::kLandesSprache), "1");
    EXPECT_NE(Haupt().mnuDatei.Caption(), deutsch);
    EXPECT_EQ(Haupt().Frame_Language[1].BorderStyle(), ui::Border::FixedSingle);
    EXPECT_EQ(Haupt().Frame_Language[0].BorderStyle(), ui::Border::None);
    EXPECT_EQ(Haupt().Steuerung.Caption(), P().texte.SteuerungsNamen[0]);

    // The flag of the language applied reads nothing.
    std::filesystem::remove(Wurzel() / "language/englisch/formular.eng");
    Haupt().ImageFlagge[1].ClickByUser();
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kFalsch);

    // A language without its file: its message, and the language before comes back: its texts,
    // its flag marked, its setting. Its flag asks again.
    std::filesystem::remove(Wurzel() / "language/franzoesisch/formular.franz");
    const std::string englisch = Haupt().mnuDatei.Caption();
    const std::string fehlt = P().texte.Texte[29][1];
    BoxenSchliessen();
    Haupt().ImageFlagge[2].ClickByUser();
    EXPECT_EQ(boxen, std::vector<std::string>{fehlt});
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kWahr);
    EXPECT_EQ(Haupt().mnuDatei.Caption(), englisch);
    EXPECT_EQ(Haupt().Frame_Language[1].BorderStyle(), ui::Border::FixedSingle);
    EXPECT_EQ(Haupt().Frame_Language[2].BorderStyle(), ui::Border::None);
    EXPECT_EQ(P().sprache.Sprache, 1);
    EXPECT_EQ(P().sprache.SpracheGeladen, 1);
    EXPECT_EQ(P().sprache.SprachOrdner, "englisch\\");
    EXPECT_EQ(Einstellung(shell::einstellung::kLandesSprache), "1");
    EXPECT_EQ(P().shell.ProgrammEnde, 0);
    EXPECT_TRUE(Haupt().Visible());
    Haupt().ImageFlagge[2].ClickByUser();
    EXPECT_EQ(boxen, (std::vector<std::string>{fehlt, fehlt}));
    EXPECT_EQ(Haupt().Frame_Language[1].BorderStyle(), ui::Border::FixedSingle);
}

// A malformed file on a change of language: its message, then the language before whole again,
// also the texts the malformed file's first records had replaced.
TEST_F(LanguageLoadingTest, AMalformedFileOnAChangeBringsTheLanguageBeforeBack) {
    const std::string englisch = ReadText(Wurzel() / "language/englisch/formular.eng");
    const std::string kopf = englisch.substr(0, englisch.find('\n', englisch.size() / 2) + 1);
    home.Put("drive_c/Quorvell/Zorvik_Service/language/englisch/formular.eng", kopf + "kaputt\n");
    Starten();
    const std::vector<std::string> deutsch = Beschriftungen(Haupt());
    BoxenSchliessen();
    Haupt().ImageFlagge[1].ClickByUser();
    EXPECT_EQ(boxen.size(), 1u);
    EXPECT_EQ(Beschriftungen(Haupt()), deutsch);
    EXPECT_EQ(Haupt().Frame_Language[0].BorderStyle(), ui::Border::FixedSingle);
    EXPECT_EQ(Haupt().Frame_Language[1].BorderStyle(), ui::Border::None);
    EXPECT_EQ(P().sprache.SpracheGeladen, 0);
    EXPECT_EQ(Einstellung(shell::einstellung::kLandesSprache), "0");
}

// A file refused on a change of language while the disk takes no settings file, or only the
// shorter one of the cleared setting: the setting has to name the language before again. Where
// nothing went in it still does, and the file's message is all; where only the clearing went
// in, the language before could not follow, and that is told as well.
TEST_F(LanguageLoadingTest, ARefusedFileOnAFullDiskTellsOnlyASettingLeftWrong) {
    Starten();
    Haupt().ImageFlagge[1].ClickByUser();
    std::filesystem::remove(Wurzel() / "language/franzoesisch/formular.franz");
    const std::filesystem::path datei = Store().FileFor(shell::einstellung::kAnwendung);
    const std::string vorher = ReadText(datei);
    const std::string fehlt = P().texte.Texte[29][1];
    const std::string nichtGespeichert = P().texte.Texte[64][1] + "61)\n" + P().texte.Texte[65][1];
    const struct {
        const char* name;
        rlim_t groesste;  // the largest file the disk still takes
        std::vector<std::string> boxen;
        const char* einstellung;
    } faelle[] = {
        {"no write goes in", 0, {fehlt}, "1"},
        {"only the cleared setting goes in", vorher.size() - 1, {fehlt, nichtGespeichert}, ""},
    };
    BoxenSchliessen();
    for (const auto& f : faelle) {
        boxen.clear();
        {
            testsupport::VollerDatentraeger voll(f.groesste);
            Haupt().ImageFlagge[2].ClickByUser();
        }
        EXPECT_EQ(boxen, f.boxen) << f.name;
        EXPECT_EQ(Einstellung(shell::einstellung::kLandesSprache), f.einstellung) << f.name;
        EXPECT_EQ(P().sprache.SpracheGeladen, 1) << f.name;
        EXPECT_EQ(Haupt().Frame_Language[1].BorderStyle(), ui::Border::FixedSingle) << f.name;
    }
    EXPECT_EQ(ReadText(datei).size(), vorher.size() - 1);
}

TEST_F(LanguageLoadingTest, TheSystemsOwnDialogsSpeakTheLanguageApplied) {
    Starten();
    EXPECT_EQ(app.DialogLanguage(), "de");
    const struct {
        int flagge;
        const char* sprache;
    } faelle[] = {{2, "fr"}, {7, "nb"}, {16, "el"}, {17, "ru"}, {0, "de"}};
    for (const auto& f : faelle) {
        Haupt().ImageFlagge[f.flagge].ClickByUser();
        EXPECT_EQ(app.DialogLanguage(), f.sprache) << f.flagge;
    }
}

TEST_F(LanguageLoadingTest, TheChosenLanguageSurvivesARestart) {
    EigenesProgramm erster(Installationsbaum());
    erster.A().Start();
    const std::string deutsch = erster.A().Fenster<shell::frmService>().mnuDatei.Caption();
    erster.A().Fenster<shell::frmService>().ImageFlagge[1].ClickByUser();
    const std::string englisch = erster.A().Fenster<shell::frmService>().mnuDatei.Caption();
    ASSERT_NE(englisch, deutsch);

    platform::VirtualClock uhr;
    ui::Loop schleife{uhr};
    ui::App zweiteApp{schleife};
    shell::Anwendung zweiter(zweiteApp, platform::HostEnv(erster.home.path()), dlnex, qtrv,
                             shell::Hashkosten::Minimal());
    zweiter.Start();
    EXPECT_EQ(zweiter.P().sprache.Sprache, 1);
    EXPECT_EQ(zweiter.Fenster<shell::frmService>().mnuDatei.Caption(), englisch);
    EXPECT_EQ(zweiter.Fenster<shell::frmService>().Frame_Language[1].BorderStyle(),
              ui::Border::FixedSingle);
}

TEST_F(LanguageLoadingTest, ABrokenLanguageFileShowsItsMessageAndTheToolRunsOn) {
    home.Put("drive_c/Quorvell/Zorvik_Service/language/deutsch/formular.dsch",
             "1;\"M\";28;\"Sprachdatei fehlerhaft\"\n1;\"X\";1;\"?\"\n");
    Wenn("Sprachdatei fehlerhaft", [this] { Box().CloseByUser(); });
    Starten();
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kWahr);
    EXPECT_EQ(P().shell.ProgrammEnde, 0);
}

TEST_F(LanguageLoadingTest, WithoutAnyLanguageFileTheProgramEndsAfterItsMessage) {
    std::filesystem::remove(Wurzel() / "language/deutsch/formular.dsch");
    bool gezeigt = false;
    Wenn("keine Sprachdatei vorhanden!  Programm wird beendet!", [&] {
        gezeigt = true;
        Box().CloseByUser();
    });
    EXPECT_THROW(A().Start(), ui::ExitRequested);
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(Einstellung(shell::einstellung::kLandesSprache), "");
}

// A language file that is no regular file counts as missing: the start shows its message and
// ends, without waiting for a writer or reading an endless device.
TEST_F(LanguageLoadingTest, ALanguageFileThatIsNoRegularFileCountsAsMissing) {
    const std::filesystem::path datei = Wurzel() / "language/deutsch/formular.dsch";
    for (const char* art : {"fifo", "device"}) {
        SCOPED_TRACE(art);
        EigenesProgramm prog(Installationsbaum());
        const std::filesystem::path hier = prog.Wurzel() / "language/deutsch/formular.dsch";
        std::filesystem::remove(hier);
        if (std::string_view(art) == "fifo") {
            ASSERT_EQ(::mkfifo(hier.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink("/dev/zero", hier);
        }
        bool gezeigt = false;
        prog.Wenn("keine Sprachdatei vorhanden!  Programm wird beendet!", [&] {
            gezeigt = true;
            prog.Box().CloseByUser();
        });
        EXPECT_THROW(prog.A().Start(), ui::ExitRequested);
        EXPECT_TRUE(gezeigt);
        EXPECT_EQ(prog.P().shell.ProgrammEnde, 1);
        // Nothing was removed or replaced.
        EXPECT_TRUE(std::filesystem::is_symlink(hier) || std::filesystem::is_fifo(hier));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(datei));
}

// A regular file beyond any language file's size is a malformed one: its message, and the tool
// runs on.
TEST_F(LanguageLoadingTest, AnOversizedLanguageFileCountsAsMalformed) {
    const std::string deutsch = ReadText(Wurzel() / "language/deutsch/formular.dsch");
    std::string gross;
    while (gross.size() <= shell::Textdatei::kHoechstgroesse) gross += deutsch;
    home.Put("drive_c/Quorvell/Zorvik_Service/language/deutsch/formular.dsch", gross);
    bool gezeigt = false;
    Wenn(std::string(shell::FehlerhafteSprachdateiText(0)), [&] {
        gezeigt = true;
        Box().CloseByUser();
    });
    Starten();
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kWahr);
    EXPECT_EQ(P().shell.ProgrammEnde, 0);
}

// A language file an editor saved as UTF-8 is read in its language's code page: the German one
// at start-up gives the main window every caption the shipped file gives it, the French one by
// its flag the French texts, without a message.
TEST_F(LanguageLoadingTest, ALanguageFileSavedAsUtf8ShowsItsTextsAsTheShippedOne) {
    EigenesProgramm vorlage(Installationsbaum());
    vorlage.A().Start();
    const std::vector<std::string> deutsch = Beschriftungen(vorlage.Haupt());
    vorlage.Haupt().ImageFlagge[2].ClickByUser();
    const std::vector<std::string> franzoesisch = Beschriftungen(vorlage.Haupt());
    ASSERT_NE(deutsch, franzoesisch);

    for (const auto& [datei, seite] :
         {std::pair{"language/deutsch/formular.dsch", shell::Codepage::Windows1252},
          std::pair{"language/franzoesisch/formular.franz", shell::Codepage::Windows1252}}) {
        const std::string utf8 = shell::NachUtf8(ReadText(Wurzel() / datei), seite);
        ASSERT_NE(utf8, ReadText(Wurzel() / datei));
        home.Put(std::filesystem::path("drive_c/Quorvell/Zorvik_Service") / datei, utf8);
    }
    Starten();
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kFalsch);
    EXPECT_EQ(Beschriftungen(Haupt()), deutsch);
    Haupt().ImageFlagge[2].ClickByUser();
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kFalsch);
    EXPECT_EQ(Beschriftungen(Haupt()), franzoesisch);
}

// A UTF-8 file with a character its code page lacks is malformed from that character's line on:
// the records before it count, and its message is shown. At start-up the tool runs on with them.
TEST_F(LanguageLoadingTest, AUtf8FileWithACharacterOutsideItsCodePageCountsUpToThatLine) {
    const std::string deutsch = shell::NachUtf8(
        ReadText(Wurzel() / "language/deutsch/formular.dsch"), shell::Codepage::Windows1252);
    // Records of the file menu's caption, then one with a Greek letter, then another caption.
    home.Put("drive_c/Quorvell/Zorvik_Service/language/deutsch/formular.dsch",
             deutsch + "1;\"F\";20;\"Datei ä\"\n1;\"F\";20;\"Δ\"\n1;\"F\";21;\"nie\"\n");
    bool gezeigt = false;
    loop.When([this] { return A().Erstellt<shell::frmMeldung>() && Box().Visible(); },
              [&] {
                  gezeigt = true;
                  Box().CloseByUser();
              });
    Starten();
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(P().sprache.SprachdateiFehler, state::kWahr);
    EXPECT_EQ(Haupt().mnuDatei.Caption(), "Datei ä");
    EXPECT_NE(Haupt().mnuFileExit.Caption(), "nie");
    EXPECT_EQ(P().shell.ProgrammEnde, 0);
}

struct Sprachfall {
    const char* name;
    int flagge;
    const char* datei;  // below the language root
    const char* utf8;   // what the bytes B9 F0 FE read as in the language's code page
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
