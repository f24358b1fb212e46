/*
 * Translates a table byte into its cell text through a table of 256 strings built once.
 */
#include "displaytext/cell_characters.h"

#include <array>

#include "shell/code_page.h"

namespace displaytext {

namespace {

// The loop starts at 1, so entry 0 stays an empty string.
std::array<std::string, 256> ZellTexteBauen() {
    std::array<std::string, 256> t;
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const bool druckbar =
            b >= 32 && b != 127 && shell::ZeichenDefiniert(byte, shell::Codepage::Windows1252);
        t[static_cast<std::size_t>(b)] =
            druckbar ? shell::NachUtf8(std::string(1, static_cast<char>(byte)),
                                       shell::Codepage::Windows1252)
                     : kKasten;
    }
    return t;
}

}  // namespace

std::string ZellText(std::uint8_t byte) {
    // Built on the first call and then reused; a uint8_t index cannot leave the 256 entries.
    static const std::array<std::string, 256> kZellTexte = ZellTexteBauen();
    return kZellTexte[byte];
}

}  // namespace displaytext
