#pragma once
// The install tree of the repository (data/drive_c) laid into a test's home as its drive C:.
//
// Creating the tree's thirteen hundred files, and removing them again, costs the kernel more than
// most tests' own work, and one test program lays the tree hundreds of times (each case of the
// close sweep, every test of a sanitizer shard). So a copy of the repository's tree is not removed
// with its home: the next home of the program takes it over (a rename), after whatever a test
// changed in it is put back as the repository has it. Up to two trees are kept, as a test may have
// two homes at once (the close sweep's search for waits beside the case it checks). A file counts as unchanged while its kind,
// size, permissions, link count, inode (a file replaced by a rename has another) and
// modification time are those it was laid with: the copy carries a fixed time of long ago, and
// any write sets the time to now. Most tests change nothing in the tree, so its folders are
// watched (inotify) while a test has it: a tree whose watches saw nothing is taken over without
// looking at its files at all, and in one that changed only the folders the watches saw change
// are looked at.
//
// Between the test programs of one run the trees go through a depot, when ZORVIK_TEST_TREES names
// a folder on the homes' file system (scripts/test sets it): a program that ends leaves its kept
// trees there, put back as the repository has them, and a program's first home takes one over
// instead of laying a copy of its own. Laying a tree and removing it again cost a program that
// runs a few short tests more processor time than its tests.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/inotify.h>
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
        if (ordner_.empty() || ::getpid() != eigner_) return;
        if (const std::filesystem::path depot = Depot(); !depot.empty()) {
            for (Abgelegt& abgelegt : abgelegt_)
                InsDepot(depot, abgelegt.pfad, abgelegt.gelegt);
        }
        std::error_code ec;
        std::filesystem::remove_all(ordner_, ec);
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

    // The inotify instance that watches the folders of one tree (see Beobachten); it goes with
    // the tree.
    struct Waechter {
        int fd = -1;
        std::map<int, std::string> ordner;  // each watch's folder, within the tree ("" the top)
        Waechter() = default;
        Waechter(const Waechter&) = delete;
        Waechter& operator=(const Waechter&) = delete;
        ~Waechter() {
            if (fd >= 0) ::close(fd);
        }
    };
    // A tree as it was laid: its entries, and what watches it (null without inotify). Shared,
    // since the home carries it in its removal step, a copyable function.
    struct Gelegt {
        Verzeichnis verzeichnis;
        std::shared_ptr<const Waechter> waechter;
    };

    // Lays the tree into `ziel` (which must not exist yet); gives what was laid.
    Gelegt Legen(const std::filesystem::path& ziel) {
        if (!abgelegt_.empty()) {
            const std::filesystem::path genommen = std::move(abgelegt_.back().pfad);
            Gelegt gelegt = std::move(abgelegt_.back().gelegt);
            abgelegt_.pop_back();
            std::error_code ec;
            std::filesystem::rename(genommen, ziel, ec);
            if (!ec && Zuruecksetzen(ziel, gelegt)) return gelegt;
            std::filesystem::remove_all(ec ? genommen : ziel, ec);
        }
        if (const std::filesystem::path depot = Depot(); !depot.empty()) {
            if (std::optional<Gelegt> gelegt = AusDemDepot(depot, ziel)) return std::move(*gelegt);
        }
        std::filesystem::copy(kAusgelieferterBaum, ziel, std::filesystem::copy_options::recursive);
        Verzeichnis laid;
        for (const auto& eintrag : std::filesystem::recursive_directory_iterator(ziel)) {
            std::string relativ = eintrag.path().lexically_relative(ziel).string();
            if (!eintrag.is_directory()) FesteZeitSetzen(eintrag.path());
            laid[std::move(relativ)] = StempelVon(eintrag.path());
        }
        return {std::move(laid), Beobachten(ziel)};
    }

    // Takes a tree back whose home goes; one beyond those kept goes with its home.
    void Zuruecknehmen(const std::filesystem::path& baum, Gelegt gelegt) {
        if (abgelegt_.size() >= kHoechstensAbgelegt || gelegt.verzeichnis.empty()) return;
        if (ordner_.empty()) {
            std::string muster =
                (std::filesystem::temp_directory_path() / "zorvik-tree-XXXXXX").string();
            if (!::mkdtemp(muster.data())) return;
            ordner_ = muster;
        }
        std::filesystem::path ablage = ordner_ / ("drive_c" + std::to_string(naechsteAblage_++));
        std::error_code ec;
        std::filesystem::rename(baum, ablage, ec);
        if (ec) return;
        abgelegt_.push_back({std::move(ablage), std::move(gelegt)});
    }

    // The depot's folder from ZORVIK_TEST_TREES; empty without one.
    static std::filesystem::path Depot() {
        const char* depot = std::getenv("ZORVIK_TEST_TREES");
        return depot == nullptr ? std::filesystem::path() : std::filesystem::path(depot);
    }

    // Puts the tree at `baum` back as the repository has it and leaves it in `depot` for another
    // program; false (the tree stays where it is) when that failed or the depot is full.
    static bool InsDepot(const std::filesystem::path& depot, const std::filesystem::path& baum,
                         Gelegt& gelegt) {
        std::error_code ec;
        std::filesystem::create_directories(depot, ec);
        if (ec || !Zuruecksetzen(baum, gelegt)) return false;
        std::size_t liegend = 0;
        for (std::filesystem::directory_iterator it(depot, ec), ende; !ec && it != ende;
             it.increment(ec))
            ++liegend;
        if (ec || liegend >= kHoechstensImDepot) return false;
        static int naechster = 0;
        const std::filesystem::path ablage =
            depot / ("drive_c-" + std::to_string(::getpid()) + "-" + std::to_string(naechster++));
        std::filesystem::rename(baum, ablage, ec);
        return !ec;
    }

    // Takes a tree out of `depot` as `ziel` (which must not exist yet); nullopt when the depot
    // holds none, or none as it was left there.
    static std::optional<Gelegt> AusDemDepot(const std::filesystem::path& depot,
                                             const std::filesystem::path& ziel) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(depot, ec), ende; !ec && it != ende;
             it.increment(ec)) {
            std::error_code genommen;
            std::filesystem::rename(it->path(), ziel, genommen);
            if (genommen) continue;  // another program was quicker
            Gelegt gelegt;
            if (WieAbgelegtVerzeichnen(ziel, gelegt.verzeichnis)) {
                gelegt.waechter = Beobachten(ziel);
                return gelegt;
            }
            std::filesystem::remove_all(ziel, genommen);
            return std::nullopt;
        }
        return std::nullopt;
    }

private:
    Baumvorrat() = default;

    static constexpr std::int64_t kFesteZeitS = 1000000000;  // September 2001
    // Each kept tree holds an inotify instance, of which all programs of a user share 128.
    static constexpr std::size_t kHoechstensAbgelegt = 2;
    // Trees in the depot at most: about one for each program that runs beside the others
    // (13 MB each, in the run's temporary folder).
    static constexpr std::size_t kHoechstensImDepot = 12;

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

    // Puts back what a test changed in the tree at `baum`, as its watches saw it (the whole tree
    // when they cannot tell, or when that failed); false if the tree could not be put back.
    static bool Zuruecksetzen(const std::filesystem::path& baum, Gelegt& gelegt) {
        const std::optional<std::set<std::string>> geaendert =
            GeaenderteOrdner(gelegt.waechter.get());
        if (geaendert && geaendert->empty()) return true;
        bool ordnerGelegt = false;
        if (!(geaendert && OrdnerAusbessern(baum, *geaendert, gelegt.verzeichnis, ordnerGelegt)) &&
            !Ausbessern(baum, gelegt.verzeichnis, ordnerGelegt))
            return false;
        // A folder laid anew has no watch yet; the others keep theirs.
        if (ordnerGelegt || !Vergessen(gelegt.waechter.get())) gelegt.waechter = Beobachten(baum);
        return true;
    }

    // Notes each entry of a tree from the depot; false unless every file still carries the fixed
    // time it was laid with (a file written since has the time of its writing).
    static bool WieAbgelegtVerzeichnen(const std::filesystem::path& baum,
                                       Verzeichnis& verzeichnis) {
        std::error_code ec;
        const std::size_t vorn = baum.string().size() + 1;
        for (std::filesystem::recursive_directory_iterator it(baum, ec), ende; !ec && it != ende;
             it.increment(ec)) {
            const Stempel stempel = StempelVon(it->path());
            if (stempel.art == 0) return false;
            if (!S_ISDIR(stempel.art) && stempel.zeitNs != kFesteZeitS * 1000000000) return false;
            verzeichnis[it->path().string().substr(vorn)] = stempel;
        }
        return !ec && !verzeichnis.empty();
    }

    // What a test may do to the tree: create, write, change the attributes (times included) of,
    // remove or move away anything in one of its folders. Reading is not watched, nor the move of
    // the tree itself between its home and the keeping folder.
    static constexpr std::uint32_t kAenderungen =
        IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO;

    // Watches every folder of `baum` from now on, with no change seen yet; null without inotify
    // (every tree taken over is then looked at file by file).
    static std::shared_ptr<const Waechter> Beobachten(const std::filesystem::path& baum) {
        auto waechter = std::make_shared<Waechter>();
        waechter->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (waechter->fd < 0) return nullptr;
        const auto beobachtet = [&](const std::filesystem::path& ordner) {
            const int wd = ::inotify_add_watch(waechter->fd, ordner.c_str(), kAenderungen);
            if (wd < 0) return false;
            waechter->ordner[wd] = ordner == baum ? "" : ordner.lexically_relative(baum).string();
            return true;
        };
        std::error_code ec;
        bool alle = beobachtet(baum);
        for (std::filesystem::recursive_directory_iterator it(baum, ec), ende;
             alle && !ec && it != ende; it.increment(ec)) {
            if (it->is_directory(ec)) alle = beobachtet(it->path());
        }
        if (!alle || ec) return nullptr;
        return waechter;
    }

    // The folders (within the tree) in which the watches saw a change since the tree was laid
    // or mended, none when nothing changed; nullopt when they cannot tell (no watches, an
    // overflow of their queue, a watch of a folder unknown).
    static std::optional<std::set<std::string>> GeaenderteOrdner(const Waechter* waechter) {
        if (waechter == nullptr) return std::nullopt;
        std::set<std::string> ordner;
        alignas(inotify_event) char puffer[4096];
        for (;;) {
            const ssize_t gelesen = ::read(waechter->fd, puffer, sizeof puffer);
            if (gelesen < 0) {
                if (errno == EAGAIN) return ordner;
                return std::nullopt;
            }
            for (ssize_t i = 0; i < gelesen;) {
                const auto* ereignis = reinterpret_cast<const inotify_event*>(puffer + i);
                i += static_cast<ssize_t>(sizeof(inotify_event) + ereignis->len);
                if (ereignis->mask & IN_Q_OVERFLOW) return std::nullopt;
                if (ereignis->mask & IN_IGNORED) continue;  // its folder went: the parent saw it
                const auto it = waechter->ordner.find(ereignis->wd);
                if (it == waechter->ordner.end()) return std::nullopt;
                ordner.insert(it->second);
            }
        }
    }

    // Drops what the watches saw (the test's changes and their mending); false without watches.
    static bool Vergessen(const Waechter* waechter) {
        if (waechter == nullptr) return false;
        alignas(inotify_event) char puffer[4096];
        while (::read(waechter->fd, puffer, sizeof puffer) > 0) {
        }
        return errno == EAGAIN;
    }

    // Whether the entry at `pfad` is the one laid at `relativ`.
    static bool WieGelegt(const Verzeichnis& verzeichnis, const std::string& relativ,
                          const std::filesystem::path& pfad) {
        const auto bekannt = verzeichnis.find(relativ);
        return bekannt != verzeichnis.end() && bekannt->second == StempelVon(pfad);
    }

    // Removes what a test added or replaced; false if that failed.
    static bool Entfernen(const std::vector<std::filesystem::path>& fremd) {
        std::error_code ec;
        for (const auto& pfad : fremd) {
            std::filesystem::remove_all(pfad, ec);
            if (ec) return false;
        }
        return true;
    }

    // Puts back what a test changed, added or removed; false if that failed somewhere.
    // `ordnerGelegt` tells whether a folder had to be laid anew.
    static bool Ausbessern(const std::filesystem::path& baum, Verzeichnis& verzeichnis,
                           bool& ordnerGelegt) {
        std::error_code ec;
        std::set<std::string> gesehen;
        std::vector<std::filesystem::path> fremd;
        for (std::filesystem::recursive_directory_iterator it(baum, ec), ende; !ec && it != ende;
             it.increment(ec)) {
            const std::string relativ = it->path().lexically_relative(baum).string();
            if (!WieGelegt(verzeichnis, relativ, it->path())) {
                fremd.push_back(it->path());
                it.disable_recursion_pending();
                continue;
            }
            gesehen.insert(relativ);
        }
        if (ec || !Entfernen(fremd)) return false;
        // Folders come before what they hold: a path sorts before every longer one it begins.
        for (auto& [relativ, stempel] : verzeichnis) {
            if (gesehen.count(relativ)) continue;
            if (!Wiederherstellen(baum, relativ, stempel)) return false;
            if (S_ISDIR(stempel.art)) ordnerGelegt = true;
        }
        return true;
    }

    // Ausbessern for the folders in `geaendert` only (each with what it holds directly, and
    // what it held when laid with all below it); false if that failed or a folder is not the
    // one laid.
    static bool OrdnerAusbessern(const std::filesystem::path& baum,
                                 const std::set<std::string>& geaendert, Verzeichnis& verzeichnis,
                                 bool& ordnerGelegt) {
        std::error_code ec;
        std::vector<std::string> neuGelegt;  // folders laid anew with all they hold
        const auto darunter = [](const std::string& pfad, const std::string& ordner) {
            return ordner.empty() ||
                   (pfad.size() > ordner.size() && pfad.compare(0, ordner.size(), ordner) == 0 &&
                    pfad[ordner.size()] == '/');
        };
        const auto inNeuGelegtem = [&](const std::string& pfad) {
            for (const std::string& ordner : neuGelegt)
                if (pfad == ordner || darunter(pfad, ordner)) return true;
            return false;
        };
        // Folders come before the folders in them: a path sorts before every longer one it begins.
        for (const std::string& ordner : geaendert) {
            if (!ordner.empty() && inNeuGelegtem(ordner)) continue;
            const std::filesystem::path pfad = ordner.empty() ? baum : baum / ordner;
            if (!ordner.empty() && !WieGelegt(verzeichnis, ordner, pfad)) return false;
            std::set<std::string> gesehen;
            std::vector<std::filesystem::path> fremd;
            for (std::filesystem::directory_iterator it(pfad, ec), ende; !ec && it != ende;
                 it.increment(ec)) {
                const std::string relativ = it->path().lexically_relative(baum).string();
                if (WieGelegt(verzeichnis, relativ, it->path())) {
                    gesehen.insert(relativ);
                } else {
                    fremd.push_back(it->path());
                }
            }
            if (ec || !Entfernen(fremd)) return false;
            const std::string vorn = ordner.empty() ? "" : ordner + "/";
            for (auto it = verzeichnis.lower_bound(vorn);
                 it != verzeichnis.end() && darunter(it->first, ordner); ++it) {
                auto& [relativ, stempel] = *it;
                const bool direkt = relativ.find('/', vorn.size()) == std::string::npos;
                if (direkt ? gesehen.count(relativ) != 0 : !inNeuGelegtem(relativ)) continue;
                if (!Wiederherstellen(baum, relativ, stempel)) return false;
                if (S_ISDIR(stempel.art)) {
                    neuGelegt.push_back(relativ);
                    ordnerGelegt = true;
                }
            }
        }
        return true;
    }

    // Lays one entry anew as the repository has it (a folder without what it holds).
    static bool Wiederherstellen(const std::filesystem::path& baum, const std::string& relativ,
                                 Stempel& stempel) {
        std::error_code ec;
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
        return true;
    }

    const pid_t eigner_ = ::getpid();
    std::filesystem::path ordner_;  // the program's folder beside the homes (same file system)
    // The trees kept, each in a folder of its own in `ordner_`.
    struct Abgelegt {
        std::filesystem::path pfad;
        Gelegt gelegt;
    };
    std::vector<Abgelegt> abgelegt_;
    int naechsteAblage_ = 0;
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
    home.BeforeRemoval([ziel, gelegt = Baumvorrat::DesProgramms().Legen(ziel)]() mutable {
        Baumvorrat::DesProgramms().Zuruecknehmen(ziel, std::move(gelegt));
    });
}

}  // namespace testsupport
