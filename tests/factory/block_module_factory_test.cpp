// The STM32 head's and the hybrid module's factory-parameter windows against the simulated
// machines at byte level on the virtual clock: the chunks of a block, the archive round trip
// with exact files, the factory files' checksum test, and the library revision on type 150.
#include <gtest/gtest.h>

#include "comm/command_codes.h"
#include "factory/frm_m_hybridmodul_werkparameter.h"
#include "factory/frm_m_kopf_stm32_werkparameter.h"
#include "platform/host_files.h"
#include "tests/factory/factory_rig.h"

namespace {

namespace fs = std::filesystem;
using factory::Blockmodulfenster;
using factory::Werkparameterfenster;
using platform::Bytes;

using Werkstuecke = std::vector<std::pair<std::size_t, std::size_t>>;
// Pairs already have equality and printing in the test library, so a whole piece list compares in
// one EXPECT_EQ and a mismatch shows its numbers.
Werkstuecke WerkPaare(const std::vector<Blockmodulfenster::Stueck>& s) {
    Werkstuecke p;
    for (const auto& x : s) p.emplace_back(x.von, x.anzahl);
    return p;
}

TEST(BlockPiecesTest, HeadAndModuleBlocksMoveInTheirPieces) {
    struct Fall {
        std::size_t l;
        bool kopf;
        std::size_t extra;
        Werkstuecke erwartet;
    };
    // With the head flag set, writing starts at byte 1 in pieces of at most 64: four full ones
    // cover bytes 1 to 256, and 5 more from 257 end at 261. An extra of 1 lengthens only the last
    // piece, so byte 262 goes along. Without the flag the block starts at byte 0 and goes out in
    // one piece.
    const Fall faelle[] = {
        {263, true, 0, {{1, 64}, {65, 64}, {129, 64}, {193, 64}, {257, 5}}},  // STM32 head
        {263, true, 1, {{1, 64}, {65, 64}, {129, 64}, {193, 64}, {257, 6}}},  // hybrid module
        {32, false, 0, {{0, 32}}},
        {31, false, 0, {{0, 31}}},  // the charger of an older library
        {32, false, 1, {{0, 33}}},  // a hybrid module's block with its checksum byte
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(WerkPaare(Blockmodulfenster::Schreibstuecke(f.l, f.kopf, f.extra)), f.erwartet)
            << f.l << " " << f.kopf << " " << f.extra;
    // Reading starts at byte 0, unlike the writing of a head block, and takes all 264 bytes: four
    // pieces of 64 make 256, the last 8 follow.
    EXPECT_EQ(WerkPaare(Blockmodulfenster::Lesestuecke(264)),
              (Werkstuecke{{0, 64}, {64, 64}, {128, 64}, {192, 64}, {256, 8}}));
}

// A family, a type, the folder below maschinendaten, the head's address, and the archive files
// each present module gives.
struct Blockfall {
    const char* name;
    sim::Family familie;
    int typ;
    const char* ordner;  // the factory files' folder below maschinendaten
    std::uint8_t kopf;
    // The order matters: the tests alter the second entry's block and take its byte 32 as the
    // checksum, which fits a module's 33 bytes but not the head's 264.
    std::vector<std::pair<std::uint8_t, const char*>> dateien;
    // The test library finds this through the argument's type; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const Blockfall& f, std::ostream* os) { *os << f.name; }
};

class BlockModuleFactoryTest : public ::testing::TestWithParam<Blockfall> {
protected:
    // Verbinden returns with the request log cleared, so what a test later finds in Requests()
    // comes after the connection was set up.
    void SetUp() override {
        r = std::make_unique<werktest::WerkRig>(GetParam().familie, GetParam().typ);
        r->Verbinden();
    }
    Werkparameterfenster& Oeffnen() {
        if (GetParam().familie == sim::Family::Stm32Head)
            return r->Oeffnen<factory::M_KopfSTM32_Werkparameter>();
        return r->Oeffnen<factory::M_Hybridmodul_Werkparameter>();
    }
    fs::path Ordner() {
        return r->home.path() / "drive_c/Quorvell/Zorvik_Service/maschinendaten" /
               GetParam().ordner;
    }
    // Reads the simulated machine itself rather than anything the window received, which gives the
    // archive files an independent yardstick. The 33 bytes of a module are 32 values and the
    // checksum byte.
    Bytes Block(std::uint8_t adresse) {
        if (adresse == GetParam().kopf) return r->M().Module(adresse).Read16(0, 264);
        return r->M().Module(adresse).Read8(0, 33);
    }
    std::unique_ptr<werktest::WerkRig> r;
};

TEST_P(BlockModuleFactoryTest, ArchivesEveryBlockWithItsChecksumAndLoadsAChangedOneBack) {
    const Blockfall& f = GetParam();
    Werkparameterfenster& w = Oeffnen();
    // This only arms a handler that acts once the chooser shows, so it has to come before the
    // click that opens the chooser. Each call serves one chooser.
    r->OrdnerNehmen(Ordner(), "B1");
    w.Command[2].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), r->T(16, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGruen);
    EXPECT_EQ(werktest::WerkRig::Zeilen(w).size(), f.dateien.size());
    std::vector<std::string> im;
    for (const auto& e : fs::directory_iterator(Ordner() / "B1")) im.push_back(e.path().filename());
    // The loop below looks only at expected names; the count is what catches a surplus file.
    EXPECT_EQ(im.size(), f.dateien.size());
    for (const auto& [adresse, endung] : f.dateien) {
        const fs::path p = Ordner() / "B1" / (std::string("archiv.") + endung);
        EXPECT_EQ(platform::ReadFileBytes(p).value, Block(adresse)) << endung;
    }

    // A module's block changes; loading the archive writes it back, checksum byte included
    // where the family sends it.
    const std::uint8_t modul = f.dateien[1].first;
    const Bytes vorher = Block(modul);
    Bytes anders = vorher;
    // An XOR with a non-zero value changes the byte whatever it held, so a load that wrote nothing
    // could not pass.
    anders[3] ^= 0x55;
    r->M().Module(modul).Write8(0, anders);
    r->M().ClearLogs();
    // The folder exists by now; making it again leaves the archive files in it untouched.
    r->OrdnerNehmen(Ordner(), "B1");
    w.Command[1].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), r->T(13, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGruen);
    const Bytes nachher = Block(modul);
    // Byte 32 stays out of the comparison because not every family sends the checksum when it
    // writes a block.
    EXPECT_EQ(Bytes(nachher.begin(), nachher.begin() + 32),
              Bytes(vorher.begin(), vorher.begin() + 32));
}

TEST_P(BlockModuleFactoryTest, AFactoryFileWithAWrongChecksumIsRefusedAndStays) {
    const Blockfall& f = GetParam();
    const auto [modul, endung] = f.dateien[1];
    Bytes datei = Block(modul);
    // Inverting the byte makes it differ from the right checksum whatever that is, while the 32
    // values stay valid.
    datei[32] ^= 0xFF;
    const fs::path pfad = Ordner() / (std::string("standard.") + endung);
    r->home.Put(r->Relativ(pfad), std::string(datei.begin(), datei.end()));
    Werkparameterfenster& w = Oeffnen();
    w.Command[0].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), r->T(11, 16));
    EXPECT_EQ(platform::ReadFileBytes(pfad).value, datei);
    // The first data byte of a write request is the module's address, hence the guard against
    // empty data. Writes to other modules are allowed here; only the refused one must not appear.
    for (const auto& req : r->M().Requests())
        EXPECT_FALSE(req.command == comm::KommandoSchreibenAnfrage && !req.data.empty() &&
                     req.data[0] == modul)
            << "refused block written";
}

// The altered second entries are the modules at 3, 3 and 1. The names given by the lambda become
// part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Families, BlockModuleFactoryTest,
    ::testing::Values(
        Blockfall{"Stm32HeadKind2",
                  sim::Family::Stm32Head,
                  103,  // a battery head with its charger at 7
                  "Modul_STM32/ZW_Mediumrange/modulparameter/ZW270_260KQaVemm",
                  1,
                  {{1, "Stm32_Mfm"}, {3, "MfmFahr"}, {4, "MfmClean"}, {5, "MfmHub"}, {7, "lad"}}},
        Blockfall{"Stm32HeadKind1",
                  sim::Family::Stm32Head,
                  150,
                  "Modul_STM32/T350K/modulparameter/T350K",
                  1,
                  {{1, "Stm32_Modul"}, {3, "fahr"}, {5, "cl1"}, {7, "hub1"}, {8, "hub2"}, {12, "lad"}}},
        Blockfall{"HybridModule",
                  sim::Family::HybridModule,
                  50,
                  "hybridmodul/Hybridmaschine_1/modulparameter",
                  0,
                  {{0, "cpu"}, {1, "hmod1"}, {3, "fahr1"}, {4, "fahr2"}, {5, "cl1"}, {11, "lad"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Being a rig itself, the fixture lets the test use the rig's members directly. It does not
// connect on its own; the test calls Verbinden.
class Stm32RevisionFactoryTest : public ::testing::Test, public werktest::WerkRig {
protected:
    Stm32RevisionFactoryTest() : WerkHelfer(sim::Family::Stm32Head, 150) {}
};

TEST_F(Stm32RevisionFactoryTest, BelowRevision441TheArchiveButtonsStayOffAndTheChargerWrites31) {
    Verbinden();
    ASSERT_EQ(P().verbindung.QtrvGewuenscht, state::kWahr);
    // Replaces the revision the rig's constructor set, before the window opens and its buttons are
    // looked at.
    qtrv.SetRevision({4, 4, 0, 0});
    // Taken from the machine with its checksum byte, so the factory file passes the checksum test
    // and the charger really gets written.
    const Bytes lad = M().Module(12).Read8(0, 33);
    home.Put(
        Relativ(home.path() / "drive_c/Quorvell/Zorvik_Service/maschinendaten/Modul_STM32/T350K/"
                              "modulparameter/T350K/standard.lad"),
        std::string(lad.begin(), lad.end()));
    auto& w = Oeffnen<factory::M_KopfSTM32_Werkparameter>();
    EXPECT_TRUE(w.Command[0].Enabled());
    EXPECT_FALSE(w.Command[1].Enabled());
    EXPECT_FALSE(w.Command[2].Enabled());
    M().ClearLogs();
    w.Command[0].ClickByUser();
    // The end of a command must not switch the archive button back on.
    EXPECT_FALSE(w.Command[2].Enabled());
    std::vector<int> laderschreibungen;
    for (const auto& req : M().Requests())
        if (req.command == comm::KommandoSchreibenAnfrage && req.data[0] == 12)
            laderschreibungen.push_back(req.data[2]);
    // Comparing the whole list demands exactly one write to the charger at 12, with a length of 31
    // and not 32, the single piece {0, 31} of the pieces test.
    EXPECT_EQ(laderschreibungen, std::vector<int>{31});

    // Idle, Abbruch closes the window even with the archive buttons off.
    w.Abbruch.ClickByUser();
    EXPECT_FALSE(w.Loaded());

    qtrv.SetRevision({4, 4, 1, 0});
    // The window was closed above, so this opening meets the new revision from the start.
    auto& neu = Oeffnen<factory::M_KopfSTM32_Werkparameter>();
    EXPECT_TRUE(neu.Command[1].Enabled());
    EXPECT_TRUE(neu.Command[2].Enabled());
}

// Type 170 is a kind-1 head but not a T350K: revision 4.4.0 leaves every command on, and
// neither revision changes that, during or after a command.
class Stm32T470KRevisionFactoryTest : public ::testing::Test, public werktest::WerkRig {
protected:
    Stm32T470KRevisionFactoryTest() : WerkHelfer(sim::Family::Stm32Head, 170) {}
};

TEST_F(Stm32T470KRevisionFactoryTest, Revisions440And441LeaveEveryCommandOn) {
    Verbinden();
    ASSERT_EQ(P().verbindung.QtrvGewuenscht, state::kWahr);
    for (const std::array<std::uint8_t, 4> revision :
         {std::array<std::uint8_t, 4>{4, 4, 0, 0}, std::array<std::uint8_t, 4>{4, 4, 1, 0}}) {
        // The third digit is the one that differs between the two passes, so a failure names its
        // revision as 0 or 1.
        SCOPED_TRACE(testing::Message() << int(revision[2]));
        qtrv.SetRevision(revision);
        auto& w = Oeffnen<factory::M_KopfSTM32_Werkparameter>();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.Command[i].Enabled()) << i;
        w.Command[0].ClickByUser();
        // The command has run to its end when the click returns, so the button states checked next
        // are those after a command.
        EXPECT_FALSE(w.BefehlLaeuft());
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.Command[i].Enabled()) << i;
        w.Abbruch.ClickByUser();
        // The next pass must open the window anew under its own revision; if this one stayed
        // loaded, going on would prove nothing.
        ASSERT_FALSE(w.Loaded());
    }
}

}  // namespace
