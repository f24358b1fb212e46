/*
 * Turns a host path into a drive-letter path by taking the first drive folder, from a to z, that
 * contains it.
 */
#include "qtview/windows_path.h"

#include <cctype>

namespace qtview {

std::string WindowsPathOf(const platform::HostEnv& env, const std::filesystem::path& hostPath) {
    const std::filesystem::path path = hostPath.lexically_normal();
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::filesystem::path drive = env.DriveFolder(letter).lexically_normal();
        const std::filesystem::path rel = path.lexically_relative(drive);
        // Empty means no relative path exists; a leading ".." means the file lies outside this
        // drive folder.
        if (rel.empty() || *rel.begin() == "..") continue;
        std::string out(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
        out += ":";
        for (const auto& part : rel) {
            if (part == "." || part.empty()) continue;
            out += "\\";
            out += part.string();
        }
        // The drive folder itself yields only "C:", which becomes the root "C:\".
        if (out.size() == 2) out += "\\";
        return out;
    }
    return path.string();
}

}  // namespace qtview
