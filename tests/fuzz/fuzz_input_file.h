#pragma once
// A file in the temporary folder that a fuzz target writes each input to, for readers that take
// a path: one per run (named by the process), removed when the run ends.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzztest {

class InputFile {
public:
    explicit InputFile(const std::string& target)
        : path_(std::filesystem::temp_directory_path() /
                (target + "_" + std::to_string(::getpid()) + ".txt")) {}
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace fuzztest
