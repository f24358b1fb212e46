#include "platform/settings_store.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "platform/host_files.h"
#include "platform/settings_ini.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string SafeFileName(std::string_view title) {
    std::string name;
    for (char c : title) {
        const auto b = static_cast<unsigned char>(c);
        const bool unsafe = b < 0x20 || b == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += unsafe ? '_' : c;
    }
    if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
    return name + ".ini";
}

IniSection* FindSection(IniDocument& document, std::string_view name) {
    auto it = std::find_if(document.begin(), document.end(),
                           [&](const IniSection& s) { return EqualsIgnoreCase(s.name, name); });
    return it == document.end() ? nullptr : &*it;
}

// Merges repeated sections and keys (a hand-edited file may have them): the first spelling
// keeps its place, the last value wins.
IniDocument Normalised(IniDocument parsed) {
    IniDocument document;
    for (IniSection& section : parsed) {
        IniSection* target = FindSection(document, section.name);
        if (!target) {
            document.push_back({std::move(section.name), {}});
            target = &document.back();
        }
        for (auto& [key, value] : section.entries) {
            auto it = std::find_if(target->entries.begin(), target->entries.end(),
                                   [&](const auto& e) { return EqualsIgnoreCase(e.first, key); });
            if (it != target->entries.end()) {
                it->second = std::move(value);
            } else {
                target->entries.emplace_back(std::move(key), std::move(value));
            }
        }
    }
    return document;
}

// The document in the file; a missing file is an empty document.
FileResult<IniDocument> Load(const fs::path& file) {
    auto bytes = ReadFileBytes(file);
    if (bytes.error.number == file_error::kFileNotFound || bytes.error.number == file_error::kPathNotFound) {
        return {};
    }
    if (!bytes.ok()) return {{}, bytes.error};
    const std::string_view text(reinterpret_cast<const char*>(bytes.value.data()), bytes.value.size());
    return {Normalised(ParseIni(text)), {}};
}

FileError Store(const fs::path& file, const IniDocument& document) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);  // a failure shows in the write below
    return WriteFileAtomic(file, FormatIni(document));
}

}  // namespace

fs::path SettingsStore::FileFor(std::string_view app) const { return folder_ / SafeFileName(app); }

std::string SettingsStore::GetSetting(std::string_view app, std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
    auto loaded = Load(FileFor(app));
    if (IniSection* s = FindSection(loaded.value, section)) {
        for (const auto& [k, v] : s->entries) {
            if (EqualsIgnoreCase(k, key)) return v;
        }
    }
    return std::string(defaultValue);
}

FileError SettingsStore::SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                                     std::string_view value) {
    auto loaded = Load(FileFor(app));
    if (!loaded.ok()) return loaded.error;  // never replace a file we could not read
    IniSection* s = FindSection(loaded.value, section);
    if (!s) {
        loaded.value.push_back({std::string(section), {}});
        s = &loaded.value.back();
    }
    auto it = std::find_if(s->entries.begin(), s->entries.end(),
                           [&](const auto& e) { return EqualsIgnoreCase(e.first, key); });
    if (it != s->entries.end()) {
        it->second = std::string(value);
    } else {
        s->entries.emplace_back(std::string(key), std::string(value));
    }
    return Store(FileFor(app), loaded.value);
}

FileError SettingsStore::DeleteSetting(std::string_view app, std::string_view section, std::string_view key) {
    auto loaded = Load(FileFor(app));
    if (!loaded.ok()) return loaded.error;
    IniSection* s = FindSection(loaded.value, section);
    if (!s) return {};
    const auto removed = std::erase_if(s->entries, [&](const auto& e) { return EqualsIgnoreCase(e.first, key); });
    if (removed == 0) return {};
    if (s->entries.empty()) {
        loaded.value.erase(loaded.value.begin() + (s - loaded.value.data()));
    }
    return Store(FileFor(app), loaded.value);
}

FileError SettingsStore::DeleteSetting(std::string_view app, std::string_view section) {
    auto loaded = Load(FileFor(app));
    if (!loaded.ok()) return loaded.error;
    const auto removed =
        std::erase_if(loaded.value, [&](const IniSection& s) { return EqualsIgnoreCase(s.name, section); });
    if (removed == 0) return {};
    return Store(FileFor(app), loaded.value);
}

}  // namespace platform
