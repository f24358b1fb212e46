#pragma once
// UTF-8 in and out of code points, for code that counts characters (text boxes, text widths).
// A byte that does not start a valid sequence stands for itself as a Latin-1 character, so text
// that arrives in the old single-byte encoding still counts one character per byte.
#include <string>
#include <string_view>

namespace platform {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
std::string EncodeUtf8(char32_t ch);

}  // namespace platform
