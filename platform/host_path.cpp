#include "platform/host_path.h"

#include <cctype>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/case_fold.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits at separators, drops empty and "." components and applies ".." (never above the root).
std::vector<std::string> NormalisedComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// What is at `p` (a link itself, not what it points to); not_found when nothing is.
fs::file_type EntryType(const fs::path& p) {
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(p, ec).type();
    return ec ? fs::file_type::not_found : type;
}

// Whether `p` is a folder, through a link too, from what EntryType() found there: one look at
// the disk per component, the picture cycle resolves its paths every few seconds.
bool IsFolder(const fs::path& p, fs::file_type entry) {
    if (entry != fs::file_type::symlink) return entry == fs::file_type::directory;
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The entry of `folder` whose name equals `name` ignoring case, if any.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, const std::string& name) {
    const std::string wanted = FoldCase(name);
    std::optional<std::string> best;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (FoldCase(candidate) == wanted && (!best || candidate < *best))
            best = std::move(candidate);
    }
    return best;
}

fs::path ResolveBelow(fs::path base, const std::vector<std::string>& parts) {
    std::error_code ec;
    const auto folderOf = [](const fs::path& p) { return p.empty() ? fs::path(".") : p; };
    bool searching = fs::is_directory(folderOf(base), ec);
    for (const std::string& part : parts) {
        if (!searching) {
            base /= part;
            continue;
        }
        std::string name = part;
        fs::file_type entry = EntryType(folderOf(base) / part);
        if (entry == fs::file_type::not_found) {
            if (auto match = FindIgnoringCase(folderOf(base), part)) {
                name = std::move(*match);
                entry = EntryType(folderOf(base) / name);
            }
        }
        base /= name;
        searching = IsFolder(base, entry);
    }
    return base;
}

}  // namespace

fs::path HostPath(const HostEnv& env, std::string_view windowsPath) {
    if (!windowsPath.empty() && windowsPath.front() == '/') return fs::path(windowsPath);
    const bool hasDrive = windowsPath.size() >= 2 && windowsPath[1] == ':' &&
                          std::isalpha(static_cast<unsigned char>(windowsPath[0]));
    if (hasDrive) {
        return ResolveBelow(env.DriveFolder(windowsPath[0]),
                            NormalisedComponents(windowsPath.substr(2)));
    }
    if (!windowsPath.empty() && IsSeparator(windowsPath.front())) {
        return ResolveBelow(env.DriveFolder('C'), NormalisedComponents(windowsPath));
    }
    return ResolveBelow(fs::path(), NormalisedComponents(windowsPath));
}

}  // namespace platform
