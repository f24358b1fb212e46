#pragma once
// The on/off label while offline: the standard controller (family 0) and the STM32 head
// (family 5) show text (46, 1), and their family label the "automatic detection" text; every
// other family shows text (7, 1). The status bar and the link routines both go by this rule, so
// the label does not change from one to the other after a disconnect.
#include <cstdint>

namespace comm {

inline constexpr int TextOfflineErkennung = 46;
inline constexpr int TextOffline = 7;

constexpr int OfflineTextIndex(std::int16_t familie) {
    return familie == 0 || familie == 5 ? TextOfflineErkennung : TextOffline;
}

}  // namespace comm
