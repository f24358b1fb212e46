#include "platform/process_runner.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/file_error.h"

extern char** environ;

namespace platform {

namespace {

int StartErrorNumber(int err) {
    return err == ENOENT || err == ENOTDIR ? file_error::kFileNotFound
                                           : file_error::kPathFileAccess;
}

std::int32_t ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 0;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& args,
                         const std::function<void()>& betweenPolls) {
    if (args.empty()) return {false, 0, file_error::kInvalidArgument};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (err != 0) return {false, 0, StartErrorNumber(err)};

    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, betweenPolls ? WNOHANG : 0);
        if (done == pid) break;
        // Waiting failed (the child is not ours to reap any more): the exit code is unknown, which
        // must never read as success.
        if (done < 0 && errno != EINTR) return {true, 0, 57};
        if (done == 0) betweenPolls();
    }
    return {true, ExitCodeOf(status), 0};
}

}  // namespace platform
