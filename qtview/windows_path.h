#pragma once
// The program names files by Windows paths; a file a person picks in a dialog is given back the
// same way when it lies on one of the drive folders ("C:\Quorvell\x.txt"), else as the host path.
#include <filesystem>
#include <string>

#include "platform/host_env.h"

namespace qtview {

std::string WindowsPathOf(const platform::HostEnv& env, const std::filesystem::path& hostPath);

}  // namespace qtview
