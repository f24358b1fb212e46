#include "sim/com_link.h"

#include <system_error>
#include <unistd.h>

namespace sim {

namespace fs = std::filesystem;

ComLink::ComLink(const platform::HostEnv& env, int comPort, const std::string& target)
    : path_(env.DosDevicesFolder() / ("com" + std::to_string(comPort))), target_(target) {
    fs::create_directories(path_.parent_path());
    // Made under a temporary name and renamed, so an old link is replaced in one step.
    const fs::path temporary = path_.string() + ".new" + std::to_string(getpid());
    fs::remove(temporary);
    fs::create_symlink(target_, temporary);
    fs::rename(temporary, path_);
}

ComLink::~ComLink() {
    std::error_code error;
    if (fs::read_symlink(path_, error) == fs::path(target_) && !error) fs::remove(path_, error);
}

}  // namespace sim
