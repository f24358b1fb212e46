// The STM32 head editor against a simulated type-150 machine at byte level on the virtual
// clock: the selection's entries, the head's read and write pieces (byte 0 never written, the
// checksum the machine gets fitting the block it then holds), a module's read with its checksum
// as received, the charger's follow-up, the asynchronous drive's rows at a first opening, a
// damaged value file, the supervisor pieces, the default files and the value check by head
// class.
#include "parameter/frm_m_kopf_stm32_parameter_modul.h"

#include <gtest/gtest.h>

#include <fstream>
#include <span>

#include "comm/checksum.h"
#include "parameter/frm_m_kopf_stm32_parameter_auswahl.h"
#include "shell/frm_file_save_open.h"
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

// The expected Zugriff entries read as command, module address, first byte and byte count. The 16
// forms are used where the block runs past byte 255, as module 1's 264 bytes do; modules 3 and 12
// are read or written with the 8 forms, apart from the charger's follow-up.
constexpr int kKopfLesen16 = comm::KommandoLesen16Anfrage, kKopfLesen8 = comm::KommandoLesenAnfrage,
              kKopfSchreiben16 = comm::KommandoSchreiben16Anfrage,
              kKopfSchreiben8 = comm::KommandoSchreibenAnfrage;

// Base for the tests that do without a connected machine: they start the application and set the
// machine's state in the program by hand.
class Stm32EditorTest
    : public ::testing::Test,
      public editortest::ModulRig<M_KopfSTM32_Parameter_Auswahl, M_KopfSTM32_Parameter_Modul> {
public:
    Stm32EditorTest() : ModulRig(150, sim::Family::Stm32Head) {}
    // The image is indexed by parameter row first and module address second. The returned
    // reference writes straight into the image, past the grid and its value check, so a test can
    // plant a change that the next write has to find.
    std::uint8_t& Wert(int r, int m) {
        return P()
            .abbilder.ParameterWerte[static_cast<std::size_t>(r)][static_cast<std::size_t>(m)];
    }
};

// The machine on the serial route the head greets on, as a technician connects it.
class Stm32MachineTest
    : public ::testing::Test,
      public editortest::ModulRig<M_KopfSTM32_Parameter_Auswahl, M_KopfSTM32_Parameter_Modul> {
public:
    // Unlike Stm32EditorTest, this rig is given its lines as a third argument. The tests on it
    // call KopfSeriellVerbinden before they open a module, and prepare the simulated machine
    // before that where the first read must already find the change.
    Stm32MachineTest()
        : ModulRig(150, sim::Family::Stm32Head, testsupport::Leitungen::BeideBibliotheken) {}
    // Opens a module whose default file is missing (no STM32 defaults ship).
    void Oeffnen(int adresse) { Modul(adresse, {T(15, 6)}); }
    std::uint8_t& Wert(int r, int m) {
        return P()
            .abbilder.ParameterWerte[static_cast<std::size_t>(r)][static_cast<std::size_t>(m)];
    }
    // The folder of the type-150 head's value and default files.
    std::string Ordner() {
        // The path ends in a separator so that a file name can be appended directly. It stays in
        // the program's own notation; DateiSchreiben turns it into a host path.
        return P().pfade.MaschinendatenPfad + "Modul_STM32\\T350K\\modulparameter\\T350K\\";
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and the
    // editor can read it right after the call. An existing file is replaced.
    void DateiSchreiben(const std::string& pfad, const Bytes& bytes) {
        std::ofstream(A().HostPfad(pfad), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Shown limits (columns 5 and 6) and value of a parameter row.
    std::vector<std::string> Zeile(int r) {
        // Parameter row r stands on grid row r + 1, so Zeile(0) reads grid row 1. The texts are
        // returned as displayed, lower limit first, which is why the tests compare strings such as
        // "0.2".
        return {Ed().Tabelle.TextMatrix(r + 1, 5), Ed().Tabelle.TextMatrix(r + 1, 6)};
    }
};

TEST_F(Stm32MachineTest, TheHeadIsReadInFivePiecesAndWrittenInFiveWithoutByteZero) {
    KopfSeriellVerbinden();
    M().ClearLogs();
    Oeffnen(1);
    ASSERT_TRUE(Ed().Visible());
    EXPECT_EQ(Status(), T(18, 6));
    // The order counts as well as the pieces: ascending from byte 0, 4 * 64 + 8 = 264 bytes, with
    // the checksum in the last one, byte 263.
    EXPECT_EQ(Zugriffe({kKopfLesen16, kKopfLesen8}),
              (std::vector<Zugriff>{{kKopfLesen16, 1, 0, 64},
                                    {kKopfLesen16, 1, 64, 64},
                                    {kKopfLesen16, 1, 128, 64},
                                    {kKopfLesen16, 1, 192, 64},
                                    {kKopfLesen16, 1, 256, 8}}));
    const Bytes block = M().Module(1).Read16(0, 264);
    for (int i = 0; i < 264; ++i) EXPECT_EQ(Wert(i, 1), block[static_cast<std::size_t>(i)]) << i;

    // Nothing changed: nothing goes out.
    M().ClearLogs();
    // The image still equals the block just read, so the write ends with text (22, 6) instead of
    // the (21, 6) of a write that sent something.
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(22, 6));
    EXPECT_TRUE(Zugriffe({kKopfSchreiben16, kKopfSchreiben8}).empty());

    // A byte 0 that differs from the machine's is not sent, nor summed into the checksum.
    Wert(100, 1) = static_cast<std::uint8_t>(Wert(100, 1) + 1);
    // The cast lets 255 wrap to 0, so the byte differs from the machine's whatever it held.
    Wert(0, 1) = static_cast<std::uint8_t>(Wert(0, 1) + 1);
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    // One changed byte that may be sent, byte 100, makes all five pieces go out: 63 + 3 * 64 + 8 =
    // 263 bytes, the block without byte 0. The log was not cleared again, as the write before left
    // no entry in it.
    EXPECT_EQ(Zugriffe({kKopfSchreiben16}), (std::vector<Zugriff>{{kKopfSchreiben16, 1, 1, 63},
                                                                  {kKopfSchreiben16, 1, 64, 64},
                                                                  {kKopfSchreiben16, 1, 128, 64},
                                                                  {kKopfSchreiben16, 1, 192, 64},
                                                                  {kKopfSchreiben16, 1, 256, 8}}));
    const Bytes neu = M().Module(1).Read16(0, 264);
    EXPECT_EQ(neu[100], Wert(100, 1));
    EXPECT_EQ(neu[0], block[0]);  // byte 0 is never written
    // The sum runs over bytes 0 to 262 as the machine now holds them, with its own byte 0. Summing
    // the image's changed byte 0 instead would leave the machine with a block that fails its next
    // check.
    EXPECT_EQ(neu[263], comm::PruefsummeUeber(std::span(neu.data(), 263)) + 0u);
    // The write also puts the computed checksum into the image, so image and machine agree on row
    // 263.
    EXPECT_EQ(neu[263], Wert(263, 1));
    // The grid shows the byte 0 the machine holds.
    EXPECT_EQ(Wert(0, 1), block[0]);
}

// The file's checksum fits the file's own byte 0, but the machine keeps another byte 0. The write
// therefore has to compute the sum anew and cannot pass on the one it loaded.
TEST_F(Stm32MachineTest, DefaultsWithAnotherByteZeroGoOutWithTheChecksumOfTheMachinesBlock) {
    KopfSeriellVerbinden();
    Bytes standard = M().Module(1).Read16(0, 264);
    const std::uint8_t variante = standard[0];
    standard[0] = static_cast<std::uint8_t>(variante + 1);
    // Computed after byte 0 was changed, so that the file is consistent in itself and passes the
    // check when it is loaded.
    standard[263] = comm::PruefsummeUeber(std::span(standard.data(), 263));
    // Written before the module is opened, so the editor finds the default file from the start.
    DateiSchreiben(Ordner() + "standard.Stm32_Modul", standard);
    Oeffnen(1);
    ASSERT_EQ(Status(), T(18, 6));
    // Set up before the click, because the notice that the defaults were taken comes up while the
    // click is being handled.
    SchliessenWenn(T(14, 6));
    Ed().ReadStandard.ClickByUser();
    // The right side is computed as int and does not wrap, so this expects a sample block whose
    // byte 0 is below 255.
    ASSERT_EQ(Wert(0, 1), variante + 1);

    M().ClearLogs();
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    // The loaded defaults differ from the machine's block only in byte 0, which is not sent, and
    // in the checksum. That is still enough for a full write of five pieces.
    EXPECT_EQ(Zugriffe({kKopfSchreiben16}).size(), 5u);
    const Bytes neu = M().Module(1).Read16(0, 264);
    EXPECT_EQ(neu[0], variante);
    EXPECT_EQ(neu[263], comm::PruefsummeUeber(std::span(neu.data(), 263)) + 0u)
        << "the machine holds a block whose checksum fits";
    EXPECT_EQ(Wert(0, 1), variante);
    // Grid row 1 is parameter row 0 and column 10 holds the value, so the display has to follow
    // the corrected image too.
    EXPECT_EQ(Ed().Tabelle.TextMatrix(1, 10), std::to_string(variante));
}

// A module's block is 32 data bytes and the checksum in byte 32, fetched by a single read. The
// second half spoils only the checksum, so the refusal can come from nothing but the comparison
// with the received byte.
TEST_F(Stm32MachineTest, AModuleIsReadAs33BytesAndItsChecksumComparedAsReceived) {
    KopfSeriellVerbinden();
    M().ClearLogs();
    Oeffnen(3);
    ASSERT_TRUE(Ed().Visible());
    EXPECT_EQ(Zugriffe({kKopfLesen16, kKopfLesen8}),
              (std::vector<Zugriff>{{kKopfLesen8, 3, 0, 33}}));
    EXPECT_EQ(Status(), T(18, 6));
    EXPECT_EQ(P().abbilder.ParameterGueltig[3], kWahr);

    const std::uint8_t summe = M().Module(3).Read8(32, 1)[0];
    M().Module(3).Write8(32, Bytes{static_cast<std::uint8_t>(summe + 1)});
    SchliessenWenn(T(17, 6));
    // Cleared by hand after the good read had set it. The check below thus shows that a read with
    // a wrong checksum does not set the flag again.
    P().abbilder.ParameterGueltig[3] = kFalsch;
    Ed().ReadMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(17, 6));
    EXPECT_EQ(P().abbilder.ParameterGueltig[3], kFalsch);
    // A block that failed its check must not be saved as a value file.
    EXPECT_FALSE(Ed().WriteDatei.Enabled());
}

TEST_F(Stm32MachineTest, TheChargerGetsItsFollowUpAfterEveryWrite) {
    // Added before connecting, so that module 12 is already there when the program links up with
    // the machine.
    sim::AddHeadModule(M(), 12);
    KopfSeriellVerbinden();
    Oeffnen(12);
    ASSERT_EQ(Status(), T(18, 6));
    // Flipping the lowest bit changes the byte for certain and cannot leave the byte range.
    Wert(4, 12) = static_cast<std::uint8_t>(Wert(4, 12) ^ 1);
    M().ClearLogs();
    Ed().WriteMaschine.ClickByUser();
    EXPECT_EQ(Status(), T(21, 6));
    // The data piece covers bytes 0 to 31 and leaves the checksum in byte 32 out. The follow-up is
    // a separate 16 write of two bytes at address 2 and has to come after it.
    EXPECT_EQ(Zugriffe({kKopfSchreiben16, kKopfSchreiben8}),
              (std::vector<Zugriff>{{kKopfSchreiben8, 12, 0, 32}, {kKopfSchreiben16, 12, 2, 2}}));
    ASSERT_EQ(M().State().chargerFollowUps.size(), 1u);
    EXPECT_EQ(M().State().chargerFollowUps[0], (Bytes{0, 16}));
    EXPECT_EQ(M().Module(12).Read8(4, 1)[0], Wert(4, 12));

    // Nothing else changed: the follow-up goes out all the same.
    Ed().WriteMaschine.ClickByUser();
    // The text reports the data alone: (22, 6) appears although the follow-up was sent. The
    // simulator's list keeps growing over both writes, hence 2 below.
    EXPECT_EQ(Status(), T(22, 6));
    EXPECT_EQ(M().State().chargerFollowUps.size(), 2u);
}

// The asynchronous drive's rows 0..2 show their limits narrowed by byte 25 from the first
// opening on (the first fill runs over an image without defaults), take a value within them,
// and follow byte 25 both ways.
TEST_F(Stm32MachineTest, TheAsynchronousDrivesRowsTakeTheirLimitsFromByte25AtTheFirstOpening) {
    // Variant and byte 25 are set before the link is made, so the very first read and fill already
    // work with them.
    sim::SetDriveVariant(M(), sim::kAsynchronousDrive);
    M().Module(3).Write8(25, Bytes{35});
    KopfSeriellVerbinden();
    Oeffnen(3);
    ASSERT_EQ(Status(), T(18, 6));
    ASSERT_EQ(Wert(25, 3), 35);
    // The rows count in tenths (factor 0.1): 5..200 and 6..40 of byte 25 / 1000.
    EXPECT_EQ(Zeile(0), (std::vector<std::string>{"0.2", "7"}));
    // With byte 25 at 35 the lower limit is 5 * 35 / 1000 = 0.175, shown as 0.2, and the upper one
    // 200 * 35 / 1000 = 7.
    EXPECT_EQ(Zeile(1), (std::vector<std::string>{"0.2", "7"}));
    // Row 2 has the narrower range: 6 * 35 / 1000 = 0.21, shown as 0.2, and 40 * 35 / 1000 = 1.4.
    EXPECT_EQ(Zeile(2), (std::vector<std::string>{"0.2", "1.4"}));

    // 5 % of byte 25 takes raw 5 * 1000 / 35 = 142.9, plus 1: 144.
    Ed().Tabelle.ClickCell(1, 10);
    for (int taste : {'5'}) Ed().Tabelle.HandleKeyDown(taste, 0);
    // Leaving the row is what checks and stores the typed value; until then the image is not
    // compared.
    Ed().Tabelle.ClickCell(2, 10);
    EXPECT_EQ(Editierung().WertUngueltig, kFalsch) << Status();
    // Raw 144 lies within the raw range 5 to 200 and converts back to 144 * 35 / 1000 = 5.04,
    // which is the typed 5 again in tenths.
    EXPECT_EQ(Wert(0, 3), 144);

    // A larger byte 25 widens them again, a smaller one narrows them.
    struct Grenzen {
        int b25;
        const char* unten;
        const char* oben;
    };
    // The values go up, down and up again, so limits left over from the step before would show.
    // For 63 the limits are 5 * 63 / 1000 = 0.315, shown as 0.3, and 200 * 63 / 1000 = 12.6.
    for (const Grenzen& g : {Grenzen{100, "0.5", "20"}, Grenzen{20, "0.1", "4"},
                             Grenzen{63, "0.3", "12.6"}}) {
        // Changed in the machine and not in the image, so the new limits can only arrive through
        // the read that follows.
        M().Module(3).Write8(25, Bytes{static_cast<std::uint8_t>(g.b25)});
        ASSERT_NO_FATAL_FAILURE(Ed().ReadMaschine.ClickByUser());
        EXPECT_EQ(Zeile(1), (std::vector<std::string>{g.unten, g.oben})) << g.b25;
    }
}

// A value file whose checksum byte does not fit its block changes nothing.
TEST_F(Stm32MachineTest, AValueFileWithAWrongChecksumLeavesTheImageAsItWas) {
    KopfSeriellVerbinden();
    Oeffnen(1);
    ASSERT_EQ(Status(), T(18, 6));
    Bytes datei = M().Module(1).Read16(0, 264);
    datei[10] = static_cast<std::uint8_t>(datei[10] + 1);  // the checksum no longer fits
    DateiSchreiben(Ordner() + "kaputt.Stm32_Modul", datei);
    // A copy of the image before the load, since the file differs from it in byte 10 alone and a
    // partial load would otherwise be hard to see.
    std::vector<std::uint8_t> bild;
    for (int i = 0; i < 264; ++i) bild.push_back(Wert(i, 1));
    auto& waehler = A().Fenster<shell::File_SaveOpen>();
    // Registered before the ReadDatei click that opens the file dialog. The action picks the entry
    // by its name, listed without the ending; entry i stands on grid row i + 1.
    loop.When([&] { return A().Erstellt<shell::File_SaveOpen>() && waehler.Visible(); },
              [&] {
                  const auto& liste = waehler.Dateiliste();
                  for (std::size_t i = 0; i < liste.size(); ++i)
                      if (liste[i].name == "kaputt")
                          waehler.filelist.ClickCell(static_cast<int>(i) + 1, 0);
                  waehler.CmdSaveOpen.ClickByUser();
              });
    SchliessenWenn(T(17, 6));
    Ed().ReadDatei.ClickByUser();
    EXPECT_EQ(Status(), T(17, 6));
    for (int i = 0; i < 264; ++i) EXPECT_EQ(Wert(i, 1), bild[static_cast<std::size_t>(i)]) << i;
    // The refused file leaves the flag alone, as the image still holds the block read from the
    // machine.
    EXPECT_EQ(P().abbilder.ParameterGueltig[1], kWahr) << "still the machine's block";
}

TEST_F(Stm32EditorTest, AClassOneMachineOffersTheModulesOfItsClassThatArePresent) {
    A().Start();
    P().verbindung.OfflineTestmode = kWahr;
    P().maschine.Maschinentyp = 150;
    P().maschine.KopfUntertyp = 1;
    P().maschine.TypGruppeT350K = kWahr;
    // Six modules are marked present but the list gets four entries, so presence alone does not
    // bring a module into it; the head's class decides as well.
    for (int a : {1, 3, 5, 9, 12, 14})
        P().module.ModulVorhanden[static_cast<std::size_t>(a)] = kWahr;
    Wahl().Show();
    ASSERT_TRUE(Wahl().Visible());
    ASSERT_EQ(Wahl().Modultyp.ListCount(), 4);
    EXPECT_FALSE(Wahl().ok.Enabled());
    // Index 3 is the last of the four entries and stands for module 12: the selection stores the
    // module address, not the list index. Only a choice enables ok.
    Wahl().Modultyp.SelectItemByUser(3);
    EXPECT_EQ(P().auswahl.ModulTyp, 12);
    EXPECT_TRUE(Wahl().ok.Enabled());
}

// --- admission of the selection --------------------------------------------------------------

struct Zulassungsfall {
    // In a refused case the test returns before it compares eintraege, so those cases carry 0.
    const char* name;
    int typ;
    bool offline;
    bool zugelassen;
    int eintraege;  // entries of the machine-type list
    friend void PrintTo(const Zulassungsfall& f, std::ostream* os) { *os << f.name; }
};

class Stm32AdmissionTest : public editortest::EditorRig,
                           public ::testing::TestWithParam<Zulassungsfall> {};

// The same selection is shown for different machines, and a refusal has to leave both the window
// closed and the selected type at -1.
TEST_P(Stm32AdmissionTest, TheSelectionOpensOnlyForAnSTM32HeadMachine) {
    const Zulassungsfall& f = GetParam();
    A().Start();
    P().verbindung.OfflineTestmode = f.offline ? kWahr : kFalsch;
    P().maschine.Maschinentyp = static_cast<std::int16_t>(f.typ);
    // Nothing is connected that would set the type groups, so they are derived from the type here.
    // They match the list lengths expected below: 16 types from 100 to 115, two for 150 and 151,
    // one for 160.
    P().maschine.TypGruppeZW_Medium = f.typ >= 100 && f.typ <= 115 ? kWahr : kFalsch;
    P().maschine.TypGruppeT350K = f.typ == 150 || f.typ == 151 ? kWahr : kFalsch;
    P().maschine.TypGruppeT24KL = f.typ == 160 ? kWahr : kFalsch;
    SchliessenWenn(T(40, 1));
    auto& wahl = A().Fenster<M_KopfSTM32_Parameter_Auswahl>();
    wahl.Show();
    EXPECT_EQ(wahl.Visible(), f.zugelassen);
    if (!f.zugelassen) {
        EXPECT_EQ(P().auswahl.MaschinenTypAuswahl, -1);
        return;
    }
    EXPECT_EQ(wahl.Maschinentyp.ListCount(), f.eintraege);
    // The list shows the types of the group but is locked, so the type cannot be switched by hand.
    EXPECT_FALSE(wahl.Maschinentyp.Enabled());
    if (f.offline) {
        EXPECT_EQ(P().auswahl.MaschinenTypAuswahl, f.typ);
    }
}

// Type 100 appears twice on purpose: offline it is admitted, without the offline mode it is
// refused. Type 150 needs no offline mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stm32AdmissionTest,
    ::testing::Values(Zulassungsfall{"type 150", 150, false, true, 2},
                      Zulassungsfall{"type 100 offline", 100, true, true, 16},
                      Zulassungsfall{"type 160 offline", 160, true, true, 1},
                      Zulassungsfall{"type 100 without port", 100, false, false, 0},
                      Zulassungsfall{"a standard machine", 2, false, false, 0}),
    testsupport::FallName());

// --- write pieces by module and mode ---------------------------------------------------------

struct Stueckfall {
    const char* name;
    int klasse, typ, modul;
    bool supervisor;
    std::vector<std::pair<int, int>> stuecke;  // address, bytes
    friend void PrintTo(const Stueckfall& f, std::ostream* os) { *os << f.name; }
};

class Stm32PieceTest : public editortest::EditorRig, public ::testing::TestWithParam<Stueckfall> {};

// Schreibstuecke is asked directly, with no window shown and nothing sent. Class, type, mode and
// module are set first because the pieces depend on them.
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

// Supervisor mode adds pieces behind the first one and steps over a byte: the drive's 0 to 31 is
// followed by 33 to 63, leaving out checksum byte 32, and the type-35 block's 16 to 47 by 49 to
// 254, leaving out 48. For the class 1 charger the mode adds nothing.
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
    // roh and anzeige count only when angenommen is true; a refused entry is compared with the
    // value the row had before.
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

// The entry goes the way a user takes it, key by key into the grid. The test then follows it into
// the raw bytes, the displayed text and the module's checksum.
TEST_P(Stm32CheckTest, ATypedValueIsStoredByTheRuleItIsShownBy) {
    const Pruefall& f = GetParam();
    constexpr std::uint8_t m = 4;
    A().Start();
    P().verbindung.OfflineTestmode = kWahr;
    P().maschine.Maschinentyp = 150;
    P().maschine.KopfUntertyp = static_cast<std::uint8_t>(f.klasse);
    P().auswahl.ModulTyp = m;
    // Rows 0 to 32 are reset so that the settings of the row under test are the only special ones.
    for (int r = 0; r <= 32; ++r) editortest::ListenzeileSetzen(Listen(), m, r, {});
    editortest::ListenzeileSetzen(Listen(), m, f.r, f.zeile);
    auto& werte = P().abbilder.ParameterWerte;
    // A start value other than 0 makes an entry stored by mistake stand out. The next row is
    // cleared because a word takes its high byte from there.
    werte[static_cast<std::size_t>(f.r)][m] = 7;
    werte[static_cast<std::size_t>(f.r) + 1][m] = 0;
    M_KopfSTM32_Parameter_Modul& e = A().Fenster<M_KopfSTM32_Parameter_Modul>();
    e.Show();
    // Taken after Show, so whatever opening the editor does to the image is already in the value
    // that a refusal must preserve.
    const int vorher = werte[static_cast<std::size_t>(f.r)][m];
    e.Tabelle.ClickCell(f.r + 1, 10);
    for (char c : std::string(f.eingabe)) {
        // Digits have key codes equal to their characters, but the period does not: its key code
        // is 190.
        int taste = c == '.' ? 190 : c;
        e.Tabelle.HandleKeyDown(taste, 0);
    }
    e.Tabelle.ClickCell(2, 10);  // leaving the row checks the entry
    // From typ 3 on a value fills two rows, low byte first: 1000 is stored as 232 in row r and 3
    // in row r + 1, and 232 + 256 * 3 = 1000.
    const int roh = werte[static_cast<std::size_t>(f.r)][m] +
                    (f.zeile.typ >= 3 ? 256 * werte[static_cast<std::size_t>(f.r) + 1][m] : 0);
    EXPECT_EQ(Editierung().WertUngueltig == kWahr, !f.angenommen);
    EXPECT_EQ(roh, f.angenommen ? f.roh : vorher);
    if (f.angenommen) {
        EXPECT_EQ(Listen().ParameterAnzeige[static_cast<std::size_t>(f.r)][m], f.anzeige);
        // An accepted entry also renews checksum row 32, so the image stays a block that can be
        // checked.
        EXPECT_EQ(werte[32][m], e.CrcParameter(m, 32));
    } else {
        EXPECT_EQ(e.Statuszeile.Caption(), P().texte.Texte[19][6]);
    }
}

using Z = editortest::Listenzeile;
// Class 1 stores 20 as 20 / 0.5 + 10 = 50, class 3 as (20 - 10) / 0.5 = 20. In class 2 with step
// 5, 12 / 5 = 2.4 gives 2 steps or 10, 12.5 / 5 = 2.5 goes to the even 2, and 13 / 5 = 2.6 gives 3
// steps or 15. 300 is under its limit of 500 but does not fit one byte, and a factor of 0 leaves
// nothing to divide by.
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
        Pruefall{"the longest leading number counts", 1, Z{}, 5, "5..", true, 5, "5"},
        Pruefall{"above the upper limit", 1, Z{.max = 100}, 5, "101", false, 0, ""},
        Pruefall{"a byte row above 255", 1, Z{.max = 500}, 5, "300", false, 0, ""},
        Pruefall{"a factor of 0", 1, Z{.faktor = "0"}, 5, "3", false, 0, ""},
        Pruefall{"the checksum row takes no entry", 1, Z{}, 32, "3", false, 0, ""}),
    testsupport::FallName());

// --- default files ---------------------------------------------------------------------------

class Stm32DefaultFileTest : public Stm32EditorTest {
public:
    // The head of a type-150 machine in the offline test mode.
    void KopfOffline() {
        A().Start();
        P().verbindung.OfflineTestmode = kWahr;
        P().maschine.Maschinentyp = 150;
        P().maschine.KopfUntertyp = 1;
        P().maschine.TypGruppeT350K = kWahr;
        P().auswahl.ModulTyp = 1;
    }
    // Writes the first laenge bytes of the sample block, so laenge must not exceed the block's
    // size. The tests call it before KopfOffline starts the application; the data path is already
    // set by then.
    void Standarddatei(std::size_t laenge) {
        const Bytes block = sim::SampleStm32HeadBlock();
        const std::string pfad = P().pfade.MaschinendatenPfad +
                                 "Modul_STM32\\T350K\\modulparameter\\T350K\\standard.Stm32_Modul";
        std::ofstream(A().HostPfad(pfad), std::ios::binary)
            .write(reinterpret_cast<const char*>(block.data()),
                   static_cast<std::streamsize>(laenge));
    }
};

// 263 bytes are the complete data, 0 to 262, with just the checksum missing. Such a file is taken,
// but OhneCrc and the longer text record that nothing could be compared.
TEST_F(Stm32DefaultFileTest, AHeadDefaultFileWithoutItsChecksumLoadsAndSaysSo) {
    Standarddatei(263);
    KopfOffline();
    const std::string text = T(20, 6) + " / no CRC";
    SchliessenWenn(text);
    Ed().StandardLoad();
    EXPECT_TRUE(Ed().OhneCrc);
    EXPECT_EQ(Status(), text);
    // The last data byte shows that the load ran to the end of the file.
    EXPECT_EQ(Wert(262, 1), sim::SampleStm32HeadBlock()[262]);
}

// One byte less than the case above and data is missing, so the file is refused as a whole: the
// image is zeroed and no longer counts as valid.
TEST_F(Stm32DefaultFileTest, AShortHeadDefaultFileEmptiesTheImageAndReportsNoDefaultsTaken) {
    Standarddatei(262);
    KopfOffline();
    // A value and a set flag are planted first, so that the emptying and the cleared flag can be
    // seen afterwards.
    Wert(5, 1) = 9;
    P().abbilder.ParameterGueltig[1] = kWahr;
    SchliessenWenn(T(15, 6));
    Ed().Show();
    // Set up a second time because the showing and the click each try to load the file and each
    // raise the notice.
    SchliessenWenn(T(15, 6));
    Ed().ReadStandard_Click();
    EXPECT_EQ(Wert(5, 1), 0);
    EXPECT_EQ(P().abbilder.ParameterGueltig[1], kFalsch);
    // No defaults were taken: the notice that says so stays away.
    EXPECT_FALSE(BoxZeigt(T(14, 6)));
}

}  // namespace
