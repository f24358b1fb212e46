#pragma once
// The install tree of the repository (data/drive_c) laid into a test's home as its drive C:.
#include <filesystem>

namespace testsupport {

inline const std::filesystem::path kAusgelieferterBaum =
    std::filesystem::path(ZORVIK_SOURCE_DIR) / "data" / "drive_c";

// Copies `baum` (the repository's tree unless told otherwise) to `home`/drive_c.
inline void InstallationsbaumKopieren(const std::filesystem::path& home,
                                      const std::filesystem::path& baum = kAusgelieferterBaum) {
    std::filesystem::copy(baum, home / "drive_c", std::filesystem::copy_options::recursive);
}

}  // namespace testsupport
