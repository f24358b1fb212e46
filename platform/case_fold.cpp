/*
 * Folds the case of UTF-8 text in place of a copy, byte by byte, and compares names by their
 * folded forms.
 */
#include "platform/case_fold.h"

namespace platform {

std::string FoldCase(std::string_view utf8) {
    std::string out(utf8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + ('a' - 'A'));
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00C0..U+00DE (C3 80..C3 9E) fold to U+00E0..U+00FE, except U+00D7 (×).
            const auto next = static_cast<unsigned char>(out[i + 1]);
            // The lower-case letter lies 0x20 higher: Ä (C3 84) becomes ä (C3 A4).
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Folding keeps the length, so differing sizes settle it early.
    return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

}  // namespace platform
