// The STM32 head's and the hybrid module's factory-parameter windows on machines with more
// modules than a fresh one, at byte level on the virtual clock: the modules a head kind adds,
// drives of their own variants, two drives that would share one archive file, and a hybrid
// module with every bus address.
#include <gtest/gtest.h>

#include <algorithm>

#include "comm/command_codes.h"
#include "factory/frm_m_hybridmodul_werkparameter.h"
#include "factory/frm_m_kopf_stm32_werkparameter.h"
#include "platform/host_files.h"
#include "sim/module_editor_hooks.h"
#include "tests/factory/factory_rig.h"

namespace {

namespace fs = std::filesystem;
using factory::Werkparameterfenster;
using platform::Bytes;
using werktest::Muster;

// A module's block as its factory file holds it: 32 bytes and their checksum.
Bytes LayoutWerksdatei(std::uint8_t start) {
    Bytes b = Muster(start);
    // At most 32 times 255, or 8160, so the sum cannot overflow. For a start of 0x21 the bytes run
    // from 0x21 to 0x40 and add up to 1552, which ChecksumOfSum turns into the one byte appended.
    std::uint32_t summe = 0;
    for (std::uint8_t x : b) summe += x;
    b.push_back(sim::ChecksumOfSum(summe));
    return b;
}

// Serves both as a fixture's base, where machine and folder are fixed, and as a local object in
// the parameterised tests, where they come from the parameter.
class LayoutRig : public werktest::WerkRig {
public:
    LayoutRig(sim::Family familie, int typ, const char* ordner)
        : WerkHelfer(familie, typ),
          familie_(familie),
          ordner_(home.path() / "drive_c/Quorvell/Zorvik_Service/maschinendaten" / ordner) {}

    Werkparameterfenster& Fenster() {
        if (familie_ == sim::Family::Stm32Head)
            return Oeffnen<factory::M_KopfSTM32_Werkparameter>();
        return Oeffnen<factory::M_Hybridmodul_Werkparameter>();
    }
    const fs::path& Ordner() const { return ordner_; }
    // The head's address is passed in because it differs by family: 1 on the STM32 head, 0 on the
    // hybrid module. It alone is read 264 bytes wide.
    Bytes Block(std::uint8_t adresse, std::uint8_t kopf) {
        if (adresse == kopf) return M().Module(adresse).Read16(0, 264);
        return M().Module(adresse).Read8(0, 33);
    }
    // (label text, what follows it, final text, first word: 0 archive, 1 factory, 2 archive load)
    std::string Zeile(int name, const char* zusatz, int ende, int erstes = 0) {
        // The addition brings its own trailing blank, as in "-2 ", because nothing else separates
        // the module's label from the text that follows it.
        const std::string modul = T(name, 2) + zusatz;
        // An archive line starts with the module's label; the two loading lines below start with
        // the run's own word and put the label behind it. The closing texts used here are 8 for
        // archived, 9 for not archived, 6 for loaded and 7 for not loaded.
        if (erstes == 0) return modul + T(3, 16) + " " + T(ende, 16);
        return T(erstes, 16) + " " + T(3, 16) + " " + modul + T(ende, 16);
    }
    // Looks through the requests since the last ClearLogs and counts both write commands, so a
    // block sent the wide way is not missed. The address is the first data byte.
    bool Geschrieben(std::uint8_t adresse) {
        for (const auto& r : M().Requests())
            if ((r.command == comm::KommandoSchreibenAnfrage ||
                 r.command == comm::KommandoSchreiben16Anfrage) &&
                !r.data.empty() && r.data[0] == adresse)
                return true;
        return false;
    }
    // The counterpart for the two read commands, over the same log.
    bool Gelesen(std::uint8_t adresse) {
        for (const auto& r : M().Requests())
            if ((r.command == comm::KommandoLesenAnfrage ||
                 r.command == comm::KommandoLesen16Anfrage) &&
                !r.data.empty() && r.data[0] == adresse)
                return true;
        return false;
    }
    std::vector<std::string> Dateien(const std::string& unter) {
        std::vector<std::string> d;
        for (const auto& e : fs::directory_iterator(ordner_ / unter))
            d.push_back(e.path().filename());
        // A directory is listed in no guaranteed order; sorting makes the result comparable.
        std::sort(d.begin(), d.end());
        return d;
    }

private:
    sim::Family familie_;
    fs::path ordner_;
};

// A module a head kind knows beyond a fresh machine's: archived under its extension and label,
// and loaded from its factory file under the factory run's label.
struct Zusatzmodulfall {
    const char* name;
    int typ;
    const char* ordner;
    std::uint8_t adresse;
    const char* endung;
    // Row of the label in text column 2, as Zeile looks it up.
    int nameText;
    const char* archivZusatz;
    // Kept apart from the archive's addition because the two runs can number one module
    // differently: module 6 of kind 2 is " " when archived but "-3 " when loaded from its factory
    // file.
    const char* werksZusatz;
    friend void PrintTo(const Zusatzmodulfall& f, std::ostream* os) { *os << f.name; }
};

class Stm32AddedModuleFactoryTest : public ::testing::TestWithParam<Zusatzmodulfall> {};

TEST_P(Stm32AddedModuleFactoryTest, ArchivesTheAddedModuleAndLoadsItsFactoryFile) {
    const Zusatzmodulfall& f = GetParam();
    LayoutRig r(sim::Family::Stm32Head, f.typ, f.ordner);
    // Added before the connection, so the configuration read while connecting reports it; the
    // assertion below checks that it did.
    sim::AddHeadModule(r.M(), f.adresse);
    r.Verbinden();
    ASSERT_EQ(r.P().module.ModulVorhanden[f.adresse], state::kWahr);
    Werkparameterfenster& w = r.Fenster();

    r.OrdnerNehmen(r.Ordner(), "Z1");
    w.Command[2].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), r.T(16, 16));
    const auto zeilen = werktest::WerkRig::Zeilen(w);
    // Only the added module's line is looked for; the lines of the other modules are not judged
    // here.
    EXPECT_NE(std::find(zeilen.begin(), zeilen.end(), r.Zeile(f.nameText, f.archivZusatz, 8)),
              zeilen.end());
    EXPECT_EQ(
        platform::ReadFileBytes(r.Ordner() / "Z1" / (std::string("archiv.") + f.endung)).value,
        r.Block(f.adresse, 1));

    const Bytes datei = LayoutWerksdatei(0x21);
    r.home.Put(r.Relativ(r.Ordner() / (std::string("standard.") + f.endung)),
               std::string(datei.begin(), datei.end()));
    w.Command[0].ClickByUser();
    const auto werkszeilen = werktest::WerkRig::Zeilen(w);
    EXPECT_NE(
        std::find(werkszeilen.begin(), werkszeilen.end(), r.Zeile(f.nameText, f.werksZusatz, 6, 1)),
        werkszeilen.end());
    // The bytes 0x21 to 0x40 come from the file written above, so finding them on the machine
    // shows that the load reached this module.
    EXPECT_EQ(r.M().Module(f.adresse).Read8(0, 32), Muster(0x21));
}

INSTANTIATE_TEST_SUITE_P(
    HeadKinds, Stm32AddedModuleFactoryTest,
    ::testing::Values(Zusatzmodulfall{"Kind1Module9", 150, "Modul_STM32/T350K/modulparameter/T350K",
                                      9, "hub3", 4, "-3 ", "-3 "},
                      Zusatzmodulfall{"Kind2Module6", 102,
                                      "Modul_STM32/ZW_Mediumrange/modulparameter/ZW270_260KQa", 6,
                                      "hub1", 4, " ", "-3 "}),
    [](const auto& info) { return std::string(info.param.name); });

class Stm32DriveVariantFactoryTest : public ::testing::Test, public LayoutRig {
protected:
    Stm32DriveVariantFactoryTest()
        : LayoutRig(sim::Family::Stm32Head, 150, "Modul_STM32/T350K/modulparameter/T350K") {}
};

TEST_F(Stm32DriveVariantFactoryTest, TwoDrivesOfTheirOwnVariantsArchiveApartAndComeBack) {
    // A fresh machine of this type has no drive at 4, so it is added before it is given a variant.
    sim::AddHeadModule(M(), 4);
    sim::SetDriveVariantAt(M(), 3, 4);
    sim::SetDriveVariantAt(M(), 4, 5);
    Verbinden();
    Werkparameterfenster& w = Fenster();
    OrdnerNehmen(Ordner(), "V1");
    w.Command[2].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), T(16, 16));
    const auto zeilen = Zeilen(w);
    // The lines are indexed next, so a wrong count has to end the test here.
    ASSERT_EQ(zeilen.size(), 7u);  // head, two drives, cleaning, two lift modules, charger
    EXPECT_EQ(zeilen[1], Zeile(2, " ", 8));
    EXPECT_EQ(zeilen[2], Zeile(2, "-2 ", 8));
    const Bytes fahr1 = Block(3, 1);
    const Bytes fahr2 = Block(4, 1);
    // With equal blocks the file comparisons below could not tell whether the two drives had been
    // mixed up.
    ASSERT_NE(fahr1, fahr2);
    EXPECT_EQ(platform::ReadFileBytes(Ordner() / "V1" / "archiv.fahr1").value, fahr1);
    EXPECT_EQ(platform::ReadFileBytes(Ordner() / "V1" / "archiv.fahr2").value, fahr2);

    // Both drives change; the archive brings each its own block back.
    M().Module(3).Write8(0, Muster(0x10));
    M().Module(4).Write8(0, Muster(0x90));
    OrdnerNehmen(Ordner(), "V1");
    w.Command[1].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), T(13, 16));
    EXPECT_EQ(Zeilen(w)[1], Zeile(2, " ", 6, 2));
    EXPECT_EQ(Zeilen(w)[2], Zeile(2, "-2 ", 6, 2));
    EXPECT_EQ(M().Module(3).Read8(0, 32), Bytes(fahr1.begin(), fahr1.begin() + 32));
    EXPECT_EQ(M().Module(4).Read8(0, 32), Bytes(fahr2.begin(), fahr2.begin() + 32));
}

TEST_F(Stm32DriveVariantFactoryTest, TheSecondDriveOfOneVariantIsNeitherArchivedNorLoaded) {
    sim::AddHeadModule(M(), 4);
    sim::SetDriveVariantAt(M(), 3, 4);
    // Both drives now have variant 4 and would both go to archiv.fahr1; the one at the lower
    // address gets the file.
    sim::SetDriveVariantAt(M(), 4, 4);
    Verbinden();
    Werkparameterfenster& w = Fenster();
    OrdnerNehmen(Ordner(), "D1");
    w.Command[2].ClickByUser();
    EXPECT_EQ(Zeilen(w)[1], Zeile(2, " ", 8));
    EXPECT_EQ(Zeilen(w)[2], Zeile(2, "-2 ", 9));
    // One skipped module changes the closing text from 16 to 17 and the colour from green to
    // yellow, though the other modules were archived.
    EXPECT_EQ(w.Statuszeile.Caption(), T(17, 16));
    EXPECT_EQ(w.Statuszeile.BackColor(), Werkparameterfenster::kGelb);
    // The second drive is passed over before any transfer, not read and then dropped.
    EXPECT_FALSE(Gelesen(4));
    // Shows that the shared file still holds the first drive's block and was not overwritten by
    // the second.
    EXPECT_EQ(platform::ReadFileBytes(Ordner() / "D1" / "archiv.fahr1").value, Block(3, 1));

    // Loading the folder writes the first drive and leaves the second as it is.
    const Bytes zweiter = M().Module(4).Read8(0, 33);
    M().Module(3).Write8(0, Muster(0x10));
    // Without this the log would still hold the archive run, and the two write checks below would
    // not speak for the load alone.
    M().ClearLogs();
    OrdnerNehmen(Ordner(), "D1");
    w.Command[1].ClickByUser();
    EXPECT_EQ(Zeilen(w)[1], Zeile(2, " ", 6, 2));
    EXPECT_EQ(Zeilen(w)[2], Zeile(2, "-2 ", 7, 2));
    EXPECT_EQ(w.Statuszeile.Caption(), T(14, 16));
    EXPECT_TRUE(Geschrieben(3));
    EXPECT_FALSE(Geschrieben(4));
    // All 33 bytes are compared, so a change to the checksum byte alone would show as well.
    EXPECT_EQ(M().Module(4).Read8(0, 33), zweiter);
}

// Variants of the hybrid module's drives at 3 and 4, and the archive files they give.
struct Hybridvariantenfall {
    const char* name;
    std::uint8_t variante3;
    std::uint8_t variante4;
    const char* endung3;
    // Label row for the drive at 3; it goes with the variant as the extension does: 2 with
    // "fahr1", 9 with "atrac".
    int name3;
    const char* endung4;
    int name4;
    friend void PrintTo(const Hybridvariantenfall& f, std::ostream* os) { *os << f.name; }
};

class HybridEveryAddressFactoryTest : public ::testing::TestWithParam<Hybridvariantenfall> {};

TEST_P(HybridEveryAddressFactoryTest, ArchivesEveryModuleButTheServiceModuleUnderItsName) {
    const Hybridvariantenfall& f = GetParam();
    LayoutRig r(sim::Family::HybridModule, 50, "hybridmodul/Hybridmaschine_1/modulparameter");
    sim::AddEveryHybridModule(r.M());
    sim::SetDriveVariantAt(r.M(), 3, f.variante3);
    sim::SetDriveVariantAt(r.M(), 4, f.variante4);
    r.Verbinden();
    // The configuration answer names ten modules: the rest is marked as a technician's
    // detection would find it.
    for (std::uint8_t a : {8, 9, 10, 12}) {
        // Makes sure the configuration really left this address out; otherwise the marking below
        // would change nothing.
        ASSERT_NE(r.P().module.ModulVorhanden[a], state::kWahr) << int(a);
        // Set after connecting, because the configuration answer read there fills this array.
        r.P().module.ModulVorhanden[a] = state::kWahr;
    }
    // The service module is known to be present, so its absence from the archive is the window's
    // choice and not a missing module.
    ASSERT_EQ(r.P().module.ModulVorhanden[13], state::kWahr);
    Werkparameterfenster& w = r.Fenster();
    r.OrdnerNehmen(r.Ordner(), "H1");
    w.Command[2].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), r.T(16, 16));

    struct Erwartet {
        std::uint8_t adresse;
        const char* endung;
        int name;
        const char* zusatz;
    };
    // In address order, which is also the order of the output lines. The ten modules named by the
    // configuration and the four marked ones make fourteen; without the one at 13, thirteen rows
    // remain.
    const Erwartet erwartet[] = {
        {0, "cpu", 1, " "},
        {1, "hmod1", 13, " "},
        {2, "hmod2", 13, "-2 "},
        {3, f.endung3, f.name3, " "},
        {4, f.endung4, f.name4, "-2 "},
        {5, "cl1", 3, " "},
        {6, "cl2", 3, "-2 "},
        {7, "hub1", 4, " "},
        {8, "hub2", 4, "-2 "},
        {9, "zub1", 5, " "},
        {10, "zub2", 5, "-2 "},
        {11, "lad", 6, " "},
        {12, "lad2", 6, "-2 "},
    };
    std::vector<std::string> zeilen;
    std::vector<std::string> dateien;
    for (const Erwartet& e : erwartet) {
        zeilen.push_back(r.Zeile(e.name, e.zusatz, 8));
        dateien.push_back(std::string("archiv.") + e.endung);
        EXPECT_EQ(platform::ReadFileBytes(r.Ordner() / "H1" / dateien.back()).value,
                  r.Block(e.adresse, 0))
            << e.endung;
    }
    // The whole list is compared, so a missing, surplus or misplaced line fails.
    EXPECT_EQ(werktest::WerkRig::Zeilen(w), zeilen);
    std::sort(dateien.begin(), dateien.end());
    EXPECT_EQ(r.Dateien("H1"), dateien);
    EXPECT_FALSE(r.Gelesen(13));

    // The second charger comes back from its own file.
    const Bytes lad2 = r.Block(12, 0);
    // Overwrites the block with 0x50 to 0x6F; only a load from archiv.lad2 can bring the saved
    // values back.
    r.M().Module(12).Write8(0, Muster(0x50));
    r.OrdnerNehmen(r.Ordner(), "H1");
    w.Command[1].ClickByUser();
    EXPECT_EQ(w.Statuszeile.Caption(), r.T(13, 16));
    // The charger at 12 has the highest address archived, so its line comes last.
    EXPECT_EQ(werktest::WerkRig::Zeilen(w).back(), r.Zeile(6, "-2 ", 6, 2));
    EXPECT_EQ(r.M().Module(12).Read8(0, 32), Bytes(lad2.begin(), lad2.begin() + 32));
    // The log was not cleared since connecting, so this covers the archive run and the load
    // together.
    EXPECT_FALSE(r.Geschrieben(13));
}

// The second case shows that numbering follows the place and not the count of a kind: the drive at
// 4 gives "atrac2" and "-2 " although the drive at 3 is no "atrac".
INSTANTIATE_TEST_SUITE_P(
    DriveVariants, HybridEveryAddressFactoryTest,
    ::testing::Values(Hybridvariantenfall{"BothAsynchronous", 2, 2, "atrac", 9, "atrac2", 9},
                      Hybridvariantenfall{"SecondAsynchronous", 3, 2, "fahr1", 2, "atrac2", 9}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
