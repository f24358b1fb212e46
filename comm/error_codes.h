#pragma once
// The link's error codes in KommFehler (0 = none) and what the status bar shows for each.
#include <array>
#include <cstdint>
#include <string_view>

namespace comm {

inline constexpr std::uint8_t KommFehlerDownloadAbbruch = 3;        // serial download closed
                                                                    // after > 2 refused blocks
inline constexpr std::uint8_t KommFehlerTimeout = 101;              // no complete answer in time
inline constexpr std::uint8_t KommFehlerChecksumme = 102;           // answer checksum wrong
inline constexpr std::uint8_t KommFehlerStartbyte = 103;            // answer does not start AA
inline constexpr std::uint8_t KommFehlerAntwort = 105;              // echo, status or content wrong
inline constexpr std::uint8_t KommFehlerBeschaeftigt = 106;         // busy limit passed
inline constexpr std::uint8_t KommFehlerUnbekanntesKommando = 107;  // unknown or lost command
inline constexpr std::uint8_t KommFehlerAbgelehnt = 108;            // refused
inline constexpr std::uint8_t KommFehlerSchnittstelle = 110;        // port or library call failed
inline constexpr std::uint8_t KommFehlerErkennungTimeout = 111;     // detection ran out of time
inline constexpr std::uint8_t KommFehlerFalscheFamilie = 112;       // hello 5 to family 0 or 4

// No answer the machine meant reached the program: none in time, a garbled one, or the port
// failed. A refusal, a wrong answer or busy answers are the machine's own.
inline constexpr bool KeineAntwortKam(std::uint8_t code) {
    return code == KommFehlerTimeout || code == KommFehlerChecksumme ||
           code == KommFehlerStartbyte || code == KommFehlerSchnittstelle;
}

// What the "Message" panel of the status bar shows for an error: a text of the language file
// (index, group 1), a fixed text, or nothing (the panel keeps what it shows).
struct Fehleranzeige {
    std::uint8_t code;
    std::string_view name;
    std::int16_t textIndex;       // text (textIndex, 1); 0 = none
    std::string_view festerText;  // used when textIndex is 0; empty = panel unchanged
    bool mitStartbyteZaehler;     // 103 appends a blank and the start-byte error count
};

inline constexpr std::array<Fehleranzeige, 11> Fehlercodes{{
    {KommFehlerDownloadAbbruch, "KommFehlerDownloadAbbruch", 0, "", false},
    {KommFehlerTimeout, "KommFehlerTimeout", 23, "", false},
    {KommFehlerChecksumme, "KommFehlerChecksumme", 24, "", false},
    {KommFehlerStartbyte, "KommFehlerStartbyte", 25, "", true},
    {KommFehlerAntwort, "KommFehlerAntwort", 27, "", false},
    {KommFehlerBeschaeftigt, "KommFehlerBeschaeftigt", 30, "", false},
    {KommFehlerUnbekanntesKommando, "KommFehlerUnbekanntesKommando", 0,
     "unbekanntes Kommando, Software", false},
    {KommFehlerAbgelehnt, "KommFehlerAbgelehnt", 31, "", false},
    {KommFehlerSchnittstelle, "KommFehlerSchnittstelle", 0, "", false},
    {KommFehlerErkennungTimeout, "KommFehlerErkennungTimeout", 0, "", false},
    {KommFehlerFalscheFamilie, "KommFehlerFalscheFamilie", 0, "", false},
}};

}  // namespace comm
