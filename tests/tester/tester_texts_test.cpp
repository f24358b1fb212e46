// Language group 11: the branch chosen by the connected machine and where its indexes land.
#include "tester/tester_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "state/programm.h"
#include "tester/tester_windows.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/case_names.h"

namespace {

using shell::Beschriftungsergebnis;
using state::Programm;
using tester::Testerzweig;

// The properties the branch choice depends on, plus the module 3 flag that shifts some indexes.
// The defaults describe no connected machine: family 0 is a real family, so it is the type of -1
// that says nothing is there.
struct Maschine {
    int familie = 0;
    int typ = -1;
    int kopf = 0;
    bool zwMedium = false, t24 = false, t350 = false, t470 = false, modul3 = false;
};

// Builds a fresh program state with just these machine fields set. Nothing is loaded or started,
// so a text that later appears in it came from the call under test.
std::unique_ptr<Programm> Mit(const Maschine& m) {
    auto p = std::make_unique<Programm>();
    auto& id = p->maschine;
    id.Steuerungsfamilie = static_cast<std::int16_t>(m.familie);
    id.Maschinentyp = static_cast<std::int16_t>(m.typ);
    id.KopfUntertyp = static_cast<std::uint8_t>(m.kopf);
    id.TypGruppeZW_Medium = m.zwMedium ? state::kWahr : state::kFalsch;
    id.TypGruppeT24KL = m.t24 ? state::kWahr : state::kFalsch;
    id.TypGruppeT350K = m.t350 ? state::kWahr : state::kFalsch;
    id.TypGruppeT470K = m.t470 ? state::kWahr : state::kFalsch;
    // Module 3 does not select a branch here; it moves the text indexes of branch A, as the entry
    // cases below show.
    p->module.ModulVorhanden[3] = m.modul3 ? state::kWahr : state::kFalsch;
    return p;
}

TEST(TesterBranchTest, ChosenByFamilyTypeAndHead) {
    struct Fall {
        Maschine m;
        Testerzweig zweig;
    };
    // Family alone is not enough. In family 0, types 0 and 3 give A, type 2 gives B and type 4
    // gives none. In family 5 the type group and the head subtype must fit together: the T470
    // group with head 1 gives T470 but with head 2 none, and the ZW_Medium group gives K2 with
    // head 2 but none with head 1. Type 100 with head 3 reaches K3 without a group flag.
    for (const Fall& f : {
             Fall{{.familie = 0, .typ = -1}, Testerzweig::Keiner},
             Fall{{.familie = 0, .typ = 0}, Testerzweig::A},
             Fall{{.familie = 0, .typ = 3}, Testerzweig::A},
             Fall{{.familie = 0, .typ = 2}, Testerzweig::B},
             Fall{{.familie = 0, .typ = 4}, Testerzweig::Keiner},
             Fall{{.familie = 1, .typ = 10}, Testerzweig::H10},
             Fall{{.familie = 1, .typ = 12}, Testerzweig::H11},
             Fall{{.familie = 1, .typ = 13}, Testerzweig::Keiner},
             Fall{{.familie = 2, .typ = 20}, Testerzweig::Keiner},
             Fall{{.familie = 3, .typ = 35}, Testerzweig::D},
             Fall{{.familie = 4, .typ = 50}, Testerzweig::Keiner},
             Fall{{.familie = 6, .typ = 40}, Testerzweig::S},
             Fall{{.familie = 5, .typ = 100, .kopf = 3}, Testerzweig::K3},
             Fall{{.familie = 5, .typ = 102, .kopf = 2, .zwMedium = true}, Testerzweig::K2},
             Fall{{.familie = 5, .typ = 160, .kopf = 2, .t24 = true}, Testerzweig::T24},
             Fall{{.familie = 5, .typ = 150, .kopf = 1, .t350 = true}, Testerzweig::T350},
             Fall{{.familie = 5, .typ = 170, .kopf = 1, .t470 = true}, Testerzweig::T470},
             Fall{{.familie = 5, .typ = 170, .kopf = 2, .t470 = true}, Testerzweig::Keiner},
             Fall{{.familie = 5, .typ = 100, .kopf = 1, .zwMedium = true}, Testerzweig::Keiner},
         }) {
        // Family, type and head are printed because the cases have no names of their own.
        EXPECT_EQ(tester::TesterzweigWaehlen(*Mit(f.m)), f.zweig)
            << "family " << f.m.familie << " type " << f.m.typ << " head " << f.m.kopf;
    }
}

// One text record: the machine that is connected, the record's index and the place its text
// belongs. The target is a function because each case runs on its own Programm, whose text table
// does not exist yet when the list is built.
struct Eintrag {
    const char* name;
    Maschine m;
    int index;
    // The entry the text must land in; nullptr when the record changes nothing.
    std::function<std::string*(state::Texttabelle&)> ziel;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name;
// without it a failing case would be shown as raw bytes.
void PrintTo(const Eintrag& e, std::ostream* os) { *os << e.name; }

class TesterTextEntryTest : public ::testing::TestWithParam<Eintrag> {};

TEST_P(TesterTextEntryTest, LandsInItsEntryOrNowhere) {
    const Eintrag& e = GetParam();
    auto p = Mit(e.m);
    // A copy taken before the call, since the texts are changed in place and an ignored record can
    // only be proven by comparing.
    const auto vorher = std::make_unique<state::Texttabelle>(p->texte);
    const auto ergebnis = tester::TestertextAnwenden(*p, e.index, "neu");
    // An empty function, built from nullptr, tests false and marks a record that must be ignored.
    if (e.ziel) {
        EXPECT_EQ(ergebnis, Beschriftungsergebnis::Angewendet);
        // The target is looked up in the live table, not in the copy.
        EXPECT_EQ(*e.ziel(p->texte), "neu");
    } else {
        EXPECT_EQ(ergebnis, Beschriftungsergebnis::Ignoriert);
        EXPECT_EQ(p->texte.MesswertName, vorher->MesswertName);
        EXPECT_EQ(p->texte.ZustandText, vorher->ZustandText);
        EXPECT_EQ(p->texte.EingangName, vorher->EingangName);
        EXPECT_EQ(p->texte.EinzelOptionText, vorher->EinzelOptionText);
        EXPECT_EQ(p->texte.AntriebText, vorher->AntriebText);
        EXPECT_EQ(p->texte.HubmotorText, vorher->HubmotorText);
        EXPECT_EQ(p->texte.LabelModeESText, vorher->LabelModeESText);
        // Window titles and captions are kept apart from the text table, so an ignored record must
        // not have landed there either.
        EXPECT_EQ(p->beschriftungen.Anzahl(), 0u);
    }
}

using T = state::Texttabelle;
// Shared machines for the longer runs of cases. The first two differ only in module 3, so a pair
// of cases on them shows the index shift alone.
constexpr Maschine kTyp0{.familie = 0, .typ = 0};
constexpr Maschine kTyp0Modul3{.familie = 0, .typ = 0, .modul3 = true};
constexpr Maschine kTyp100Kopf3{.familie = 5, .typ = 100, .kopf = 3};
constexpr Maschine kT470{.familie = 5, .typ = 170, .kopf = 1, .t470 = true};

// With module 3, branch A shifts by an amount that depends on the block: value name 19 moves from
// 312 to 314, input 13 from 413 to 414 and lift text 2 from 606 to 609. An index valid without the
// module may then mean nothing, as 312 does. State texts and table headings keep a fixed offset in
// the cases here: 77 - 50 = 27 and 219 - 200 = 19. Other blocks do not run evenly: in K3, 1000 is
// value 3 but 1008 is value 0, and in T470, 1686 is value 33 but 1688 is value 44. So each target
// is written out, not computed.
INSTANTIATE_TEST_SUITE_P(
    Branches, TesterTextEntryTest,
    ::testing::Values(
        Eintrag{"A_312_WithoutModule3", kTyp0, 312, [](T& t) { return &t.MesswertName[19]; }},
        Eintrag{"A_314_WithoutModule3", kTyp0, 314, nullptr},
        Eintrag{"A_314_WithModule3", kTyp0Modul3, 314, [](T& t) { return &t.MesswertName[19]; }},
        Eintrag{"A_315_UnitWithModule3", kTyp0Modul3, 315,
                [](T& t) { return &t.MesswertEinheit[19]; }},
        Eintrag{"A_312_WithModule3", kTyp0Modul3, 312, nullptr},
        Eintrag{"A_318", kTyp0, 318, [](T& t) { return &t.MesswertName[21]; }},
        Eintrag{"A_320_WithModule3", kTyp0Modul3, 320, [](T& t) { return &t.MesswertName[21]; }},
        Eintrag{"A_413", kTyp0, 413, [](T& t) { return &t.EingangName[13]; }},
        Eintrag{"A_414_WithModule3", kTyp0Modul3, 414, [](T& t) { return &t.EingangName[13]; }},
        Eintrag{"A_558_WithModule3", kTyp0Modul3, 558, [](T& t) { return &t.AntriebText[7]; }},
        Eintrag{"A_557_WithModule3", kTyp0Modul3, 557, nullptr},
        Eintrag{"A_606", kTyp0, 606, [](T& t) { return &t.HubmotorText[2]; }},
        Eintrag{"A_609_WithModule3", kTyp0Modul3, 609, [](T& t) { return &t.HubmotorText[2]; }},
        Eintrag{"A_607", kTyp0, 607, [](T& t) { return &t.LabelModeESText[2]; }},
        Eintrag{"A_610_WithModule3", kTyp0Modul3, 610, [](T& t) { return &t.LabelModeESText[2]; }},
        Eintrag{"A_611_WithModule3", kTyp0Modul3, 611,
                [](T& t) { return &t.LabelModeBlockText[2]; }},
        Eintrag{"A_608_WithModule3", kTyp0Modul3, 608, nullptr},
        Eintrag{"A_77", kTyp0, 77, [](T& t) { return &t.ZustandText[27]; }},
        Eintrag{"A_501", kTyp0, 501, [](T& t) { return &t.EinzelOptionText[1]; }},
        Eintrag{"K3_1000", kTyp100Kopf3, 1000, [](T& t) { return &t.MesswertName[3]; }},
        Eintrag{"K3_1001", kTyp100Kopf3, 1001, [](T& t) { return &t.MesswertEinheit[3]; }},
        Eintrag{"K3_1008", kTyp100Kopf3, 1008, [](T& t) { return &t.MesswertName[0]; }},
        Eintrag{"K3_1070", kTyp100Kopf3, 1070, [](T& t) { return &t.MesswertName[24]; }},
        Eintrag{"K3_1161", kTyp100Kopf3, 1161, [](T& t) { return &t.AntriebText[13]; }},
        Eintrag{"K3_1176", kTyp100Kopf3, 1176, [](T& t) { return &t.HubmotorText[6]; }},
        Eintrag{"K3_55", kTyp100Kopf3, 55, [](T& t) { return &t.ZustandText[5]; }},
        Eintrag{"K3_77", kTyp100Kopf3, 77, [](T& t) { return &t.ZustandText[27]; }},
        Eintrag{"K3_219", kTyp100Kopf3, 219, [](T& t) { return &t.TabellenKopf[19]; }},
        Eintrag{"T470_77", kT470, 77, [](T& t) { return &t.ZustandText[27]; }},
        Eintrag{"T470_1686", kT470, 1686, [](T& t) { return &t.MesswertName[33]; }},
        Eintrag{"T470_1688", kT470, 1688, [](T& t) { return &t.MesswertName[44]; }},
        Eintrag{"T470_585", kT470, 585, [](T& t) { return &t.AntriebText[15]; }},
        Eintrag{"B_500", Maschine{.familie = 0, .typ = 2}, 500, nullptr},
        Eintrag{"B_510", Maschine{.familie = 0, .typ = 2}, 510,
                [](T& t) { return &t.EinzelOptionText[0]; }},
        Eintrag{"B_584", Maschine{.familie = 0, .typ = 2}, 584,
                [](T& t) { return &t.AntriebText[7]; }},
        Eintrag{"H10_900", Maschine{.familie = 1, .typ = 10}, 900, nullptr},
        Eintrag{"H10_816", Maschine{.familie = 1, .typ = 10}, 816,
                [](T& t) { return &t.MesswertName[8]; }},
        Eintrag{"H11_800", Maschine{.familie = 1, .typ = 11}, 800, nullptr},
        Eintrag{"H11_975", Maschine{.familie = 1, .typ = 11}, 975,
                [](T& t) { return &t.AntriebText[5]; }},
        Eintrag{"D_716", Maschine{.familie = 3, .typ = 32}, 716,
                [](T& t) { return &t.MesswertName[15]; }},
        Eintrag{"D_757", Maschine{.familie = 3, .typ = 32}, 757,
                [](T& t) { return &t.EingangName[0]; }},
        Eintrag{"D_77", Maschine{.familie = 3, .typ = 32}, 77,
                [](T& t) { return &t.ZustandText[27]; }},
        Eintrag{"D_205", Maschine{.familie = 3, .typ = 34}, 205,
                [](T& t) { return &t.TabellenKopf[5]; }},
        Eintrag{"H10_77", Maschine{.familie = 1, .typ = 10}, 77,
                [](T& t) { return &t.ZustandText[27]; }},
        Eintrag{"H11_50", Maschine{.familie = 1, .typ = 12}, 50,
                [](T& t) { return &t.ZustandText[0]; }},
        Eintrag{"H11_212", Maschine{.familie = 1, .typ = 11}, 212,
                [](T& t) { return &t.TabellenKopf[12]; }},
        Eintrag{"S_2032", Maschine{.familie = 6, .typ = 40}, 2032,
                [](T& t) { return &t.MesswertName[16]; }},
        Eintrag{"T350_1228", Maschine{.familie = 5, .typ = 150, .kopf = 1, .t350 = true}, 1228,
                [](T& t) { return &t.MesswertName[15]; }},
        Eintrag{"T24_1389", Maschine{.familie = 5, .typ = 160, .kopf = 2, .t24 = true}, 1389,
                [](T& t) { return &t.HubmotorText[1]; }},
        Eintrag{"NoMachine_300", Maschine{}, 300, nullptr}),
    testsupport::FallName());

// Low indexes such as 1, the window title, and 22, a label caption, do not go to the text table.
// They are stored under the name of the window belonging to the chosen branch, here the T470 one.
TEST(TesterTextsTest, CommonEntriesGoToTheBranchWindow) {
    auto p = Mit(kT470);
    EXPECT_EQ(tester::TestertextAnwenden(*p, 1, "Tester"), Beschriftungsergebnis::Angewendet);
    EXPECT_EQ(tester::TestertextAnwenden(*p, 22, "Digital"), Beschriftungsergebnis::Angewendet);
    EXPECT_EQ(*p->beschriftungen.Text(state::Fenstertitel("M_KopfSTM32_Tester_T470K")), "Tester");
    EXPECT_EQ(
        *p->beschriftungen.Text(state::Caption("M_KopfSTM32_Tester_T470K", "LabelMesswerte", 1)),
        "Digital");
    // The standard tester's window must not receive the title as well; a null pointer means no
    // entry is stored for it.
    EXPECT_EQ(p->beschriftungen.Text(state::Fenstertitel("frmtesting")), nullptr);
}

// The same program state is used for both calls and only the machine changes, so the second call
// has to choose its branch anew. Type 32 of family 3 belongs to branch D, which has no entry for
// index 501.
TEST(TesterTextsTest, AMachineChangeKeepsEntriesTheNewBranchDoesNotList) {
    auto p = Mit(kTyp0);
    tester::TestertextAnwenden(*p, 501, "standard1");
    p->maschine.Steuerungsfamilie = 3;
    p->maschine.Maschinentyp = 32;
    tester::TestertextAnwenden(*p, 501, "dravlon1");
    // The record is dropped, not applied, and the old text is not cleared: texts of the previous
    // machine stay until the new branch overwrites them.
    EXPECT_EQ(p->texte.EinzelOptionText[1], "standard1");
}

// The language loading of the running program reaches group 11 only through the branch the
// tester folder registers with its windows.
class TesterTextRegistrationTest : public ShellTest {};

TEST_F(TesterTextRegistrationTest, TheLanguageLoadingAppliesGroupElevenOnceTheFolderRegistered) {
    Starten();
    // Set before the first load, so that the empty texts below cannot be blamed on a missing
    // machine; the only thing that changes between the two loads is the registration.
    P().maschine.Steuerungsfamilie = 6;
    P().maschine.Maschinentyp = 40;
    A().SpracheLaden();
    // Heading 5 and value name 0 are both filled by the second load, so finding them empty here
    // shows that the first load did not reach group 11.
    EXPECT_TRUE(P().texte.TabellenKopf[5].empty());
    EXPECT_TRUE(P().texte.MesswertName[0].empty());

    tester::TesterFensterRegistrieren(A());
    // An ASSERT, because without a branch for group 11 the second load would only repeat the first
    // and the checks after it would say nothing new.
    ASSERT_NE(A().Zweige().Zweig(11), nullptr);
    // The language is loaded a second time so that the records of group 11 now pass through the
    // registered branch.
    A().SpracheLaden();
    EXPECT_FALSE(P().texte.TabellenKopf[5].empty());
    EXPECT_FALSE(P().texte.MesswertName[0].empty());
    // The title under this window's name shows that the branch for family 6, type 40 was used, and
    // that captions arrive as well as table texts.
    EXPECT_NE(P().beschriftungen.Text(state::Fenstertitel("STM32_KompaktTestermode")), nullptr);
}

}  // namespace
