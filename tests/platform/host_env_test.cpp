// Where the tool's home is: $ZORVIK_HOME, else ~/.zorvik, with drive C: below it.
#include "platform/host_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using platform::HostEnv;

TEST(HostEnvTest, HomeComesFromZorvikHomeElseFromTheUsersHome) {
    const char* savedZorvik = std::getenv("ZORVIK_HOME");
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string savedZorvikHome = savedZorvik ? savedZorvik : "";
    ::setenv("ZORVIK_HOME", "/srv/zorvik", 1);
    EXPECT_EQ(HostEnv::FromEnvironment().Home(), std::filesystem::path("/srv/zorvik"));
    ::unsetenv("ZORVIK_HOME");
    ::setenv("HOME", "/home/tech", 1);
    EXPECT_EQ(HostEnv::FromEnvironment().Home(), std::filesystem::path("/home/tech/.zorvik"));
    EXPECT_EQ(HostEnv::FromEnvironment().DriveFolder('C'),
              std::filesystem::path("/home/tech/.zorvik/drive_c"));
    ::setenv("HOME", savedHome.c_str(), 1);
    if (!savedZorvikHome.empty()) ::setenv("ZORVIK_HOME", savedZorvikHome.c_str(), 1);
}

}  // namespace
