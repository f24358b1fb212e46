#include "platform/settings_store.h"

#include "platform/host_files.h"
#include "platform/settings_ini.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string SafeFileName(std::string_view title) {
    std::string name;
    for (char c : title) {
        const auto b = static_cast<unsigned char>(c);
        const bool unsafe = b < 0x20 || b == 0x7F ||
                            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += unsafe ? '_' : c;
    }
    if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
    return name + ".ini";
}

// A settings file holds a handful of short values; anything larger is not ours.
constexpr std::size_t kSettingsFileBound = 256u << 10;

// The document in the file; a missing file is an empty document. A file that is no regular
// file or is too large reads as an error: the defaults are used and it is never replaced.
FileResult<IniDocument> Load(const fs::path& file) {
    auto bytes = ReadFileBytes(file, kSettingsFileBound);
    if (bytes.error.number == file_error::kFileNotFound ||
        bytes.error.number == file_error::kPathNotFound) {
        return {};
    }
    if (!bytes.ok()) return {{}, bytes.error};
    const std::string_view text(reinterpret_cast<const char*>(bytes.value.data()),
                                bytes.value.size());
    return {IniDocument::Parse(text), {}};
}

FileError Store(const fs::path& file, const IniDocument& document) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);  // a failure shows in the write below
    return WriteFileAtomic(file, document.Format());
}

}  // namespace

fs::path SettingsStore::FileFor(std::string_view app) const { return folder_ / SafeFileName(app); }

std::string SettingsStore::GetSetting(std::string_view app, std::string_view section,
                                      std::string_view key, std::string_view defaultValue) const {
    const auto loaded = Load(FileFor(app));
    const std::string* value = loaded.value.Find(section, key);
    return std::string(value != nullptr ? std::string_view(*value) : defaultValue);
}

FileError SettingsStore::SaveSetting(std::string_view app, std::string_view section,
                                     std::string_view key, std::string_view value) {
    const SettingValue one[] = {{key, value}};
    return SaveSettings(app, section, one);
}

FileError SettingsStore::SaveSettings(std::string_view app, std::string_view section,
                                      std::span<const SettingValue> values) {
    auto loaded = Load(FileFor(app));
    if (!loaded.ok()) return loaded.error;  // never replace a file we could not read
    for (const SettingValue& v : values) loaded.value.Set(section, v.key, v.value);
    return Store(FileFor(app), loaded.value);
}

FileError SettingsStore::DeleteSetting(std::string_view app, std::string_view section,
                                       std::string_view key) {
    auto loaded = Load(FileFor(app));
    if (!loaded.ok()) return loaded.error;
    if (!loaded.value.Remove(section, key)) return {};
    return Store(FileFor(app), loaded.value);
}

FileError SettingsStore::DeleteSetting(std::string_view app, std::string_view section) {
    auto loaded = Load(FileFor(app));
    if (!loaded.ok()) return loaded.error;
    if (!loaded.value.RemoveSection(section)) return {};
    return Store(FileFor(app), loaded.value);
}

}  // namespace platform
