#include "shell/outside_program.h"

#include <filesystem>

#include "platform/file_error.h"
#include "shell/application.h"
#include "ui/loop.h"

namespace shell {

namespace {

// How long one wait between two polls of the program's state lets the loop run.
constexpr std::int64_t kAbfrageMs = 10;

}  // namespace

std::int32_t ShellUndWarten(Anwendung& anwendung, std::vector<std::string> programmUndArgumente,
                            int /*fensterstil*/, bool ereignisse, const Programmstarter& starter,
                            const std::string& arbeitsordner) {
    if (programmUndArgumente.empty() || programmUndArgumente.front().empty()) {
        return platform::file_error::kInvalidArgument;
    }
    // By its path only: a relative name is taken from the current folder, never from PATH.
    std::filesystem::path programm = anwendung.HostPfad(programmUndArgumente.front());
    if (programm.is_relative()) programm = std::filesystem::absolute(programm);
    programmUndArgumente.front() = programm.string();

    std::filesystem::path ordner;
    if (!arbeitsordner.empty()) ordner = anwendung.HostPfad(arbeitsordner);

    std::function<void()> zwischen;
    if (ereignisse) zwischen = [&anwendung] { anwendung.Loop().WaitFor(kAbfrageMs); };
    const platform::ProgramResult ergebnis =
        starter ? starter(programmUndArgumente, ordner, zwischen)
                : platform::RunProgram(programmUndArgumente, zwischen, ordner);

    if (!ergebnis.started || ergebnis.errorNumber != 0) {
        // Not started, or started but not waited for: a failure, never a success.
        return ergebnis.errorNumber != 0 ? ergebnis.errorNumber
                                         : platform::file_error::kDeviceIoError;
    }
    return ergebnis.exitCode;
}

}  // namespace shell
