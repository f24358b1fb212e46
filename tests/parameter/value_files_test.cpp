// The value files: content by family, the read and write helpers.
#include "parameter/value_files.h"

#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

// Adds a byte pattern and a target path to the shell fixture, which supplies the program state,
// the installation and the temporary folders.
class ValueFilesTest : public ShellTest {
protected:
    // Fills every image with a pattern so that each byte tells where it came from.
    void Muster() {
        // Each image starts with a different value: module column m starts at 7 * m, so column 2
        // gives 14 and column 3 gives 21, while the compact image starts at 1 and the hybrid image
        // at 5. The first byte of a saved file thus shows which image and column it came from.
        auto& b = P().abbilder;
        for (std::size_t r = 0; r < b.ParameterWerte.size(); ++r) {
            for (std::size_t m = 0; m < 22; ++m)
                b.ParameterWerte[r][m] = static_cast<std::uint8_t>(r + 7 * m);
        }
        for (std::size_t i = 0; i < b.KompaktWerte.size(); ++i)
            b.KompaktWerte[i] = static_cast<std::uint8_t>(3 * i + 1);
        for (std::size_t i = 0; i < b.HybridWerte.size(); ++i)
            b.HybridWerte[i] = static_cast<std::int32_t>(1000 * i + 5);
    }
    // The folders neu and unter do not exist at the start, so a successful write also proves that
    // missing parent folders are created.
    const std::string kDatei = "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\neu\\unter\\wert.x";
};

// One control family with the settings that decide its file. groesse is the exact file length:
// some families take it from CrcAnzahl, as with 42, and others save one byte more than n, as with
// 40 giving 41 or 263 giving 264.
struct Familienfall {
    const char* name;
    int familie;
    int maschinentyp;
    int modulTyp;
    int crcAnzahl;
    int n;
    std::size_t groesse;
    int erstesByte;  // the pattern's first byte of the image the family saves
};

class ValueFileFamiliesTest : public ValueFilesTest,
                              public ::testing::WithParamInterface<Familienfall> {};

// Builds the content from the pattern, writes it and reads it back unchanged. The content is
// checked before writing, so a wrong image or length is reported apart from a file error.
TEST_P(ValueFileFamiliesTest, RoundTripHoldsExactlyTheBlock) {
    const Familienfall& f = GetParam();
    Muster();
    P().maschine.Steuerungsfamilie = static_cast<std::int16_t>(f.familie);
    P().maschine.Maschinentyp = static_cast<std::int16_t>(f.maschinentyp);
    P().auswahl.ModulTyp = static_cast<std::uint8_t>(f.modulTyp);
    P().auswahl.CrcAnzahl = static_cast<std::int16_t>(f.crcAnzahl);
    const auto inhalt = parameter::WertdateiInhalt(P(), f.n);
    ASSERT_TRUE(inhalt.has_value());
    EXPECT_EQ(inhalt->size(), f.groesse);
    EXPECT_EQ(inhalt->front(), f.erstesByte);

    ASSERT_TRUE(parameter::WertdateiSchreiben(A(), kDatei, *inhalt).ok());
    const auto lesung = parameter::WertdateiLesen(A(), kDatei, f.groesse);
    ASSERT_EQ(lesung.stand, parameter::Wertdateistand::Gelesen);
    EXPECT_EQ(lesung.bytes, *inhalt);
    // Asking for one byte more has to report a file that is too short, which shows that nothing
    // was appended to the block on disk.
    EXPECT_EQ(parameter::WertdateiLesen(A(), kDatei, f.groesse + 1).stand,
              parameter::Wertdateistand::ZuKurz);
}

INSTANTIATE_TEST_SUITE_P(Families, ValueFileFamiliesTest,
                         ::testing::Values(Familienfall{"Standard", 0, 1, 2, 0, 0, 32, 14},
                                           Familienfall{"Hybrid", 1, 10, 0, 0, 0, 156, 5},
                                           Familienfall{"Compact32", 2, 20, 0, 32, 0, 32, 1},
                                           Familienfall{"Compact42", 2, 21, 0, 42, 0, 42, 1},
                                           Familienfall{"Dravlon", 3, 30, 0, 32, 128, 128, 1},
                                           Familienfall{"DravlonCharger", 3, 35, 2, 32, 40, 41, 14},
                                           Familienfall{"HybridModule", 4, 50, 3, 0, 32, 33, 21},
                                           Familienfall{"Stm32Head", 5, 100, 0, 0, 263, 264, 0},
                                           Familienfall{"Stm32Compact", 6, 40, 1, 128, 128, 129,
                                                        1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each hybrid value takes two bytes, so word 1 sits at bytes 2 and 3. 40000 is 0x9C40, stored as
// 0x40 and then 0x9C; it also lies above the signed 16-bit range and must not be clipped.
TEST_F(ValueFilesTest, HybridWordsLowByteFirst) {
    P().maschine.Steuerungsfamilie = 1;
    P().abbilder.HybridWerte[1] = 40000;
    const auto inhalt = parameter::WertdateiInhalt(P(), 0);
    ASSERT_TRUE(inhalt.has_value());
    EXPECT_EQ((*inhalt)[2], 0x40);
    EXPECT_EQ((*inhalt)[3], 0x9C);
}

// Family 6 gives 129 bytes for module type 1 in the table above, but no content at all for type 2,
// so a caller must test the optional before writing.
TEST_F(ValueFilesTest, Stm32CompactWritesOnlyTheController) {
    P().maschine.Steuerungsfamilie = 6;
    P().auswahl.ModulTyp = 2;
    EXPECT_FALSE(parameter::WertdateiInhalt(P(), 128).has_value());
}

// Writing 33 bytes over 264 must leave exactly 33; overwriting in place would keep the old tail of
// 0xAA bytes.
TEST_F(ValueFilesTest, AShorterBlockReplacesALongerFileWhole) {
    const fs::path host = A().HostPfad(kDatei);
    ASSERT_TRUE(parameter::WertdateiSchreiben(A(), kDatei, platform::Bytes(264, 0xAA)).ok());
    ASSERT_TRUE(parameter::WertdateiSchreiben(A(), kDatei, platform::Bytes(33, 0x11)).ok());
    EXPECT_EQ(platform::ReadFileBytes(host).value, platform::Bytes(33, 0x11));
}

// Reading a missing file must create neither the file nor its parent folders, and a file of 5
// bytes read as 32 is reported as too short and left with its 5 bytes.
TEST_F(ValueFilesTest, ReadingChangesNothingOnDisk) {
    const fs::path host = A().HostPfad(kDatei);
    EXPECT_EQ(parameter::WertdateiLesen(A(), kDatei, 32).stand, parameter::Wertdateistand::Fehlt);
    EXPECT_FALSE(fs::exists(host));
    EXPECT_FALSE(fs::exists(host.parent_path()));
    ASSERT_TRUE(parameter::WertdateiSchreiben(A(), kDatei, platform::Bytes(5, 1)).ok());
    EXPECT_EQ(parameter::WertdateiLesen(A(), kDatei, 32).stand, parameter::Wertdateistand::ZuKurz);
    EXPECT_EQ(platform::ReadFileBytes(host).value, platform::Bytes(5, 1));
}

// Three refused targets: a path beside the root, one that starts below the root but climbs out
// through "..", and the root folder itself, which is no file below it.
TEST_F(ValueFilesTest, WritingStaysBelowTheInstallRoot) {
    for (const char* pfad : {"C:\\Quorvell\\anderswo.x", "C:\\Quorvell\\Zorvik_Service\\..\\x.x",
                             "C:\\Quorvell\\Zorvik_Service"}) {
        SCOPED_TRACE(pfad);
        EXPECT_FALSE(parameter::WertdateiSchreiben(A(), pfad, platform::Bytes(3, 1)).ok());
    }
    EXPECT_FALSE(fs::exists(A().HostPfad("C:\\Quorvell\\anderswo.x")));
    // A link in the tree that leads out of it.
    fs::create_directory_symlink(home.path(), Wurzel() / "maschinendaten" / "raus");
    // By its text this path lies below the root; only resolving the link shows that it leads into
    // the home folder. A check on the path string alone would let the write through.
    EXPECT_FALSE(
        parameter::WertdateiSchreiben(
            A(), "C:\\Quorvell\\Zorvik_Service\\maschinendaten\\raus\\x.x", platform::Bytes(3, 1))
            .ok());
    EXPECT_FALSE(fs::exists(home.path() / "x.x"));
}

// A folder at the target path makes the write fail. The failure has to come back as a status, and
// the folder must not be removed or replaced on the way.
TEST_F(ValueFilesTest, AFailedWriteLeavesTheTargetAsItWas) {
    const fs::path host = A().HostPfad(kDatei);
    fs::create_directories(host);  // a folder where the file should go
    EXPECT_FALSE(parameter::WertdateiSchreiben(A(), kDatei, platform::Bytes(3, 1)).ok());
    EXPECT_TRUE(fs::is_directory(host));
}

}  // namespace
