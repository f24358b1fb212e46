// The STM32 head editor against a simulated type-150 machine at byte level on the virtual
// clock: the selection's entries, the head's and a module's reads, the checksum as received,
// the head's write pieces, a second write that sends nothing, a write that fails in its middle
// and its retry, the charger's follow-up, the supervisor pieces, the default files and the
// value check by head class.
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"

#include <gtest/gtest.h>

#include <fstream>

#include "comm/checksum.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "sim/fault.h"
#include "sim/module_editor_hooks.h"
#include "sim/stm32_head_blocks.h"
#include "tests/parameter/module_editor_rig.h"
#include "tests/support/case_names.h"

namespace {

using editortest::Zugriff;
using parameter::M_KopfSTM32_Parameter_Auswahl;
using parameter::M_KopfSTM32_Parameter_Modul;
using platform::Bytes;
using state::kFalsch;
using state::kWahr;

constexpr int k5 = comm::KommandoLesen16Anfrage, k7 = comm::KommandoLesenAnfrage,
              k11 = comm::KommandoSchreiben16Anfrage, k13 = comm::KommandoSchreibenAnfrage;

class Stm32EditorTest
    : public ::testing::Test,
      public editortest::ModulRig<M_KopfSTM32_Parameter_Auswahl, M_KopfSTM32_Parameter_Modul> {
public:
    Stm32EditorTest() : ModulRig(150, sim::Family::Stm32Head) {}
    // Opens a module whose default file is missing (no STM32 defaults ship).
    void Oeffnen(int adresse) { Modul(adresse, {T(15, 6)}); }
    std::uint8_t& Wert(int r, int m) {
        return P()
            .abbilder.ParameterWerte[static_cast<std::size_t>(r)][static_cast<std::size_t>(m)];
    }
};

TEST_F(Stm32EditorTest, TheSelectionListsThePresentModulesOfTheHeadClass) {
    Verbinden();
    sim::AddHeadModule(M(), 12);
    Anbinden();
    Wahl().Show();
    ASSERT_TRUE(Wahl().Visible());
    EXPECT_EQ(Wahl().Maschinentyp.ListCount(), 2);
    EXPECT_EQ(P().auswahl.MaschinenTypAuswahl, 150);
    EXPECT_FALSE(Wahl().ok.Enabled());
    std::vector<int> adressen;
    for (int i = 0; i < Wahl().Modultyp.ListCount(); ++i)
        adressen.push_back(P().auswahl.ModulTypZuordnung[static_cast<std::size_t>(i)]);
    for (int a = 0; a < 20; ++a) {
        const bool vorhanden = state::Gesetzt(P().module.ModulVorhanden[static_cast<std::size_t>(a)]);
        const bool gelistet = std::find(adressen.begin(), adressen.end(), a) != adressen.end();
        EXPECT_EQ(gelistet, vorhanden && a >= 1 && a <= 12 && a != 9) << a;
    }
    EXPECT_NE(std::find(adressen.begin(), adressen.end(), 12), adressen.end());
}

TEST_F(Stm32EditorTest, TheHeadIsReadInFivePiecesAndWrittenInFiveWithoutByteZero) {
    Verbinden();
    Oeffnen(1);
    ASSERT_TRUE(Ed().Visible());
    EXPECT_EQ(Status(), T(18, 6));
    EXPECT_EQ(
        Zugriffe({k5, k7}),
        (std::vector<Zugriff>{
            {k5, 1, 0, 64}, {k5, 1, 64, 64}, {k5, 1, 128, 64}, {k5, 1, 192, 64}, {k5, 1, 256, 8}}));
    const Bytes block = M().Module(1).Read16(0, 264);
    for (int i = 0; i < 264; ++i) EXPECT_EQ(Wert(i, 1), block[static_cast<std::size_t>(i)]) << i;

    // Nothing changed: nothing goes out.
    M().ClearLogs();
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(22, 6));
    EXPECT_TRUE(Zugriffe({k11, k13}).empty());

    Wert(100, 1) = static_cast<std::uint8_t>(Wert(100, 1) + 1);
    Wert(0, 1) = static_cast<std::uint8_t>(Wert(0, 1) + 1);
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    EXPECT_EQ(Zugriffe({k11}), (std::vector<Zugriff>{{k11, 1, 1, 63},
                                                     {k11, 1, 64, 64},
                                                     {k11, 1, 128, 64},
                                                     {k11, 1, 192, 64},
                                                     {k11, 1, 256, 8}}));
    const Bytes neu = M().Module(1).Read16(0, 264);
    EXPECT_EQ(neu[100], Wert(100, 1));
    EXPECT_EQ(neu[0], block[0]);  // byte 0 is never written
    EXPECT_EQ(neu[263], comm::PruefsummeUeber(std::span(neu.data(), 263)) + 0u);
    EXPECT_EQ(neu[263], Wert(263, 1));
}

TEST_F(Stm32EditorTest, AWriteThatFailsAfterPieceTwoIsSentAgainByTheNextWrite) {
    Verbinden();
    Oeffnen(1);
    ASSERT_EQ(Status(), T(18, 6));
    const std::uint8_t alt = Wert(200, 1);
    Wert(200, 1) = static_cast<std::uint8_t>(alt + 1);
    M().ClearLogs();
    sim::ArmFaultAfterWrites(
        M(), 2, {.kind = sim::FaultKind::AnswerRefused, .times = sim::kPersistent, .command = k11});
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(29, 6));
    EXPECT_EQ(Ed().Statuszeile.BackColor(), M_KopfSTM32_Parameter_Modul::kHellrot);
    EXPECT_EQ(M().Module(1).Read16(200, 1)[0], alt);
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);

    M().ClearFaults();
    if (P().verbindung.Online != 1) Anbinden();
    ASSERT_TRUE(Ed().Visible());
    M().ClearLogs();
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    EXPECT_EQ(Zugriffe({k11}).size(), 5u);
    EXPECT_EQ(M().Module(1).Read16(200, 1)[0], Wert(200, 1));
}

TEST_F(Stm32EditorTest, AModuleIsReadAs33BytesAndItsChecksumComparedAsReceived) {
    Verbinden();
    Oeffnen(3);
    ASSERT_TRUE(Ed().Visible());
    EXPECT_EQ(Zugriffe({k5, k7}), (std::vector<Zugriff>{{k7, 3, 0, 33}}));
    EXPECT_EQ(Status(), T(18, 6));
    EXPECT_EQ(P().abbilder.ParameterGueltig[3], kWahr);

    const std::uint8_t summe = M().Module(3).Read8(32, 1)[0];
    M().Module(3).Write8(32, Bytes{static_cast<std::uint8_t>(summe + 1)});
    SchliessenWenn(T(17, 6));
    P().abbilder.ParameterGueltig[3] = kFalsch;
    Ed().ReadMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(17, 6));
    EXPECT_EQ(P().abbilder.ParameterGueltig[3], kFalsch);
    EXPECT_FALSE(Ed().WriteDatei.Enabled());
}

TEST_F(Stm32EditorTest, TheChargerGetsItsFollowUpAfterEveryWrite) {
    Verbinden();
    sim::AddHeadModule(M(), 12);
    Anbinden();
    Oeffnen(12);
    ASSERT_EQ(Status(), T(18, 6));
    Wert(4, 12) = static_cast<std::uint8_t>(Wert(4, 12) ^ 1);
    M().ClearLogs();
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    EXPECT_EQ(Zugriffe({k11, k13}), (std::vector<Zugriff>{{k13, 12, 0, 32}, {k11, 12, 2, 2}}));
    ASSERT_EQ(M().State().chargerFollowUps.size(), 1u);
    EXPECT_EQ(M().State().chargerFollowUps[0], (Bytes{0, 16}));
    EXPECT_EQ(M().Module(12).Read8(4, 1)[0], Wert(4, 12));

    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(22, 6));
    EXPECT_EQ(M().State().chargerFollowUps.size(), 2u);
}

// --- write pieces by module and mode ---------------------------------------------------------

struct Stueckfall {
    const char* name;
    int klasse, typ, modul;
    bool supervisor;
    std::vector<std::pair<int, int>> stuecke;  // address, bytes
    friend void PrintTo(const Stueckfall& f, std::ostream* os) { *os << f.name; }
};

class Stm32PieceTest : public editortest::EditorRig, public ::testing::TestWithParam<Stueckfall> {};

TEST_P(Stm32PieceTest, TheWritePiecesCarryOnlyTheBytesTheModuleTakes) {
    const Stueckfall& f = GetParam();
    A().Start();
    P().maschine.KopfUntertyp = static_cast<std::uint8_t>(f.klasse);
    P().maschine.Maschinentyp = static_cast<std::int16_t>(f.typ);
    P().verbindung.SinglesteuerungModus = f.typ == 35 ? kWahr : kFalsch;
    P().shell.SupervisorAktiv = f.supervisor ? kWahr : kFalsch;
    P().auswahl.ModulTyp = static_cast<std::uint8_t>(f.modul);
    std::vector<std::pair<int, int>> stuecke;
    for (const auto& s : A().Fenster<M_KopfSTM32_Parameter_Modul>().Schreibstuecke())
        stuecke.emplace_back(s.adresse, s.anzahl);
    EXPECT_EQ(stuecke, f.stuecke);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stm32PieceTest,
    ::testing::Values(
        Stueckfall{"head", 1, 150, 1, false, {{1, 63}, {64, 64}, {128, 64}, {192, 64}, {256, 8}}},
        Stueckfall{"module", 2, 160, 4, false, {{0, 32}}},
        Stueckfall{"drive in supervisor mode", 1, 150, 3, true, {{0, 32}, {33, 31}}},
        Stueckfall{"lift module in supervisor mode", 1, 150, 7, true, {{0, 32}, {63, 2}}},
        Stueckfall{"charger of class 1 in supervisor mode", 1, 150, 12, true, {{0, 32}}},
        Stueckfall{"Dravlon charger", 0, 35, 2, false, {{16, 32}}},
        Stueckfall{"Dravlon charger in supervisor mode",
                   0,
                   35,
                   2,
                   true,
                   {{16, 32}, {49, 64}, {113, 64}, {177, 64}, {241, 14}}}),
    testsupport::FallName());

// --- the value check by head class -----------------------------------------------------------

struct Pruefall {
    const char* name;
    int klasse;
    editortest::Listenzeile zeile;
    int r;
    const char* eingabe;
    bool angenommen;
    int roh;
    const char* anzeige;
    friend void PrintTo(const Pruefall& f, std::ostream* os) { *os << f.name; }
};

class Stm32CheckTest : public editortest::EditorRig, public ::testing::TestWithParam<Pruefall> {};

TEST_P(Stm32CheckTest, ATypedValueIsStoredByTheRuleItIsShownBy) {
    const Pruefall& f = GetParam();
    constexpr std::uint8_t m = 4;
    A().Start();
    P().verbindung.OfflineTestmode = kWahr;
    P().maschine.Maschinentyp = 150;
    P().maschine.KopfUntertyp = static_cast<std::uint8_t>(f.klasse);
    P().auswahl.ModulTyp = m;
    for (int r = 0; r <= 32; ++r) editortest::ListenzeileSetzen(P(), m, r, {});
    editortest::ListenzeileSetzen(P(), m, f.r, f.zeile);
    auto& werte = P().abbilder.ParameterWerte;
    werte[static_cast<std::size_t>(f.r)][m] = 7;
    werte[static_cast<std::size_t>(f.r) + 1][m] = 0;
    M_KopfSTM32_Parameter_Modul& e = A().Fenster<M_KopfSTM32_Parameter_Modul>();
    e.Show();
    e.Tabelle.ClickCell(f.r + 1, 10);
    for (char c : std::string(f.eingabe)) {
        int taste = c == '.' ? 190 : c;
        e.Tabelle.HandleKeyDown(taste, 0);
    }
    e.Tabelle.ClickCell(2, 10);  // leaving the row checks the entry
    const int roh = werte[static_cast<std::size_t>(f.r)][m] +
                    (f.zeile.typ >= 3 ? 256 * werte[static_cast<std::size_t>(f.r) + 1][m] : 0);
    EXPECT_EQ(P().editierung.WertUngueltig == kWahr, !f.angenommen);
    EXPECT_EQ(roh, f.angenommen ? f.roh : 7);
    if (f.angenommen) {
        EXPECT_EQ(P().listen.ParameterAnzeige[static_cast<std::size_t>(f.r)][m], f.anzeige);
        EXPECT_EQ(werte[32][m], e.CrcParameter(m, 32));
    } else {
        EXPECT_EQ(e.Statuszeile.Caption(), P().texte.Texte[19][6]);
    }
}

using Z = editortest::Listenzeile;
INSTANTIATE_TEST_SUITE_P(
    Cases, Stm32CheckTest,
    ::testing::Values(
        Pruefall{"class 1 adds the offset", 1, Z{.faktor = "0.5", .offset = 10}, 5, "20", true, 50,
                 "20"},
        Pruefall{"class 3 takes the offset off first", 3, Z{.faktor = "0.5", .offset = 10}, 5, "20",
                 true, 20, "20"},
        Pruefall{"class 2 step 5 rounds 12 down", 2, Z{.schritt = 5}, 5, "12", true, 10, "10"},
        Pruefall{"class 2 step 5 takes the half to even", 2, Z{.schritt = 5}, 5, "12.5", true, 10,
                 "10"},
        Pruefall{"class 2 step 5 rounds 13 up", 2, Z{.schritt = 5}, 5, "13", true, 15, "15"},
        Pruefall{"a word takes two rows", 1, Z{.typ = 3, .max = 65535}, 5, "1000", true, 1000,
                 "1000"},
        Pruefall{"above the upper limit", 1, Z{.max = 100}, 5, "101", false, 0, ""},
        Pruefall{"a byte row above 255", 1, Z{.max = 500}, 5, "300", false, 0, ""},
        Pruefall{"a factor of 0", 1, Z{.faktor = "0"}, 5, "3", false, 0, ""},
        Pruefall{"the checksum row takes no entry", 1, Z{}, 32, "3", false, 0, ""}),
    testsupport::FallName());

// --- default files ---------------------------------------------------------------------------

class Stm32DefaultFileTest : public Stm32EditorTest {
public:
    void Standarddatei(std::size_t laenge) {
        const Bytes block = sim::SampleStm32HeadBlock();
        const std::string pfad = P().pfade.MaschinendatenPfad +
                                 "Modul_STM32\\T350K\\modulparameter\\T350K\\standard.Stm32_Modul";
        std::ofstream(A().HostPfad(pfad), std::ios::binary)
            .write(reinterpret_cast<const char*>(block.data()),
                   static_cast<std::streamsize>(laenge));
    }
};

TEST_F(Stm32DefaultFileTest, AHeadDefaultFileWithoutItsChecksumLoadsAndSaysSo) {
    Standarddatei(263);
    A().Start();
    P().verbindung.OfflineTestmode = kWahr;
    P().maschine.Maschinentyp = 150;
    P().maschine.KopfUntertyp = 1;
    P().maschine.TypGruppeT350K = kWahr;
    P().auswahl.ModulTyp = 1;
    const std::string text = T(20, 6) + " / no CRC";
    SchliessenWenn(text);
    Ed().StandardLoad();
    EXPECT_TRUE(Ed().OhneCrc);
    EXPECT_EQ(Status(), text);
    EXPECT_EQ(Wert(262, 1), sim::SampleStm32HeadBlock()[262]);
}

TEST_F(Stm32DefaultFileTest, AShortHeadDefaultFileEmptiesTheImageAndReportsNoDefaultsTaken) {
    Standarddatei(262);
    A().Start();
    P().verbindung.OfflineTestmode = kWahr;
    P().maschine.Maschinentyp = 150;
    P().maschine.KopfUntertyp = 1;
    P().maschine.TypGruppeT350K = kWahr;
    P().auswahl.ModulTyp = 1;
    Wert(5, 1) = 9;
    P().abbilder.ParameterGueltig[1] = kWahr;
    SchliessenWenn(T(15, 6));
    Ed().ReadStandard_Click();
    EXPECT_EQ(Wert(5, 1), 0);
    EXPECT_EQ(P().abbilder.ParameterGueltig[1], kFalsch);
    // No defaults were taken: the notice that says so stays away.
    EXPECT_FALSE(BoxZeigt(T(14, 6)));
}

}  // namespace
