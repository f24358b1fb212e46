// Names, folders and the block checksum of the value files.
#include "parameter/value_file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "state/programm.h"

namespace {

// The checksum is 255 minus the sum of the bytes, with carries above 8 bits folded back in. The
// first 32 rows of one module column form the block.
TEST(ValueFileNamesTest, BlockChecksum) {
    auto p = std::make_unique<state::Programm>();
    EXPECT_EQ(parameter::CrcParameter(*p, 3), 255);  // 32 zero bytes
    p->abbilder.ParameterWerte[0][3] = 0xFF;
    p->abbilder.ParameterWerte[31][3] = 0xFF;
    p->abbilder.ParameterWerte[5][3] = 0x01;  // sum 0x1FF folds to 0x100, then to 0x01
    // The folded sum of 1 gives 255 - 1 = 254.
    EXPECT_EQ(parameter::CrcParameter(*p, 3), 254);
    p->abbilder.ParameterWerte[32][3] = 0x77;  // row 32 is not part of the block
    EXPECT_EQ(parameter::CrcParameter(*p, 3), 254);
    // With 33 rows the sum is 0x1FF + 0x77 = 0x276, which folds to 0x78, and 255 - 120 = 135
    // equals 254 - 119.
    EXPECT_EQ(parameter::BlockPruefsumme(*p, 3, 33), parameter::CrcParameter(*p, 3) - 0x77);
    p->abbilder.KompaktWerte[127] = 2;
    p->abbilder.KompaktWerte[128] = 9;
    // Index 127 is the last of 128 bytes, so its 2 counts and the 9 behind it does not: 255 - 2 =
    // 253.
    EXPECT_EQ(parameter::KompaktPruefsumme(*p, 128), 253);
}

TEST(ValueFileNamesTest, StandardExtensionsAndFolders) {
    auto p = std::make_unique<state::Programm>();
    struct Fall {
        int modulTyp;
        const char* endung;
    };
    for (const Fall& f : {Fall{0, "cpu"}, Fall{1, "fahr"}, Fall{9, "fahr"}, Fall{2, "cl1"},
                          Fall{3, "cl2"}, Fall{4, "hub1"}, Fall{5, "hub2"}, Fall{6, "zub"},
                          Fall{7, "lad"}, Fall{8, "serv"}, Fall{20, "betr"}, Fall{10, ""}}) {
        EXPECT_EQ(parameter::StandardDateiendung(*p, static_cast<std::uint8_t>(f.modulTyp)),
                  f.endung);
    }
    p->module.ModulVarianteNachAdresse[1] = 2;  // asynchronous drive
    EXPECT_EQ(parameter::StandardDateiendung(*p, 1), "atrac");
    // Type 9 follows the variant stored at address 1, just as type 1 does.
    EXPECT_EQ(parameter::StandardDateiendung(*p, 9), "atrac");
    EXPECT_EQ(parameter::StandardModellOrdner(1), "Modul_PIC18\\T330K\\");
    EXPECT_EQ(parameter::StandardModellOrdner(4), "");
    EXPECT_EQ(parameter::Rootpfad(parameter::StandardModellOrdner(3)),
              "maschinendaten\\Modul_PIC18\\t470k\\modulparameter\\");
}

TEST(ValueFileNamesTest, TheStandardModelFoldersAreShipped) {
    const std::filesystem::path baum = std::filesystem::path(ZORVIK_SOURCE_DIR) / "data" /
                                       "drive_c" / "Quorvell" / "Zorvik_Service";
    for (const char* ordner : parameter::StandardModellOrdner()) {
        std::string pfad = parameter::Rootpfad(ordner);
        // On POSIX systems a backslash is an ordinary file name character, so the folder check
        // needs forward slashes.
        for (char& c : pfad) c = c == '\\' ? '/' : c;
        EXPECT_TRUE(std::filesystem::is_directory(baum / pfad)) << pfad;
    }
}

}  // namespace
