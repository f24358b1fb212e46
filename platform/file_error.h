#pragma once
// The classic file error numbers that the system tests for, and the result type of every file
// helper in this folder: a number (0 = success) instead of an exception, so callers that used to
// ignore errors can do so with one line and callers that test for 53 or 75 compare a number.
#include <utility>

namespace platform {

namespace file_error {
inline constexpr int kNone = 0;
inline constexpr int kInvalidArgument = 5;  // "Invalid procedure call or argument"
inline constexpr int kOutOfMemory = 7;      // a file larger than its reader takes
inline constexpr int kFileNotFound = 53;    // the file does not exist (its folder does)
inline constexpr int kDeviceIoError = 57;   // any other failure of the host file system
inline constexpr int kDiskFull = 61;
inline constexpr int kPathFileAccess = 75;  // exists but unusable: a folder where a file was
                                            // wanted, not readable/writable, folder exists
inline constexpr int kPathNotFound = 76;    // a folder on the way does not exist
}  // namespace file_error

struct FileError {
    int number = file_error::kNone;
    bool ok() const { return number == file_error::kNone; }
    friend bool operator==(const FileError&, const FileError&) = default;
};

// A value and the error number; the value is default-constructed when the number is not 0.
template <class T>
struct FileResult {
    T value{};
    FileError error;
    bool ok() const { return error.ok(); }
};
}  // namespace platform
