// The caption tables: where an index of each group lands, the unknown-index rule, group 12's
// error texts and the entries that depend on the program state.
#include "shell/caption_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "shell/caption_branches.h"
#include "state/programm.h"
#include "tester/tester_texts.h"
#include "tests/support/case_names.h"

namespace {

using shell::Beschriftungsergebnis;
using state::Beschriftungsziel;
using state::Programm;

// The branches as the running program has them: group 11 from the tester folder.
const shell::Beschriftungszweige& CaptionTestZweige() {
    // Built once at the first call and const afterwards, so the tests can share it. What the
    // records change lives in the Programm that each test creates for itself.
    static const shell::Beschriftungszweige zweige = [] {
        shell::Beschriftungszweige z;
        tester::TestertexteEintragen(z);
        return z;
    }();
    return zweige;
}

// One expected landing place: the record's group and index, and the target under which its text
// must then be found. A record may have further targets that its probe does not name.
struct Probe {
    int gruppe;
    int index;
    Beschriftungsziel ziel;
};

// "group 1 index 20 frmService mnuDatei caption"
void PrintTo(const Probe& probe, std::ostream* os) {
    // GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
    // namespace as Probe. Without it a failing case would show the raw bytes of the parameter.
    const Beschriftungsziel& z = probe.ziel;
    *os << "group " << probe.gruppe << " index " << probe.index << " " << z.fenster;
    if (!z.steuerelement.empty()) *os << " " << z.steuerelement;
    // A negative index means the control is no array element and is left out, while element 0 is
    // printed.
    if (z.index >= 0) *os << " " << z.index;
    if (!z.schluessel.empty()) *os << " panel " << z.schluessel;
    // Both tool tip kinds print the same words; a panel is recognised by the key printed before
    // them. With no default branch, a new property would print nothing until it gets a case here.
    switch (z.eigenschaft) {
        case state::Eigenschaft::Beschriftung: *os << " caption"; break;
        case state::Eigenschaft::Tooltip: *os << " tool tip"; break;
        case state::Eigenschaft::PanelTooltip: *os << " tool tip"; break;
        case state::Eigenschaft::Fenstertitel: *os << " window title"; break;
    }
}

class CaptionTargetTest : public ::testing::TestWithParam<Probe> {};

// The text is made from group and index, for example "T1/20", so a failure shows which record's
// text was found. A fresh Programm for each case keeps a text from another probe out of the
// lookup.
TEST_P(CaptionTargetTest, TextReachesTheTarget) {
    const Probe& probe = GetParam();
    auto p = std::make_unique<Programm>();
    const std::string text = "T" + std::to_string(probe.gruppe) + "/" + std::to_string(probe.index);
    ASSERT_EQ(shell::BeschriftungAnwenden(*p, CaptionTestZweige(), probe.gruppe, probe.index, text),
              Beschriftungsergebnis::Angewendet);
    const std::string* gespeichert = p->beschriftungen.Text(probe.ziel);
    // Text returns a null pointer for a target that has no caption, so this has to stop the test
    // before the dereference below.
    ASSERT_NE(gespeichert, nullptr);
    EXPECT_EQ(*gespeichert, text);
}

using state::Caption;
using state::Fenstertitel;
using state::PanelTooltip;
using state::Tooltip;

// For control arrays the probes pin the offset between index and element: 100 and 107 give
// Imagetool 0 and 7, and 108 starts again at DisplayComputer 0. Group 14 counts from one, so index
// 3 is Button 2. Record 105 of group 6 is checked here for one window, and a later test finds it
// in two more.
INSTANTIATE_TEST_SUITE_P(
    Groups, CaptionTargetTest,
    ::testing::Values(Probe{1, 20, Caption("frmService", "mnuDatei")},
                      Probe{1, 51, Caption("frmService", "mnuDravlonKompaktkonfiguration")},
                      Probe{1, 55, Caption("frmService", "mnuDravlonAnbausätze")},
                      Probe{1, 65, Caption("frmService", "mnuStm32KompakSeriennummer")},
                      Probe{1, 100, Tooltip("frmService", "Imagetool", 0)},
                      Probe{1, 107, Tooltip("frmService", "Imagetool", 7)},
                      Probe{1, 108, Tooltip("frmService", "DisplayComputer", 0)},
                      Probe{1, 119, Tooltip("frmService", "Label_on_offline")},
                      Probe{1, 120, PanelTooltip("frmService", "sbrStatus", "Status")},
                      Probe{1, 128, PanelTooltip("frmService", "sbrStatus", "Message")},
                      Probe{1, 147, Tooltip("frmService", "ImageFlagge", 17)},
                      Probe{1, 202, Fenstertitel("frmPassworteingabe")},
                      Probe{1, 201, Caption("frmPassworteingabe", "Abbruch")},  // names ignore case
                      Probe{1, 309, Caption("frmService", "Labeltool", 9)},
                      Probe{3, 1, Fenstertitel("frmEinstellung")},
                      Probe{3, 102, Caption("frmEinstellung", "autosearch")},
                      Probe{4, 1, Fenstertitel("dravlonKonfiguration")},
                      Probe{4, 100, Caption("M_KopfSTM32_Modulkonfig", "Abbruch")},
                      Probe{5, 1, Fenstertitel("DravlonParameter_Auswahl")},
                      Probe{5, 3, Caption("M_KopfSTM32_Parameter_Auswahl", "LabelModultyp")},
                      Probe{6, 1, Caption("STM32_Kompakt_Parameter", "headline")},
                      Probe{6, 105, Caption("M_KopfSTM32_Werkparameter", "Abbruch")},
                      Probe{7, 2, Caption("dravlonTextDownload", "LabelMaschinentyp")},
                      Probe{7, 10, Fenstertitel("M_Hybridmodul_SoftwareUpdate")},
                      Probe{7, 100, Caption("M_KopfSTM32_LoadDisplay", "Start")},
                      Probe{7, 102, Caption("kompaktSoftwareDownload", "abbruch")},
                      Probe{7, 29, Caption("dravlonTextDownload", "AlleSprachen")},
                      Probe{8, 101, Caption("M_Hybridmodul_Werkparameter", "Abbruch")},
                      Probe{9, 101, Caption("frmEdit1Texte", "speichern_unter")},
                      Probe{10, 104, Caption("File_SaveOpen", "FileDelete")},
                      Probe{12, 1, Fenstertitel("STM32_KompaktErrorArchiv")},
                      Probe{12, 3, Caption("hybridErrorArchiv", "ErrorPuffDelButton")},
                      Probe{13, 5, Caption("frmBsZaehler", "LabelBS", 2)},
                      Probe{13, 100, Caption("M_KopfSTM32_BsZaehler", "Restaurieren")},
                      Probe{14, 1, Caption("frmMeldung", "Button", 0)},
                      Probe{14, 3, Caption("frmMeldung", "Button", 2)},
                      Probe{15, 101, Caption("M_KopfSTM32_Addons_T24KL", "CommandAktivieren")},
                      Probe{16, 12, Caption("dravlonWerkparameter", "Command", 2)},
                      Probe{17, 11, Caption("Vonta_SerienNrEingabe", "LabelMaterialnummer")}),
    testsupport::FallName());

// Three outcomes are told apart: Fehler for a bad record, Ignoriert for an index that is passed
// over, and Angewendet for an index that is accepted although it stores no caption. Groups 2, 18
// and 20 also answer Fehler, although the test name does not list them.
TEST(CaptionTablesTest, UnknownIndexIsABadRecordOnlyInGroups1And3To9) {
    auto p = std::make_unique<Programm>();
    struct Fall {
        int gruppe;
        int index;
        Beschriftungsergebnis erwartet;
    };
    for (const Fall& f : {
             Fall{1, 38, Beschriftungsergebnis::Fehler},
             Fall{1, 33, Beschriftungsergebnis::Angewendet},  // accepted, changes nothing
             Fall{1, 86, Beschriftungsergebnis::Angewendet},
             Fall{1, 310, Beschriftungsergebnis::Fehler},
             Fall{3, 38, Beschriftungsergebnis::Fehler},
             Fall{3, 301, Beschriftungsergebnis::Fehler},
             Fall{4, 2, Beschriftungsergebnis::Fehler},
             Fall{5, 4, Beschriftungsergebnis::Fehler},
             Fall{6, 106, Beschriftungsergebnis::Fehler},
             Fall{7, 30, Beschriftungsergebnis::Fehler},
             Fall{8, 4, Beschriftungsergebnis::Fehler},
             Fall{9, 103, Beschriftungsergebnis::Fehler},
             Fall{10, 105, Beschriftungsergebnis::Ignoriert},
             Fall{11, 1, Beschriftungsergebnis::Ignoriert},  // no machine: no tester branch
             Fall{12, 99, Beschriftungsergebnis::Ignoriert},
             Fall{13, 6, Beschriftungsergebnis::Ignoriert},
             Fall{14, 4, Beschriftungsergebnis::Ignoriert},
             Fall{15, 4, Beschriftungsergebnis::Ignoriert},
             Fall{16, 13, Beschriftungsergebnis::Ignoriert},
             Fall{17, 2, Beschriftungsergebnis::Ignoriert},
             Fall{2, 1, Beschriftungsergebnis::Fehler},
             Fall{18, 1, Beschriftungsergebnis::Fehler},
             Fall{20, 1, Beschriftungsergebnis::Fehler},
         }) {
        EXPECT_EQ(shell::BeschriftungAnwenden(*p, CaptionTestZweige(), f.gruppe, f.index, "x"),
                  f.erwartet)
            << "group " << f.gruppe << " index " << f.index;
    }
    // One Programm serves all cases, so this single count covers them together, including 1/33 and
    // 1/86, which answer Angewendet.
    EXPECT_EQ(p->beschriftungen.Anzahl(), 0u);
}

// The places do not simply follow the index. Indexes 2 to 5 fill places 0 to 3, index 8 takes
// place 4, and 6 and 7 move on to places 5 and 6. A plain index minus 2 would put "F6" at place 4.
TEST(CaptionTablesTest, FamilyNamesAndSharedTextsOfGroup1) {
    auto p = std::make_unique<Programm>();
    for (int index = 2; index <= 8; ++index) {
        shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 1, index, "F" + std::to_string(index));
    }
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 1, 19, "auto");
    const auto& namen = p->texte.SteuerungsNamen;
    EXPECT_EQ(namen[0], "F2");
    EXPECT_EQ(namen[3], "F5");
    EXPECT_EQ(namen[4], "F8");  // the hybrid-module family, after the others
    EXPECT_EQ(namen[5], "F6");
    EXPECT_EQ(namen[6], "F7");
    EXPECT_EQ(p->texte.SteuerungOfflineText, "auto");
}

TEST(CaptionTablesTest, MainWindowTitleCarriesTheVersion) {
    auto p = std::make_unique<Programm>();
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 1, 0, "Service");
    // The version is written out here and again below, so both expectations must change together
    // with the program's version.
    EXPECT_EQ(*p->beschriftungen.Text(Fenstertitel("frmService")), "Service    Version: V8.2");
    p->maschine.VersionsText = " / 3.1";
    // The title is composed when the record is applied, so the record is applied again after
    // VersionsText has changed. The result carries the version once, which shows that it is built
    // from the record's text and not from the title already stored.
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 1, 0, "Service");
    EXPECT_EQ(*p->beschriftungen.Text(Fenstertitel("frmService")),
              "Service    Version: V8.2 / 3.1");
    // The bare text is kept apart from the composed title and stays free of the version.
    EXPECT_EQ(p->texte.HauptfensterTitelText, "Service");
    // The message box carries the program's name without the version.
    const std::string* box = p->beschriftungen.Text(Fenstertitel("frmMeldung"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(*box, "Service");
}

TEST(CaptionTablesTest, FamilyLabelIsLeftAloneInTheOnlineSimulation) {
    auto p = std::make_unique<Programm>();
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 1, 1, "Steuerung");
    p->shell.OnlineSimulationMode = state::kWahr;
    // Angewendet says only that the index is accepted. In the simulation the text "Controller" is
    // dropped, and both the stored caption and the text in texte keep "Steuerung".
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 1, 1, "Controller"),
              Beschriftungsergebnis::Angewendet);
    EXPECT_EQ(*p->beschriftungen.Text(Caption("frmService", "LabelSteuerung")), "Steuerung");
    EXPECT_EQ(p->texte.LabelSteuerungText, "Steuerung");
}

TEST(CaptionTablesTest, DravlonCounterLabelsFollowTheFamily) {
    auto p = std::make_unique<Programm>();
    // Looks the caption up anew at each call and returns a null pointer while the label has none,
    // which the check of label 3 relies on.
    const auto label = [&](int i) {
        return p->beschriftungen.Text(Caption("DravlonBsZaehler", "LabelBS", i));
    };
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 13, 11, "Dravlon0");
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 13, 14, "Stm3");
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 13, 15, "Stm0");
    // Record 15 came after record 11 and still did not replace this text, so it is passed over
    // while the family is not 6. Record 14 likewise leaves label 3 without a caption.
    EXPECT_EQ(*label(0), "Dravlon0");
    EXPECT_EQ(label(3), nullptr);
    // From here on record 15 supplies label 0 and record 14 label 3. Record 15 is applied after
    // record 11, so the check of label 0 shows which text remains, not whether record 11 was
    // skipped.
    p->maschine.Steuerungsfamilie = 6;
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 13, 11, "Dravlon0b");
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 13, 14, "Stm3");
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 13, 15, "Stm0");
    EXPECT_EQ(*label(0), "Stm0");
    EXPECT_EQ(*label(3), "Stm3");
}

TEST(CaptionTablesTest, LaterRecordWinsWhereTwoIndexesNameOneButton) {
    auto p = std::make_unique<Programm>();
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 6, 105, "Abbruch6");
    shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 8, 101, "Abbruch8");
    // Records 6/105 and 8/101 both name this button, and the text applied second stands. The order
    // in which the records are applied is therefore part of the result.
    EXPECT_EQ(*p->beschriftungen.Text(Caption("hybridWerkparameter", "Abbruch")), "Abbruch8");
    // The standard factory-parameter window is named only by group 6.
    EXPECT_EQ(*p->beschriftungen.Text(Caption("frmWerkparameter", "Abbruch")), "Abbruch6");
}

// The add-on headline is record 2 followed by record 3, however often the file is applied and
// in whatever order the two records come.
TEST(CaptionTablesTest, AddonHeadlineIsComposedNotAppended) {
    auto p = std::make_unique<Programm>();
    const auto kopf = [&] {
        // Dereferences without a check, so it may be called only after a record of the headline
        // has been applied.
        return *p->beschriftungen.Text(Caption("kompaktAddons", "LabelHeadline"));
    };
    // Record 3 comes before record 2 in each pass, so the parts have to be kept separately and
    // joined in their fixed order. Appending to the caption would put " aktivieren" first and
    // lengthen the headline with each pass.
    for (int durchgang = 0; durchgang < 3; ++durchgang) {
        shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 15, 3, " aktivieren");
        shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 15, 2, "Anbausätze");
    }
    EXPECT_EQ(kopf(), "Anbausätze aktivieren");
    auto ohneTeil1 = std::make_unique<Programm>();
    for (int durchgang = 0; durchgang < 3; ++durchgang) {
        shell::BeschriftungAnwenden(*ohneTeil1, CaptionTestZweige(), 15, 3, "+3");
    }
    // A missing record 2 counts as empty text. Three passes still give "+3" and not "+3+3+3".
    EXPECT_EQ(*ohneTeil1->beschriftungen.Text(Caption("frmAddons", "LabelHeadline")), "+3");
}

TEST(CaptionTablesTest, Group12FillsTheTableAndTheHeadings) {
    auto p = std::make_unique<Programm>();
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 12, 875, "a"),
              Beschriftungsergebnis::Angewendet);
    // This record and 3500 below share one place in the table, row 0 and column 51, so "b" is
    // overwritten by "c".
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 12, 5650, "b"),
              Beschriftungsergebnis::Angewendet);
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 12, 3500, "c"),
              Beschriftungsergebnis::Angewendet);
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 12, 16, "h6"),
              Beschriftungsergebnis::Angewendet);
    // Headings sit at index minus 10, so 16 fills place 6. Place 7 exists in the table, but index
    // 17 is not accepted for it and the place stays empty.
    EXPECT_EQ(shell::BeschriftungAnwenden(*p, CaptionTestZweige(), 12, 17, "h7"),
              Beschriftungsergebnis::Ignoriert);
    EXPECT_EQ(p->texte.Fehlertexte[75][16], "a");
    EXPECT_EQ(p->texte.Fehlertexte[0][51], "c");  // the later record wins
    EXPECT_EQ(p->texte.FehlerTabellenKopf[6], "h6");
    EXPECT_EQ(p->texte.FehlerTabellenKopf[7], "");
}

}  // namespace
