#pragma once
// The install tree of the repository (data/drive_c) laid into a test's home as its drive C:.
//
// Creating the tree's thirteen hundred files, and removing them again, costs the kernel more than
// most tests' own work, and one test program lays the tree hundreds of times (each case of the
// close sweep, every test of a sanitizer shard). So a copy of the repository's tree is not removed
// with its home: the next home of the program takes it over (a rename), after whatever a test
// changed in it is put back as the repository has it. A file counts as unchanged while its kind,
// size, permissions, link count, inode (a file replaced by a rename has another) and
// modification time are those it was laid with: the copy carries a fixed time of long ago, and
// any write sets the time to now.
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace testsupport {

inline const std::filesystem::path kAusgelieferterBaum =
    std::filesystem::path(ZORVIK_SOURCE_DIR) / "data" / "drive_c";

// The repository's tree, kept between the homes of one test program.
class Baumvorrat {
public:
    static Baumvorrat& DesProgramms() {
        static Baumvorrat vorrat;
        return vorrat;
    }
    ~Baumvorrat() {
        // Not in a child the program forked: the folder is the parent's.
        std::error_code ec;
        if (!ordner_.empty() && ::getpid() == eigner_) std::filesystem::remove_all(ordner_, ec);
    }

    // Each entry as it was laid, by its path within the tree.
    struct Stempel {
        mode_t art = 0;  // kind and permissions
        off_t groesse = 0;
        nlink_t links = 0;
        ino_t inode = 0;
        std::int64_t zeitNs = 0;
        bool operator==(const Stempel&) const = default;
    };
    using Verzeichnis = std::map<std::string, Stempel>;

    // Lays the tree into `ziel` (which must not exist yet); gives what was laid.
    Verzeichnis Legen(const std::filesystem::path& ziel) {
        if (!ablage_.empty()) {
            std::error_code ec;
            std::filesystem::rename(ablage_, ziel, ec);
            const std::filesystem::path genommen = std::exchange(ablage_, {});
            Verzeichnis verzeichnis = std::exchange(verzeichnis_, {});
            if (!ec && Ausbessern(ziel, verzeichnis)) return verzeichnis;
            std::filesystem::remove_all(ec ? genommen : ziel, ec);
        }
        std::filesystem::copy(kAusgelieferterBaum, ziel, std::filesystem::copy_options::recursive);
        Verzeichnis laid;
        for (const auto& eintrag : std::filesystem::recursive_directory_iterator(ziel)) {
            std::string relativ = eintrag.path().lexically_relative(ziel).string();
            if (!eintrag.is_directory()) FesteZeitSetzen(eintrag.path());
            laid[std::move(relativ)] = StempelVon(eintrag.path());
        }
        return laid;
    }

    // Takes a tree back whose home goes; a second one goes with its home.
    void Zuruecknehmen(const std::filesystem::path& baum, Verzeichnis verzeichnis) {
        if (!ablage_.empty() || verzeichnis.empty()) return;
        if (ordner_.empty()) {
            std::string muster =
                (std::filesystem::temp_directory_path() / "zorvik-tree-XXXXXX").string();
            if (!::mkdtemp(muster.data())) return;
            ordner_ = muster;
        }
        std::error_code ec;
        std::filesystem::rename(baum, ordner_ / "drive_c", ec);
        if (ec) return;
        ablage_ = ordner_ / "drive_c";
        verzeichnis_ = std::move(verzeichnis);
    }

private:
    Baumvorrat() = default;

    static constexpr std::int64_t kFesteZeitS = 1000000000;  // September 2001

    static void FesteZeitSetzen(const std::filesystem::path& pfad) {
        const timespec zeiten[2] = {{kFesteZeitS, 0}, {kFesteZeitS, 0}};
        ::utimensat(AT_FDCWD, pfad.c_str(), zeiten, AT_SYMLINK_NOFOLLOW);
    }
    static Stempel StempelVon(const std::filesystem::path& pfad) {
        struct stat st {};
        if (::lstat(pfad.c_str(), &st) != 0) return {};
        Stempel s{st.st_mode, st.st_size, st.st_nlink, st.st_ino, 0};
        // A folder's size, links and time follow what is in it; its kind and permissions count.
        if (S_ISDIR(st.st_mode)) return {st.st_mode, 0, 0, st.st_ino, 0};
        s.zeitNs = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
        return s;
    }

    // Puts back what a test changed, added or removed; false if that failed somewhere.
    static bool Ausbessern(const std::filesystem::path& baum, Verzeichnis& verzeichnis) {
        std::error_code ec;
        std::set<std::string> gesehen;
        std::vector<std::filesystem::path> fremd;
        for (std::filesystem::recursive_directory_iterator it(baum, ec), ende; !ec && it != ende;
             it.increment(ec)) {
            const std::string relativ = it->path().lexically_relative(baum).string();
            const auto bekannt = verzeichnis.find(relativ);
            if (bekannt == verzeichnis.end() || !(bekannt->second == StempelVon(it->path()))) {
                fremd.push_back(it->path());
                it.disable_recursion_pending();
                continue;
            }
            gesehen.insert(relativ);
        }
        if (ec) return false;
        for (const auto& pfad : fremd) {
            std::filesystem::remove_all(pfad, ec);
            if (ec) return false;
        }
        // Folders come before what they hold: a path sorts before every longer one it begins.
        for (auto& [relativ, stempel] : verzeichnis) {
            if (gesehen.count(relativ)) continue;
            const std::filesystem::path quelle = kAusgelieferterBaum / relativ;
            const std::filesystem::path ziel = baum / relativ;
            if (S_ISDIR(stempel.art)) {
                std::filesystem::create_directory(ziel, quelle, ec);
            } else {
                std::filesystem::copy_file(quelle, ziel, ec);
                if (!ec) FesteZeitSetzen(ziel);
            }
            if (ec) return false;
            stempel = StempelVon(ziel);
        }
        return true;
    }

    const pid_t eigner_ = ::getpid();
    std::filesystem::path ordner_;  // the program's folder beside the homes (same file system)
    std::filesystem::path ablage_;  // the tree kept, empty while none is
    Verzeichnis verzeichnis_;
};

// Copies `baum` (the repository's tree unless told otherwise) to `home`/drive_c, a fresh copy
// (a home that is no TempFolder, as the benchmarks' own).
inline void InstallationsbaumKopieren(const std::filesystem::path& home,
                                      const std::filesystem::path& baum = kAusgelieferterBaum) {
    std::filesystem::copy(baum, home / "drive_c", std::filesystem::copy_options::recursive);
}

// Lays `baum` (the repository's tree unless told otherwise) into `home` as drive_c.
inline void InstallationsbaumKopieren(TempFolder& home,
                                      const std::filesystem::path& baum = kAusgelieferterBaum) {
    const std::filesystem::path ziel = home.path() / "drive_c";
    if (baum != kAusgelieferterBaum) return InstallationsbaumKopieren(home.path(), baum);
    home.BeforeRemoval([ziel, verzeichnis = Baumvorrat::DesProgramms().Legen(ziel)]() mutable {
        Baumvorrat::DesProgramms().Zuruecknehmen(ziel, std::move(verzeichnis));
    });
}

}  // namespace testsupport
