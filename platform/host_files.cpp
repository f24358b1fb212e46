/*
 * Wraps POSIX file calls and the filesystem library so that system failures come back as classic
 * error numbers. The public functions hand errno to one translation helper, and some first pick
 * out a case where that helper would choose another number. Writing goes through a temporary file
 * beside the target, made, filled, flushed, closed and renamed in that order. Creating nested
 * folders builds on the containment test and on the single-folder call.
 */
#include "platform/host_files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Gives up ownership: the destructor then sees -1 and closes nothing.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool ParentIsFolder(const fs::path& path) {
    std::error_code ec;
    const fs::path parent = path.parent_path();
    // A bare name such as a.bin has an empty parent path, which here means the current folder.
    return fs::is_directory(parent.empty() ? fs::path(".") : parent, ec);
}

// The classic number for an errno of a call on `path`.
FileError FromErrno(int err, const fs::path& path) {
    // The error arrives as a value because the folder lookup below may itself change errno.
    switch (err) {
        // ENOENT does not tell which part of the path is missing, so the parent decides: 53 when
        // it is a folder, 76 when it is not.
        case ENOENT:
            return {ParentIsFolder(path) ? file_error::kFileNotFound : file_error::kPathNotFound};
        case ENOTDIR:
        case ENAMETOOLONG: return {file_error::kPathNotFound};
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY: return {file_error::kPathFileAccess};
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return {file_error::kDiskFull};  // the file may grow no further
        default: return {file_error::kDeviceIoError};
    }
}

FileError WriteAll(int fd, std::span<const std::uint8_t> data, const fs::path& path) {
    std::size_t done = 0;
    // A single write may take fewer bytes than offered, so each round continues at the count
    // reached; an interrupted call is repeated.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno, path);
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Creates a new, empty temporary file next to `path` (mode 0666 less the umask).
int CreateTempBeside(const fs::path& path, fs::path& tempPath) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id and a counter that runs on between calls give each attempt a new name:
        // data/a.bin might get data/.a.bin.tmp812-1. Staying in the target's folder keeps both on
        // one file system, which rename needs.
        tempPath =
            path.parent_path() / ("." + path.filename().string() + ".tmp" +
                                  std::to_string(::getpid()) + "-" + std::to_string(++counter));
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another attempt; any other failure returns at once
        // with errno still set for the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Flushes the folder entry so that a finished rename also outlasts a crash. Failure is not
// reported, as the new content is already in place by then.
void SyncFolder(const fs::path& path) {
    const fs::path parent = path.parent_path();
    Fd dir(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

FileResult<Bytes> ReadFileBytes(const fs::path& path, std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO without a writer returns at once; the check below
    // turns it away before any read.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return {{}, FromErrno(errno, path)};
    struct stat st {};
    // Asking the open descriptor rather than the path makes sure that the file examined is the one
    // read.
    if (::fstat(fd.get(), &st) != 0) return {{}, FromErrno(errno, path)};
    if (!S_ISREG(st.st_mode)) return {{}, {file_error::kPathFileAccess}};
    // Tested before the reserve below, so an oversized file costs no memory.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return {{}, {file_error::kOutOfMemory}};
    Bytes data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {{}, FromErrno(errno, path)};
        }
        if (n == 0) break;
        // The data held never exceeds maxBytes, so the subtraction cannot wrap. With a bound of
        // 100 and 90 bytes held, a chunk of 11 is refused.
        if (static_cast<std::size_t>(n) > maxBytes - data.size())
            return {{}, {file_error::kOutOfMemory}};
        data.insert(data.end(), chunk, chunk + n);
    }
    return {std::move(data), {}};
}

FileResult<Bytes> ReadFileStart(const fs::path& path, std::size_t count) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return {{}, FromErrno(errno, path)};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return {{}, FromErrno(errno, path)};
    if (!S_ISREG(st.st_mode)) return {{}, {file_error::kPathFileAccess}};
    // The full count is allocated whatever the file's length, so the caller's number sets the
    // memory used.
    Bytes data(count);
    std::size_t gelesen = 0;
    while (gelesen < count) {
        const ssize_t n = ::read(fd.get(), data.data() + gelesen, count - gelesen);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {{}, FromErrno(errno, path)};
        }
        if (n == 0) break;
        gelesen += static_cast<std::size_t>(n);
    }
    // Cuts the buffer to what was there: asking for 128 bytes of a 33-byte file gives 33 bytes and
    // no error, so callers must compare the size.
    data.resize(gelesen);
    return {std::move(data), {}};
}

FileError WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> data) {
    if (!ParentIsFolder(path)) return {file_error::kPathNotFound};
    if (IsFolder(path)) return {file_error::kPathFileAccess};
    // Rename needs write permission on the folder, not on the target, so without this test a
    // read-only file would be replaced.
    if (PathExists(path) && ::access(path.c_str(), W_OK) != 0) return FromErrno(errno, path);

    fs::path tempPath;
    Fd fd(CreateTempBeside(path, tempPath));
    if (fd.get() < 0) return FromErrno(errno, path);
    // Each step runs only if those before it succeeded, and the target is untouched until the
    // rename.
    FileError error = WriteAll(fd.get(), data, path);
    if (error.ok() && ::fsync(fd.get()) != 0) error = FromErrno(errno, path);
    // Closing by hand brings out a late write error before the rename; releasing first keeps the
    // destructor from closing the same number twice.
    if (error.ok() && ::close(fd.release()) != 0) error = FromErrno(errno, path);
    if (error.ok() && ::rename(tempPath.c_str(), path.c_str()) != 0) error = FromErrno(errno, path);
    if (!error.ok()) {
        ::unlink(tempPath.c_str());
        return error;
    }
    SyncFolder(path);
    return {};
}

FileError WriteFileAtomic(const fs::path& path, std::string_view text) {
    return WriteFileAtomic(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool PathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

FileError MakeDir(const fs::path& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return {};
    if (errno == ENOENT) return {file_error::kPathNotFound};
    return FromErrno(errno, path);
}

FileError RemoveDir(const fs::path& path) {
    if (::rmdir(path.c_str()) == 0) return {};
    // The folder itself is missing here, which counts as 76; the general translation would give 53
    // when the parent exists.
    if (errno == ENOENT) return {file_error::kPathNotFound};
    return FromErrno(errno, path);
}

FileError RemoveFile(const fs::path& path) {
    if (::unlink(path.c_str()) == 0) return {};
    if (errno == EISDIR || (errno == EPERM && IsFolder(path))) return {file_error::kPathFileAccess};
    return FromErrno(errno, path);
}

FileResult<std::vector<FolderEntry>> ListFolder(const fs::path& path) {
    if (!IsFolder(path)) return {{}, {file_error::kPathNotFound}};
    std::vector<FolderEntry> entries;
    std::error_code ec;
    // The error-code forms do not throw on a file system failure; a failed step ends the loop, and
    // the partial list is dropped below.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        struct stat st {};
        // An entry whose target cannot be examined, such as a dangling link, stays in the list
        // with time 0.
        const std::int64_t modified =
            ::stat(it->path().c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_mtime) : 0;
        entries.push_back({it->path().filename().string(), it->is_directory(typeError), modified});
    }
    if (ec) return {{}, FromErrno(ec.value(), path)};
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return {std::move(entries), {}};
}

bool LiesWithin(const fs::path& folder, const fs::path& path) {
    std::error_code ec1;
    std::error_code ec2;
    fs::path base = fs::weakly_canonical(folder, ec1).lexically_normal();
    fs::path full = fs::weakly_canonical(path, ec2).lexically_normal();
    if (ec1 || ec2) return false;
    // A trailing slash leaves an empty last element; dropping it makes /r/ and /r the same folder.
    if (!base.has_filename()) base = base.parent_path();
    if (!full.has_filename()) full = full.parent_path();
    const fs::path rel = full.lexically_relative(base);
    // The comparison goes by whole path elements: from /r, /r/a gives "a" and /r itself gives ".",
    // while /rx gives "../rx" and is outside.
    return !rel.empty() && *rel.begin() != "..";
}

FileError MakeFoldersBelow(const fs::path& root, const fs::path& path) {
    if (!LiesWithin(root, path)) return {file_error::kPathFileAccess};
    std::vector<fs::path> missing;
    // Climbs from the deepest folder to the first ancestor that exists. For /r/a/b with only /r
    // present it collects /r/a/b, then /r/a.
    for (fs::path p = path.lexically_normal(); !p.empty() && !PathExists(p); p = p.parent_path()) {
        if (p == p.parent_path()) break;
        missing.push_back(p);
    }
    // Runs backwards so that each parent exists before its child; if one fails, the folders
    // already made stay.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (FileError e = MakeDir(*it); !e.ok()) return e;
    }
    return {};
}

FileResult<std::int64_t> FileLen(const fs::path& path) {
    struct stat st {};
    // The file is not opened, so its size can be had without read permission on it; links are
    // followed.
    if (::stat(path.c_str(), &st) != 0) return {0, FromErrno(errno, path)};
    if (S_ISDIR(st.st_mode)) return {0, {file_error::kPathFileAccess}};
    return {static_cast<std::int64_t>(st.st_size), {}};
}

}  // namespace platform
