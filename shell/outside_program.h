#pragma once
// Starting an outside program and waiting for its exit code.
//
// The program and its arguments come as a list (nothing parses command lines). The program's
// path is a system path ("C:\...\x.exe") or a host path; it is always started by that path,
// never looked up in a search path. With `ereignisse` the wait lets the message loop run
// (timers, the engine and other windows go on; it sleeps between polls instead of spinning),
// without it the user interface stands still until the program ends.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/process_runner.h"

namespace shell {

class Anwendung;

// How a program is run; the platform's runner unless a test passes another.
using Programmstarter = std::function<platform::ProgramResult(
    const std::vector<std::string>& argumente, const std::filesystem::path& arbeitsordner,
    const std::function<void()>& zwischenAbfragen)>;

// The exit code of the program; when it could not be started or not waited for, the error
// number of that failure (53 when the file does not exist), never 0. The window style of the
// system (4 normal without focus, 2 minimized) has no meaning here and is accepted for the
// callers' sake. With `arbeitsordner` (a system or host path) the program starts in that
// folder rather than in ours.
std::int32_t ShellUndWarten(Anwendung& anwendung, std::vector<std::string> programmUndArgumente,
                            int fensterstil, bool ereignisse, const Programmstarter& starter = {},
                            const std::string& arbeitsordner = {});

}  // namespace shell
