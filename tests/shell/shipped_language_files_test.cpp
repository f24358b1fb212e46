// Every language file shipped in the install tree: valid for the parser, carrying the messages
// the program cannot do without, in its language's code page, in an order that gives the texts
// the program expects, with the German file's records; and every language's parameter lists with
// the German lists' records. Until every language is translated (ZORVIK_ALLE_SPRACHEN_PFLICHT,
// from REQUIRE_ALL_LANGUAGES in scripts/language_table.py), a language without files is left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/caption_branches.h"
#include "shell/caption_tables.h"
#include "shell/code_page.h"
#include "shell/language_file_parser.h"
#include "shell/language_table.h"
#include "platform/utf8_text.h"
#include "state/programm.h"
#include "tester/tester_texts.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSprachordner =
    fs::path(ZORVIK_SOURCE_DIR) / "data" / "drive_c" / "Quorvell" / "Zorvik_Service" / "language";

struct Datensatz {
    int gruppe;
    std::string art;
    int index;
    bool operator==(const Datensatz&) const = default;
};

// The folder of a language without its trailing backslash.
fs::path AusgeliefertOrdner(const shell::Sprachzeile& sprache) {
    return kSprachordner / std::string(sprache.ordner.substr(0, sprache.ordner.size() - 1));
}

// The languages whose file is shipped; a missing one fails while every language is required.
std::vector<shell::Sprachzeile> AusgelieferteSprachen() {
    std::vector<shell::Sprachzeile> da;
    for (const shell::Sprachzeile& sprache : shell::Sprachtabelle()) {
        const bool vorhanden = fs::exists(AusgeliefertOrdner(sprache) / shell::FormularDateiName(sprache));
        if (ZORVIK_ALLE_SPRACHEN_PFLICHT || sprache.index < 2) {
            EXPECT_TRUE(vorhanden) << shell::FormularDateiName(sprache) << " is missing";
        }
        if (vorhanden) da.push_back(sprache);
    }
    return da;
}

// The records of a file as the field reader splits them (complete records only).
std::vector<Datensatz> Datensaetze(shell::Textdatei datei) {
    datei.ZumAnfang();  // a file the parser has read stands at its end
    std::vector<Datensatz> saetze;
    state::Dateizustand feld;
    Datensatz satz{};
    int position = 1;
    while (shell::TextdateiFeldLesen(datei, feld) == shell::Feldlesung::Gelesen) {
        if (position == 1) satz.gruppe = static_cast<int>(shell::FeldZahl(feld.FeldText));
        if (position == 2) satz.art = feld.FeldText;
        if (position == 3) satz.index = static_cast<int>(shell::FeldZahl(feld.FeldText));
        if (state::Gesetzt(feld.ZeilenEnde)) {
            saetze.push_back(satz);
            position = 1;
        } else {
            ++position;
        }
    }
    return saetze;
}

// A multi-byte UTF-8 sequence: a lead byte followed by its continuation bytes.
bool EnthaeltUtf8Folge(const platform::Bytes& bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        const int folgen = (b >= 0xC2 && b <= 0xDF)   ? 1
                           : (b >= 0xE0 && b <= 0xEF) ? 2
                           : (b >= 0xF0 && b <= 0xF4) ? 3
                                                      : 0;
        if (folgen == 0 || i + folgen >= bytes.size()) continue;
        bool alle = true;
        for (int k = 1; k <= folgen; ++k) alle = alle && (bytes[i + k] & 0xC0) == 0x80;
        if (alle) return true;
    }
    return false;
}

// The whole file reads as UTF-8 with at least one multi-byte sequence: a file saved as UTF-8.
// (In code pages whose letters lie above 0xC0, such as Cyrillic capitals, a single letter pair
// like "Лё" already forms a sequence, so for them only the whole file tells.) The loader refuses
// such a file by the same rule.
bool GanzUtf8(const platform::Bytes& bytes) {
    return shell::InUtf8Geschrieben(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(ShippedLanguageFilesTest, GermanAndEnglishAreShipped) {
    EXPECT_TRUE(fs::exists(kSprachordner / "deutsch" / "formular.dsch"));
    EXPECT_TRUE(fs::exists(kSprachordner / "englisch" / "formular.eng"));
}

TEST(ShippedLanguageFilesTest, EachFileMeetsTheRules) {
    int gefunden = 0;
    auto deutsch = shell::Textdatei::Oeffnen(kSprachordner / "deutsch" / "formular.dsch");
    ASSERT_TRUE(deutsch.ok());
    const std::vector<Datensatz> deutscheSaetze = Datensaetze(deutsch.value);
    for (const shell::Sprachzeile& sprache : AusgelieferteSprachen()) {
        const fs::path pfad = AusgeliefertOrdner(sprache) / shell::FormularDateiName(sprache);
        ++gefunden;
        SCOPED_TRACE(pfad.string());
        auto geoeffnet = shell::Textdatei::Oeffnen(pfad);
        ASSERT_TRUE(geoeffnet.ok());
        const auto bytes = platform::ReadFileBytes(pfad).value;

        // Form: a final line feed and no blank line.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.back(), '\n');
        std::string ohneCr;
        for (auto b : bytes) {
            if (b != '\r') ohneCr.push_back(static_cast<char>(b));
        }
        EXPECT_EQ(ohneCr.find("\n\n"), std::string::npos);
        EXPECT_NE(ohneCr.front(), '\n');

        // Bytes: all defined in the language's code page, no UTF-8 left in the file.
        for (auto b : bytes) {
            EXPECT_TRUE(shell::ZeichenDefiniert(b, sprache.codepage)) << "byte " << int(b);
        }
        if (sprache.codepage == shell::Codepage::Windows1252) {
            EXPECT_FALSE(EnthaeltUtf8Folge(bytes));
        } else {
            EXPECT_FALSE(GanzUtf8(bytes));
        }

        // The parser takes the whole file.
        auto p = std::make_unique<state::Programm>();
        shell::Beschriftungszweige zweige;
        tester::TestertexteEintragen(zweige);
        EXPECT_EQ(shell::SprachdateiLesen(*p, zweige, geoeffnet.value, sprache.codepage),
                  shell::Sprachdateiausgang::Gueltig);
        for (int index : {28, 29, 33}) {
            EXPECT_FALSE(p->texte.Texte[static_cast<std::size_t>(index)][1].empty())
                << "message (" << index << ",1)";
        }
        // (10,2) names the hybrid controller wherever it stands: its bus configuration, its
        // archive and its download's machine types, and as the hybrid-module family's units 1
        // and 2, which that family's bus configuration calls (13,2) "-1" and "-2".
        EXPECT_EQ(p->texte.Texte[10][2], p->texte.Texte[13][2]);

        // The German file's records, in its order; captions only with indexes their tables
        // know, and the add-on headline's first part before its second.
        const std::vector<Datensatz> saetze = Datensaetze(geoeffnet.value);
        EXPECT_GT(saetze.size(), 1000u);
        if (saetze != deutscheSaetze) {
            std::size_t i = 0;
            while (i < saetze.size() && i < deutscheSaetze.size() && saetze[i] == deutscheSaetze[i])
                ++i;
            const Datensatz& d = i < deutscheSaetze.size() ? deutscheSaetze[i] : Datensatz{};
            ADD_FAILURE() << "record " << i + 1 << " differs from the German file's ("
                          << d.gruppe << "," << d.art << "," << d.index << ")";
        }
        bool teil1Gesehen = false;
        for (const Datensatz& satz : saetze) {
            if (satz.art == "F" || satz.art == "f") {
                EXPECT_TRUE(shell::IndexBekannt(zweige, satz.gruppe, satz.index))
                    << "caption (" << satz.index << "," << satz.gruppe << ")";
            }
            if (satz.gruppe == 15 && (satz.art == "F" || satz.art == "f")) {
                if (satz.index == 2) teil1Gesehen = true;
                if (satz.index == 3) {
                    EXPECT_TRUE(teil1Gesehen) << "group 15: record 3 before 2";
                }
            }
        }
    }
    EXPECT_GE(gefunden, 2);
}

// The fields of a list's records that are no language: all but name (2), description (4) and
// unit (9), as the field reader splits them.
std::vector<std::vector<std::string>> ListenzahlenOhneTexte(const fs::path& pfad) {
    std::vector<std::vector<std::string>> saetze(1);
    auto datei = shell::Textdatei::Oeffnen(pfad);
    EXPECT_TRUE(datei.ok()) << pfad;
    if (!datei.ok()) return {};
    state::Dateizustand feld;
    int position = 1;
    while (shell::TextdateiFeldLesen(datei.value, feld) == shell::Feldlesung::Gelesen) {
        if (position != 2 && position != 4 && position != 9) saetze.back().push_back(feld.FeldText);
        ++position;
        if (state::Gesetzt(feld.ZeilenEnde)) {
            saetze.emplace_back();
            position = 1;
        }
    }
    return saetze;
}

// Every German list stands in every shipped language's folder with the same rows, types,
// limits and numbers.
TEST(ShippedLanguageFilesTest, EveryLanguageHasTheGermanParameterLists) {
    const fs::path deutsch = kSprachordner / "deutsch" / "Parameterlisten";
    std::vector<fs::path> listen;
    for (const auto& eintrag : fs::recursive_directory_iterator(deutsch)) {
        if (eintrag.is_regular_file()) listen.push_back(fs::relative(eintrag.path(), deutsch));
    }
    ASSERT_GT(listen.size(), 40u);
    for (const shell::Sprachzeile& sprache : AusgelieferteSprachen()) {
        for (const fs::path& liste : listen) {
            SCOPED_TRACE(std::string(sprache.ordner) + liste.string());
            const fs::path pfad = AusgeliefertOrdner(sprache) / "Parameterlisten" / liste;
            ASSERT_TRUE(fs::exists(pfad));
            EXPECT_EQ(ListenzahlenOhneTexte(pfad), ListenzahlenOhneTexte(deutsch / liste));
        }
    }
}

// The access letter of a menu caption: the character after a single "&", in lower case; 0
// when the caption has none ("&&" stands for the ampersand itself).
char32_t Zugriffsbuchstabe(const std::string& beschriftung) {
    const std::u32string zeichen = platform::DecodeUtf8(beschriftung);
    for (std::size_t i = 0; i + 1 < zeichen.size(); ++i) {
        if (zeichen[i] != U'&') continue;
        if (zeichen[i + 1] == U'&') {
            ++i;
            continue;
        }
        const char32_t z = zeichen[i + 1];
        const bool gross = (z >= U'A' && z <= U'Z') || (z >= 0xC0 && z <= 0xDE && z != 0xD7);
        return gross ? z + 0x20 : z;
    }
    return 0;
}

// The language with the folder `ordner` ("russisch").
const shell::Sprachzeile& SpracheImOrdner(std::string_view ordner) {
    for (const shell::Sprachzeile& s : shell::Sprachtabelle())
        if (s.ordner.substr(0, s.ordner.size() - 1) == ordner) return s;
    throw std::invalid_argument(std::string(ordner));
}

// The text of record (group, kind, index) of a shipped language file, as UTF-8.
std::string Formulartext(const shell::Sprachzeile& sprache, int gruppe, const std::string& art,
                         int index) {
    auto datei =
        shell::Textdatei::Oeffnen(AusgeliefertOrdner(sprache) / shell::FormularDateiName(sprache));
    if (!datei.ok()) return {};
    state::Dateizustand feld;
    Datensatz satz{};
    std::string text;
    int position = 1;
    while (shell::TextdateiFeldLesen(datei.value, feld) == shell::Feldlesung::Gelesen) {
        if (position == 1) satz.gruppe = static_cast<int>(shell::FeldZahl(feld.FeldText));
        if (position == 2) satz.art = feld.FeldText;
        if (position == 3) satz.index = static_cast<int>(shell::FeldZahl(feld.FeldText));
        if (position == 4) text = shell::NachUtf8(feld.FeldText, sprache.codepage);
        if (state::Gesetzt(feld.ZeilenEnde)) {
            if (satz == Datensatz{gruppe, art, index}) return text;
            position = 1;
        } else {
            ++position;
        }
    }
    return {};
}

// Terms that a word-by-word translation gets wrong: each text says what the German means and
// holds none of the literal wording.
TEST(ShippedLanguageFilesTest, TermsSayWhatTheGermanMeans) {
    struct Fall {
        const char* ordner;
        int gruppe;
        const char* art;
        int index;
        const char* enthaelt;
        const char* nicht;  // the literal wording; "" where none could slip in
    };
    std::vector<Fall> faelle = {
        {"franzoesisch", 6, "F", 104, "Enregistrer dans un fichier", ""},
        {"franzoesisch", 1, "M", 39, "Attente du", ""},
        {"spanisch", 1, "M", 38, "modo de prueba", "Modo"},
        {"niederlaendisch", 1, "F", 7, "Compacte STM32-besturing", ""},
        {"norwegisch", 5, "M", 10, "Advarsel!", "Merk!"},
        {"russisch", 17, "F", 10, "Номер материала", "Материальный"},
        {"griechisch", 6, "M", 16, "πολύ σύντομο", "είναι μικρό"},
    };
    for (const char* ordner : {"niederlaendisch", "norwegisch", "schwedisch", "daenisch"})
        for (int index : {314, 316, 320, 322, 414, 556, 558, 559, 560, 609})
            faelle.push_back({ordner, 11, "F", index, "", "VKW"});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.ordner << " (" << f.gruppe << "," << f.art << ","
                                        << f.index << ")");
        const std::string text = Formulartext(SpracheImOrdner(f.ordner), f.gruppe, f.art, f.index);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.find(f.enthaelt), std::string::npos) << text;
        if (*f.nicht) {
            EXPECT_EQ(text.find(f.nicht), std::string::npos) << text;
        }
    }

    // "Wortparameter" is a parameter of the type word, not a verbal one.
    struct Listenfall {
        const char* ordner;
        const char* enthaelt;
        const char* nicht;
    };
    for (const Listenfall& f : {Listenfall{"russisch", "Параметр типа «слово»", "Словесный"},
                                Listenfall{"polnisch", "Parametr typu słowo", "słowny"},
                                Listenfall{"tschechisch", "Parametr typu slovo", "Slovní"}}) {
        SCOPED_TRACE(f.ordner);
        const shell::Sprachzeile& sprache = SpracheImOrdner(f.ordner);
        const auto bytes = platform::ReadFileBytes(AusgeliefertOrdner(sprache) / "Parameterlisten" /
                                                   "hybridmodul" / "Hybridmodul.txt");
        ASSERT_TRUE(bytes.ok());
        const std::string text = shell::NachUtf8(
            std::string_view(reinterpret_cast<const char*>(bytes.value.data()), bytes.value.size()),
            sprache.codepage);
        EXPECT_NE(text.find(f.enthaelt), std::string::npos);
        EXPECT_EQ(text.find(f.nicht), std::string::npos);
    }
}

// The password dialog's refusals each say their own cause, in every language.
TEST(ShippedLanguageFilesTest, ThePasswordRefusalsDifferInEveryLanguage) {
    for (const shell::Sprachzeile& sprache : AusgelieferteSprachen()) {
        SCOPED_TRACE(std::string(sprache.ordner));
        const std::string falsch = Formulartext(sprache, 9, "M", 13);
        const std::string ungleich = Formulartext(sprache, 9, "M", 15);
        const std::string nichtGespeichert = Formulartext(sprache, 9, "M", 16);
        EXPECT_FALSE(ungleich.empty());
        EXPECT_FALSE(nichtGespeichert.empty());
        EXPECT_NE(ungleich, falsch);
        EXPECT_NE(nichtGespeichert, falsch);
        EXPECT_NE(nichtGespeichert, ungleich);
    }
}

class ShippedMenuCaptionsTest : public ShellTest {};

// A letter opens a menu item only when no other item of the same menu, or of the menu bar, has
// it: in both languages, with the captions the program really shows. The families' items that
// share a caption are never shown together and count once.
TEST_F(ShippedMenuCaptionsTest, AccessLettersAreUniqueInEachMenuAndTheMenuBar) {
    Starten();
    std::vector<int> sprachen;
    for (const shell::Sprachzeile& zeile : AusgelieferteSprachen()) {
        if (zeile.index != 0) sprachen.push_back(zeile.index);
    }
    sprachen.push_back(0);
    for (int sprache : sprachen) {
        Haupt().ImageFlagge[sprache].ClickByUser();
        ASSERT_EQ(P().sprache.SpracheGeladen, sprache);
        ASSERT_EQ(P().sprache.SprachdateiFehler, state::kFalsch);
        std::map<const ui::Menu*, std::map<char32_t, std::string>> vergeben;
        int mitBuchstabe = 0;
        for (ui::Control* control : Haupt().Controls()) {
            const auto* menue = dynamic_cast<const ui::Menu*>(control);
            if (menue == nullptr || menue->IsSeparator()) continue;
            const char32_t buchstabe = Zugriffsbuchstabe(menue->Caption());
            if (buchstabe == 0) continue;
            ++mitBuchstabe;
            const auto [stelle, neu] =
                vergeben[menue->ParentMenu()].try_emplace(buchstabe, menue->Caption());
            EXPECT_TRUE(neu || stelle->second == menue->Caption())
                << "language " << sprache << ", "
                << (menue->ParentMenu() ? menue->ParentMenu()->Name() : "menu bar") << ": \""
                << stelle->second << "\" and \"" << menue->Caption() << "\"";
        }
        EXPECT_GT(mitBuchstabe, 40);
    }
}

}  // namespace
