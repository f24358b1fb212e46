// The path builder of the display text tables: kind, model and language or group position to
// the file, the reference by the program language, and the drive subfolder read at build time.
#include "displaytext/table_paths.h"

#include <gtest/gtest.h>

#include "state/programm.h"

namespace table_paths_test {

using displaytext::Sprachgruppe;
using displaytext::Tabellenart;
using displaytext::Tabellenwahl;

// One table selection under one program state, with both paths expected from it. The reference is
// checked in the same case because it must stay in the same folder and differ only in the file.
struct Pfadfall {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    // Filled in the order kind, model, group, language; the group is left as {} for kinds without
    // one. For the Dravlon kinds the last number is the position within the group, as 13 in
    // 13_B_SLO.
    Tabellenwahl wahl;
    int sprache;         // program language (0 German)
    // Changes the path only for the standard head's models 3 and 0 here: 2 selects dozodoz, 0 and
    // 1 select pmtrac. The text display case sets 2 and gets no drive folder.
    int antrieb;         // ModulVarianteNachAdresse(1)
    // Appended directly to the base path, with no separator put in between.
    const char* pfad;    // below MaschinendatenPfad
    const char* referenz;
};

// Holds no state of its own; each case builds a fresh Programm in the test body.
class TablePathTest : public ::testing::TestWithParam<Pfadfall> {};

TEST_P(TablePathTest, BuildsTheFileAndItsReference) {
    const Pfadfall& f = GetParam();
    state::Programm p;
    p.sprache.Sprache = static_cast<std::uint8_t>(f.sprache);
    p.module.ModulVarianteNachAdresse[1] = static_cast<std::uint8_t>(f.antrieb);
    const std::string basis = p.pfade.MaschinendatenPfad;
    EXPECT_EQ(displaytext::TabellenPfad(p, f.wahl), basis + f.pfad);
    // Referenz returns another selection, which goes through the same path builder. Program
    // language 0 leads to the German table and the other languages tried to the English one; for
    // Dravlon group B these are positions 01 and 00.
    EXPECT_EQ(displaytext::TabellenPfad(p, displaytext::Referenz(p, f.wahl)), basis + f.referenz);
}

// Cases come in pairs that differ in one input: program language for model 1 and for Dravlon t21f,
// drive for model 3.
INSTANTIATE_TEST_SUITE_P(
    Tables, TablePathTest,
    ::testing::Values(
        Pfadfall{"french_standard_german_program", {Tabellenart::Standardkopf, 1, {}, 2}, 0, 0,
                 "Modul_PIC18\\T330K\\display\\display.franz",
                 "Modul_PIC18\\T330K\\display\\display.dsch"},
        Pfadfall{"french_standard_english_program", {Tabellenart::Standardkopf, 1, {}, 2}, 1, 0,
                 "Modul_PIC18\\T330K\\display\\display.franz",
                 "Modul_PIC18\\T330K\\display\\display.eng"},
        Pfadfall{"model_3_asynchronous_drive", {Tabellenart::Standardkopf, 3, {}, 2}, 5, 2,
                 "Modul_PIC18\\t470k\\display\\dozodoz\\display.franz",
                 "Modul_PIC18\\t470k\\display\\dozodoz\\display.eng"},
        Pfadfall{"model_3_other_drive", {Tabellenart::Standardkopf, 3, {}, 2}, 5, 1,
                 "Modul_PIC18\\t470k\\display\\pmtrac\\display.franz",
                 "Modul_PIC18\\t470k\\display\\pmtrac\\display.eng"},
        Pfadfall{"model_0_never_detected", {Tabellenart::Standardkopf, 0, {}, 17}, 0, 0,
                 "Modul_PIC18\\tv260_470\\display\\pmtrac\\display.rus",
                 "Modul_PIC18\\tv260_470\\display\\pmtrac\\display.dsch"},
        Pfadfall{"text_display", {Tabellenart::Textdisplay, 0, {}, 9}, 2, 2,
                 "Modul_STM32\\ZW_Mediumrange\\display\\texte_2_16\\texte_2_16.dan",
                 "Modul_STM32\\ZW_Mediumrange\\display\\texte_2_16\\texte_2_16.eng"},
        Pfadfall{"graphic_display_t24kl", {Tabellenart::Grafikdisplay, 1, {}, 16}, 0, 0,
                 "Modul_STM32\\T24KL\\display\\texte\\texte.greek",
                 "Modul_STM32\\T24KL\\display\\texte\\texte.dsch"},
        Pfadfall{"hybrid_module", {Tabellenart::Hybridmodul, 0, {}, 4}, 0, 0,
                 "hybridmodul\\Hybridmaschine_1\\display\\display.ita",
                 "hybridmodul\\Hybridmaschine_1\\display\\display.dsch"},
        Pfadfall{"dravlon_t21f_group_b_slovenian", {Tabellenart::Dravlon21, 4, Sprachgruppe::B, 13},
                 3, 0, "dravlon\\t21f\\sprachgruppe_B\\13_B_SLO.t_hex",
                 "dravlon\\t21f\\sprachgruppe_B\\00_B_GB.t_hex"},
        Pfadfall{"dravlon_t21f_group_b_german_program",
                 {Tabellenart::Dravlon21, 4, Sprachgruppe::B, 13}, 0, 0,
                 "dravlon\\t21f\\sprachgruppe_B\\13_B_SLO.t_hex",
                 "dravlon\\t21f\\sprachgruppe_B\\01_B_D.t_hex"},
        Pfadfall{"dravlon_t19k_group_a", {Tabellenart::Dravlon17, 3, Sprachgruppe::A, 9}, 0, 2,
                 "dravlon\\t19k\\sprachgruppe_A\\09_A_TR.hex",
                 "dravlon\\t19k\\sprachgruppe_A\\01_A_D.hex"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TablePathBuildTest, TheDriveSubfolderIsReadWhenThePathIsBuilt) {
    state::Programm p;
    const Tabellenwahl wahl{Tabellenart::Standardkopf, 0, {}, 0};
    const std::string vorher = displaytext::TabellenOrdner(p, wahl);
    // Relies on a new Programm not already holding 2 here, or both folders would be equal.
    p.module.ModulVarianteNachAdresse[1] = 2;
    // The selection is unchanged, so the difference can only come from reading the program state
    // again on the second call.
    EXPECT_NE(displaytext::TabellenOrdner(p, wahl), vorher);
    // Takes no Programm, so this part cannot follow the drive; it ends in a backslash, ahead of
    // the display folder.
    EXPECT_EQ(displaytext::ModellOrdnerVon(wahl), "Modul_PIC18\\tv260_470\\");
}

}  // namespace table_paths_test
