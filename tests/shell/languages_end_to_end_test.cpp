// The real program against machine-sim, started in a language of each code-page family by the
// setting "Landes-Sprache": the main window's menus carry that language's captions, decoded to
// the characters of the table the files are made from (data-src/, UTF-8), and the standard
// parameter editor opens on its list in that language. A language whose files are not in the
// install tree yet is skipped, until every language is required (ZORVIK_ALLE_SPRACHEN_PFLICHT,
// from REQUIRE_ALL_LANGUAGES in scripts/language_table.py). Every wait is bounded.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "parameter/frm_parameter_auswahl.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/parameter_list_reader.h"
#include "parameter/parameter_windows.h"
#include "platform/settings_store.h"
#include "platform/utf8_text.h"
#include "shell/language_table.h"
#include "tests/parameter/parameter_program.h"
#include "tests/shell/real_program.h"
#include "tests/support/case_names.h"

namespace {

namespace fs = std::filesystem;

// A UTF-8 table of data-src/: its header's column names and its rows, comment lines left out.
struct Textquelltabelle {
    std::vector<std::map<std::string, std::string>> zeilen;

    explicit Textquelltabelle(const fs::path& pfad) {
        std::ifstream datei(pfad);
        std::vector<std::string> kopf;
        for (std::string zeile; std::getline(datei, zeile);) {
            if (zeile.empty() || zeile.front() == '#') continue;
            std::vector<std::string> zellen;
            std::stringstream teile(zeile);
            for (std::string zelle; std::getline(teile, zelle, '\t');) zellen.push_back(zelle);
            if (kopf.empty()) {
                kopf = zellen;
                continue;
            }
            std::map<std::string, std::string>& z = zeilen.emplace_back();
            for (std::size_t i = 0; i < kopf.size() && i < zellen.size(); ++i)
                z[kopf[i]] = zellen[i];
        }
    }
    // The cell `spalte` of the row whose cells `schluessel` hold the given values.
    std::string Text(const std::map<std::string, std::string>& schluessel,
                     const std::string& spalte) const {
        for (const auto& z : zeilen) {
            bool passt = true;
            for (const auto& [name, wert] : schluessel) passt = passt && z.at(name) == wert;
            if (passt) return z.count(spalte) ? z.at(spalte) : "";
        }
        return "";
    }
};

const fs::path kTextquellen = fs::path(ZORVIK_SOURCE_DIR) / "data-src";

struct Startsprachfall {
    int sprache;
    const char* kuerzel;        // the column suffix of the parameter-list tables
    const char* eigeneZeichen;  // letters only this code page's languages write
    friend void PrintTo(const Startsprachfall& f, std::ostream* os) {
        const std::string_view ordner = shell::SprachzeileVon(f.sprache)->ordner;
        *os << ordner.substr(0, ordner.size() - 1);
    }
};

class LanguageEndToEndTest : public ::testing::TestWithParam<Startsprachfall> {};

// The main window's menus and the record of group 1 each takes its caption from.
struct Sprachmenueeintrag {
    ui::Menu shell::frmService::*menue;
    const char* index;
};
const Sprachmenueeintrag kSprachmenues[] = {
    {&shell::frmService::mnuDatei, "20"},       {&shell::frmService::mnuEinstellung, "30"},
    {&shell::frmService::mnuService, "50"},     {&shell::frmService::mnumodparameter, "52"},
    {&shell::frmService::mnuParaSeriell, "31"}, {&shell::frmService::mnuFileExit, "21"},
};

TEST_P(LanguageEndToEndTest, TheProgramStartsInTheLanguageAndItsEditorShowsItsList) {
    const Startsprachfall& fall = GetParam();
    const shell::Sprachzeile& zeile = *shell::SprachzeileVon(fall.sprache);
    const std::string ordner(zeile.ordner.substr(0, zeile.ordner.size() - 1));
    if (!ZORVIK_ALLE_SPRACHEN_PFLICHT &&
        !fs::exists(testsupport::kAusgelieferterBaum / "Quorvell/Zorvik_Service/language" / ordner /
                    shell::FormularDateiName(zeile))) {
        GTEST_SKIP() << "no " << ordner << " language file in the install tree yet";
    }
    const Textquelltabelle texte(kTextquellen / "language" / "formular.tsv");
    const Textquelltabelle fahrliste(kTextquellen / "parameterlisten" / "fahrmodul.tsv");

    endtoend::EchtesProgramm programm({"--com", "1", "--family", "standard", "--type", "0"});
    ASSERT_TRUE(programm.bereit);
    parameter::ParameterFensterRegistrieren(programm.anwendung);
    ASSERT_TRUE(platform::SettingsStore::ForHome(programm.env)
                    .SaveSetting(shell::einstellung::kAnwendung, shell::einstellung::kSektion,
                                 shell::einstellung::kLandesSprache, std::to_string(fall.sprache))
                    .ok());
    programm.Starten();
    shell::Anwendung& a = programm.anwendung;
    shell::frmService& f = a.Fenster<shell::frmService>();
    state::Programm& p = a.P();
    ASSERT_EQ(p.sprache.SpracheGeladen, fall.sprache);
    ASSERT_EQ(p.sprache.SprachdateiFehler, state::kFalsch);

    // The menus: the table's captions, and among all the menus' captions a letter of the
    // language's own code page.
    for (const Sprachmenueeintrag& m : kSprachmenues) {
        const std::string erwartet =
            texte.Text({{"gruppe", "1"}, {"art", "F"}, {"index", m.index}}, ordner);
        EXPECT_FALSE(erwartet.empty()) << "caption (" << m.index << ",1)";
        EXPECT_EQ((f.*m.menue).Caption(), erwartet) << "caption (" << m.index << ",1)";
    }
    std::u32string alle;
    for (ui::Control* control : f.Controls()) {
        if (const auto* menue = dynamic_cast<const ui::Menu*>(control)) {
            alle += platform::DecodeUtf8(menue->Caption());
        }
    }
    EXPECT_NE(alle.find_first_of(platform::DecodeUtf8(fall.eigeneZeichen)), std::u32string::npos);

    // The drive module's list, read by the standard editor, in the language.
    const auto notbremse = programm.NotbremseSetzen(30000);
    parametertest::JedeMeldungSchliessen(a, programm.schleife);
    f.DisplayComputer[0].ClickByUser();
    ASSERT_EQ(p.verbindung.Online, 1);
    f.mnumodparameter.ClickByUser();
    auto& auswahl = a.Fenster<parameter::frmparameter_auswahl>();
    ASSERT_TRUE(auswahl.Visible());
    const int fahr = parametertest::ModulZeile(auswahl, p, 1);
    ASSERT_GE(fahr, 0);
    auswahl.Modultyp.SelectItemByUser(fahr);
    auswahl.ok.ClickByUser();
    auto& editor = a.Fenster<parameter::frmparameter_modul>();
    ASSERT_TRUE(editor.Visible());
    EXPECT_EQ(editor.Statuszeile.Caption(),
              texte.Text({{"gruppe", "6"}, {"art", "M"}, {"index", "18"}}, ordner));
    const auto& listen = a.Zustand<parameter::Parameterlisten>();
    const std::string name = std::string("name_") + fall.kuerzel;
    const std::string text = std::string("text_") + fall.kuerzel;
    int verglichen = 0;
    for (int r = 0; r < 32; ++r) {
        const std::string zeilennummer = std::to_string(r);
        const std::string erwartet = fahrliste.Text({{"zeile", zeilennummer}}, name);
        if (erwartet.empty()) continue;
        ++verglichen;
        EXPECT_EQ(listen.ParameterName[static_cast<std::size_t>(r)][1], erwartet) << "row " << r;
        EXPECT_EQ(listen.ParameterBeschreibung[static_cast<std::size_t>(r)][1],
                  fahrliste.Text({{"zeile", zeilennummer}}, text))
            << "row " << r;
    }
    EXPECT_GT(verglichen, 10);
    EXPECT_EQ(editor.Tabelle.TextMatrix(1, 1), listen.ParameterName[0][1]);

    editor.CloseByUser();
    auswahl.CloseByUser();
    programm.schleife.Cancel(notbremse);
    f.DisplayComputer[0].ClickByUser();
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, LanguageEndToEndTest,
    ::testing::Values(Startsprachfall{2, "fr", "àâçéèêëîïôûùüœÀÂÇÉÈÊÎÔÛ"},
                      Startsprachfall{11, "pl", "ąćęłńśźżĄĆĘŁŃŚŹŻ"},
                      Startsprachfall{17, "ru",
                                      "абвгдежзийклмнопрстуфхцчшщыьэюяАБВГДЕЖЗИКЛМНОПРСТУФ"},
                      Startsprachfall{16, "el", "αβγδεζηθικλμνξοπρστυφχψωάέήίόύώΑΒΓΔΕΘΛΠΣΦΩ"},
                      Startsprachfall{15, "tr", "ğĞıİşŞ"}),
    testsupport::FallName{});

}  // namespace
