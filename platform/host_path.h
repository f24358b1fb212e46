#pragma once
// Maps the Windows paths that the system names to the host file system.
//
//   "C:\Quorvell\x.txt"     → $ZORVIK_HOME/drive_c/Quorvell/x.txt
//   "D:\data"               → $ZORVIK_HOME/drive_d/data   (every drive letter has a folder)
//   "\Quorvell\x.txt"       → drive C, the drive the tool runs from
//   "support\qy_stam.exe"   → relative to the current folder
//   "/tmp/x"                → a host path already; returned as it stands
//
// Backslashes and slashes both separate components; "." and ".." are applied lexically and
// never climb above the drive root (or the current folder of a relative path). Every component
// that exists is resolved case-insensitively (an exact match wins, else the first match in byte
// order), because the system names the same files in different letter cases. From the first
// component that does not exist on, the rest keeps the case it was given in, so a file about to
// be created gets the name the system chose.
#include <filesystem>
#include <string_view>

#include "platform/host_env.h"

namespace platform {

std::filesystem::path HostPath(const HostEnv& env, std::string_view windowsPath);

}  // namespace platform
