// The hybrid-module editor against a simulated type-50 machine at byte level on the virtual
// clock: the head's read order and write pieces, a module's 33 bytes, hybrid module 1's word
// reads in supervisor mode, and the default files made from the built-in tables.
#include "parameter/frm_m_hybridmodul_parameter_modul.h"

#include <gtest/gtest.h>

#include "comm/checksum.h"
#include "parameter/frm_m_hybridmodul_parameter_auswahl.h"
#include "parameter/value_files.h"
#include "sim/fault.h"
#include "sim/hybrid_module_blocks.h"
#include "sim/module_editor_hooks.h"
#include "tests/parameter/module_editor_rig.h"
#include "tests/support/case_names.h"

namespace {

using editortest::Zugriff;
using parameter::M_Hybridmodul_Parameter_Auswahl;
using parameter::M_Hybridmodul_Parameter_Modul;
using platform::Bytes;
using state::kWahr;

constexpr int k5 = comm::KommandoLesen16Anfrage, k7 = comm::KommandoLesenAnfrage,
              k11 = comm::KommandoSchreiben16Anfrage, k13 = comm::KommandoSchreibenAnfrage;

class HybridModuleEditorTest
    : public ::testing::Test,
      public editortest::ModulRig<M_Hybridmodul_Parameter_Auswahl, M_Hybridmodul_Parameter_Modul> {
public:
    HybridModuleEditorTest() : ModulRig(50, sim::Family::HybridModule) {}
    // The first opening makes the module's default file after its notice.
    void Oeffnen(int adresse) { Modul(adresse, {T(16, 6)}); }
    std::string Standard(const std::string& endung) {
        return P().pfade.MaschinendatenPfad + "hybridmodul\\Hybridmaschine_1\\modulparameter\\" +
               "standard." + endung;
    }
};

TEST_F(HybridModuleEditorTest, TheHeadIsReadFromTheTopDownAndWrittenInFivePieces) {
    Verbinden();
    Oeffnen(0);
    ASSERT_TRUE(Ed().Visible());
    EXPECT_EQ(Status(), T(18, 6));
    EXPECT_EQ(
        Zugriffe({k5, k7}),
        (std::vector<Zugriff>{
            {k7, 0, 64, 64}, {k7, 0, 128, 64}, {k7, 0, 192, 64}, {k5, 0, 256, 8}, {k7, 0, 0, 64}}));
    // The head's defaults were made from the table: row r holds r / 2, halves to even.
    const parameter::Wertdateilesung datei = parameter::WertdateiLesen(A(), Standard("cpu"), 264);
    ASSERT_EQ(datei.stand, parameter::Wertdateistand::Gelesen);
    EXPECT_EQ(datei.bytes[5], 2);
    EXPECT_EQ(datei.bytes[262], 131);

    // A byte 0 that differs from the machine's (a default or value file's) is not sent, nor
    // summed into the checksum: the machine must hold a block whose checksum fits.
    auto& werte = P().abbilder.ParameterWerte;
    const Bytes block = M().Module(0).Read16(0, 264);
    werte[70][0] ^= 1;
    werte[0][0] = static_cast<std::uint8_t>(block[0] + 1);
    M().ClearLogs();
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    EXPECT_EQ(Zugriffe({k11, k13}), (std::vector<Zugriff>{{k11, 0, 1, 63},
                                                          {k11, 0, 64, 64},
                                                          {k11, 0, 128, 64},
                                                          {k11, 0, 192, 64},
                                                          {k11, 0, 256, 8}}));
    const Bytes neu = M().Module(0).Read16(0, 264);
    EXPECT_EQ(neu[70], werte[70][0]);
    EXPECT_EQ(neu[0], block[0]);
    EXPECT_EQ(neu[263], comm::PruefsummeUeber(std::span(neu.data(), 263)) + 0u);
    // The grid shows the byte 0 the machine holds.
    EXPECT_EQ(werte[0][0], block[0]);
}

TEST_F(HybridModuleEditorTest, AModuleIsRead33BytesAndItsDefaultsCarryTheirChecksum) {
    Verbinden();
    Oeffnen(5);
    ASSERT_TRUE(Ed().Visible());
    EXPECT_EQ(Zugriffe({k5, k7}), (std::vector<Zugriff>{{k7, 5, 0, 33}}));
    EXPECT_EQ(Status(), T(18, 6));
    const parameter::Wertdateilesung datei = parameter::WertdateiLesen(A(), Standard("cl1"), 33);
    ASSERT_EQ(datei.stand, parameter::Wertdateistand::Gelesen);
    EXPECT_EQ(datei.bytes[2], 30);  // the clean-1 column
    EXPECT_EQ(datei.bytes[32], comm::PruefsummeUeber(std::span(datei.bytes.data(), 32)));
}

TEST_F(HybridModuleEditorTest, HybridModuleOneReadsItsWordsInSupervisorMode) {
    Verbinden();
    P().shell.SupervisorAktiv = kWahr;
    Oeffnen(1);
    ASSERT_TRUE(Ed().Visible());
    EXPECT_EQ(
        Zugriffe({k5, k7}),
        (std::vector<Zugriff>{{k7, 1, 64, 64}, {k7, 1, 96, 64}, {k7, 1, 128, 64}, {k7, 1, 0, 64}}));
    // 32 words per answer from entry 0, 32 and 64 on: the later answers overlap the earlier.
    const Bytes worte = M().Module(1).Read8(64, 128);
    for (int e : {0, 30, 33, 63, 64, 95}) {
        const int ab = e < 32 ? 2 * e : e < 64 ? 2 * e - 32 : 2 * e - 64;
        EXPECT_EQ(
            P().abbilder.HybridWerte[static_cast<std::size_t>(e)],
            worte[static_cast<std::size_t>(ab)] + 256 * worte[static_cast<std::size_t>(ab + 1)])
            << e;
    }
    // Word rows take no entry: no write sends them.
    Ed().Tabelle.ClickCell(95, 10);
    int eins = '1';
    Ed().Tabelle.HandleKeyDown(eins, 0);
    Ed().Tabelle.ClickCell(2, 10);
    EXPECT_EQ(Editierung().WertUngueltig, kWahr);
    EXPECT_EQ(Status(), T(19, 6));
}

// A write computes the checksum byte for the head's block alone; a module's byte 32 goes out
// as the image holds it (in supervisor mode, where the write carries it).
struct Pruefsummenfall {
    const char* name;
    int adresse;
    std::size_t pruefzeile;
    bool berechnet;
    friend void PrintTo(const Pruefsummenfall& f, std::ostream* os) { *os << f.name; }
};

class HybridModuleChecksumWriteTest : public ::testing::WithParamInterface<Pruefsummenfall>,
                                      public HybridModuleEditorTest {};

TEST_P(HybridModuleChecksumWriteTest, OnlyTheHeadsChecksumIsComputedOnWrite) {
    const Pruefsummenfall& f = GetParam();
    Verbinden();
    P().shell.SupervisorAktiv = kWahr;
    Oeffnen(f.adresse);
    ASSERT_EQ(Status(), T(18, 6));
    const std::size_t m = static_cast<std::size_t>(f.adresse);
    auto& werte = P().abbilder.ParameterWerte;
    werte[10][m] ^= 1;
    Bytes block;
    for (std::size_t z = 0; z < f.pruefzeile; ++z) block.push_back(werte[z][m]);
    const std::uint8_t summe = comm::PruefsummeUeber(block);
    const std::uint8_t eingetragen = static_cast<std::uint8_t>(summe ^ 0x5A);
    werte[f.pruefzeile][m] = eingetragen;

    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    const std::uint8_t erwartet = f.berechnet ? summe : eingetragen;
    const std::uint16_t zeile = static_cast<std::uint16_t>(f.pruefzeile);
    sim::BusModule& modul = M().Module(static_cast<std::uint8_t>(f.adresse));
    const Bytes maschine =
        f.adresse == 0 ? modul.Read16(zeile, 1) : modul.Read8(static_cast<std::uint8_t>(zeile), 1);
    EXPECT_EQ(maschine[0], erwartet);
}

INSTANTIATE_TEST_SUITE_P(Blocks, HybridModuleChecksumWriteTest,
                         ::testing::Values(Pruefsummenfall{"HeadByte263", 0, 263, true},
                                           Pruefsummenfall{"ModuleByte32", 5, 32, false}),
                         testsupport::FallName());

TEST_F(HybridModuleEditorTest, AWriteThatFailsAfterPieceTwoIsSentAgainByTheNextWrite) {
    Verbinden();
    Oeffnen(0);
    ASSERT_EQ(Status(), T(18, 6));
    auto& werte = P().abbilder.ParameterWerte;
    const std::uint8_t alt = werte[200][0];
    werte[200][0] = static_cast<std::uint8_t>(alt + 1);
    M().ClearLogs();
    sim::ArmFaultAfterWrites(
        M(), 2, {.kind = sim::FaultKind::AnswerRefused, .times = sim::kPersistent, .command = k11});
    // The refusals end the link: the notice that the block is incomplete stays until its OK.
    SchnittmeldungenQuittieren();
    Ed().WriteMaschine.ClickByUser();
    // Not every piece arrived: said so on light red, whatever came after. The link is gone and
    // the block left incomplete, which is said (not "not written", as pieces 1 and 2 arrived).
    EXPECT_NE(P().verbindung.Online, 1);
    ASSERT_EQ(schnittmeldungen.size(), 1u);
    EXPECT_NE(schnittmeldungen[0].find(T(66, 1) + " 3/5"), std::string::npos) << schnittmeldungen[0];
    EXPECT_EQ(Status(), T(68, 1));
    EXPECT_EQ(Ed().Statuszeile.BackColor(), M_Hybridmodul_Parameter_Modul::kHellrot);
    EXPECT_EQ(M().Module(0).Read16(200, 1)[0], alt);
    EXPECT_EQ(P().postfach.Beschaeftigt, state::kFalsch);

    M().ClearFaults();
    if (P().verbindung.Online != 1) Anbinden();
    if (!Ed().Visible()) {  // the lost link closed the windows: the edit is made again
        Modul(0);
        werte[200][0] = static_cast<std::uint8_t>(alt + 1);
    }
    M().ClearLogs();
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    EXPECT_EQ(Zugriffe({k11}).size(), 5u);
    EXPECT_EQ(M().Module(0).Read16(200, 1)[0], werte[200][0]);

    // The machine holds what the image holds: a second write sends nothing.
    M().ClearLogs();
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(22, 6));
    EXPECT_TRUE(Zugriffe({k11, k13}).empty());
}

}  // namespace
