#pragma once
// The machine-sim program started as a process of its own with ZORVIK_HOME set to a test's
// home, its output (both streams) in a file. It is ended when the object goes, at the latest.
// Real time: every wait here is bounded.
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

// Polls `cond` every 10 ms until it holds or `limit` has passed.
template <typename Cond>
bool WaitFor(Cond cond, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class SimProcess {
public:
    SimProcess(const std::filesystem::path& home, const std::vector<std::string>& args,
               const std::filesystem::path& output)
        : home_(home) {
        std::vector<std::string> env{"ZORVIK_HOME=" + home.string()};
        for (char** e = environ; *e; ++e) {
            if (std::string(*e).rfind("ZORVIK_HOME=", 0) != 0) env.emplace_back(*e);
        }
        std::vector<std::string> argv{ZORVIK_MACHINE_SIM};
        argv.insert(argv.end(), args.begin(), args.end());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int error = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr,
                                      Pointers(argv).data(), Pointers(env).data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) pid_ = -1;
    }
    ~SimProcess() {
        if (pid_ > 0 && !exitCode_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Running() { return Started() && !Exited(); }
    void Signal(int sig) {
        if (Started()) kill(pid_, sig);
    }
    // The exit code once it ended within the limit.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
        if (!Started()) return std::nullopt;
        WaitFor([&] { return Exited(); }, limit);
        return exitCode_;
    }
    // Asks it to end and waits until it has.
    void Stop() {
        if (!Running()) return;
        Signal(SIGTERM);
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_) exitCode_ = Code(status);
    }
    // Until it has linked its pseudo-terminal as COM `n` in the home (false if it ended first or
    // the limit passed).
    bool WaitForComLink(int n, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const std::filesystem::path link = home_ / "dosdevices" / ("com" + std::to_string(n));
        WaitFor([&] { return std::filesystem::is_symlink(link) || !Running(); }, limit);
        return std::filesystem::is_symlink(link) && Running();
    }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> pointers;
        for (auto& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers;
    }
    static int Code(int status) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool Exited() {
        if (exitCode_) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        exitCode_ = Code(status);
        return true;
    }

    std::filesystem::path home_;
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

}  // namespace testsupport
