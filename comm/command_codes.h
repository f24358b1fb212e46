#pragma once
// The command codes of the mailbox. A window puts one of them into Kommando; the engine turns it
// into a telegram through the command table (command_table.h). In the single-controller set the
// wire byte can differ from the code (5 goes out as 29, 6 as 30); these are the mailbox codes.
#include <cstdint>

namespace comm {

inline constexpr std::uint8_t KommandoKeins = 0;  // the empty mailbox

// --- reads and writes ---
inline constexpr std::uint8_t KommandoLesenAnfrage = 7;  // 8-bit address read
inline constexpr std::uint8_t KommandoLesenErgebnis = 8;
inline constexpr std::uint8_t KommandoHybridLesenAnfrage = 25;  // hybrid controller
inline constexpr std::uint8_t KommandoHybridLesenErgebnis = 26;
inline constexpr std::uint8_t KommandoLesen16Anfrage = 5;  // 16-bit address read
inline constexpr std::uint8_t KommandoLesen16Ergebnis = 6;
inline constexpr std::uint8_t KommandoKompaktLesen16Anfrage = 29;  // single controllers
inline constexpr std::uint8_t KommandoKompaktLesen16Ergebnis = 30;
inline constexpr std::uint8_t KommandoSchreibenAnfrage = 13;  // 8-bit address write
inline constexpr std::uint8_t KommandoSchreibenErgebnis = 14;
inline constexpr std::uint8_t KommandoHybridSchreibenAnfrage = 27;
inline constexpr std::uint8_t KommandoHybridSchreibenErgebnis = 28;
inline constexpr std::uint8_t KommandoSchreiben16Anfrage = 11;  // 16-bit address write
inline constexpr std::uint8_t KommandoSchreiben16Ergebnis = 12;
inline constexpr std::uint8_t KommandoKompaktSchreiben16Anfrage = 31;
inline constexpr std::uint8_t KommandoKompaktSchreiben16Ergebnis = 32;
inline constexpr std::uint8_t KommandoModulModusAnfrage = 3;  // mode of a single node
inline constexpr std::uint8_t KommandoModulStatusLesen = 4;

// --- status, configuration, identification and modes ---
inline constexpr std::uint8_t KommandoStatusAbfrage = 1;
inline constexpr std::uint8_t KommandoBuskonfigurationAnfrage = 15;
inline constexpr std::uint8_t KommandoBuskonfigurationErgebnis = 16;
inline constexpr std::uint8_t KommandoAnmeldung = 230;  // the hello
inline constexpr std::uint8_t KommandoKennungAnfrage = 250;
inline constexpr std::uint8_t KommandoKennungErgebnis = 251;
inline constexpr std::uint8_t KommandoServiceModusEin = 231;
inline constexpr std::uint8_t KommandoDisplaytextModusEin = 232;
inline constexpr std::uint8_t KommandoTestermodusEin = 235;
inline constexpr std::uint8_t KommandoSoftwareUpdateModusEin = 233;
inline constexpr std::uint8_t KommandoNeustartAnfrage = 228;
inline constexpr std::uint8_t KommandoServicemodulUpdateModusEin = 234;
inline constexpr std::uint8_t KommandoServicemodulBootloaderModusEin = 236;
inline constexpr std::uint8_t KommandoEepromStandardwerteAnfrage = 9;
inline constexpr std::uint8_t KommandoEepromStandardwerteErgebnis = 10;
inline constexpr std::uint8_t KommandoDownloadEnde = 254;

// --- blocks ---
inline constexpr std::uint8_t KommandoDisplayTextblockAnfrage = 200;
inline constexpr std::uint8_t KommandoDisplayTextblockErgebnis = 201;
inline constexpr std::uint8_t KommandoDisplayTextblock = 202;
inline constexpr std::uint8_t KommandoDisplayUniTextblock = 203;
inline constexpr std::uint8_t KommandoDisplayBildblock = 204;
inline constexpr std::uint8_t KommandoDisplayIcon16Block = 205;
inline constexpr std::uint8_t KommandoDisplayIcon32Block = 206;
inline constexpr std::uint8_t KommandoDisplayIcon48Block = 207;
inline constexpr std::uint8_t KommandoDisplayIcon64Block = 208;
inline constexpr std::uint8_t KommandoFirmwareblockAnfrage = 210;
inline constexpr std::uint8_t KommandoFirmwareblockErgebnis = 211;
inline constexpr std::uint8_t KommandoFirmwareblock = 212;
inline constexpr std::uint8_t KommandoFirmwareblockBedienteil = 213;
inline constexpr std::uint8_t KommandoFirmwareblockCleanmodul = 214;
inline constexpr std::uint8_t KommandoFirmwareblockWeiterleitung = 215;

// --- tester, bus monitor, safety sensor ---
inline constexpr std::uint8_t KommandoTestfunktionAnfrage = 100;
inline constexpr std::uint8_t KommandoTestfunktionErgebnis = 101;
inline constexpr std::uint8_t KommandoMesswertAnfrage = 150;
inline constexpr std::uint8_t KommandoMesswertErgebnis = 151;
inline constexpr std::uint8_t KommandoBusmonitorBlock1 = 21;
inline constexpr std::uint8_t KommandoBusmonitorBlock2 = 22;
inline constexpr std::uint8_t KommandoBusmonitorBlock3 = 23;
inline constexpr std::uint8_t KommandoBusmonitorBlock4 = 24;
inline constexpr std::uint8_t KommandoSafetyStatus = 41;

}  // namespace comm
