#pragma once
// Per-user settings by application title, section and key, every value a string, with the
// classic GetSetting/SaveSetting/DeleteSetting semantics: a missing value reads as the default.
//
// One file per application title, "<title>.ini" in the settings folder ($ZORVIK_HOME/settings),
// the title made safe as a file name (characters that cannot stand in one become "_"). The
// format is described in settings_ini.h. Every change rewrites the file atomically (temporary
// file, flush, rename), so a crash leaves the old or the new settings, never a torn file; a
// temporary file left behind by a crash is never read. A write that fails (a full disk, a folder
// that takes no file) returns its error and leaves the file as it was. Each call reads the file
// afresh, so two running copies of the tool see each other's changes. Sections and keys match
// regardless of letter case, as in the registry, and keep the case of their first saving.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/host_env.h"

namespace platform {

// One key and the value to store under it.
struct SettingValue {
    std::string_view key;
    std::string_view value;
};

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    static SettingsStore ForHome(const HostEnv& env) { return SettingsStore(env.SettingsFolder()); }

    std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    // Creates the settings folder when needed.
    FileError SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                          std::string_view value);
    // Several keys of one section in one write: all of them are stored, or none.
    FileError SaveSettings(std::string_view app, std::string_view section,
                           std::span<const SettingValue> values);
    // Removes one key, or a whole section; removing what is not there is no error.
    FileError DeleteSetting(std::string_view app, std::string_view section, std::string_view key);
    FileError DeleteSetting(std::string_view app, std::string_view section);

    std::filesystem::path FileFor(std::string_view app) const;

private:
    std::filesystem::path folder_;
};

}  // namespace platform
