#pragma once
// A fresh folder per test, removed again at the end, standing in for $ZORVIK_HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zorvik-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        for (auto& vorher : beforeRemoval_) vorher();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // fn runs when the folder goes, before it is removed (a borrowed install tree goes back).
    void BeforeRemoval(std::function<void()> fn) { beforeRemoval_.push_back(std::move(fn)); }

    // Writes a file (and its folders) directly, bypassing the code under test.
    std::filesystem::path Put(const std::filesystem::path& relative,
                              std::string_view content) const {
        const auto full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full;
    }
    std::filesystem::path MakeFolders(const std::filesystem::path& relative) const {
        std::filesystem::create_directories(path_ / relative);
        return path_ / relative;
    }

private:
    std::filesystem::path path_;
    std::vector<std::function<void()>> beforeRemoval_;
};

// The whole file; empty if it cannot be read. Read in one block: test code is built without
// optimisation, where a byte-by-byte read costs a second a megabyte under the sanitizers.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}
