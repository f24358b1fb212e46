#pragma once
// Whole-file helpers on host paths (see host_path.h for turning a system path into one). Each
// reports the classic file error number: 53 the file does not exist, 76 a folder on the way does
// not exist, 75 the path exists but cannot be used as asked (a folder where a file was wanted,
// an existing folder for MakeDir, no permission), 61 the disk is full, 57 anything else.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// Reads a regular file whole (links followed). Anything else, a FIFO, a device or a socket, is
// 75 without a byte read: the open does not wait for a writer, so a pipe or an endless device
// cannot hang the caller. A file of more than `maxBytes` bytes is 7, also when it grows while
// it is read. The default bound suits firmware images and value files; readers of smaller kinds
// pass their own.
inline constexpr std::size_t kReadBoundDefault = 64u << 20;
[[nodiscard]] FileResult<Bytes> ReadFileBytes(const std::filesystem::path& path,
                                              std::size_t maxBytes = kReadBoundDefault);
// The first `count` bytes of a regular file (all of a shorter one), whatever its length; the
// same refusals as ReadFileBytes for anything that is not a regular file.
[[nodiscard]] FileResult<Bytes> ReadFileStart(const std::filesystem::path& path, std::size_t count);

// Replaces the file as a whole: the bytes go to a temporary file in the same folder, which is
// flushed to the disk and then renamed over the target, so a crash leaves either the old or the
// new content and never a mix. The folder must exist (76 otherwise); a read-only target is 75.
[[nodiscard]] FileError WriteFileAtomic(const std::filesystem::path& path,
                                        std::span<const std::uint8_t> data);
[[nodiscard]] FileError WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

bool PathExists(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);
bool IsFile(const std::filesystem::path& path);

// Creates one folder: 75 when it exists already, 76 when its parent is missing.
[[nodiscard]] FileError MakeDir(const std::filesystem::path& path);
// Removes an empty folder: 76 when it is missing, 75 when it is not empty.
[[nodiscard]] FileError RemoveDir(const std::filesystem::path& path);
// Deletes a file: 53 when it is missing, 75 when it is a folder.
[[nodiscard]] FileError RemoveFile(const std::filesystem::path& path);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    std::int64_t modified = 0;  // last modification, seconds since 1970-01-01 UTC
    // Entries are the same when name and kind are; the time is read on its own.
    friend bool operator==(const FolderEntry& a, const FolderEntry& b) {
        return a.name == b.name && a.isFolder == b.isFolder;
    }
};
// The entries of a folder in byte order of their names, with their modification times (links
// followed); 76 when the folder is missing.
[[nodiscard]] FileResult<std::vector<FolderEntry>> ListFolder(const std::filesystem::path& path);

// True when `path` lies in `folder` or is it, after "." and ".." and every link of the part of
// either path that exists are resolved. A path that leaves the folder through a link does not.
bool LiesWithin(const std::filesystem::path& folder, const std::filesystem::path& path);

// Creates every missing folder of `path` that lies below `root` (which must exist); 75 when
// `path` does not lie within `root`, else the first error of MakeDir.
[[nodiscard]] FileError MakeFoldersBelow(const std::filesystem::path& root,
                                         const std::filesystem::path& path);

// Size of a file in bytes: 53 when it is missing, 75 when it is a folder.
[[nodiscard]] FileResult<std::int64_t> FileLen(const std::filesystem::path& path);

}  // namespace platform
