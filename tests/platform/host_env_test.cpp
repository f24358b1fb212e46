// Where the tool's home is: $ZORVIK_HOME, else ~/.zorvik, with drive C: below it.
#include "platform/host_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using platform::HostEnv;

// Changes the environment of the whole process, so the old values are kept and put back at the
// end.
TEST(HostEnvTest, HomeComesFromZorvikHomeElseFromTheUsersHome) {
    const char* savedZorvik = std::getenv("ZORVIK_HOME");
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // Copied before the first setenv, since changing the variable may invalidate the pointer that
    // getenv returned.
    const std::string savedZorvikHome = savedZorvik ? savedZorvik : "";
    ::setenv("ZORVIK_HOME", "/srv/zorvik", 1);
    EXPECT_EQ(HostEnv::FromEnvironment().Home(), std::filesystem::path("/srv/zorvik"));
    ::unsetenv("ZORVIK_HOME");
    ::setenv("HOME", "/home/tech", 1);
    EXPECT_EQ(HostEnv::FromEnvironment().Home(), std::filesystem::path("/home/tech/.zorvik"));
    EXPECT_EQ(HostEnv::FromEnvironment().DriveFolder('C'),
              std::filesystem::path("/home/tech/.zorvik/drive_c"));
    ::setenv("HOME", savedHome.c_str(), 1);
    // Skipped if the variable was unset or empty before; it then stays unset.
    if (!savedZorvikHome.empty()) ::setenv("ZORVIK_HOME", savedZorvikHome.c_str(), 1);
}

TEST(HostEnvTest, ARelativeHomeIsTakenFromTheCurrentFolderOnce) {
    const std::filesystem::path vorher = std::filesystem::current_path();
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    std::filesystem::current_path(tmp);
    // Built while the temporary folder is current and queried after the switch back, so a path
    // resolved late would point elsewhere. The detour through ".." has to vanish by normalizing.
    const HostEnv env("./zorvik_rel/../zorvik_rel");
    std::filesystem::current_path(vorher);
    EXPECT_EQ(env.Home(), (tmp / "zorvik_rel").lexically_normal());
    EXPECT_EQ(env.DriveFolder('C'), (tmp / "zorvik_rel" / "drive_c").lexically_normal());
}

}  // namespace
