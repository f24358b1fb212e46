#pragma once
// The build of a language group's slot file ("complete.bin"): every file of the folder whose
// name starts with a language slot 0..20 lies at slot x the model's slot size, as the serial
// route places the same files, with 0xFF in the gaps. The model's slot is 4,096 bytes below the
// model folders "t21f" and "t310f" and 2,048 below the others; the folder path names the model.
#include <cstdint>
#include <string_view>

#include "platform/host_env.h"

namespace platform::vendor {

inline constexpr int kLastLanguageSlot = 20;

// The slot size of the folder (its Windows path as the windows name it).
std::size_t SlotSizeOf(std::string_view folder);

// Writes the file `name` in `folder` whole and atomically; 0, or a code of download_result.h
// with nothing written: no slot file, a slot twice, a file longer than its slot, an unreadable
// folder or file, or a failed write.
std::int32_t BuildSlotBinary(const HostEnv& env, std::string_view folder, std::string_view name);

}  // namespace platform::vendor
