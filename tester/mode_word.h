#pragma once
// The mode word of the Dravlon and STM32 compact controllers: [64, code] is a tester command,
// [0, 0] normal operation.
#include <cstdint>

namespace tester {

inline constexpr std::int32_t kModuswortAdresse = 2;
inline constexpr std::uint8_t kTesterbefehl = 64;

}  // namespace tester
