/*
 * Launches a program with posix_spawnp and reaps it with waitpid, blocking or polling. Bad
 * arguments, a missing folder and a failed spawn all return before the wait loop, with started
 * false and an error number.
 */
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

// exit(3) gives 3; death by SIGKILL, signal 9, gives 128 + 9 = 137.
std::int32_t ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 0;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& args,
                         const std::function<void()>& betweenPolls,
                         const std::filesystem::path& workingFolder) {
    if (args.empty()) return {false, 0, file_error::kInvalidArgument};
    std::error_code ec;
    // Checked before the spawn, whose ENOENT would otherwise read as a missing program.
    if (!workingFolder.empty() && !std::filesystem::is_directory(workingFolder, ec)) {
        return {false, 0, file_error::kPathNotFound};
    }
    std::vector<char*> argv;
    // The pointers borrow from args, which must stay unchanged until the spawn returns.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // A relative program path is taken from our folder, also when the program starts in another.
    std::string program = args.front();
    // The child changes folder before it executes, so from /a "bin/x" becomes "/a/bin/x"; a bare
    // name stays bare for the PATH search. argv[0] keeps the given spelling.
    if (!workingFolder.empty() && program.find('/') != std::string::npos &&
        std::filesystem::path(program).is_relative()) {
        program = std::filesystem::absolute(program, ec).string();
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (!workingFolder.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return {false, 0, StartErrorNumber(err)};

    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, betweenPolls ? WNOHANG : 0);
        if (done == pid) break;
        // Waiting failed (the child is not ours to reap any more): the exit code is unknown, which
        // must never read as success.
        if (done < 0 && errno != EINTR) return {true, 0, 57};
        // Zero comes only with WNOHANG, so an empty betweenPolls is never called.
        if (done == 0) betweenPolls();
    }
    return {true, ExitCodeOf(status), 0};
}

}  // namespace platform
