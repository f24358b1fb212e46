// The Dravlon editor against the simulated Dravlon controller (node 1) on either route: the
// chunks read and the segments written per route and mode, type 33's wider first segment, the
// CAN list handed to the library, a minus entry in a char row, and a missing default file. Then
// the T310F's selection of controller or charger.
#include "parameter/frm_dravlon_parameter.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "parameter/frm_dravlon_parameter_auswahl.h"
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"
#include "shell/window_registry.h"
#include "sim/command_word.h"
#include "sim/modes.h"
#include "tests/parameter/single_editor_rig.h"
#include "tests/support/case_names.h"

namespace singletest {
namespace {

using parameter::DravlonParameter;
using parameter::DravlonParameter_Auswahl;
using parameter::Einzeleditor;
using Stuecke = std::vector<std::pair<int, int>>;

class DravlonRig : public SingleRig {
public:
    DravlonRig(int typ, bool can) : SingleRig(sim::Family::Dravlon, typ) {
        if (!can) sim::AskForNoRoute(M());
    }
    DravlonParameter& E() { return A().Fenster<DravlonParameter>(); }
    DravlonParameter_Auswahl& W() { return A().Fenster<DravlonParameter_Auswahl>(); }
    // Opens the editor; no default image ships, so its notice comes first.
    void Oeffnen() {
        SchliessenWenn(T(15, 6));
        Menue();
        ASSERT_TRUE(E().Visible());
    }
    Stuecke Geschrieben(int befehl) const {
        Stuecke s;
        for (const Schreibauftrag& a : Schreibauftraege()) {
            EXPECT_EQ(a.befehl, befehl);
            s.push_back({a.adresse, static_cast<int>(a.daten.size())});
        }
        return s;
    }
};

struct RoutenFall {
    const char* name;
    int typ;
    bool can;
    bool supervisor;
    int lesebefehl;
    Stuecke gelesen;
    int schreibbefehl;
    Stuecke geschrieben;
    friend void PrintTo(const RoutenFall& f, std::ostream* os) { *os << f.name; }
};

class DravlonRouteTest : public ::testing::TestWithParam<RoutenFall> {};

// One changed byte sends every segment of the route that lies within the image.
TEST_P(DravlonRouteTest, ReadsInChunksAndWritesTheRoutesSegments) {
    const RoutenFall& f = GetParam();
    DravlonRig r(30, f.can);
    r.Verbinden();
    if (f.typ != 30) r.P().maschine.Maschinentyp = static_cast<std::int16_t>(f.typ);
    r.P().shell.SupervisorAktiv = f.supervisor ? kWahr : kFalsch;
    r.Oeffnen();
    EXPECT_EQ(r.Lesungen(f.lesebefehl), f.gelesen);
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(18, 6));
    EXPECT_EQ(r.E().Tabelle.Rows(), r.E().ParameterLaenge + 2);
    r.M().ClearLogs();
    r.P().abbilder.KompaktWerte[3] ^= 0x01;
    r.E().WriteMaschine.ClickByUser();
    EXPECT_EQ(r.E().Statuszeile.Caption(), r.T(21, 6));
    EXPECT_EQ(r.Geschrieben(f.schreibbefehl), f.geschrieben);
    EXPECT_EQ(r.M().Module(1).Read8(19, 1)[0], r.P().abbilder.KompaktWerte[3]);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, DravlonRouteTest,
    ::testing::Values(
        RoutenFall{
            "serial", 30, false, false, 7, {{16, 64}, {80, 64}}, 13, {{16, 1}, {19, 29}, {50, 61}}},
        RoutenFall{"serial supervisor",
                   30,
                   false,
                   true,
                   7,
                   {{16, 64}, {80, 64}, {144, 64}, {208, 46}},
                   13,
                   {{16, 1}, {19, 29}, {50, 61}, {110, 18}, {159, 30}, {190, 64}}},
        RoutenFall{"CAN",
                   30,
                   true,
                   false,
                   29,
                   {{16, 64}, {80, 64}, {144, 64}, {208, 46}},
                   11,
                   {{16, 4}, {22, 26}, {50, 61}, {110, 33}, {144, 64}}},
        RoutenFall{"CAN type 33",
                   33,
                   true,
                   false,
                   29,
                   {{16, 64}, {80, 64}, {144, 64}, {208, 46}},
                   11,
                   {{16, 5}, {22, 26}, {50, 61}, {110, 33}, {144, 64}}}),
    testsupport::FallName{});

// Every ending of a write leaves the controller's service mode by its own word: done, Abbruch
// once a segment has gone out (the block is then written to its end, and said so), Abbruch
// before the first segment (nothing written, nothing said), the window closed during the write
// (it stops at once). Afterwards machine-sim's command word and mode are normal operation, the
// main window says so, and the machine holds the changed byte exactly when the editor says it
// was written.
enum class Schreibende { Fertig, AbbruchNachDemErsten, AbbruchVorDemErsten, Geschlossen };

struct DravlonEnde {
    const char* name;
    Schreibende wie;
    Stuecke geschrieben;
    bool gruen;  // status (21, 6); else the status line is empty
    friend void PrintTo(const DravlonEnde& f, std::ostream* os) { *os << f.name; }
};

class DravlonWriteEndingTest : public ::testing::TestWithParam<DravlonEnde> {};

TEST_P(DravlonWriteEndingTest, TheControllerLeavesServiceModeOnEveryEnding) {
    const DravlonEnde& f = GetParam();
    DravlonRig r(30, false);
    r.Verbinden();
    r.Oeffnen();
    const std::uint8_t vorher = r.M().Module(1).Read8(19, 1)[0];
    r.P().abbilder.KompaktWerte[3] ^= 0x01;
    const std::uint8_t neu = r.P().abbilder.KompaktWerte[3];
    r.M().ClearLogs();
    // The service-mode word, or the first segment, has reached the machine.
    const auto gehoert = [&r](int adresse) {
        const auto& q = r.M().Requests();
        return std::ranges::any_of(q, [adresse](const auto& a) {
            return a.command == 13 && a.data.size() >= 2 && a.data[1] == adresse;
        });
    };
    switch (f.wie) {
        case Schreibende::Fertig: break;
        case Schreibende::AbbruchNachDemErsten:
            r.loop.When([&] { return gehoert(16); }, [&r] { r.E().Abbruch.ClickByUser(); });
            break;
        case Schreibende::AbbruchVorDemErsten:
            r.loop.When([&] { return gehoert(2); }, [&r] { r.E().Abbruch.ClickByUser(); });
            break;
        case Schreibende::Geschlossen:
            r.loop.When([&] { return gehoert(16); }, [&r] { r.E().CloseByUser(); });
            break;
    }
    r.E().WriteMaschine.ClickByUser();
    r.loop.WaitUntil([&r] { return r.P().postfach.Kommando == 0; });
    r.loop.WaitFor(2000);

    EXPECT_EQ(r.Geschrieben(13), f.geschrieben);
    EXPECT_EQ(r.M().Module(1).Read8(19, 1)[0], f.gruen ? neu : vorher);
    if (f.wie == Schreibende::Geschlossen) {
        EXPECT_FALSE(r.E().Visible());
    } else {
        EXPECT_EQ(r.E().Statuszeile.Caption(), f.gruen ? r.T(21, 6) : std::string());
        EXPECT_TRUE(r.E().WriteMaschine.Enabled());
    }
    const auto wort = r.M().Module(1).Read8(sim::kCommandWordAddress, 2);
    EXPECT_EQ(platform::Bytes(wort.begin(), wort.end()), sim::kWordNormal);
    EXPECT_EQ(sim::mode::Bits(r.M()) & sim::mode::kService, 0);
    EXPECT_EQ(r.P().modus.ServiceModusAktiv, kFalsch);
    EXPECT_EQ(r.Haupt().Label_on_offline.Caption(), r.MaschinenzustandText());
}

const Stuecke kDravlonSerielleSegmente{{16, 1}, {19, 29}, {50, 61}};

INSTANTIATE_TEST_SUITE_P(
    Endings, DravlonWriteEndingTest,
    ::testing::Values(
        DravlonEnde{"done", Schreibende::Fertig, kDravlonSerielleSegmente, true},
        DravlonEnde{"Abbruch after the first segment", Schreibende::AbbruchNachDemErsten,
                    kDravlonSerielleSegmente, true},
        DravlonEnde{
            "Abbruch before the first segment", Schreibende::AbbruchVorDemErsten, {}, false},
        DravlonEnde{"closed during the write", Schreibende::Geschlossen, {{16, 1}}, false}),
    testsupport::FallName{});

class DravlonEditorTest : public ::testing::Test {};

TEST_F(DravlonEditorTest, TheCanListGoesToTheLibraryWithAnAt) {
    DravlonRig r(30, true);
    r.Verbinden();
    r.dlnex.Log().Clear();
    r.Oeffnen();
    const auto aufrufe = r.dlnex.Log().Named("DLNEX_ConvAddParameterDescription");
    ASSERT_EQ(aufrufe.size(), 1u);
    const std::string pfad = parameter::ListenPfad(r.P(), "Dravlon\\", "Parameter_T13N_CAN") + "@";
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(aufrufe[0].args[0]),
              std::vector<std::uint8_t>(pfad.begin(), pfad.end()));
    EXPECT_EQ(r.dlnex.Log().Named("DLNEX_ConvClearParameterList").size(), 1u);
}

// Minus 5 in a char row of -100..100 stores 251 and shows -5; in a uchar row it is refused.
TEST_F(DravlonEditorTest, AMinusEntryStoresTheTwosComplementAndShowsAsTyped) {
    DravlonRig r(30, false);
    r.Starten();
    r.ListenzeileErsetzen("Dravlon\\", "Parameter_T13N", 10,
                          "10;\"Zeichen\";2;\"\";\"1\";156;100;1;;0;0;1");
    r.Verbinden();
    r.Oeffnen();
    r.Eingeben(r.E(), 10, "-5");
    EXPECT_EQ(r.Editierung().WertUngueltig, kFalsch);
    EXPECT_EQ(r.P().abbilder.KompaktWerte[10], 251);
    EXPECT_EQ(r.E().Tabelle.TextMatrix(11, 10), "-5");
    r.Eingeben(r.E(), 11, "-5");
    EXPECT_EQ(r.Editierung().WertUngueltig, kWahr);
}

// No default image: (15, 6), the image and its validity cleared, the file left, no (14, 6).
TEST_F(DravlonEditorTest, AShortDefaultFileClearsTheImageAndStays) {
    DravlonRig r(30, false);
    r.Starten();
    const std::string datei = r.Maschinendatei("dravlon\\t13n\\modulparameter\\standard.t13n");
    std::filesystem::create_directories(std::filesystem::path(datei).parent_path());
    std::ofstream(datei, std::ios::binary | std::ios::trunc) << std::string(100, '\x05');
    r.Verbinden();
    r.Oeffnen();
    r.P().abbilder.KompaktWerte[5] = 9;
    bool standardMeldung = false;
    r.loop.When([&] { return r.BoxZeigt(r.T(14, 6)); }, [&] { standardMeldung = true; });
    r.SchliessenWenn(r.T(15, 6));
    r.E().ReadStandard.ClickByUser();
    for (int i = 0; i < 3; ++i) r.loop.DoEvents();
    EXPECT_FALSE(standardMeldung);
    EXPECT_EQ(r.P().abbilder.KompaktWerte[5], 0);
    EXPECT_EQ(r.P().abbilder.ParameterGueltig[1], kFalsch);
    EXPECT_EQ(std::filesystem::file_size(datei), 100u);
}

// --- the T310F's selection ----------------------------------------------------------------

class DravlonSelectionTest : public ::testing::Test, public DravlonRig {
public:
    DravlonSelectionTest() : DravlonRig(35, true) {}
    void Waehlen(int eintrag) {
        W().Modultyp.SelectItemByUser(eintrag);
        W().ok.ClickByUser();
    }
};

TEST_F(DravlonSelectionTest, OffersTheControllerAndTheChargerOfTheT310F) {
    Verbinden();
    P().module.ModulVorhanden[0] = kWahr;  // a further node offers nothing
    Menue();
    ASSERT_TRUE(W().Visible());
    EXPECT_EQ(W().Maschinentyp.ListCount(), 1);
    EXPECT_EQ(W().Maschinentyp.List(0), "T310F");
    ASSERT_EQ(W().Modultyp.ListCount(), 2);
    EXPECT_EQ(W().Modultyp.List(0), T(12, 2));
    EXPECT_EQ(W().Modultyp.List(1), T(6, 2));
    EXPECT_FALSE(W().ok.Enabled());

    SchliessenWenn(T(15, 6));
    Waehlen(0);
    EXPECT_TRUE(E().Visible());
    EXPECT_TRUE(W().Visible());  // stays behind the controller's editor
    EXPECT_EQ(E().Statuszeile.Caption(), T(18, 6));
}

TEST_F(DravlonSelectionTest, NoControllerAndNoChargerLeaveNothingToChoose) {
    Verbinden();
    P().module.ModulVorhanden[1] = kFalsch;
    P().module.ModulVorhanden[2] = kFalsch;
    Menue();
    EXPECT_EQ(W().Modultyp.ListCount(), 0);
    EXPECT_FALSE(W().ok.Enabled());
}

struct LaderFall {
    const char* name;
    bool supervisor;
    int anzahl;
    friend void PrintTo(const LaderFall& f, std::ostream* os) { *os << f.name; }
};

class DravlonChargerTest : public ::testing::TestWithParam<LaderFall>, public DravlonRig {
public:
    DravlonChargerTest() : DravlonRig(35, true) {}
};

TEST_P(DravlonChargerTest, TheChargerOpensInTheModuleEditorByItsName) {
    Verbinden();
    for (const char* r : {"StandardLoad", "ModultypDefine", "StatusLeeren"}) {
        const std::string name = std::string(DravlonParameter_Auswahl::kLademodulEditor) + "." + r;
        EXPECT_TRUE(A().Verzeichnis().Registriert(name)) << name;
    }
    P().shell.SupervisorAktiv = GetParam().supervisor ? kWahr : kFalsch;
    auto& lader = A().Fenster<parameter::M_KopfSTM32_Parameter_Modul>();
    // No charger defaults ship: the module editor's notice is answered.
    SchliessenWenn(T(15, 6));
    for (int mal = 0; mal < 2; ++mal) {
        Menue();
        ASSERT_TRUE(W().Visible());
        W().Modultyp.SelectItemByUser(1);
        // The charger's mask carries a capital suffix; it is found all the same.
        EXPECT_FALSE(W().PictureModule[1].Picture().empty());
        // The defaults are loaded at the first opening only.
        EXPECT_EQ(state::Gesetzt(P().abbilder.ModulGeladen[2]), mal == 1);
        W().ok.ClickByUser();
        EXPECT_TRUE(state::Gesetzt(P().abbilder.ModulGeladen[2]));
        EXPECT_TRUE(lader.Visible());
        EXPECT_FALSE(W().Visible());
        EXPECT_FALSE(Haupt().Frame_on_offline.Visible());
        EXPECT_EQ(lader.Caption(), T(8, 6));
        EXPECT_FALSE(lader.Dateiendung.empty());
        EXPECT_EQ(P().auswahl.LeseAnzahlGesamt, GetParam().anzahl);
        EXPECT_EQ(P().auswahl.ModulTyp, 2);
        lader.Hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, DravlonChargerTest,
                         ::testing::Values(LaderFall{"normal", false, 33},
                                           LaderFall{"supervisor", true, 239}),
                         testsupport::FallName{});

}  // namespace
}  // namespace singletest
