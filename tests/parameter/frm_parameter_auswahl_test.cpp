// The module selection of the standard family: the module list, the machine type, the
// operating parameters, a bad list, a second opening, and service mode left on closing.
#include "parameter/frm_parameter_auswahl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comm/command_codes.h"
#include "tests/parameter/editor_rig.h"
#include "tests/support/case_names.h"

namespace {

using editortest::EditorRig;
using editortest::EditorTest;
using state::kFalsch;
using state::kWahr;

// --- the module list, without a machine --------------------------------------------------

struct Modullistenfall {
    const char* name;
    // Each number is an index into ModulVorhanden; the test sets that flag as if the module had
    // answered on the bus.
    std::vector<int> adressen;  // bus addresses that answered
    // Expected entries: (index, group) of the name and the suffix.
    std::vector<std::tuple<int, int, const char*>> eintraege;
    // GoogleTest finds this friend through argument-dependent lookup and prints the case's name in
    // its messages instead of the raw bytes of the struct.
    friend void PrintTo(const Modullistenfall& f, std::ostream* os) { *os << f.name; }
};

// GoogleTest builds a new fixture object for each case, so the rig and its module flags start
// afresh and no module carries over from the case before.
class SelectionListTest : public ::testing::TestWithParam<Modullistenfall>, public EditorRig {};

TEST_P(SelectionListTest, ListsTheModulesInBusOrderAndTheOperatingParametersLast) {
    const Modullistenfall& f = GetParam();
    A().Start();
    // The flags have to stand before Show, because the list is read straight after it. With no
    // address in the case the loop sets nothing, and only the operating parameters are expected.
    for (int a : f.adressen) P().module.ModulVorhanden[static_cast<std::size_t>(a)] = kWahr;
    Auswahl().Show();
    std::vector<std::string> erwartet;
    // The expected texts come from the same text table as the form's, so the case fixes which text
    // appears and not its wording: {3, 2, "-1"} becomes T(3, 2) followed by "-1".
    for (const auto& [index, gruppe, anhang] : f.eintraege)
        erwartet.push_back(T(index, gruppe) + anhang);
    std::vector<std::string> gezeigt;
    for (int i = 0; i < Auswahl().Modultyp.ListCount(); ++i)
        gezeigt.push_back(Auswahl().Modultyp.List(i));
    // Comparing whole vectors checks order and count too, so a doubled or extra entry fails as
    // well as a missing one.
    EXPECT_EQ(gezeigt, erwartet);
    // Without an open port nothing is preselected and nothing fits.
    EXPECT_EQ(P().auswahl.MaschinenTypAuswahl, -1);
    EXPECT_EQ(P().auswahl.MaschinenTypPasst, kFalsch);
    EXPECT_FALSE(Auswahl().ok.Enabled());
}

// In the first case addresses 2 and 3 share the text T(3, 2) and are told apart by "-1" and "-2".
// In the second, address 9 reuses the text of address 1 with "-2", while address 1 keeps its plain
// name. The entry T(2, 5) closes the list in each case.
INSTANTIATE_TEST_SUITE_P(
    Machines, SelectionListTest,
    ::testing::Values(
        Modullistenfall{
            "DriveBothCleanModulesAndCharger",
            {0, 1, 2, 3, 7},
            {{1, 5, ""}, {2, 2, ""}, {3, 2, "-1"}, {3, 2, "-2"}, {6, 2, ""}, {2, 5, ""}}},
        Modullistenfall{"SecondDriveAfterTheServiceModule",
                        {0, 1, 8, 9},
                        {{1, 5, ""}, {2, 2, ""}, {7, 2, ""}, {2, 2, "-2"}, {2, 5, ""}}},
        Modullistenfall{"NoModuleStillOffersTheOperatingParameters", {}, {{2, 5, ""}}}),
    testsupport::FallName());

// --- with the machine ------------------------------------------------------------------------

TEST_F(EditorTest, TheConnectedTypeIsPreselectedAndAnotherTypeEnablesOkWithoutFitting) {
    Verbinden();
    Auswahl().Show();
    EXPECT_EQ(P().auswahl.MaschinenTypAuswahl, P().maschine.Maschinentyp);
    // The selection is kept twice, in the shared state and in the list box; both have to name the
    // connected type.
    EXPECT_EQ(Auswahl().Maschinentyp.ListIndex(), P().maschine.Maschinentyp);
    EXPECT_EQ(P().auswahl.MaschinenTypPasst, kWahr);
    // A preselected machine type alone does not enable OK; in the steps below a module is chosen
    // as well before it is expected to be enabled.
    EXPECT_FALSE(Auswahl().ok.Enabled());
    EXPECT_TRUE(
        Auswahl().PictureMaschine[0].Picture().ends_with("Grafik/Maschinen/tv260_470_40.jpg"));
    EXPECT_FALSE(Auswahl().DisplayMaschine.PaintOps().empty());

    Auswahl().Maschinentyp.SelectItemByUser(2);
    // Eintrag turns a module type into its position in the list, which shifts with the modules
    // present.
    Auswahl().Modultyp.SelectItemByUser(Eintrag(1));
    EXPECT_TRUE(Auswahl().ok.Enabled());
    EXPECT_EQ(P().auswahl.MaschinenTypPasst, kFalsch);
    // The folder follows the type chosen in the list, zw310_350, and not the connected machine,
    // whose folder is tv260_470.
    EXPECT_EQ(P().auswahl.ModellOrdner, "Modul_PIC18\\zw310_350\\");
}

TEST_F(EditorTest, TheOperatingParametersShowTheHeadFromAboveAndReadOneRecord) {
    Verbinden();
    Auswahl().Show();
    Auswahl().Modultyp.SelectItemByUser(Eintrag(20));
    EXPECT_EQ(P().auswahl.ModulTyp, 20);
    EXPECT_TRUE(
        Auswahl().PictureModule[0].Picture().ends_with("Grafik/Module/kopf_cpu_top_150.jpg"));
    EXPECT_TRUE(
        Auswahl().PictureModule[1].Picture().ends_with("Grafik/Module/kopf_cpu_top_150Mask.jpg"));
    // The closer for the notice has to be armed before the click, because the notice comes up
    // while ClickByUser is still running and the editor is checked right after it returns.
    SchliessenWenn(T(16, 6));
    Auswahl().ok.ClickByUser();
    // Type 20 is read as a single record.
    EXPECT_EQ(P().auswahl.ParameterAnzahl, 1);
    EXPECT_TRUE(Editor().Visible());
    EXPECT_EQ(Editor().Caption(), T(10, 6));
}

TEST_F(EditorTest, ABadListShowsItsMessageAndOpensNoEditor) {
    Verbinden();
    const std::filesystem::path liste =
        home.path() /
        "drive_c/Quorvell/Zorvik_Service/language/deutsch/Parameterlisten/module/"
        "fahrmodulparameter.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Oeffnen reads it. Opening it truncates, so this one line replaces the whole list.
    std::ofstream(liste) << "0;\"EinNameMitEinundzwanzig\";1;\"\";;0;255;1;\"\";0;0;1\n";
    SchliessenWenn(T(15, 6));
    Oeffnen(1);
    // Erstellt is asked first, so Editor() is evaluated only when the form already exists.
    EXPECT_FALSE(A().Erstellt<parameter::frmparameter_modul>() && Editor().Visible());
    EXPECT_TRUE(Auswahl().Visible());
    // The list is checked before the machine is asked for values, so no read request may have been
    // counted.
    EXPECT_EQ(Anzahl(comm::KommandoLesenAnfrage), 0);
}

TEST_F(EditorTest, ASecondOpeningKeepsTheValuesAndStillGivesTheChooserItsFolder) {
    Verbinden();
    Oeffnen(1);
    ASSERT_TRUE(Editor().Visible());
    P().abbilder.ParameterWerte[5][1] = 77;  // typed, not written
    Editor().CloseByUser();
    EXPECT_TRUE(Auswahl().Visible());
    Oeffnen(1);
    // The chooser builds its file paths from these two fields, so the second opening must leave
    // them filled as well. The path is relative and ends in a backslash, the ending has no dot.
    EXPECT_EQ(Editor().Rootpfad, "maschinendaten\\Modul_PIC18\\tv260_470\\modulparameter\\");
    EXPECT_EQ(Editor().Dateiendung, "fahr");
}

TEST_F(EditorTest, ClosingTheSelectionLeavesServiceModeAndSendsNothingInNormalMode) {
    Verbinden();
    // The first status poll tells the machine is in normal operation.
    loop.WaitUntil([this] { return P().modus.ModusNormal == kWahr; });
    Auswahl().Show();
    Auswahl().Abbruch.ClickByUser();
    EXPECT_FALSE(Auswahl().Visible());
    EXPECT_EQ(P().postfach.Kommando, comm::KommandoKeins) << "nothing posted in normal mode";
    EXPECT_EQ(Anzahl(comm::KommandoAnmeldung), 0);

    Oeffnen(1);  // the read puts the machine into service mode
    ASSERT_EQ(P().modus.ServiceModusAktiv, kWahr);
    Editor().CloseByUser();
    ASSERT_TRUE(Auswahl().Visible());
    Auswahl().CloseByUser();
    // The command goes out through the event loop after CloseByUser has returned, so the test
    // waits for the first one to be counted instead of checking at once.
    loop.WaitUntil([this] { return Anzahl(comm::KommandoAnmeldung) > 0; });
    EXPECT_FALSE(Auswahl().Visible());
    EXPECT_TRUE(Haupt().Frame_on_offline.Visible());
}

}  // namespace
