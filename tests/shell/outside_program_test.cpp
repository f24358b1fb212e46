// Starting an outside program: its exit code, the error number when it cannot be started or was
// not waited for, and which file a name stands for.
#include "shell/outside_program.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/process_runner.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

class OutsideProgramTest : public ShellTest {};

TEST_F(OutsideProgramTest, ShellUndWartenReturnsTheExitCodeOrTheFailure) {
    const std::int64_t vorher = Now();
    EXPECT_EQ(shell::ShellUndWarten(A(), {"C:\\Quorvell\\Zorvik_Service\\fehlt.exe"}, 4, true), 53);
    EXPECT_EQ(Now(), vorher);  // no wait at all
    EXPECT_EQ(shell::ShellUndWarten(A(), {"/bin/sh", "-c", "exit 2"}, 4, false), 2);
    EXPECT_EQ(shell::ShellUndWarten(A(), {"/bin/sh", "-c", "exit 0"}, 2, true), 0);

    // Started but not waited for: a failure, not the success 0.
    const auto nichtGewartet = [](const std::vector<std::string>&, const fs::path&,
                                  const std::function<void()>&) {
        return platform::ProgramResult{true, 0, 57};
    };
    EXPECT_EQ(shell::ShellUndWarten(A(), {"/bin/true"}, 4, true, nichtGewartet), 57);

    // A bare name is the file in the current folder, never one found on the search path.
    std::string gestartet;
    const auto merken = [&](const std::vector<std::string>& args, const fs::path&,
                            const std::function<void()>&) {
        gestartet = args.front();
        return platform::ProgramResult{false, 0, 53};
    };
    EXPECT_EQ(shell::ShellUndWarten(A(), {"true"}, 4, false, merken), 53);
    EXPECT_EQ(gestartet, (fs::current_path() / "true").string());
    shell::ShellUndWarten(A(), {"C:\\Quorvell\\Zorvik_Service\\qy_stam.exe"}, 4, false, merken);
    EXPECT_EQ(gestartet, (Wurzel() / "qy_stam.exe").string());
}

TEST_F(OutsideProgramTest, AWorkingFolderIsWhereTheProgramRuns) {
    const fs::path ordner = Wurzel() / "maschinendaten";
    const fs::path ausgabe = home.path() / "wo.txt";
    EXPECT_EQ(shell::ShellUndWarten(A(), {"/bin/sh", "-c", "pwd > \"$0\"", ausgabe.string()}, 4,
                                    true, {}, "C:\\Quorvell\\Zorvik_Service\\MASCHINENDATEN"),
              0);
    std::ifstream gelesen(ausgabe);
    std::string zeile;
    std::getline(gelesen, zeile);
    EXPECT_EQ(fs::path(zeile), ordner);
    // A folder that is not there starts nothing.
    EXPECT_EQ(shell::ShellUndWarten(A(), {"/bin/true"}, 4, false, {}, "C:\\fehlt"), 76);
}

}  // namespace
