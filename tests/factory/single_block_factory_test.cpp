// The single controllers' factory-parameter windows against the simulated controllers at byte
// level on the virtual clock: per family the archive round trip and the factory file, the
// Dravlon segments and charger, and the service-mode cases that must not hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "factory/frm_dravlon_werkparameter.h"
#include "factory/frm_hybrid_werkparameter.h"
#include "factory/frm_kompakt_werkparameter.h"
#include "factory/frm_stm32_kompakt_werkparameter.h"
#include "parameter/parameter_list_reader.h"
#include "platform/host_files.h"
#include "sim/command_word.h"
#include "sim/modes.h"
#include "sim/single_controller_hooks.h"
#include "tests/factory/factory_rig.h"
#include "tests/parameter/single_editor_rig.h"

namespace {

namespace fs = std::filesystem;
using factory::Werkparameterfenster;
using platform::Bytes;
using werktest::Muster;

class EinzelWerkRig : public singletest::SingleRig {
public:
    EinzelWerkRig(sim::Family familie, int typ) : SingleRig(familie, typ) {
        factory::WerkparameterFensterRegistrieren(A());
    }
};
using EinzelRig = werktest::WerkHelfer<EinzelWerkRig>;

struct Einzelfall {
    const char* name;
    sim::Family familie;
    int typ;
    const char* modell;  // below maschinendaten
    const char* code;    // the files' extension
    std::size_t groesse;
    int nameText;  // group 2
    std::function<Werkparameterfenster&(shell::Anwendung&)> fenster;
    friend void PrintTo(const Einzelfall& f, std::ostream* os) { *os << f.name; }
};

template <class F>
std::function<Werkparameterfenster&(shell::Anwendung&)> FensterVon() {
    return [](shell::Anwendung& a) -> Werkparameterfenster& { return a.Fenster<F>(); };
}

class SingleBlockFactoryTest : public ::testing::TestWithParam<Einzelfall> {
protected:
    void SetUp() override {
        const Einzelfall& f = GetParam();
        r = std::make_unique<EinzelRig>(f.familie, f.typ);
        // The serial route: the CAN route's list hand-over has its own test
        // (Stm32CompactFactoryTest).
        if (f.familie == sim::Family::Stm32Compact) sim::AskForNoRoute(r->M());
        r->Verbinden();
    }
    Werkparameterfenster& W() { return GetParam().fenster(r->A()); }
    Werkparameterfenster& Oeffnen() {
        Werkparameterfenster& w = W();
        w.Show();
        r->loop.DoEvents();
        return w;
    }
    fs::path Ordner() { return r->Modellordner(GetParam().modell); }
    Bytes Kopfspeicher() {
        return r->M().Module(r->P().module.KopfAdresse).Read8(16, GetParam().groesse);
    }
    // The head bytes a load writes: all of them, or the Dravlon's segments.
    std::vector<std::size_t> Geschrieben() {
        const Einzelfall& f = GetParam();
        std::vector<std::size_t> stellen;
        if (f.familie != sim::Family::Dravlon) {
            for (std::size_t i = 0; i < f.groesse; ++i) stellen.push_back(i);
            return stellen;
        }
        const bool can = state::Gesetzt(r->P().verbindung.CanGewuenscht);
        for (const auto& s : factory::dravlonWerkparameter::Kopfsegmente(f.typ, can))
            for (int i = 0; i < s.anzahl; ++i) stellen.push_back(s.adresse - 16 + i);
        return stellen;
    }
    std::string Zeile(int ende, int erstes = 0) {
        const std::string name = r->T(GetParam().nameText, 2) + " ";
        if (erstes == 0) return name + r->T(3, 16) + " " + r->T(ende, 16);
        return r->T(erstes, 16) + " " + r->T(3, 16) + " " + name + r->T(ende, 16);
    }
    std::unique_ptr<EinzelRig> r;
};

TEST_P(SingleBlockFactoryTest, ArchivesTheBlockExactlyAndLoadsItBack) {
    const Einzelfall& f = GetParam();
    const std::uint8_t kopf = r->P().module.KopfAdresse;
    r->M().Module(kopf).Write8(16, Muster(3, f.groesse));
    Werkparameterfenster& w = Oeffnen();
    r->OrdnerNehmen(Ordner(), "R1");
    w.Command[2].ClickByUser();
    EXPECT_EQ(EinzelRig::Zeilen(w).front(), Zeile(8));
    EXPECT_EQ(w.Statuszeile.Caption(), r->T(16, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGruen);
    const Bytes datei =
        platform::ReadFileBytes(Ordner() / "R1" / (std::string("archiv.") + f.code)).value;
    EXPECT_EQ(datei, Muster(3, f.groesse));

    r->M().Module(kopf).Write8(16, Bytes(f.groesse, 0));
    r->OrdnerNehmen(Ordner(), "R1");
    w.Command[1].ClickByUser();
    EXPECT_EQ(EinzelRig::Zeilen(w).front(), Zeile(6, 2));
    EXPECT_EQ(w.Statuszeile.Caption(), r->T(13, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGruen);
    const Bytes speicher = Kopfspeicher();
    for (std::size_t i : Geschrieben()) EXPECT_EQ(speicher[i], datei[i]) << i;
}

TEST_P(SingleBlockFactoryTest, LoadsTheFactoryFileAndRefusesAShortOne) {
    const Einzelfall& f = GetParam();
    const fs::path datei = Ordner() / (std::string("standard.") + f.code);
    r->home.Put(r->Relativ(datei), std::string(f.groesse - 1, '\x21'));
    Werkparameterfenster& w = Oeffnen();
    w.Command[0].ClickByUser();
    EXPECT_EQ(EinzelRig::Zeilen(w).front(), Zeile(7, 1));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGelb);
    EXPECT_EQ(fs::file_size(datei), f.groesse - 1);

    r->home.Put(r->Relativ(datei), std::string(f.groesse, '\x21'));
    w.Command[0].ClickByUser();
    EXPECT_EQ(EinzelRig::Zeilen(w).front(), Zeile(6, 1));
    EXPECT_EQ(w.Statuszeile.Caption(), r->T(10, 16));
    const Bytes speicher = Kopfspeicher();
    for (std::size_t i : Geschrieben()) EXPECT_EQ(speicher[i], 0x21) << i;
    // The run leaves the controller out of service mode, as the window then says.
    EXPECT_EQ(r->M().Module(r->P().module.KopfAdresse).Read8(sim::kCommandWordAddress, 2),
              sim::kWordNormal);
    EXPECT_EQ(r->P().modus.ServiceModusAktiv, state::kFalsch);
}

// Abbruch while the controller is asked into service mode, and while the block is written: the
// run stops, and the controller leaves service mode by its own word all the same. machine-sim's
// command word and mode are normal operation afterwards, and the main window says so.
TEST_P(SingleBlockFactoryTest, AbbruchLeavesServiceModeWhereverItComes) {
    const Einzelfall& f = GetParam();
    const fs::path datei = Ordner() / (std::string("standard.") + f.code);
    r->home.Put(r->Relativ(datei), std::string(f.groesse, '\x21'));
    Werkparameterfenster& w = Oeffnen();
    const std::uint8_t kopf = r->P().module.KopfAdresse;
    // The service-mode word (address 2), then the block (address 16 on).
    for (const int adresse : {2, 16}) {
        SCOPED_TRACE(adresse);
        r->M().ClearLogs();
        bool abgebrochen = false;
        r->loop.When(
            [&] {
                const auto& q = r->M().Requests();
                return std::ranges::any_of(q, [&](const auto& a) {
                    const bool schreiben =
                        a.command == 13 || a.command == 11 || a.command == 27 || a.command == 31;
                    return schreiben && a.data.size() >= 2 && a.data[0] == kopf &&
                           a.data[1] == adresse;
                });
            },
            [&] {
                abgebrochen = true;
                w.Abbruch.ClickByUser();
            });
        w.Command[0].ClickByUser();
        r->loop.WaitUntil([&] { return r->P().postfach.Kommando == 0; });
        r->loop.WaitFor(2000);
        ASSERT_TRUE(abgebrochen);
        EXPECT_EQ(r->M().Module(kopf).Read8(sim::kCommandWordAddress, 2), sim::kWordNormal);
        EXPECT_EQ(sim::mode::Bits(r->M()) & sim::mode::kService, 0);
        EXPECT_EQ(r->P().modus.ServiceModusAktiv, state::kFalsch);
        EXPECT_EQ(r->Haupt().Label_on_offline.Caption(), r->MaschinenzustandText());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, SingleBlockFactoryTest,
    ::testing::Values(Einzelfall{"Hybrid", sim::Family::Hybrid, 10, "hybrid/t23k", "t23k", 156, 10,
                                 FensterVon<factory::hybridWerkparameter>()},
                      Einzelfall{"Compact20", sim::Family::Compact, 20, "kompakt/tv13_18", "tv1318",
                                 32, 11, FensterVon<factory::kompaktWerkparameter>()},
                      Einzelfall{"Compact21", sim::Family::Compact, 21, "kompakt/tv12_13", "tv1213",
                                 42, 11, FensterVon<factory::kompaktWerkparameter>()},
                      Einzelfall{"Dravlon34", sim::Family::Dravlon, 34, "dravlon/t21f", "t21f", 128,
                                 12, FensterVon<factory::dravlonWerkparameter>()},
                      Einzelfall{"Stm32Compact", sim::Family::Stm32Compact, 40,
                                 "Kompakt_STM32/t12_16n", "t1216n", 128, 11,
                                 FensterVon<factory::STM32_Kompakt_Werkparameter>()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DravlonSegmentsTest, TheHeadIsWrittenInItsSegmentsByTypeAndRoute) {
    using S = factory::dravlonWerkparameter::Segment;
    auto paare = [](const std::vector<S>& s) {
        std::vector<std::pair<int, int>> p;
        for (const S& x : s) p.emplace_back(x.adresse, x.anzahl);
        return p;
    };
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(paare(factory::dravlonWerkparameter::Kopfsegmente(33, false)),
              (P{{16, 5}, {22, 26}, {50, 61}}));
    EXPECT_EQ(paare(factory::dravlonWerkparameter::Kopfsegmente(30, false)),
              (P{{16, 4}, {22, 26}, {50, 61}}));
    EXPECT_EQ(paare(factory::dravlonWerkparameter::Kopfsegmente(35, true)),
              (P{{16, 4}, {22, 26}, {50, 61}, {110, 33}}));
}

TEST(DravlonChargerFactoryTest, TheChargerFollowsTheHeadAndItsFileMustCarryItsChecksum) {
    EinzelRig r(sim::Family::Dravlon, 35);
    r.Verbinden();
    auto& w = r.Oeffnen<factory::dravlonWerkparameter>();
    r.OrdnerNehmen(r.Modellordner("dravlon/t310f"), "L1");
    w.Command[2].ClickByUser();
    const auto zeilen = EinzelRig::Zeilen(w);
    ASSERT_EQ(zeilen.size(), 2u);
    EXPECT_EQ(zeilen[1], r.T(6, 2) + " " + r.T(3, 16) + " " + r.T(8, 16));
    const fs::path lad = r.Modellordner("dravlon/t310f") / "L1" / "archiv.lad";
    const Bytes datei = platform::ReadFileBytes(lad).value;
    ASSERT_EQ(datei.size(), 33u);
    EXPECT_EQ(datei, r.M().Module(2).Read8(16, 33));

    // A charger file of 32 bytes, and one whose checksum byte is wrong: each is named before
    // anything is written, and also on yes neither is loaded (the head is).
    for (const Bytes& falsch : {Bytes(datei.begin(), datei.begin() + 32), [&] {
                                    Bytes b = datei;
                                    b[32] ^= 0xFF;
                                    return b;
                                }()}) {
        r.home.Put(r.Relativ(lad), std::string(falsch.begin(), falsch.end()));
        r.M().ClearLogs();
        r.OrdnerNehmen(r.Modellordner("dravlon/t310f"), "L1");
        std::string gefragt;
        r.loop.When(
            [&r] {
                return r.A().Erstellt<shell::frmMeldung>() &&
                       r.A().Fenster<shell::frmMeldung>().Visible() &&
                       r.A().Fenster<shell::frmMeldung>().Button[1].Visible();
            },
            [&r, &gefragt] {
                gefragt = r.A().Fenster<shell::frmMeldung>().Labelmeldung.Caption();
                r.A().Fenster<shell::frmMeldung>().Button[1].ClickByUser();
            });
        w.Command[1].ClickByUser();
        EXPECT_NE(gefragt.find("archiv.lad (" + r.T(6, 2) + "): " +
                               (falsch.size() == 32 ? "32 " + r.T(21, 16) + " 33" : r.T(22, 16))),
                  std::string::npos)
            << gefragt;
        const auto z = EinzelRig::Zeilen(w);
        ASSERT_EQ(z.size(), 2u);
        EXPECT_EQ(z[1], r.T(2, 16) + " " + r.T(3, 16) + " " + r.T(6, 2) + " " + r.T(7, 16));
        EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGelb);
        EXPECT_EQ(platform::ReadFileBytes(lad).value, falsch);
        for (const auto& req : r.M().Requests())
            EXPECT_FALSE(req.command == 13 && !req.data.empty() && req.data[0] == 2 &&
                         req.data.size() > 3 && req.data[1] == 16)
                << "charger block written";
    }
}

TEST(CompactServiceModeFactoryTest, AnOldHeadWorksWithoutServiceModeAndEndsGreen) {
    EinzelRig r(sim::Family::Compact, 20);
    sim::SetHeadSoftware(r.M(), 32);
    r.Verbinden();
    auto& w = r.Oeffnen<factory::kompaktWerkparameter>();
    r.OrdnerNehmen(r.Modellordner("kompakt/tv13_18"), "K1");
    w.Command[2].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), r.T(16, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGruen);
    for (const auto& req : r.M().Requests())
        EXPECT_FALSE(req.command == 13 && req.data.size() > 1 && req.data[1] == 2)
            << "service-mode word written";
}

TEST(Stm32CompactServiceModeFactoryTest, NoServiceModeWithinTenSecondsHandlesNoModule) {
    EinzelRig r(sim::Family::Stm32Compact, 40);
    sim::IgnoreServiceModeRequests(r.M());
    sim::AskForNoRoute(r.M());
    r.Verbinden();
    r.home.Put(r.Relativ(r.Modellordner("Kompakt_STM32/t12_16n") / "standard.t1216n"),
               std::string(128, '\x05'));
    auto& w = r.Oeffnen<factory::STM32_Kompakt_Werkparameter>();
    const std::int64_t start = r.clock.NowMs();
    w.Command[0].ClickByUser();
    EXPECT_GE(r.clock.NowMs() - start, 9000);  // ten whole seconds counted from the next
    EXPECT_TRUE(EinzelRig::Zeilen(w).empty());
    EXPECT_EQ(w.Statuszeile.Caption(), r.T(11, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGelb);
    EXPECT_TRUE(r.Schreibauftraege().empty());
}

// Clicks "archive"; a run still waiting a minute of program time later is stopped, so that the
// test fails instead of hanging (a sound run takes seconds). True when it ended by itself.
bool ArchivierenEndetVonSelbst(EinzelRig& r, Werkparameterfenster& w) {
    const std::int64_t start = r.clock.NowMs();
    bool gestoppt = false;
    const platform::CallbackId notbremse =
        r.loop.When([&] { return r.clock.NowMs() - start > 60000; },
                    [&] {
                        gestoppt = true;
                        w.Abbruch.ClickByUser();
                    });
    w.Command[2].ClickByUser();
    r.loop.Cancel(notbremse);
    return !gestoppt;
}

// A compact head of old software is never put into service mode; mode flags found clear at the
// end (as an unacknowledged mode write leaves them) must not hold the run: it waits for normal
// mode only after it asked to leave service mode.
TEST(CompactServiceModeFactoryTest, AnOldHeadsRunEndsWithoutWaitingForNormalMode) {
    EinzelRig r(sim::Family::Compact, 20);
    sim::SetHeadSoftware(r.M(), 32);
    r.Verbinden();
    auto& w = r.Oeffnen<factory::kompaktWerkparameter>();
    r.loop.When([&] { return r.P().postfach.Kommando == comm::KommandoLesenAnfrage; },
                [&] { r.P().modus.ModusNormal = state::kFalsch; });
    r.OrdnerNehmen(r.Modellordner("kompakt/tv13_18"), "K1");
    EXPECT_TRUE(ArchivierenEndetVonSelbst(r, w));
    EXPECT_EQ(w.Statuszeile.Caption(), r.T(16, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGruen);
    EXPECT_TRUE(fs::exists(r.Modellordner("kompakt/tv13_18") / "K1" / "archiv.tv1318"));
}

// On the CAN route the activation hands the model's parameter list to the CAN library, and not
// at all when its path has no code-page form.
TEST(Stm32CompactFactoryTest, TheParameterListGoesToTheCanLibraryWhenItHasACodePageForm) {
    for (const bool darstellbar : {true, false}) {
        SCOPED_TRACE(darstellbar);
        EinzelRig r(sim::Family::Stm32Compact, 40);
        r.Verbinden();
        ASSERT_EQ(r.P().verbindung.CanAktiv, state::kWahr);
        if (!darstellbar) {
            // The language folder under a CJK name, which no code page of the library holds.
            const std::string& so = r.P().sprache.SprachOrdner;
            const std::string ordner = so.substr(0, so.size() - 1);
            const fs::path ziel = r.home.path() / "drive_c/Quorvell/\xE4\xB8\xAD" / ordner;
            fs::create_directories(ziel);
            fs::copy(r.home.path() / "drive_c/Quorvell/Zorvik_Service/language" / ordner, ziel,
                     fs::copy_options::recursive);
            r.P().pfade.SprachPfad = "C:\\Quorvell\\\xE4\xB8\xAD\\";
        }
        r.dlnex.Log().Clear();
        r.Oeffnen<factory::STM32_Kompakt_Werkparameter>();
        EXPECT_EQ(r.dlnex.Log().Named("DLNEX_ConvClearParameterList").size(), 1u);
        const auto listen = r.dlnex.Log().Named("DLNEX_ConvAddParameterDescription");
        if (!darstellbar) {
            EXPECT_TRUE(listen.empty());
            continue;
        }
        ASSERT_EQ(listen.size(), 1u);
        const std::string pfad =
            parameter::ListenPfad(r.P(), "Kompakt_STM32\\", "Parameter_TV1216") + "@";
        EXPECT_EQ(std::get<std::vector<std::uint8_t>>(listen[0].args[0]),
                  std::vector<std::uint8_t>(pfad.begin(), pfad.end()));
        EXPECT_EQ(std::get<std::int64_t>(listen[0].args[1]), 0);
    }
}

// Type 41 has no model: no factory folder, no file code. It is refused as a machine that does
// not fit, before any file is touched.
TEST(Stm32CompactFactoryTest, TypeWithoutAModelIsRefused) {
    EinzelRig r(sim::Family::Stm32Compact, 40);
    sim::AskForNoRoute(r.M());
    r.Verbinden();
    r.P().maschine.Maschinentyp = 41;
    bool gemeldet = false;
    r.loop.When([&r] { return parametertest::BoxZeigt(r.A(), r.T(40, 1)); },
                [&r, &gemeldet] {
                    gemeldet = true;
                    r.A().Fenster<shell::frmMeldung>().CloseByUser();
                });
    auto& w = r.Oeffnen<factory::STM32_Kompakt_Werkparameter>();
    EXPECT_TRUE(gemeldet);
    EXPECT_FALSE(w.Loaded());
}

// Old software with the service-mode flag found set during the run: leaving writes nothing, so
// the run must not wait for a normal mode that never comes.
TEST(SingleServiceModeFactoryTest, OldSoftwareWithTheServiceFlagSetEndsWithoutWaiting) {
    struct Fall {
        sim::Family familie;
        int typ;
        std::uint8_t software;
        int lesen;
        const char* modell;
        const char* datei;
        std::function<Werkparameterfenster&(shell::Anwendung&)> fenster;
    };
    const Fall faelle[] = {
        {sim::Family::Compact, 20, 32, comm::KommandoLesenAnfrage, "kompakt/tv13_18",
         "archiv.tv1318", FensterVon<factory::kompaktWerkparameter>()},
        {sim::Family::Hybrid, 10, 18, comm::KommandoHybridLesenAnfrage, "hybrid/t23k",
         "archiv.t23k", FensterVon<factory::hybridWerkparameter>()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.modell);
        EinzelRig r(f.familie, f.typ);
        sim::SetHeadSoftware(r.M(), f.software);
        r.Verbinden();
        Werkparameterfenster& w = f.fenster(r.A());
        w.Show();
        r.loop.DoEvents();
        r.loop.When([&] { return r.P().postfach.Kommando == f.lesen; },
                    [&] {
                        r.P().modus.ServiceModusAktiv = state::kWahr;
                        r.P().modus.ModusNormal = state::kFalsch;
                    });
        r.OrdnerNehmen(r.Modellordner(f.modell), "A1");
        EXPECT_TRUE(ArchivierenEndetVonSelbst(r, w));
        EXPECT_EQ(w.Statuszeile.Caption(), r.T(16, 16));
        EXPECT_TRUE(fs::exists(r.Modellordner(f.modell) / "A1" / f.datei));
    }
}

// A hybrid head whose service-mode write is never acknowledged: no module is handled, the run
// ends yellow by itself instead of waiting for a mode the head was never asked into.
TEST(HybridServiceModeFactoryTest, AnUnacknowledgedServiceModeWriteHandlesNoModule) {
    EinzelRig r(sim::Family::Hybrid, 10);
    sim::SetHeadSoftware(r.M(), 19);
    r.Verbinden();
    auto& w = r.Oeffnen<factory::hybridWerkparameter>();
    // The service-mode word's write is taken back before it goes out.
    r.loop.When([&] { return r.P().postfach.Kommando == comm::KommandoSchreibenAnfrage; },
                [&] { r.P().postfach.Kommando = comm::KommandoKeins; /* lost */ });
    r.OrdnerNehmen(r.Modellordner("hybrid/t23k"), "S1");
    EXPECT_TRUE(ArchivierenEndetVonSelbst(r, w));
    EXPECT_EQ(r.P().modus.ServiceModusAktiv, state::kFalsch);
    EXPECT_TRUE(EinzelRig::Zeilen(w).empty());
    EXPECT_EQ(w.Statuszeile.Caption(), r.T(17, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGelb);
    for (const auto& req : r.M().Requests())
        EXPECT_NE(req.command, comm::KommandoHybridLesenAnfrage) << "block read";
    EXPECT_FALSE(fs::exists(r.Modellordner("hybrid/t23k") / "S1" / "archiv.t23k"));
}

}  // namespace
