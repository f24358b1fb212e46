/*
 * Turns counter records into archive texts and back, and digit texts into bounded numbers. Writing
 * joins the two hour bytes into one count; reading cuts the text at its unit letters and keeps
 * digits only, and Ziffernwert then gives such digits a value that cannot wrap.
 */
#include "status/counter_text.h"

namespace status {

namespace {

bool IstZaehlerziffer(char c) { return c >= '0' && c <= '9'; }

std::string Zaehlerziffern(std::string_view text) {
    std::string out;
    for (char c : text)
        if (IstZaehlerziffer(c)) out += c;
    return out;
}

}  // namespace

std::string Zaehlertext(std::uint8_t minuten, std::uint8_t stundenLow, std::uint8_t stundenHigh) {
    // Low byte 210 and high byte 4 give 210 + 4 * 256 = 1234 hours.
    const int stunden = stundenLow + 256 * stundenHigh;
    return " " + std::to_string(stunden) + "h" + " " + std::to_string(minuten) + "m";
}

Zaehlerarchivtext ZaehlertextLesen(std::string_view text) {
    if (text.empty()) return {"0", "0"};
    const std::size_t h = text.find('h');
    if (h == std::string_view::npos) return {Zaehlerziffern(text), ""};
    const std::string_view rest = text.substr(h + 1);
    // Without an "m" the search gives npos and the whole rest counts, so " 12h 5" still yields 5
    // minutes.
    return {Zaehlerziffern(text.substr(0, h)), Zaehlerziffern(rest.substr(0, rest.find('m')))};
}

std::uint32_t Ziffernwert(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::uint64_t wert = 0;
    for (; i < text.size() && IstZaehlerziffer(text[i]); ++i) {
        wert = wert * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Tested after each digit, so wert enters a step no larger than the limit and ten times it
        // plus 9 fits into 64 bits.
        if (wert > kZiffernwertGrenze) return kZiffernwertGrenze;
    }
    return static_cast<std::uint32_t>(wert);
}

}  // namespace status
