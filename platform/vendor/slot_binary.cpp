/*
 * Joins the numbered files of a language folder into one image and writes it back into that
 * folder. SlotSizeOf picks the slot size from the path, SlotOf the slot from a file's name, and an
 * ordered map holds the contents until all are read. The target is written only after the checks
 * have passed, so an earlier return leaves it untouched.
 */
#include "platform/vendor/slot_binary.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "platform/host_files.h"
#include "platform/host_path.h"
#include "platform/vendor/download_result.h"

namespace platform::vendor {

namespace {

constexpr std::size_t kSmallSlot = 2048;
constexpr std::size_t kLargeSlot = 4096;
constexpr std::string_view kLargeSlotModels[] = {"t21f", "t310f"};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

// The whole number a name starts with when it is a slot.
std::optional<int> SlotOf(std::string_view name) {
    int slot = 0;
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        slot = slot * 10 + (name[digits] - '0');
        // Tested per digit, so a long run of digits stops here before the int can overflow; "20_a"
        // gives 20, "007" gives 7 and "21" no slot.
        if (slot > kLastLanguageSlot) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return slot;
}

}  // namespace

// Compares whole path components, ignoring ASCII case: "C:\T21F\en" gives 4096, while "C:\t21fx"
// does not match and gives 2048.
std::size_t SlotSizeOf(std::string_view folder) {
    std::size_t start = 0;
    while (start <= folder.size()) {
        std::size_t end = folder.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = folder.size();
        const std::string component = Lower(folder.substr(start, end - start));
        for (std::string_view model : kLargeSlotModels) {
            if (component == model) return kLargeSlot;
        }
        start = end + 1;
    }
    return kSmallSlot;
}

std::int32_t BuildSlotBinary(const HostEnv& env, std::string_view folder, std::string_view name) {
    const std::filesystem::path folderPath = HostPath(env, folder);
    const auto entries = ListFolder(folderPath);
    if (!entries.ok()) return download_result::kUnreadableFolder;
    const std::size_t slotSize = SlotSizeOf(folder);

    std::map<int, Bytes> slots;
    for (const FolderEntry& entry : entries.value) {
        if (entry.isFolder) continue;
        const auto slot = SlotOf(entry.name);
        if (!slot) continue;
        // "3.bin" and "03.txt" both mean slot 3, and neither may silently win.
        if (slots.count(*slot) != 0) return download_result::kSlotTwice;
        auto content = ReadFileBytes(folderPath / entry.name);
        if (!content.ok()) return download_result::kUnreadableFile;
        if (content.value.size() > slotSize) return download_result::kSlotFileTooLong;
        slots[*slot] = std::move(content.value);
    }
    if (slots.empty()) return download_result::kNoSlotFile;

    const auto& [lastSlot, lastFile] = *slots.rbegin();
    // The image ends with the last file, not with a full slot: last slot 2 holding 100 bytes at
    // slot size 2048 gives 2 * 2048 + 100 = 4196 bytes.
    Bytes image(static_cast<std::size_t>(lastSlot) * slotSize + lastFile.size(), 0xFF);
    for (const auto& [slot, content] : slots)
        std::copy(content.begin(), content.end(), image.begin() + slot * slotSize);

    std::string target(folder);
    if (!target.empty() && target.back() != '\\' && target.back() != '/') target += '\\';
    target += name;
    if (!WriteFileAtomic(HostPath(env, target), image).ok()) return download_result::kWriteFailed;
    return 0;
}

}  // namespace platform::vendor
