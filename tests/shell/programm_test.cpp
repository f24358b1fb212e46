// A fresh Programm is the state of a freshly started program: the start values later logic
// relies on, the system's array bounds, and no state shared between two programs.
#include "state/programm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using state::Programm;

// Checks the plain state object alone, without windows or a loop. Array sizes are fixed at compile
// time through Anzahl, which reads the length from a member's type and so needs no object. The
// tests then build Programm objects and compare start values, name tables and install paths; the
// two tests on start values share one list of expectations, so a first and a later program are
// held to the same state.
template <typename A>
constexpr std::size_t Anzahl = std::tuple_size_v<A>;

// The system's bounds: an array declared (0 To n) has n + 1 entries; ranges from 1 keep index 0.
static_assert(state::kWahr == -1 && state::kFalsch == 0);
// 265 entries make 264 the last valid index, the one the tests below write and read back.
static_assert(Anzahl<decltype(state::Kommandopostfach::LeseDaten)> == 265);
static_assert(Anzahl<decltype(state::Kommandopostfach::SchreibDaten)> == 265);
static_assert(Anzahl<decltype(state::Kommandopostfach::BlockDaten)> == 66);
static_assert(Anzahl<decltype(state::Kommandopostfach::KopfDatenblock)> == 41);
static_assert(Anzahl<decltype(state::Kommandopostfach::BusmonPuffer)> == 960);
static_assert(Anzahl<decltype(state::Modultabelle::ModulVorhanden)> == 21);
static_assert(Anzahl<decltype(state::Modultabelle::SingleModulVersion)> == 5);
static_assert(Anzahl<decltype(state::Texttabelle::Texte)> == 151);                 // index 0..150
// value_type steps into the inner array, so this is the second index of Texte; together with the
// line above it makes Texte[150][20] the last cell.
static_assert(Anzahl<decltype(state::Texttabelle::Texte)::value_type> == 21);      // group 1..20
static_assert(Anzahl<decltype(state::Texttabelle::Fehlertexte)::value_type> == 61);  // column 0..60
static_assert(Anzahl<decltype(state::Parameterabbilder::ParameterWerte)> == 266);
static_assert(Anzahl<decltype(state::Parameterabbilder::ParameterWerte)::value_type> == 22);
static_assert(Anzahl<decltype(state::Parameterabbilder::KompaktWerte)> == 1001);
static_assert(Anzahl<decltype(state::Slottabelle::MesswertAktiv)> == 76);
static_assert(Anzahl<decltype(state::Slottabelle::MesswertPuffer)> == 51);

// Uses EXPECT throughout, so one run reports every start value that differs instead of stopping at
// the first.
void ErwarteStartwerte(const Programm& p) {
    EXPECT_EQ(p.postfach.Kommando, 0);
    EXPECT_EQ(p.postfach.KommandoGesendet, 0);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_EQ(p.postfach.Beschaeftigt, state::kFalsch);
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(p.verbindung.OfflineTestmode, state::kFalsch);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 0);
    // -1 stands for no type because 0 is a real type code: the name table below has an entry for
    // it.
    EXPECT_EQ(p.maschine.Maschinentyp, -1);
    EXPECT_EQ(p.maschine.MaschinentypName, "");
    EXPECT_EQ(p.auswahl.MaschinenTypAuswahl, -1);
    EXPECT_EQ(p.auswahl.ModulTypIndex, -1);
    EXPECT_EQ(p.displaytext.SprachAuswahl1, -1);
    EXPECT_EQ(p.sprache.SpracheGeladen, 255);  // so that the first language load counts as a change
    EXPECT_EQ(p.shell.ProgrammEnde, 0);
    EXPECT_EQ(p.tester.TesterStop, state::kFalsch);
    EXPECT_EQ(p.texte.Texte[150][20], "");
}

TEST(Programm, StartsWithTheValuesOfAFreshlyStartedProgram) {
    // Kept on the heap because the object is large: Texte alone has 151 * 21 = 3171 entries.
    auto p = std::make_unique<Programm>();
    ErwarteStartwerte(*p);
}

TEST(Programm, EveryProgrammStartsFreshWhateverAnEarlierOneDid) {
    // This first program stays alive while the second is built, so storage shared between them
    // would show the changed values.
    auto erster = std::make_unique<Programm>();
    erster->postfach.Kommando = 7;
    erster->postfach.LeseDaten[264] = 0x5A;
    erster->verbindung.Online = 1;
    erster->maschine.Maschinentyp = 35;
    erster->maschine.TypNamenDravlon[6] = "geaendert";
    erster->texte.Texte[150][20] = "Text";
    erster->sprache.SpracheGeladen = 3;
    erster->tester.TesterStop = state::kWahr;

    auto zweiter = std::make_unique<Programm>();
    ErwarteStartwerte(*zweiter);
    // These two entries are not covered by the shared expectations, so they are checked here.
    // Index 6 is type 35 minus base 29.
    EXPECT_EQ(zweiter->postfach.LeseDaten[264], 0);
    EXPECT_EQ(zweiter->maschine.TypNamenDravlon[6], "T310F");
}

// The connect routines, detection and the simulation name a machine by the type code minus the
// table's base; entry 0 is never used.
TEST(Programm, NameTablesAreIndexedByTypeMinusBase) {
    auto p = std::make_unique<Programm>();
    const auto& m = p->maschine;
    struct Fall {
        // A reference into the tables of p, not a copy; p has to outlive the list of cases.
        const std::string& name;
        const char* erwartet;
    };
    // The subtraction is written out to show code and base: type 115 with base 99 reads entry 16.
    // The standard table starts at type 0, so its base is -1 and the index becomes type + 1.
    const std::vector<Fall> faelle = {
        {m.TypNamenStandard[0 + 1], "TV/X 260/470 K/J"},
        {m.TypNamenStandard[3 + 1], "T470K"},
        {m.TypNamenHybrid[11 - 9], "ZW23/17"},
        {m.TypNamenHybrid[12 - 9], "ZW23/17KQa ezt"},
        {m.TypNamenKompakt[21 - 19], "TV12/13"},
        {m.TypNamenDravlon[30 - 29], "T13N"},
        {m.TypNamenDravlon[35 - 29], "T310F"},
        {m.TypNamenStm32Kompakt[1], "TV12/16N"},
        {m.TypNamenHybridmodul[1], "HybridmodulFestadresse-Maschine 1"},
        {m.TypNamenZW_Medium[100 - 99], "ZW270_260KH"},
        {m.TypNamenZW_Medium[115 - 99], "ZW290_300KTovel"},
        {m.TypNamenT350K[151 - 149], "T350K_TELLURN"},
        {m.TypNamenT24KL[160 - 159], "T24KL"},
        {m.TypNamenT470K[171 - 169], "T470K_QUENNT"},
        {m.TypNamenStandard[0], ""},
        {m.TypNamenZW_Medium[0], ""},
    };
    for (const auto& fall : faelle) EXPECT_EQ(fall.name, fall.erwartet);
}

TEST(Programm, InstallPathsLieBelowTheInstallRootAndEndInABackslash) {
    auto p = std::make_unique<Programm>();
    const auto& pf = p->pfade;
    const std::string wurzel = pf.LaufwerkPfad + pf.BasisOrdner;
    EXPECT_EQ(wurzel, "C:\\Quorvell\\Zorvik_Service\\");
    for (const std::string* pfad : {&pf.SprachPfad, &pf.MaschinendatenPfad, &pf.HilfePfad,
                                    &pf.GrafikPfad, &pf.ToolbarGrafikPfad,
                                    &pf.MaschinenGrafikPfad, &pf.BatterieGrafikPfad}) {
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the path begins with the root.
        EXPECT_EQ(pfad->rfind(wurzel, 0), 0u) << *pfad;
        // The closing backslash lets a folder or file name be appended directly, as the joined
        // paths below do.
        EXPECT_EQ(pfad->back(), '\\') << *pfad;
    }
    EXPECT_EQ(pf.HilfePfad, wurzel + "Hilfe\\language\\");
    EXPECT_EQ(pf.BatterieGrafikPfad, pf.GrafikPfad + "Batterie\\");
    EXPECT_EQ(pf.ToolbarGrafikPfad, pf.GrafikPfad + "Toolbar\\");
}

}  // namespace
