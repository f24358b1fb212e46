/*
 * Starts real programs through RunProgram and checks the exit code or error number, the arguments
 * as the child receives them, and the callback that runs while the child is alive.
 */
#include "platform/process_runner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "tests/platform/temp_folder.h"

namespace {

using platform::RunProgram;

TEST(ProcessRunnerTest, ReturnsTheExitCodeOrTheClassicErrorNumber) {
    TempFolder home;
    // The content is a valid script, so once the mode is 0644 the missing execute permission is
    // what stops it.
    const auto notExecutable = home.Put("tool.exe", "#!/bin/sh\nexit 0\n");
    ::chmod(notExecutable.c_str(), 0644);
    // Classic() puts exit codes and start errors into one number, so started is checked as well to
    // tell them apart. A child killed by signal 9 reports 128 + 9 = 137, as a shell would.
    const struct {
        std::vector<std::string> args;
        std::int32_t classic;
        bool started;
    } cases[] = {
        {{"sh", "-c", "exit 3"}, 3, true},
        {{"sh", "-c", "exit 0"}, 0, true},
        {{"sh", "-c", "kill -9 $$"}, 128 + 9, true},
        {{"zorvik-no-such-program"}, platform::file_error::kFileNotFound, false},
        {{(home.path() / "missing" / "coffread.exe").string()},
         platform::file_error::kFileNotFound,
         false},
        {{notExecutable.string()}, platform::file_error::kPathFileAccess, false},
        {{}, platform::file_error::kInvalidArgument, false},
    };
    for (const auto& c : cases) {
        const auto result = RunProgram(c.args);
        EXPECT_EQ(result.Classic(), c.classic) << (c.args.empty() ? "" : c.args.back());
        EXPECT_EQ(result.started, c.started) << (c.args.empty() ? "" : c.args.back());
    }
}

TEST(ProcessRunnerTest, ArgumentsArriveUnchanged) {
    TempFolder home;
    const auto out = home.path() / "argument.txt";
    const std::string tricky = "a b  \"c\" 'd' $HOME `x` ; | > \\ *";
    // The second "sh" fills $0, which makes the tricky text $1 and the output path $2. printf '%s'
    // adds no line break, so the file must equal the text exactly.
    const auto result =
        RunProgram({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out.string()});
    ASSERT_EQ(result.Classic(), 0);
    EXPECT_EQ(ReadText(out), tricky);
}

TEST(ProcessRunnerTest, TheLoopRunsWhileTheProgramDoes) {
    int turns = 0;
    const auto result = RunProgram({"sh", "-c", "sleep 0.2; exit 4"}, [&] {
        ++turns;
        ::usleep(1000);
    });
    EXPECT_EQ(result.Classic(), 4);
    // The number of turns depends on scheduling, so the test asks just for one or more.
    EXPECT_GT(turns, 0);
}

}  // namespace
