#pragma once
// Turns an Intel-HEX file into the download image of a kind (the code module intelhexkonv).
// Each file starts in segment 0. A fault ends the file with the text its grid row shows and
// never yields an image; a complete image holds exactly the kind's size.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "firmware/image/firmware_image.h"

namespace firmware {

namespace konvertertext {
inline constexpr std::string_view kBlockpruefsumme = "falsche Blockprüfsumme";
inline constexpr std::string_view kSegmentlaenge = "falsche Segmentadresslänge";
inline constexpr std::string_view kSegmentadresse = "falsche Segmentadresse";
inline constexpr std::string_view kBlocktyp = "unbekannter Blocktyp";
inline constexpr std::string_view kBootblock = "Bootblock inkompatibel";
inline constexpr std::string_view kCrcFehler = "Datei fehlerhaft (CRC-Fehler)";
inline constexpr std::string_view kZeichen = "ungültiges Zeichen im Datensatz";
inline constexpr std::string_view kAusserhalb = "Adresse außerhalb des Abbilds";
inline constexpr std::string_view kMehrfach = "Adressbereich mehrfach beschrieben";
inline constexpr std::string_view kUnvollstaendig = "Datei unvollständig (kein Endedatensatz)";
inline constexpr std::string_view kErfolg = "INTEL-Hexfile erfolgreich konvertiert als:  ";
inline constexpr std::string_view kGeoeffnet = "Quelldatei geöffnet";
inline constexpr std::string_view kNichtGespeichert = "Abbild nicht gespeichert";
}  // namespace konvertertext

struct Konvertierung {
    bool ok = false;
    std::string meldung;           // the fault's text; empty on success
    Bytes abbild;                  // on success: the file, exactly the kind's size
    std::uint16_t pruefsumme = 0;  // on success: the sum the name carries
};

Konvertierung IntelHexKonvertieren(Abbildart art, std::span<const std::uint8_t> quelle,
                                   Stm32Option option = Stm32Option::Qtrv);

// 0..9 for "0".."9", 10..15 for "A".."F" and "a".."f", 0 for anything else.
int HexZiffer(char zeichen);

}  // namespace firmware
