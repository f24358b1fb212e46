#pragma once
// Starting an outside program and waiting for its end. The program is started from an argument
// list, never through a shell, so arguments with blanks or quotes arrive as they stand.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ProgramResult {
    bool started = false;
    std::int32_t exitCode = 0;  // a program ended by signal N reads as 128 + N, as in a shell
    int errorNumber = 0;        // when it did not start: 53 not found, 75 not executable,
                                // 5 an empty argument list

    // The classic result: the exit code, or the error number when the program did not start.
    std::int32_t Classic() const { return started ? exitCode : errorNumber; }
};

// Runs args[0] (looked up in PATH when it holds no "/") with args[1..] and waits for its end.
// With `betweenPolls` (the loop's DoEvents) the wait asks for the exit status without blocking
// and calls it between polls, so windows and timers run meanwhile; it must return now and then
// (the loop's timers see to that). Without it the wait blocks. If betweenPolls throws (the
// program ends), the outside program is left to run on. With `workingFolder` the program starts
// in that folder (a folder that cannot be entered: not started, 76); else in ours.
ProgramResult RunProgram(const std::vector<std::string>& args,
                         const std::function<void()>& betweenPolls = {},
                         const std::filesystem::path& workingFolder = {});

}  // namespace platform
