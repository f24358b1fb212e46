// The STM32 head family's module tables: the lists registered with the second library per
// head class and type, the list of a module by variant, version and type, the read counts and
// the value-file extensions.
#include "parameter/stm32_module_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "state/programm.h"
#include "tests/support/case_names.h"

namespace {

using state::kWahr;

// The program state of a head class and machine type (on the heap: the text table is large).
std::unique_ptr<state::Programm> Stm32Maschine(int klasse, int typ) {
    // Sets the class and the type, then raises the type-group flag that goes with the type: 105
    // gives TypGruppeZW_Medium, 151 gives TypGruppeT350K. A type outside these ranges, such as 35,
    // leaves the group flags as the new state has them, so a case for a new type group needs its
    // own line here.
    auto p = std::make_unique<state::Programm>();
    p->maschine.KopfUntertyp = static_cast<std::uint8_t>(klasse);
    p->maschine.Maschinentyp = static_cast<std::int16_t>(typ);
    if (typ >= 100 && typ <= 115) p->maschine.TypGruppeZW_Medium = kWahr;
    if (typ == 150 || typ == 151) p->maschine.TypGruppeT350K = kWahr;
    if (typ == 160) p->maschine.TypGruppeT24KL = kWahr;
    if (typ == 170 || typ == 171) p->maschine.TypGruppeT470K = kWahr;
    return p;
}

// One expected registration: indizes holds the indices in the order they must be returned, not
// just as a set. Only the list name for index 3 is compared, because that is the entry these cases
// tell apart by type.
struct Registrierfall {
    const char* name;
    int klasse, typ;
    std::vector<int> indizes;
    const char* index3;  // the list registered for index 3
    friend void PrintTo(const Registrierfall& f, std::ostream* os) { *os << f.name; }
};

class Stm32RegistrationTest : public ::testing::TestWithParam<Registrierfall> {};

// Walks the returned pairs once, collecting the indices and picking out the name at index 3. A
// missing index 3 leaves the name empty and fails the second check; a duplicate or a changed order
// fails the vector comparison.
TEST_P(Stm32RegistrationTest, EachHeadClassRegistersItsModulesListsInIndexOrder) {
    const Registrierfall& f = GetParam();
    const auto p = Stm32Maschine(f.klasse, f.typ);
    std::vector<int> indizes;
    std::string index3;
    for (const auto& [index, datei] : parameter::Stm32Registrierungen(*p)) {
        indizes.push_back(index);
        if (index == 3) index3 = datei;
    }
    EXPECT_EQ(indizes, f.indizes);
    EXPECT_EQ(index3, f.index3);
}

// Types 150 and 151 share the indices 1, 3, 5, 7, 8, 12 and differ only in the drive list, while
// type 171 of the same class adds 6 and 10 and drops 12. In class 3 the type again picks the list
// for index 3: 113 gets the LPG list and 105 the Diesel one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stm32RegistrationTest,
    ::testing::Values(
        Registrierfall{
            "class 1 type 150", 1, 150, {1, 3, 5, 7, 8, 12}, "module\\fahrmodulparameter"},
        Registrierfall{
            "class 1 type 151", 1, 151, {1, 3, 5, 7, 8, 12}, "module\\DualPMFahrmodulParameter"},
        Registrierfall{"class 1 type 171",
                       1,
                       171,
                       {1, 3, 5, 6, 7, 8, 10},
                       "module\\DozodozFahrmodulParameter"},
        Registrierfall{"class 2 type 160", 2, 160, {1, 3, 4, 5, 6, 7}, "Mfm\\MFM_Parameter_Fahr"},
        Registrierfall{"class 3 type 113", 3, 113, {1, 3, 4, 5}, "Mfm\\MFM_Parameter_Power_LPG"},
        Registrierfall{
            "class 3 type 105", 3, 105, {1, 3, 4, 5}, "Mfm\\MFM_Parameter_Power_Diesel"}),
    testsupport::FallName());

// Registration and editing answer differently for number 4 in class 3: the registration names the
// Hub list, while Stm32Parameterliste returns the Clean list for address 4. The test pins both, so
// deriving one from the other would break it.
TEST(Stm32ModuleTableTest, ClassThreeRegistersTheLiftListForIndexFourAndEditsTheCleanList) {
    const auto p = Stm32Maschine(3, 100);
    const auto r = parameter::Stm32Registrierungen(*p);
    // Stops the test here if there are fewer than three entries, since r[2] below would otherwise
    // read past the end.
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[2], (std::pair<int, std::string>{4, "Mfm\\MFM_Parameter_Hub"}));
    EXPECT_EQ(parameter::Stm32Parameterliste(*p, 4).name, "MFM_Parameter_Clean");
}

// One module lookup with the expected list name, counts and file extension. The two counts are
// separate expectations because neither follows from the other: 32 goes with 33 for most drives,
// but 264 goes with 240 for the dual drive in supervisor mode.
struct Listenfall {
    const char* name;
    int klasse, typ, adresse;
    std::uint8_t variante, version;
    bool supervisor;
    const char* liste;
    int saetze, lesen;
    const char* endung;
    friend void PrintTo(const Listenfall& f, std::ostream* os) { *os << f.name; }
};

class Stm32ListTest : public ::testing::TestWithParam<Listenfall> {};

// Builds the state from the case, then asks for the list and the extension separately, so both
// functions must reach a matching answer from the same state.
TEST_P(Stm32ListTest, TheListCountsAndExtensionFollowVariantVersionTypeAndMode) {
    const Listenfall& f = GetParam();
    const auto p = Stm32Maschine(f.klasse, f.typ);
    const auto a = static_cast<std::size_t>(f.adresse);
    p->module.ModulVarianteNachAdresse[a] = f.variante;
    // The version goes into slot 5 whatever address the case asks about. The case for address 6
    // with version 47 therefore expects the second clean module to take its list from the version
    // stored at address 5.
    p->module.ModulVersionNachAdresse[5] = f.version;
    if (f.supervisor) p->shell.SupervisorAktiv = kWahr;
    const parameter::Stm32Liste l = parameter::Stm32Parameterliste(*p, f.adresse);
    EXPECT_EQ(l.name, f.liste);
    EXPECT_EQ(l.parameterAnzahl, f.saetze);
    EXPECT_EQ(l.leseAnzahl, f.lesen);
    EXPECT_EQ(parameter::Stm32Dateiendung(*p, f.adresse), f.endung);
}

// For the drives the variant picks the list and the address can pick the extension: variants 4 and
// 5 both use fahrmodulparameter, with fahr1 at address 3 and fahr2 at address 4. Variants 2 and 3
// give atrac and dualpm. An address without a list, such as 11, yields an empty name, zero counts
// and an empty extension.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stm32ListTest,
    ::testing::Values(Listenfall{"head of type 150", 1, 150, 1, 0, 0, false,
                                 "Systemparameter_KopfCpuSTM32_T350K", 264, 264, "Stm32_Modul"},
                      Listenfall{"head of type 171", 1, 171, 1, 0, 0, true,
                                 "Systemparameter_KopfCpuSTM32_T470K", 264, 264, "Stm32_Modul"},
                      Listenfall{"battery head of type 160", 2, 160, 1, 0, 0, false,
                                 "Systemparameter_KopfCpuSTM32_T24KL", 264, 264, "Stm32_Mfm"},
                      Listenfall{"battery head of type 102", 2, 102, 1, 0, 0, false,
                                 "Systemparameter_KopfCpuSTM32_MFM_Bat", 264, 264, "Stm32_Mfm"},
                      Listenfall{"asynchronous drive", 1, 150, 3, 2, 0, false,
                                 "DozodozFahrmodulParameter", 32, 33, "atrac"},
                      Listenfall{"dual drive in supervisor mode", 1, 151, 4, 3, 0, true,
                                 "DualPMFahrmodulParameter", 264, 240, "dualpm"},
                      Listenfall{"drive variant 4", 1, 150, 3, 4, 0, false, "fahrmodulparameter",
                                 32, 33, "fahr1"},
                      Listenfall{"second drive variant 5", 1, 150, 4, 5, 0, false,
                                 "fahrmodulparameter", 32, 33, "fahr2"},
                      Listenfall{"clean module of version 48", 1, 150, 5, 0, 48, false,
                                 "cleanmodulparameter", 32, 33, "cl1"},
                      Listenfall{"second clean module of version 47", 1, 171, 6, 0, 47, false,
                                 "CleanmodulKonventionellParameter", 32, 33, "kcl2"},
                      Listenfall{"power module in supervisor mode", 3, 109, 3, 0, 0, true,
                                 "MFM_Parameter_Power_Diesel", 140, 140, "MfmPower"},
                      Listenfall{"class 2 charger in supervisor mode", 2, 160, 7, 0, 0, true,
                                 "LademodulDAV_Parameter", 264, 240, "lad"},
                      Listenfall{"module 11 has no list", 1, 150, 11, 0, 0, false, "", 0, 0, ""}),
    testsupport::FallName());

TEST(Stm32ModuleTableTest, ModelFoldersFollowTheTypeGroup) {
    // The temporary state lives until the end of the full expression, so it is still there while
    // Stm32Modell reads it and the result is compared.
    EXPECT_EQ(parameter::Stm32Modell(*Stm32Maschine(1, 150)).ordner,
              "Modul_STM32\\T350K\\modulparameter\\T350K\\");
    EXPECT_EQ(parameter::Stm32Modell(*Stm32Maschine(2, 160)).ordner,
              "Modul_STM32\\T24KL\\modulparameter\\");
    // Type 115 is the upper end of the range for which the helper sets the ZW_Medium flag.
    EXPECT_EQ(parameter::Stm32Modell(*Stm32Maschine(3, 115)).modell, "ZW290_300KTovel");
    // Type 35 with class 0 sets none of the helper's group flags, so this folder has to come from
    // the class or type itself.
    EXPECT_EQ(parameter::Stm32Modell(*Stm32Maschine(0, 35)).ordner,
              "dravlon\\t310f\\modulparameter\\");
}

}  // namespace
