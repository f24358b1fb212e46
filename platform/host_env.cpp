/*
 * Settles the home folder from the environment or the user's account and derives the drive folders
 * from it.
 */
#include "platform/host_env.h"

#include <cctype>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

std::filesystem::path UserHome() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/tmp";
}

}  // namespace

HostEnv::HostEnv(const std::filesystem::path& home) {
    std::error_code fehler;
    const std::filesystem::path absolut = std::filesystem::absolute(home, fehler);
    // Without a usable current folder the path stays as given; otherwise dots are removed by text
    // alone, so links are not resolved.
    home_ = fehler ? home : absolut.lexically_normal();
}

HostEnv HostEnv::FromEnvironment() {
    if (const char* home = std::getenv("ZORVIK_HOME"); home && *home) return HostEnv(home);
    return HostEnv(UserHome() / ".zorvik");
}

std::filesystem::path HostEnv::DriveFolder(char letter) const {
    // The cast matters because tolower is undefined for negative char values.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return home_ / (std::string("drive_") + lower);
}

}  // namespace platform
