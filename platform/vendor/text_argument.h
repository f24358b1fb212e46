#pragma once
// The text arguments of the download routines: the bytes up to "@" within the span the caller
// owns, in the ANSI code page the windows encode with (Windows-1252).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/host_env.h"

namespace platform::vendor {

// The text before the first "@" as UTF-8; nothing when there is no "@" or a zero byte comes
// first (the caller's text would then run on into memory it does not own).
std::optional<std::string> TextArgument(std::span<const std::uint8_t> bytes);

// One Windows-1252 byte as its code point.
char32_t Windows1252CodePoint(std::uint8_t byte);

// The text argument resolved as the program resolves its paths.
std::optional<std::filesystem::path> PathArgument(const HostEnv& env,
                                                  std::span<const std::uint8_t> bytes);

}  // namespace platform::vendor
