#pragma once
// Record files for the evaluation tests, written as the testers write them: "code,type,raw,
// hh:mm:ss" and CR LF, with optional extras (leading line ends, blank and damaged lines).
#include <cstdint>
#include <string>
#include <vector>

namespace diagnosticstest {

struct Messwertzeile {
    std::int32_t code;
    int typ;
    std::int64_t roh;
};

// The time text of the n-th line: one line a second from midnight.
inline std::string FixtureZeit(std::int64_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(n / 3600 % 24),
                  static_cast<int>(n / 60 % 60), static_cast<int>(n % 60));
    return text;
}

inline std::string Messwertdateitext(const std::vector<Messwertzeile>& zeilen,
                                     const std::string& ende = "\r\n") {
    std::string text;
    std::int64_t n = 0;
    for (const Messwertzeile& z : zeilen) {
        text += std::to_string(z.code) + "," + std::to_string(z.typ) + "," +
                std::to_string(z.roh) + "," + FixtureZeit(n++) + ende;
    }
    return text;
}

// `anzahl` records per code, the codes interleaved in turn; record k of a code has raw k % 1000.
inline std::vector<Messwertzeile> Verschraenkt(const std::vector<std::int32_t>& codes,
                                               std::int64_t anzahl) {
    std::vector<Messwertzeile> zeilen;
    for (std::int64_t k = 0; k < anzahl; ++k) {
        for (std::int32_t c : codes) zeilen.push_back({c, 3, k % 1000});
    }
    return zeilen;
}

}  // namespace diagnosticstest
