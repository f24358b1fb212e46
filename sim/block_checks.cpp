/*
 * Dumps a flash as one image from offset 0, so block address times kBlockDataBytes gives the file
 * offset.
 */
#include "sim/block_checks.h"

#include "platform/host_files.h"

namespace sim {

bool DumpFlash(const FlashImage& flash, const std::filesystem::path& file) {
    const Bytes bytes = flash.Read(0, std::size_t{flash.BlockEnd()} * kBlockDataBytes);
    return platform::WriteFileAtomic(file, bytes) == platform::FileError{};
}

}  // namespace sim
