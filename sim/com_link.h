#pragma once
// The COM-port link that makes the tool find the simulated machine: the tool opens port N
// through $ZORVIK_HOME/dosdevices/comN.
#include <filesystem>
#include <string>

#include "platform/host_env.h"

namespace sim {

// Creates (or replaces) the link for the lifetime of the object; on destruction it removes the
// link if it still points where this object put it, so a link made by someone else survives.
class ComLink {
public:
    // Throws std::filesystem::filesystem_error.
    ComLink(const platform::HostEnv& env, int comPort, const std::string& target);
    ~ComLink();
    ComLink(const ComLink&) = delete;
    ComLink& operator=(const ComLink&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string target_;
};

}  // namespace sim
