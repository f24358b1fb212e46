#pragma once
// The port name the system hands to both libraries' init routines: "\\.\COM" with the port
// number in decimal and "@", as bytes without a terminating zero (port 3: 5C 5C 2E 5C 43 4F 4D
// 33 40). The "@" ends the text; bytes after it are not part of the name.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::vendor {

std::vector<std::uint8_t> ComPortName(int port);

// The port number named by the bytes: "\\.\COM" (the "\\.\" may be missing; either letter
// case) followed by 1 to 3 digits and "@". Empty for anything else, for 0, and when no "@" ends
// the text within the bytes given.
std::optional<int> ComPortFromName(std::span<const std::uint8_t> name);

}  // namespace platform::vendor
