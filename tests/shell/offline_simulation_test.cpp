// The machine the offline test mode simulates: the state after switching on in each family,
// the status-bar steps and group steps, the standard family's module tables, and the window's
// side of the mode (labels, pictures, the family label's routes, the online simulation).
#include "shell/offline_simulation.h"

#include <memory>
#include <sstream>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "shell/frm_einstellung.h"
#include "shell/shell_windows.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/program_rig.h"

namespace {

using state::kFalsch;
using state::kWahr;

// Joins the first `anzahl` entries with commas. The count is not checked against the container, so
// a caller must not ask for more than it holds.
std::string Liste(const auto& werte, std::size_t anzahl) {
    std::string text;
    for (std::size_t i = 0; i < anzahl; ++i) {
        if (i > 0) text += ",";
        text += std::to_string(static_cast<int>(werte[i]));
    }
    return text;
}

// Lists the set addresses in ascending order, whatever order the slots have. With none set the
// result is empty, and the machine line then ends in "present ".
std::string Vorhanden(const state::Programm& p) {
    std::string text;
    for (std::size_t a = 0; a < p.module.ModulVorhanden.size(); ++a) {
        if (!state::Gesetzt(p.module.ModulVorhanden[a])) continue;
        if (!text.empty()) text += ",";
        text += std::to_string(a);
    }
    return text;
}

// The machine as the module table shows it: type, name, count, slots 0..8, present addresses.
std::string Maschinenzeile(const state::Programm& p) {
    // One line for the whole table lets a single comparison catch a wrong slot, count or presence
    // flag. An empty name leaves two blanks after the type, as in "50  | n 0".
    std::ostringstream s;
    s << p.maschine.Maschinentyp << " " << p.maschine.MaschinentypName << " | n "
      << int(p.module.ModulAnzahl) << " | slots " << Liste(p.module.ModulAdresse, 9)
      << " | present " << Vorhanden(p);
    return s.str();
}

// The head side: head class, type groups (ZW_Medium, combustion, battery, T350K, T24KL, T470K),
// head address and the first two single-controller entries (type, address, code, version).
std::string Kopf(const state::Programm& p) {
    const state::Maschinenidentitaet& m = p.maschine;
    const state::Modultabelle& t = p.module;
    // The first single-controller entry starts with SingleModulKennung[0], so it has five numbers
    // and the second has four. In "0,10,1,1,32 / 0,0,0,0" the leading 0 is that field, followed by
    // type 10, address 1, code 1 and version 32. A flag that is set prints as -1.
    std::ostringstream s;
    s << "class " << int(m.KopfUntertyp) << " | groups "
      << Liste(std::array{m.TypGruppeZW_Medium, m.TypGruppeZW_MediumVerbrenner,
                          m.TypGruppeZW_MediumBat, m.TypGruppeT350K, m.TypGruppeT24KL,
                          m.TypGruppeT470K},
               6)
      << " | head " << int(t.KopfAdresse) << " | single " << int(t.SingleModulKennung[0]) << ","
      << int(t.SingleModulTyp[0]) << "," << int(t.SingleModulAdresse[0]) << ","
      << int(t.SingleMaschinenKennung[0]) << "," << int(t.SingleModulVersion[0]) << " / "
      << int(t.SingleModulTyp[1]) << "," << int(t.SingleModulAdresse[1]) << ","
      << int(t.SingleMaschinenKennung[1]) << "," << int(t.SingleModulVersion[1]) << " | set "
      << int(p.verbindung.SinglesteuerungModus);
    return s.str();
}

// Versions and status bytes: head, clean modules 1 and 2, ModulVersion slots 0..3 and 7,
// ModulVersionNachAdresse 2, 5, 6, StatB2..4.
std::string Versionen(const state::Programm& p) {
    const state::Modultabelle& t = p.module;
    // In the slot part the fifth number belongs to slot 7, not slot 4: "slot 55,0,0,53,51" means
    // 55 in slot 0, 53 in slot 3 and 51 in slot 7.
    std::ostringstream s;
    s << int(t.KopfCpuVersion) << "," << int(t.Cleanmodul1Version) << ","
      << int(t.Cleanmodul2Version) << " | slot " << Liste(t.ModulVersion, 4) << ","
      << int(t.ModulVersion[7]) << " | addr " << int(t.ModulVersionNachAdresse[2]) << ","
      << int(t.ModulVersionNachAdresse[5]) << "," << int(t.ModulVersionNachAdresse[6]) << " | stat "
      << int(p.modus.StatB2) << "," << int(p.modus.StatB3) << "," << int(p.modus.StatB4);
    return s.str();
}

// The three texts are compared with what Maschinenzeile, Kopf and Versionen return, so a change to
// the layout of one of those helpers means changing the rows too.
struct Einschaltfall {
    int familie;
    const char* maschine;
    const char* kopf;
    const char* versionen;
};

TEST(OfflineSimulationTest, SwitchingOnSetsUpTheMachineOfEachFamily) {
    // Families 0, 4 and 5 fill the module table; 1, 2, 3 and 6 leave it empty and are described by
    // the head address and the first single-controller entry. The count need not match the present
    // addresses: family 0 has count 7 with eight addresses present, address 0 among them.
    const Einschaltfall faelle[] = {
        {0, "0 TV/X 260/470 K/J | n 7 | slots 15,6,1,2,8,4,5,3,0 | present 0,1,2,3,4,5,6,8",
         "class 0 | groups 0,0,0,0,0,0 | head 0 | single 0,0,0,0,0 / 0,0,0,0 | set 0",
         "55,53,51 | slot 55,0,0,53,51 | addr 0,0,0 | stat 255,255,255"},
        {1, "10 T23K | n 0 | slots 0,0,0,0,0,0,0,0,0 | present ",
         "class 0 | groups 0,0,0,0,0,0 | head 128 | single 128,0,0,0,0 / 0,0,0,0 | set 0",
         "0,0,0 | slot 0,0,0,0,0 | addr 0,0,0 | stat 0,0,0"},
        {2, "20 TV13/18 | n 0 | slots 0,0,0,0,0,0,0,0,0 | present ",
         "class 0 | groups 0,0,0,0,0,0 | head 1 | single 0,10,1,1,32 / 0,0,0,0 | set -1",
         "0,0,0 | slot 0,0,0,0,0 | addr 0,0,0 | stat 0,0,0"},
        {3, "34 T21F | n 0 | slots 0,0,0,0,0,0,0,0,0 | present ",
         "class 0 | groups 0,0,0,0,0,0 | head 1 | single 0,10,1,11,38 / 0,0,0,0 | set -1",
         "0,0,0 | slot 0,0,0,0,0 | addr 0,0,0 | stat 0,0,0"},
        {4,
         "50 HybridmodulFestadresse-Maschine 1 | n 4 | slots 15,1,3,5,13,0,0,0,0 | present "
         "0,1,3,5,13",
         "class 0 | groups 0,0,0,0,0,0 | head 0 | single 0,0,0,0,0 / 0,0,0,0 | set 0",
         "48,0,0 | slot 0,0,0,0,0 | addr 0,0,0 | stat 255,255,255"},
        {5, "100 ZW270_260KH | n 5 | slots 1,2,3,4,5,0,0,0,0 | present 1,2,3,4,5",
         "class 3 | groups -1,-1,0,0,0,0 | head 0 | single 0,0,0,0,0 / 0,0,0,0 | set 0",
         "55,53,53 | slot 0,80,0,0,0 | addr 80,0,0 | stat 0,0,0"},
        {6, "40 TV12/16N | n 0 | slots 0,0,0,0,0,0,0,0,0 | present ",
         "class 0 | groups 0,0,0,0,0,0 | head 1 | single 0,13,1,1,16 / 0,0,0,0 | set -1",
         "0,0,0 | slot 0,0,0,0,0 | addr 0,0,0 | stat 0,0,0"},
    };
    for (const Einschaltfall& f : faelle) {
        SCOPED_TRACE("family " + std::to_string(f.familie));
        // Each row gets a fresh state, because the set-up reads the type left from before and a
        // shared one would carry a row's result into the next.
        auto p = std::make_unique<state::Programm>();
        p->maschine.Steuerungsfamilie = static_cast<std::int16_t>(f.familie);
        shell::OfflineMaschineEinrichten(*p);
        EXPECT_EQ(Maschinenzeile(*p), f.maschine);
        EXPECT_EQ(Kopf(*p), f.kopf);
        EXPECT_EQ(Versionen(*p), f.versionen);
        // The set-up reads the family to choose the machine and must leave it as it was.
        EXPECT_EQ(p->maschine.Steuerungsfamilie, f.familie);
    }
}

TEST(OfflineSimulationTest, SwitchingOnAgainContinuesTheFamilysCycle) {
    auto p = std::make_unique<state::Programm>();
    p->maschine.Steuerungsfamilie = 1;
    p->maschine.MaschinentypName = "T350K";
    std::vector<int> typen;
    // The same state goes through all four calls, so each one continues from the type the last one
    // left: 10, 11, 12 and round to 10 again.
    for (int i = 0; i < 4; ++i) {
        shell::OfflineMaschineEinrichten(*p);
        typen.push_back(p->maschine.Maschinentyp);
        // The flag belongs to type 12 alone; the fourth call also checks that it is cleared on the
        // way back to 10.
        EXPECT_EQ(p->maschine.TypZW23_17KQaezt, p->maschine.Maschinentyp == 12 ? kWahr : kFalsch);
    }
    EXPECT_EQ(typen, (std::vector<int>{10, 11, 12, 10}));

    // The type is still 10 from the loop above, which is outside this family's range. Two calls
    // end at 21, so a foreign type does not upset the cycle.
    p->maschine.Steuerungsfamilie = 2;
    shell::OfflineMaschineEinrichten(*p);
    shell::OfflineMaschineEinrichten(*p);
    EXPECT_EQ(p->maschine.Maschinentyp, 21);
    EXPECT_EQ(p->maschine.MaschinentypName, "TV12/13");

    // The Dravlon family keeps a remembered type 30..34 with its name.
    p->maschine.Steuerungsfamilie = 3;
    for (auto [vorher, nachher] : {std::pair{35, 34}, {31, 31}, {-1, 34}}) {
        // 35 lies just outside the remembered range and falls back to 34, as does -1, while 31 is
        // kept.
        p->maschine.Maschinentyp = static_cast<std::int16_t>(vorher);
        p->maschine.MaschinentypName = "vorher";
        shell::OfflineMaschineEinrichten(*p);
        EXPECT_EQ(p->maschine.Maschinentyp, nachher);
        // An unchanged type must keep even the marker name "vorher", which shows that the name is
        // written only together with a new type.
        EXPECT_EQ(p->maschine.MaschinentypName, nachher == vorher ? "vorher" : "T21F");
    }
}

// A click or double click on the status bar, from a machine set up by the given routine.
struct Klickfall {
    const char* name;
    // Repeats the family that `vorher` sets, so the test can catch a row whose preparation does
    // not fit it.
    int familie;
    // Brings the fresh state to the starting point of the click. Several rows also plant stale
    // values here, to show that the step clears or replaces them.
    std::function<void(state::Programm&)> vorher;
    bool doppel;
    const char* maschine;  // "" = not checked
    // Further checks for what the machine line does not show; nullptr means there are none.
    std::function<void(const state::Programm&)> pruefen;
};

// Sets only the family and the type. Name, module table and head fields keep what they had, so on
// a fresh state they show exactly what the click wrote.
void Typ(state::Programm& p, int familie, int typ) {
    p.maschine.Steuerungsfamilie = static_cast<std::int16_t>(familie);
    p.maschine.Maschinentyp = static_cast<std::int16_t>(typ);
}

TEST(OfflineSimulationTest, StatusBarClicksStepTheSimulatedMachine) {
    // A single click steps to the next type within the group, for example 0, 1, 2, 3 and back to 0
    // in the standard family. A double click clears the presence flags in the standard family and
    // moves on to the next machine group in the STM32 head family; the compact family ignores it.
    const Klickfall faelle[] = {
        {"standard 0 to 1", 0, [](auto& p) { Typ(p, 0, 0); }, false,
         "1 T330K | n 5 | slots 15,6,1,2,8,4,0,0,0 | present 0,1,2,4,6,8", nullptr},
        {"standard 2 to 3 adds address 3", 0, [](auto& p) { Typ(p, 0, 2); }, false,
         "3 T470K | n 7 | slots 15,6,1,2,8,4,5,3,0 | present 0,1,2,3,4,5,6,8",
         [](const auto& p) {
             // Slot 2 holds address 1, so the variant has to appear both under the slot and under
             // the address.
             EXPECT_EQ(p.module.ModulVariante[2], 2);
             EXPECT_EQ(p.module.ModulVarianteNachAdresse[1], 2);
         }},
        {"standard 1 to 2", 0, [](auto& p) { Typ(p, 0, 1); }, false,
         "2 ZW 310/350 K BAT | n 4 | slots 15,6,1,2,8,0,0,0,0 | present 0,1,2,6,8", nullptr},
        {"standard 3 to 0", 0, [](auto& p) { Typ(p, 0, 3); }, false,
         "0 TV/X 260/470 K/J | n 7 | slots 15,6,1,2,8,4,5,3,0 | present 0,1,2,3,4,5,6,8", nullptr},
        {"hybrid 11 to 12", 1, [](auto& p) { Typ(p, 1, 11); }, false, "",
         [](const auto& p) {
             EXPECT_EQ(p.maschine.Maschinentyp, 12);
             EXPECT_EQ(p.maschine.MaschinentypName, "ZW23/17KQa ezt");
             EXPECT_EQ(p.maschine.TypZW23_17KQaezt, kWahr);
         }},
        {"hybrid 12 to 10", 1,
         [](auto& p) {
             Typ(p, 1, 12);
             // Set beforehand because a fresh state already has it cleared, and the check below
             // would then prove nothing.
             p.maschine.TypZW23_17KQaezt = kWahr;
         },
         false, "",
         [](const auto& p) {
             EXPECT_EQ(p.maschine.Maschinentyp, 10);
             EXPECT_EQ(p.maschine.TypZW23_17KQaezt, kFalsch);
         }},
        {"compact 21 to 20", 2, [](auto& p) { Typ(p, 2, 21); }, false, "",
         [](const auto& p) { EXPECT_EQ(p.maschine.MaschinentypName, "TV13/18"); }},
        {"dravlon 32 jumps to 34", 3, [](auto& p) { Typ(p, 3, 32); }, false, "",
         [](const auto& p) {
             EXPECT_EQ(p.maschine.Maschinentyp, 34);
             EXPECT_EQ(p.maschine.MaschinentypName, "T21F");
             // The code follows the type: 34 has code 11, the same one that switching on gives it.
             EXPECT_EQ(p.module.SingleMaschinenKennung[0], 11);
         }},
        {"dravlon 34 adds the charger entry", 3, [](auto& p) { Typ(p, 3, 34); }, false,
         "35 T310F | n 2 | slots 0,0,0,0,0,0,0,0,0 | present 1,2",
         [](const auto& p) {
             EXPECT_EQ(p.module.SingleMaschinenKennung[0], 12);
             // The second entry is the charger: type 7, address 2, code 1, version 53. In the
             // first entry the click writes only the code 12, so its type and address stay 0 from
             // the fresh state.
             EXPECT_EQ(Kopf(p),
                       "class 0 | groups 0,0,0,0,0,0 | head 0 | single 0,0,0,12,0 / "
                       "7,2,1,53 | set 0");
         }},
        {"dravlon 35 back to 30 with one module", 3,
         [](auto& p) {
             Typ(p, 3, 35);
             // Stands for the charger entry that type 35 leaves behind. Stepping back to 30 has to
             // remove it and bring the count down to 1.
             p.module.SingleModulTyp[1] = 7;
         },
         false, "",
         [](const auto& p) {
             EXPECT_EQ(p.maschine.Maschinentyp, 30);
             EXPECT_EQ(p.maschine.MaschinentypName, "T13N");
             EXPECT_EQ(p.module.SingleMaschinenKennung[0], 8);
             EXPECT_EQ(p.module.ModulAnzahl, 1);
             EXPECT_EQ(p.module.SingleModulTyp[1], 0);
         }},
        {"hybrid module family: nothing", 4, [](auto& p) { Typ(p, 4, 50); }, false,
         "50  | n 0 | slots 0,0,0,0,0,0,0,0,0 | present ", nullptr},
        {"STM32 head 109 to 114 combustion", 5, [](auto& p) { Typ(p, 5, 109); }, false, "",
         [](const auto& p) {
             EXPECT_EQ(p.maschine.Maschinentyp, 114);
             EXPECT_EQ(p.maschine.MaschinentypName, "ZW290_300KNVX");
             EXPECT_EQ(p.maschine.KopfUntertyp, 3);
             EXPECT_EQ(p.module.KopfCpuVersion, 55);
         }},
        {"STM32 head 114 to the battery model 102", 5,
         [](auto& p) {
             Typ(p, 5, 114);
             p.maschine.TypGruppeZW_MediumVerbrenner = kWahr;
             // Stale slots and a stale presence at address 12 show that this step rebuilds the
             // table from nothing instead of writing over part of it.
             p.module.ModulAdresse.fill(9);
             p.module.ModulVorhanden[12] = kWahr;
         },
         false, "102 ZW270_260KQa | n 5 | slots 1,2,3,4,5,0,0,0,0 | present 1,2,3,4,5",
         [](const auto& p) {
             EXPECT_EQ(p.maschine.KopfUntertyp, 2);
             EXPECT_EQ(p.maschine.TypGruppeZW_MediumVerbrenner, kFalsch);
             EXPECT_EQ(p.maschine.TypGruppeZW_MediumBat, kWahr);
             // Slot 20 lies beyond the nine slots the machine line prints, so it is checked on its
             // own to prove that the whole array was cleared.
             EXPECT_EQ(p.module.ModulAdresse[20], 0);
         }},
        {"STM32 head 102 to 103", 5,
         [](auto& p) {
             Typ(p, 5, 102);
             // The set-up fills addresses 1 to 5 first, since the step to 103 builds on the table
             // already there. The row from 106 to 107 shows this from an empty table, where only
             // slots 5 and 6 are filled. The type is then set again, so that the click starts from
             // 102 whatever the set-up left.
             shell::OfflineMaschineEinrichten(p);
             Typ(p, 5, 102);
             // Address 6 is not part of machine 103, so the step has to take this flag away again.
             p.module.ModulVorhanden[6] = kWahr;
         },
         false, "103 ZW270_260KQaVemm | n 6 | slots 1,2,3,4,5,7,0,0,0 | present 1,2,3,4,5,7",
         nullptr},
        {"STM32 head 106 to 107", 5, [](auto& p) { Typ(p, 5, 106); }, false,
         "107 ZW270_280KQaVemm | n 7 | slots 0,0,0,0,0,6,7,0,0 | present 6,7", nullptr},
        {"STM32 head 111 back to 100", 5,
         [](auto& p) {
             Typ(p, 5, 111);
             // Head class and battery group are those of a battery model, so the return to 100
             // must change the class to 3 and swap the group flags, not merely set the new one.
             p.maschine.KopfUntertyp = 2;
             p.maschine.TypGruppeZW_MediumBat = kWahr;
         },
         false, "100 ZW270_260KH | n 5 | slots 1,2,3,4,5,0,0,0,0 | present 1,2,3,4,5",
         [](const auto& p) {
             EXPECT_EQ(p.maschine.KopfUntertyp, 3);
             EXPECT_EQ(p.maschine.TypGruppeZW_MediumVerbrenner, kWahr);
             EXPECT_EQ(p.maschine.TypGruppeZW_MediumBat, kFalsch);
         }},
        {"STM32 head 150 to 151", 5, [](auto& p) { Typ(p, 5, 150); }, false, "",
         [](const auto& p) {
             EXPECT_EQ(p.maschine.MaschinentypName, "T350K_TELLURN");
             EXPECT_EQ(p.module.ModulVarianteNachAdresse[3], 3);
         }},
        {"STM32 head 115 stays", 5, [](auto& p) { Typ(p, 5, 115); }, false,
         "115  | n 0 | slots 0,0,0,0,0,0,0,0,0 | present ", nullptr},
        {"double click, standard: presence cleared", 0,
         [](auto& p) {
             Typ(p, 0, 1);
             // The double click has to clear this flag while the type stays 1; the head version 55
             // shows that the handler did run.
             p.module.ModulVorhanden[4] = kWahr;
         },
         true, "1  | n 0 | slots 0,0,0,0,0,0,0,0,0 | present ",
         [](const auto& p) { EXPECT_EQ(p.module.KopfCpuVersion, 55); }},
        {"double click, STM32 head 105 to the T350K", 5, [](auto& p) { Typ(p, 5, 105); }, true,
         "150 T350K | n 5 | slots 1,3,5,7,8,12,0,0,0 | present 1,3,5,7,8,12",
         [](const auto& p) {
             // The first 29 characters cover the class and the six groups with one flag at -1. The
             // later row with two flags set needs 30 because of the second minus sign.
             EXPECT_EQ(Kopf(p).substr(0, 29), "class 1 | groups 0,0,0,-1,0,0");
             EXPECT_EQ(Versionen(p), "55,53,0 | slot 0,0,53,0,0 | addr 0,53,0 | stat 255,255,255");
         }},
        {"double click, STM32 head 151 to the T24KL", 5, [](auto& p) { Typ(p, 5, 151); }, true,
         "160 T24KL | n 6 | slots 1,2,3,4,5,7,0,0,0 | present 1,2,3,4,5,7",
         [](const auto& p) { EXPECT_EQ(Kopf(p).substr(0, 29), "class 2 | groups 0,0,0,0,-1,0"); }},
        {"double click, STM32 head 160 to the T470K", 5, [](auto& p) { Typ(p, 5, 160); }, true,
         "170 T470K | n 6 | slots 1,3,5,7,8,10,6,0,0 | present 1,3,5,6,7,8,10",
         [](const auto& p) {
             EXPECT_EQ(Kopf(p).substr(0, 29), "class 1 | groups 0,0,0,0,0,-1");
             // The T470K is entered at variant 1, which is where the test of its three variants
             // picks up.
             EXPECT_EQ(p.shell.T470KSimVariante1, kWahr);
             EXPECT_EQ(p.module.ModulVarianteNachAdresse[3], 2);
             EXPECT_EQ(Versionen(p),
                       "55,53,53 | slot 0,0,53,53,0 | addr 0,53,53 | stat 255,255,255");
         }},
        {"double click, STM32 head 171 to 100", 5, [](auto& p) { Typ(p, 5, 171); }, true,
         "100 ZW270_260KH | n 5 | slots 1,2,3,4,5,0,0,0,0 | present 1,2,3,4,5",
         [](const auto& p) { EXPECT_EQ(Kopf(p).substr(0, 30), "class 3 | groups -1,-1,0,0,0,0"); }},
        {"double click, STM32 head 115 only clears", 5,
         [](auto& p) {
             Typ(p, 5, 115);
             // Type 115 belongs to no group with a successor, so the double click clears the
             // presence flags but leaves type and name alone.
             p.module.ModulVorhanden[3] = kWahr;
         },
         true, "115  | n 0 | slots 0,0,0,0,0,0,0,0,0 | present ", nullptr},
        {"double click, compact: nothing", 2,
         [](auto& p) {
             Typ(p, 2, 20);
             // This flag has to survive, which shows that the double click in this family does not
             // even clear the table.
             p.module.ModulVorhanden[3] = kWahr;
         },
         true, "20  | n 0 | slots 0,0,0,0,0,0,0,0,0 | present 3",
         [](const auto& p) { EXPECT_EQ(p.module.KopfCpuVersion, 0); }},
    };
    for (const Klickfall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto p = std::make_unique<state::Programm>();
        f.vorher(*p);
        // Stops at a row whose preparation does not match its family, before the click can give
        // misleading results. The rows after it are then not run.
        ASSERT_EQ(p->maschine.Steuerungsfamilie, f.familie);
        if (f.doppel)
            shell::OfflineStatusleisteDoppelklick(*p);
        else
            shell::OfflineStatusleisteKlick(*p);
        // The empty text starts with its terminating zero, so such a row skips the comparison.
        if (*f.maschine) {
            EXPECT_EQ(Maschinenzeile(*p), f.maschine);
        }
        // A std::function made from nullptr is empty and tests false; calling it would throw.
        if (f.pruefen) f.pruefen(*p);
    }
}

TEST(OfflineSimulationTest, ThreeClicksAtTheT470KRunThroughItsVariants) {
    auto p = std::make_unique<state::Programm>();
    Typ(*p, 5, 160);
    shell::OfflineStatusleisteDoppelklick(*p);  // variant 1
    // The clicks run from variant 1 to 2, 3 and back to 1. Count, presence flags and slot 4 tell
    // them apart: the slot holds address 10 in variant 3 and address 8 in the other two.
    const char* erwartet[] = {
        "170 T470K | n 5 | slots 1,3,5,7,8,10,6,0,0 | present 5,7,8,10",
        "170 T470K | n 4 | slots 1,3,5,7,10,10,6,0,0 | present 5,7,10",
        "170 T470K | n 6 | slots 1,3,5,7,8,10,6,0,0 | present 5,6,7,8,10",
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // With the presence flags cleared, the line shows just those the click itself sets. The
        // slots are not cleared and keep addresses 1 and 3, which is why these are listed there
        // but not as present.
        p->module.ModulVorhanden.fill(kFalsch);
        shell::OfflineStatusleisteKlick(*p);
        EXPECT_EQ(Maschinenzeile(*p), erwartet[i]);
        // Exactly one flag may be set after each click: variant 2 at i = 0, variant 3 at i = 1 and
        // variant 1 again at i = 2.
        EXPECT_EQ(p->shell.T470KSimVariante1, i == 2 ? kWahr : kFalsch);
        EXPECT_EQ(p->shell.T470KSimVariante2, i == 0 ? kWahr : kFalsch);
        EXPECT_EQ(p->shell.T470KSimVariante3, i == 1 ? kWahr : kFalsch);
    }
}

TEST(OfflineSimulationTest, StandardModuleTablesToggleTheModuleAtAddress3) {
    auto p = std::make_unique<state::Programm>();
    Typ(*p, 0, 3);
    // The presence flag of address 3 is the memory of the toggle. It is clear here, so this call
    // adds the module and the count becomes 7; the next call finds it set, empties slot 7 and
    // returns to 6.
    shell::OfflineModultabelleSetzen(*p);
    EXPECT_EQ(p->module.ModulAnzahl, 7);
    shell::OfflineModultabelleSetzen(*p);  // without clearing: removed again
    EXPECT_EQ(Maschinenzeile(*p),
              "3 T470K | n 6 | slots 15,6,1,2,8,4,5,0,0 | present 0,1,2,4,5,6,8");

    Typ(*p, 0, 2);
    // With every flag set beforehand, the table for type 2 has to clear 3, 4 and 5 actively, as
    // these addresses belong to the larger machines.
    p->module.ModulVorhanden.fill(kWahr);
    shell::OfflineModultabelleSetzen(*p);
    EXPECT_EQ(p->module.ModulAdresse[5], 0);
    for (int a : {3, 4, 5}) EXPECT_EQ(p->module.ModulVorhanden[a], kFalsch) << a;

    Typ(*p, 0, 7);  // other types change nothing
    p->maschine.MaschinentypName = "x";
    shell::OfflineModultabelleSetzen(*p);
    EXPECT_EQ(p->maschine.MaschinentypName, "x");
}

// --- the main window's side -------------------------------------------------------------------

class OfflineModeWindowTest : public ShellTest {
protected:
    void Familie(int familie) {
        P().maschine.Steuerungsfamilie = static_cast<std::int16_t>(familie);
        Haupt().HauptfensterAufbauen();
    }
    // Expected captions are taken by number from the program's own text table, so the tests do not
    // depend on the wording.
    std::string Text(int nummer) { return P().texte.Texte[static_cast<std::size_t>(nummer)][1]; }
};

TEST_F(OfflineModeWindowTest, SwitchingOnAndOffMarksTheMachineConnectedAndBack) {
    Starten();
    shell::frmService& f = Haupt();
    // Set so that the check further down can see switching on clear it.
    P().erkennung.ErkennungTimeout = kWahr;
    // A window's pending read keeps the line: the mode stays and the read is not taken back.
    P().postfach.Kommando = 7;
    f.mnuofflinemode.ClickByUser();
    EXPECT_EQ(P().verbindung.OfflineTestmode, kFalsch);
    EXPECT_EQ(P().postfach.Kommando, 7);
    P().postfach.Kommando = comm::KommandoStatusAbfrage;  // the engine's own poll is no hold
    f.mnuofflinemode.ClickByUser();
    EXPECT_EQ(P().verbindung.OfflineTestmode, kWahr);
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_EQ(P().modus.ModusNormal, kWahr);
    // The engine's pending poll is taken back when the mode begins, so the mailbox is free.
    EXPECT_EQ(P().postfach.Kommando, 0);
    EXPECT_EQ(P().erkennung.ErkennungTimeout, kFalsch);
    EXPECT_EQ(P().datei.AktPfad, P().pfade.GrafikPfad);
    EXPECT_EQ(P().maschine.MaschinentypName, "TV/X 260/470 K/J");
    EXPECT_TRUE(f.onlinebutton[0].Picture().ends_with("on.jpg"));
    EXPECT_TRUE(
        f.DisplayComputer[0].PaintOps().back().file.ends_with("linie.jpg"));  // laid out again

    // Off in each family: the offline text of the family.
    for (auto [familie, text] : {std::pair{4, 7}, {2, 7}, {5, 46}, {0, 46}}) {
        SCOPED_TRACE(familie);
        // The first pass finds the mode still on from above; each later pass has to switch it on
        // again, because the pass before ended by switching it off.
        if (!state::Gesetzt(P().verbindung.OfflineTestmode)) f.mnuofflinemode.ClickByUser();
        // The family is changed after switching on, so the text has to follow the family in force
        // when the mode ends: number 7 for families 4 and 2, number 46 for 5 and 0.
        P().maschine.Steuerungsfamilie = static_cast<std::int16_t>(familie);
        // Set by hand to show that leaving the mode also ends a test mode that is still active.
        P().modus.TestmodusAktiv = kWahr;
        f.mnuofflinemode.ClickByUser();
        EXPECT_EQ(P().verbindung.OfflineTestmode, kFalsch);
        EXPECT_EQ(P().verbindung.Online, 0);
        EXPECT_EQ(P().modus.TestmodusAktiv, kFalsch);
        EXPECT_EQ(f.Label_on_offline.Caption(), Text(text));
        EXPECT_TRUE(f.onlinebutton[0].Picture().ends_with("off.jpg"));
    }
}

TEST_F(OfflineModeWindowTest, StatusBarClicksDoNothingWhileTheModeIsOff) {
    Starten();
    // From type 0 a click would step to 1 and a double click would set the head version to 55, so
    // both values staying 0 shows that neither handler acted.
    P().maschine.Maschinentyp = 0;
    Haupt().sbrStatus.ClickPanel("Status");
    Haupt().sbrStatus.DblClickPanel("Mode");
    EXPECT_EQ(P().maschine.Maschinentyp, 0);
    EXPECT_EQ(P().module.KopfCpuVersion, 0);

    Haupt().mnuofflinemode.ClickByUser();
    Haupt().sbrStatus.ClickPanel("Message");
    // Switching on gives type 0, and one click takes it to 1.
    EXPECT_EQ(P().maschine.Maschinentyp, 1);
    EXPECT_EQ(P().maschine.MaschinentypName, "T330K");
}

TEST_F(OfflineModeWindowTest, TheFamilyLabelTogglesTheSimulatedRoutesAndTheT17FVariant) {
    Starten();
    shell::frmService& f = Haupt();
    f.Steuerung.ClickByUser();  // mode off: nothing
    EXPECT_EQ(P().verbindung.QtrvGewuenscht, kFalsch);

    P().maschine.Steuerungsfamilie = 5;
    f.mnuofflinemode_Click();
    f.Steuerung.ClickByUser();
    // In family 5 the label switches the simulated Qtrv route; the serial number menu and the
    // window icon follow it in both directions.
    EXPECT_EQ(P().verbindung.QtrvGewuenscht, kWahr);
    EXPECT_TRUE(f.mnuseriennummer.Visible());
    EXPECT_TRUE(f.Icon().ends_with("Grafik/ni_user.ico")) << f.Icon();
    f.Steuerung.ClickByUser();
    EXPECT_EQ(P().verbindung.QtrvGewuenscht, kFalsch);
    EXPECT_FALSE(f.mnuseriennummer.Visible());
    EXPECT_TRUE(f.Icon().ends_with("Grafik/Icon.ICO")) << f.Icon();

    // The mode is switched off and on again so that the set-up runs for the new family. Type 32 is
    // within the range that family 3 keeps, so it is still there for the click below.
    f.mnuofflinemode_Click();
    P().maschine.Steuerungsfamilie = 3;
    P().maschine.Maschinentyp = 32;
    f.mnuofflinemode_Click();
    f.Steuerung.ClickByUser();
    EXPECT_EQ(P().verbindung.CanGewuenscht, kWahr);
    EXPECT_TRUE(f.mnuseriennummer.Visible());
    // For type 32 the same click also switches the L variant, and with it the code of the first
    // single-controller entry: 13 while on, 10 when off again.
    EXPECT_EQ(P().maschine.T17FVarianteL, kWahr);
    EXPECT_EQ(P().module.SingleMaschinenKennung[0], 13);
    EXPECT_TRUE(f.Icon().ends_with("Grafik/ni_user.ico")) << f.Icon();
    f.Steuerung.ClickByUser();
    EXPECT_EQ(P().verbindung.CanGewuenscht, kFalsch);
    EXPECT_EQ(P().maschine.T17FVarianteL, kFalsch);
    EXPECT_EQ(P().module.SingleMaschinenKennung[0], 10);
    EXPECT_TRUE(f.Icon().ends_with("Grafik/Icon.ICO")) << f.Icon();

    // A missing icon keeps the one there is.
    std::filesystem::remove(Wurzel() / "Grafik/diamond.ICO");
    // Type 34 shows its own icon, whose file has just been removed. The route must still switch,
    // while the window stays with Icon.ICO.
    P().maschine.Maschinentyp = 34;
    f.Steuerung.ClickByUser();
    EXPECT_EQ(P().verbindung.CanGewuenscht, kWahr);
    EXPECT_TRUE(f.Icon().ends_with("Grafik/Icon.ICO")) << f.Icon();
}

TEST_F(OfflineModeWindowTest, TheOnlineSimulationSwapsFamiliesAndTogglesTheMode) {
    Starten();
    shell::frmService& f = Haupt();
    f.LabelSteuerung.ClickByUser();
    EXPECT_EQ(P().shell.OnlineSimulationMode, kWahr);
    EXPECT_EQ(f.LabelSteuerung.Caption(), "    online    Simulation Mode");
    EXPECT_EQ(f.LabelSteuerung.BackColor(), ui::Rgb(255, 255, 0));
    EXPECT_EQ(f.LabelSteuerung.Left(), 0);
    EXPECT_DOUBLE_EQ(f.LabelSteuerung.Width(), 0.3 * f.FrameSteuerung.Width());

    // Set beforehand to show that the change of family drops the T470K group as well.
    P().maschine.TypGruppeT470K = kWahr;
    // While the online simulation is on, the family label swaps between families 0 and 5 instead
    // of switching a route.
    f.Steuerung.ClickByUser();
    EXPECT_EQ(P().maschine.Steuerungsfamilie, 5);
    EXPECT_EQ(P().maschine.TypGruppeT470K, kFalsch);
    EXPECT_EQ(f.Steuerung.Caption(), P().texte.SteuerungsNamen[5]);
    f.Steuerung.ClickByUser();
    EXPECT_EQ(P().maschine.Steuerungsfamilie, 0);

    // The computer picture toggles the offline test mode instead of connecting.
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(P().verbindung.OfflineTestmode, kWahr);
    f.LabelSteuerung.ClickByUser();  // a machine counts as connected: nothing
    EXPECT_EQ(P().shell.OnlineSimulationMode, kWahr);
    f.DisplayComputer[0].ClickByUser();
    EXPECT_EQ(P().verbindung.OfflineTestmode, kFalsch);

    // With the offline test mode off nothing counts as connected any more, so this click does end
    // the simulation, unlike the one before.
    f.LabelSteuerung.ClickByUser();
    EXPECT_EQ(P().shell.OnlineSimulationMode, kFalsch);
    EXPECT_EQ(f.LabelSteuerung.Caption(), P().texte.LabelSteuerungText);
    EXPECT_EQ(f.LabelSteuerung.BackColor(), ui::Rgb(128, 128, 128));
}

TEST_F(OfflineModeWindowTest, AWindowsReadSendsNothingWhileTheMachineIsSimulated) {
    Starten();
    Haupt().mnuofflinemode.ClickByUser();
    // The read is refused at once with a result of its own, so a caller can tell the simulation
    // from a failed transfer.
    EXPECT_EQ(comm::LesenPosten(P(), 7, 1, 0x10, 4), comm::Postergebnis::OfflineTestmodus);
    // The wait has to return as well: nothing will ever set LeseFertig in this mode, so a step
    // loop that relied on it would not end.
    EXPECT_EQ(
        comm::KommandoAbwarten(
            P(), loop, {comm::Kommandocodes::MitFolgeschritten(7), &P().postfach.LeseFertig, {}}),
        comm::Warteergebnis::OfflineTestmodus);
    loop.WaitFor(5000);  // engine cycles, polls and pictures run on
    EXPECT_FALSE(Haupt().getComOpen());
    EXPECT_FALSE(Haupt().MSComm1.PortOpen());
    EXPECT_TRUE(bibliotheken.aufrufe.empty());
    EXPECT_EQ(P().postfach.Kommando, 0);
}

// --- the engine's rest ---------------------------------------------------------------------

// Nothing can arrive or leave in the offline test mode: at rest the engine sleeps until the
// loop has other work, and a window's step loop (which yields once a step) goes on at the pace
// of the engine's cycles. Counted in the engine's cycles over program time.
class OfflineModeRestTest : public OfflineModeWindowTest {
protected:
    void SetUp() override {
        // A fatal failure inside Starten would only return from that function; the macro makes the
        // set-up stop there too.
        ASSERT_NO_FATAL_FAILURE(Starten());
        shell::frmService& f = Haupt();
        // The capture copies the present handler before the assignment replaces it, so the wrapper
        // counts and then runs the original. Without that call the engine's cycles would stop.
        f.Timer3.OnTimer = [this, zyklus = f.Timer3.OnTimer] {
            ++zyklen;
            zyklus();
        };
        f.mnuofflinemode.ClickByUser();
        // Gives the work started by switching on a second to die down, so that it is not counted
        // as rest.
        loop.WaitFor(1000);
    }
    // Cycles a second while `warten` waits `ms` of program time.
    double ZyklenJeSekunde(std::int64_t ms, const std::function<void(std::int64_t)>& warten) {
        // Only the difference counts, so cycles from before the measurement do not matter: 10
        // cycles in 5000 ms come to 2.0 a second.
        const std::int64_t z0 = zyklen;
        warten(ms);
        return static_cast<double>(zyklen - z0) * 1000.0 / static_cast<double>(ms);
    }
    std::int64_t zyklen = 0;  // the engine's cycles, run from Timer3
};

TEST_F(OfflineModeRestTest, AtRestTheEngineSleepsAndAStepLoopKeepsItsPace) {
    auto ruhen = [this](std::int64_t ms) { loop.WaitFor(ms); };
    // A handler that yields turns, as a window's step loop does after a click.
    auto handlerWartet = [this](std::int64_t ms) {
        bool fertig = false;
        // The wait runs inside a handler, nested in the loop, which is what sets it apart from
        // `ruhen`. `fertig` may be captured by reference because the outer WaitUntil keeps this
        // frame alive until the handler has set it.
        loop.Post([this, ms, &fertig] {
            loop.WaitFor(ms);
            fertig = true;
        });
        loop.WaitUntil([&fertig] { return fertig; });
    };
    // The seconds tick wakes it, and the machine picture's step in the same turn: about one cycle
    // a second, where a look every 10 ms comes to a hundred.
    EXPECT_LE(ZyklenJeSekunde(5000, ruhen), 2.0);
    // A cycle every 10 ms would make 100 a second; 90 leaves room for the edges of the
    // measurement.
    EXPECT_GE(ZyklenJeSekunde(1000, handlerWartet), 90.0);
    // A window open beside the main window with nothing due changes nothing: the engine rests,
    // and the window's own step loop keeps its pace while it runs.
    A().Fenster<shell::frmEinstellung>().Show();
    // Lets the work of showing the window pass before the rest is measured.
    loop.WaitFor(100);
    EXPECT_LE(ZyklenJeSekunde(5000, ruhen), 2.0);
    EXPECT_GE(ZyklenJeSekunde(1000, handlerWartet), 90.0);
    A().Fenster<shell::frmEinstellung>().Hide();
    loop.WaitFor(100);
    EXPECT_LE(ZyklenJeSekunde(5000, ruhen), 2.0);
}

// What the status bar shows of the simulated machine follows a click on it in the same
// millisecond: the click is loop work, which wakes the sleeping engine.
TEST_F(OfflineModeRestTest, AClickOnTheStatusBarIsShownAtOnce) {
    // Three seconds at rest put the engine to sleep, so the click below has to wake it.
    loop.WaitFor(3000);
    ASSERT_EQ(Haupt().sbrStatus.Panel("Status").Text(), "TV/X 260/470 K/J");
    const std::int64_t geklickt = Now();
    loop.Post([this] { Haupt().sbrStatus.ClickPanel("Message"); });  // as the view posts it
    loop.WaitUntil([this] { return Haupt().sbrStatus.Panel("Status").Text() == "T330K"; });
    // Program time must not have moved at all. Had the new text waited for the seconds tick, up to
    // 1000 ms would have passed.
    EXPECT_EQ(Now(), geklickt);
}

// Switched on while a machine is connected: the link's poll tick goes on, but no status poll
// follows it any more, so the engine rests as it does without a link.
class OfflineModeOverALinkTest : public ::testing::Test, public testsupport::ProgrammRig {
protected:
    OfflineModeOverALinkTest()
        : ProgrammRig(sim::Family::Standard, std::nullopt, shell::ShellFensterRegistrieren) {}
};

TEST_F(OfflineModeOverALinkTest, SwitchedOnWhileConnectedTheEngineRestsToo) {
    MeldungenQuittieren();
    A().Start();
    // The library has to be ready before the click on the computer picture, which makes the
    // connection in this test.
    ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
    P().verbindung.CanAktiv = state::kWahr;
    Haupt().DisplayComputer[0].ClickByUser();
    // Waits for a valid bus configuration and also for an empty mailbox, since a pending read
    // would keep the offline test mode from being switched on.
    loop.WaitUntil([this] {
        return P().module.BuskonfigGueltig == state::kWahr && P().postfach.Kommando == 0;
    });
    ASSERT_EQ(P().verbindung.Online, 1);
    std::int64_t zyklen = 0;
    Haupt().Timer3.OnTimer = [&zyklen, zyklus = Haupt().Timer3.OnTimer] {
        ++zyklen;
        zyklus();
    };
    Haupt().mnuofflinemode.ClickByUser();
    // Leaves a second for whatever was under way on the link to finish; only then are requests and
    // cycles noted as the starting point.
    loop.WaitFor(1000);
    const std::size_t anfragen = M().Requests().size();
    const std::int64_t z0 = zyklen;

    // Five seconds with at most 10 cycles is the same limit of two a second that holds without a
    // link.
    loop.WaitFor(5000);

    // No status poll follows the tick, so nothing is due between the seconds ticks.
    EXPECT_LE(zyklen - z0, 10);
    // The link is still there, so an unchanged number of requests shows that the engine really
    // sends nothing to the machine.
    EXPECT_EQ(M().Requests().size(), anfragen);
}

}  // namespace
