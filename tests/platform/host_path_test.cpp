/*
 * Checks how HostPath turns Windows paths into paths below a temporary home. Drive letters become
 * drive_x folders, and each component is matched against what exists on disk, ignoring case. The
 * fixture therefore creates real folders first, since the results depend on them.
 */
#include "platform/host_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/platform/temp_folder.h"

namespace {

using platform::HostEnv;
using platform::HostPath;

// Hilfe and HILFE side by side need a case-sensitive file system. home stands before env because
// env is built from its path.
class HostPathTest : public ::testing::Test {
protected:
    HostPathTest() {
        home.MakeFolders("drive_c/Quorvell/Zorvik_Service/Language");
        home.Put("drive_c/Quorvell/Zorvik_Service/Language/Deutsch.txt", "x");
        home.MakeFolders("drive_c/Grafik/Überblick");
        home.MakeFolders("drive_c/Hilfe");
        home.MakeFolders("drive_c/HILFE");
    }
    TempFolder home;
    HostEnv env{home.path()};
};

TEST_F(HostPathTest, MapsWindowsPathsResolvingExistingComponentsIgnoringCase) {
    // With "C:\Quorvell\..\..\quorvell\.\\zorvik_service" the first ".." returns to the drive
    // root, the second has nothing left to remove, and "." and the empty component are dropped.
    // For "C:\hilfe" no exact match exists, and HILFE wins because 'I' (0x49) sorts before 'i'
    // (0x69). A path without a drive letter lands on drive C.
    const struct {
        const char* windows;
        const char* expectedBelowHome;
    } cases[] = {
        {"c:\\QUORVELL\\zorvik_service\\language\\x.txt",
         "drive_c/Quorvell/Zorvik_Service/Language/x.txt"},
        {"C:\\Quorvell\\Zorvik_Service\\", "drive_c/Quorvell/Zorvik_Service"},
        {"C:/quorvell/ZORVIK_SERVICE/Neu/Datei.TXT",
         "drive_c/Quorvell/Zorvik_Service/Neu/Datei.TXT"},
        {"C:\\quorvell\\zorvik_service\\language\\DEUTSCH.TXT",
         "drive_c/Quorvell/Zorvik_Service/Language/Deutsch.txt"},
        // A file in the middle ends the search; the rest is kept as given.
        {"C:\\quorvell\\zorvik_service\\language\\deutsch.txt\\Mehr",
         "drive_c/Quorvell/Zorvik_Service/Language/Deutsch.txt/Mehr"},
        {"C:\\Quorvell\\..\\..\\quorvell\\.\\\\zorvik_service", "drive_c/Quorvell/Zorvik_Service"},
        {"c:\\GRAFIK\\üBERBLICK\\a.jpg", "drive_c/Grafik/Überblick/a.jpg"},
        // An exact match wins; otherwise the first match in byte order.
        {"C:\\Hilfe", "drive_c/Hilfe"},
        {"C:\\hilfe", "drive_c/HILFE"},
        {"C:", "drive_c"},
        {"d:\\Daten\\x.bin", "drive_d/Daten/x.bin"},
        {"\\quorvell\\x", "drive_c/Quorvell/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostPath(env, c.windows), home.path() / c.expectedBelowHome) << c.windows;
    }
}

TEST_F(HostPathTest, HostAndRelativePathsStayHostPaths) {
    // A leading forward slash marks a host path, which keeps its spelling; in a relative path just
    // the separators change.
    EXPECT_EQ(HostPath(env, "/tmp/SomeThing"), std::filesystem::path("/tmp/SomeThing"));
    EXPECT_EQ(HostPath(env, "support\\no_such_file.exe"),
              std::filesystem::path("support/no_such_file.exe"));
}

}  // namespace
