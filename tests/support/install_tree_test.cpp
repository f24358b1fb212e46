// The install tree a home leaves goes to the next home of the test program, and whatever the
// test changed in it is put back first: each way a test may change it is done in one home, and
// the next home must hold the repository's tree, no more and no less, in that same copy.
#include "tests/support/install_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>

#include "tests/platform/temp_folder.h"

namespace {

namespace baumfs = std::filesystem;

// Each file of `baum` with its content and permissions, each folder with its permissions.
std::map<std::string, std::string> BaumInhalt(const baumfs::path& baum) {
    std::map<std::string, std::string> inhalt;
    for (const auto& eintrag : baumfs::recursive_directory_iterator(baum)) {
        const std::string rechte =
            std::to_string(static_cast<int>(eintrag.symlink_status().permissions()));
        const std::string name = eintrag.path().lexically_relative(baum).string();
        inhalt[name] =
            eintrag.is_directory() ? "folder " + rechte : rechte + " " + ReadText(eintrag.path());
    }
    return inhalt;
}

ino_t Inode(const baumfs::path& pfad) {
    struct stat st {};
    return ::lstat(pfad.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct Baumaenderung {
    const char* name;
    std::function<void(const baumfs::path& service)> machen;
};

const baumfs::path kSprachen = "language";
const baumfs::path kListe = kSprachen / "deutsch/Parameterlisten/Kompakt/Parameter_TV1213.txt";
const baumfs::path kUnberuehrt =
    kSprachen / "englisch/Parameterlisten/Kompakt/Parameter_TV1213.txt";

const Baumaenderung kBaumaenderungen[] = {
    {"a file written over in place, its size kept",
     [](const baumfs::path& s) {
         std::fstream datei(s / kListe, std::ios::in | std::ios::out | std::ios::binary);
         const char erstes = static_cast<char>(datei.get());
         datei.seekp(0);
         datei.put(static_cast<char>(erstes ^ 1));
     }},
    {"a file removed", [](const baumfs::path& s) { baumfs::remove(s / kListe); }},
    {"a file added",
     [](const baumfs::path& s) { std::ofstream(s / kSprachen / "neu.txt") << "x"; }},
    {"a folder removed",
     [](const baumfs::path& s) { baumfs::remove_all(s / kSprachen / "polnisch"); }},
    {"a folder replaced by a file",
     [](const baumfs::path& s) {
         baumfs::remove_all(s / kSprachen / "polnisch");
         std::ofstream(s / kSprachen / "polnisch") << "x";
     }},
    {"a file replaced by a folder",
     [](const baumfs::path& s) {
         baumfs::remove(s / kListe);
         baumfs::create_directory(s / kListe);
     }},
    {"a file's permissions changed",
     [](const baumfs::path& s) { baumfs::permissions(s / kListe, baumfs::perms::owner_read); }},
    {"a file's modification time set",
     [](const baumfs::path& s) {
         baumfs::last_write_time(s / kListe, baumfs::file_time_type::clock::now());
     }},
    {"changes in a folder and in a folder below it",
     [](const baumfs::path& s) {
         std::ofstream(s / kSprachen / "neu.txt") << "x";
         baumfs::remove(s / kListe);
         baumfs::create_directory(s / kSprachen / "deutsch" / "neu");
     }},
    {"a file replaced by a rename",
     [](const baumfs::path& s) {
         std::ofstream(s / "neu.tmp") << "anders";
         baumfs::rename(s / "neu.tmp", s / kListe);
     }},
};

TEST(InstallTreeTest, TheNextHomeTakesTheTreeOverAsTheRepositoryHasItWhateverTheLastTestChanged) {
    const std::map<std::string, std::string> soll = BaumInhalt(testsupport::kAusgelieferterBaum);
    const baumfs::path service = "drive_c/Quorvell/Zorvik_Service";
    for (const Baumaenderung& aenderung : kBaumaenderungen) {
        ino_t unberuehrt = 0;
        {
            TempFolder home;
            testsupport::InstallationsbaumKopieren(home);
            unberuehrt = Inode(home.path() / service / kUnberuehrt);
            aenderung.machen(home.path() / service);
        }
        TempFolder home;
        testsupport::InstallationsbaumKopieren(home);
        EXPECT_EQ(Inode(home.path() / service / kUnberuehrt), unberuehrt) << aenderung.name;
        EXPECT_TRUE(BaumInhalt(home.path() / "drive_c") == soll) << aenderung.name;
    }
}

// Two homes at once (and a third): the trees of the first two are kept when they go and the next
// two homes take them over, each as the repository has it, whatever a test changed in one; the
// third home's own copy goes with it.
TEST(InstallTreeTest, TwoHomesAtOnceLeaveTheirTreesToTheNextTwoEachPutBack) {
    const std::map<std::string, std::string> soll = BaumInhalt(testsupport::kAusgelieferterBaum);
    const baumfs::path service = "drive_c/Quorvell/Zorvik_Service";
    {
        TempFolder vorher;  // leaves a tree to take over
        testsupport::InstallationsbaumKopieren(vorher);
    }
    std::optional<TempFolder> erster(std::in_place);
    testsupport::InstallationsbaumKopieren(*erster);
    std::optional<TempFolder> zweiter(std::in_place);
    testsupport::InstallationsbaumKopieren(*zweiter);
    std::optional<TempFolder> dritter(std::in_place);
    testsupport::InstallationsbaumKopieren(*dritter);
    const std::set<ino_t> gehalten{Inode(erster->path() / service / kUnberuehrt),
                                   Inode(zweiter->path() / service / kUnberuehrt)};
    baumfs::remove(erster->path() / service / kListe);
    erster.reset();
    zweiter.reset();
    dritter.reset();  // beyond the two kept: its tree goes with it
    TempFolder a;
    testsupport::InstallationsbaumKopieren(a);
    TempFolder b;
    testsupport::InstallationsbaumKopieren(b);
    EXPECT_TRUE(BaumInhalt(a.path() / "drive_c") == soll);
    EXPECT_TRUE(BaumInhalt(b.path() / "drive_c") == soll);
    EXPECT_EQ((std::set<ino_t>{Inode(a.path() / service / kUnberuehrt),
                               Inode(b.path() / service / kUnberuehrt)}),
              gehalten);
}

// Between two test programs: a tree left in the depot (whatever its last test changed) comes out
// of it as the repository has it; one whose file was written while it lay there is not taken and
// goes.
TEST(InstallTreeTest, ATreeLeftInTheDepotComesOutAsTheRepositoryHasIt) {
    using testsupport::Baumvorrat;
    const std::map<std::string, std::string> soll = BaumInhalt(testsupport::kAusgelieferterBaum);
    const baumfs::path service = "Quorvell/Zorvik_Service";
    for (const Baumaenderung& aenderung : kBaumaenderungen) {
        TempFolder ordner;
        const baumfs::path depot = ordner.path() / "depot";
        Baumvorrat::Gelegt gelegt = Baumvorrat::DesProgramms().Legen(ordner.path() / "erster");
        aenderung.machen(ordner.path() / "erster" / service);
        ASSERT_TRUE(Baumvorrat::InsDepot(depot, ordner.path() / "erster", gelegt)) << aenderung.name;
        EXPECT_FALSE(baumfs::exists(ordner.path() / "erster")) << aenderung.name;
        const std::optional<Baumvorrat::Gelegt> genommen =
            Baumvorrat::AusDemDepot(depot, ordner.path() / "zweiter");
        ASSERT_TRUE(genommen.has_value()) << aenderung.name;
        EXPECT_TRUE(BaumInhalt(ordner.path() / "zweiter") == soll) << aenderung.name;
        EXPECT_TRUE(baumfs::is_empty(depot)) << aenderung.name;
    }

    TempFolder ordner;
    const baumfs::path depot = ordner.path() / "depot";
    Baumvorrat::Gelegt gelegt = Baumvorrat::DesProgramms().Legen(ordner.path() / "erster");
    ASSERT_TRUE(Baumvorrat::InsDepot(depot, ordner.path() / "erster", gelegt));
    const baumfs::path liegend = baumfs::directory_iterator(depot)->path();
    std::ofstream(liegend / service / kListe, std::ios::app) << "x";
    EXPECT_FALSE(Baumvorrat::AusDemDepot(depot, ordner.path() / "zweiter").has_value());
    EXPECT_FALSE(baumfs::exists(ordner.path() / "zweiter"));
    EXPECT_TRUE(baumfs::is_empty(depot));
}

}  // namespace
