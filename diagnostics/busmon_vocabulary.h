#pragma once
// The fixed German words of the bus monitor as data: the role of each of a telegram's six
// bytes, the command names, the bits of the command word, the module names of the families
// whose head CPU records the module bus, and the class codes of the second-library route. The
// decodes (busmon_decoding.h) and the viewers look words up here and hold no text of their own.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/types.h"

namespace diagnostics {

inline constexpr int kRingLaenge = 720;   // the head CPU's ring of telegrams
inline constexpr int kTelegrammLaenge = 6;  // source, command, address, Byte1, Byte2, checksum

// Column 1 of the table by ring index mod 6.
inline constexpr std::array<std::string_view, kTelegrammLaenge> kRollentexte{
    "Modul", "Kommando", "Adresse", "Byte1", "Byte2", "CS"};

// A number and its word.
struct Wortzeile {
    int wert;
    std::string_view text;
};

// Command bytes (the telegram's second byte).
inline constexpr Wortzeile kBefehlsworte[] = {
    {1, "Lesen"}, {2, "Schreiben 16-Bit"}, {3, "Adressierung"}, {5, "Schreiben 8-Bit"}};
// Byte1 of a 16-bit write to the command word (address 2): single bits only.
inline constexpr Wortzeile kKommandowortBits[] = {{1, "Shutdown"},
                                                  {2, "Servicemodus"},
                                                  {4, "Selbsttest"},
                                                  {8, "Restart"},
                                                  {16, "Kommunikationstimeout inaktiv"}};
// Standard controller: the module-table entry (bus address) and its name.
inline constexpr Wortzeile kModulnamenStandard[] = {
    {1, "Fahrmodul"},    {2, "Cleanmodul1"},    {3, "Cleanmodul2"},
    {4, "Hubmodul1"},    {5, "Hubmodul2"},      {6, "Zubehörmodul"},
    {7, "Lademodul"},    {8, "Servicemodul"},   {9, "Fahrmodul-2"}};
// STM32 head: one column per KopfUntertyp 1..3, rows by module-table entry.
struct Kopfmodulzeile {
    int eintrag;
    std::array<std::string_view, 3> namen;  // KopfUntertyp 1, 2, 3
};
inline constexpr Kopfmodulzeile kModulnamenStm32[] = {
    {1, {"", "Kopf-CPU", "Kopf-CPU"}},
    {2, {"Servicemodul", "Servicemodul", "Servicemodul"}},
    {3, {"Fahrmodul-1", "MFM-Fahrmodul", "Powermodul"}},
    {4, {"Fahrmodul-2", "MFM-Cleanmodul", "Cleanmodul"}},
    {5, {"Cleanmodul-1", "MFM-Hubmodul", "Hubmodul"}},
    {6, {"Cleanmodul-2", "Hubmodul-ext", ""}},
    {7, {"Hubmodul-1", "Lademodul", ""}},
    {8, {"Hubmodul-2", "", ""}},
    {9, {"Hubmodul-3", "", ""}},
    {10, {"Zubehörmodul", "", ""}},
    {12, {"Lademodul", "", ""}},
};
// Hybrid module: the kept source value (after the head-CPU reduction) and its module.
inline constexpr Wortzeile kModulnamenHybridmodul[] = {
    {255, "Broadcast"},     {100, "Servicemodul"}, {128, "Hybridmodul-1"},
    {129, "Lademodul"},     {130, "Hybridmodul-2"}, {131, "Lademodul-2"},
    {132, "Fahrmodul"},     {133, "Cleanmodul1"},  {134, "Fahrmodul-2"},
    {135, "Cleanmodul2"},   {136, "Hubmodul1"},    {137, "Hubmodul2"},
    {138, "Zubehörmodul"}, {139, "Zubehörmodul-2"}};
// Offline naming: the rows of the address grid "Moduladresse Archivdatei".
inline constexpr std::array<std::string_view, 10> kAdressgitterNamen{
    "Fahrmodul-1", "Fahrmodul-2", "Cleanmodul-1", "Cleanmodul-2", "Hubmodul-1",
    "Hubmodul-2",  "Zubehörmodul", "Servicemodul", "", ""};

// The word of a value in a table; empty when the table has none.
std::string_view Wort(std::span<const Wortzeile> tabelle, int wert);
// An STM32 head's module name by module-table entry and KopfUntertyp; empty outside the table.
std::string_view Stm32Modulname(int eintrag, int kopfUntertyp);

// Second-library route: the class code of a captured byte.
struct Klassenzeile {
    int code;
    std::string_view seite;         // column 1: "E" received, "S" sent
    ui::Color farbe;                // column 1's background
    std::string_view beschreibung;  // column 4
};
inline constexpr ui::Color kFarbeGelb = ui::Rgb(255, 255, 0);
inline constexpr ui::Color kFarbeGruen = ui::Rgb(0, 255, 0);
inline constexpr ui::Color kFarbeRot = ui::Rgb(255, 0, 0);
inline constexpr ui::Color kFarbeWeiss = ui::Rgb(255, 255, 255);
inline constexpr ui::Color kFarbeGrau = ui::Rgb(128, 128, 128);
inline constexpr ui::Color kFarbeHellgrau = ui::Rgb(192, 192, 192);
inline constexpr int kKlasseEmpfangsMarkbyte = 5;
inline constexpr int kKlasseSendeMarkbyte = 105;
inline constexpr Klassenzeile kKlassencodes[] = {
    {1, "E", kFarbeGelb, "Startbyte-Empfänger"},
    {2, "E", kFarbeGelb, "Adressbyte"},
    {3, "E", kFarbeGelb, "Länge-low"},
    {4, "E", kFarbeGelb, "Länge-high"},
    {5, "E", kFarbeGelb, "Markbyte"},
    {10, "E", kFarbeGelb, "CRC-low"},
    {11, "E", kFarbeGelb, "CRC-high"},
    {12, "E", kFarbeGelb, "Endebyte"},
    {20, "E", kFarbeGelb, "Daten"},
    {101, "S", kFarbeGruen, "Startbyte-Sender"},
    {102, "S", kFarbeGruen, "Adressbyte"},
    {103, "S", kFarbeGruen, "Länge-low"},
    {104, "S", kFarbeGruen, "Länge-high"},
    {105, "S", kFarbeGruen, "Markbyte"},
    {110, "S", kFarbeGruen, "CRC-low"},
    {111, "S", kFarbeGruen, "CRC-high"},
    {112, "S", kFarbeGruen, "Endebyte"},
    {120, "S", kFarbeGruen, "Daten"},
};
// The row of a class code; nullptr for 0 and for codes the table does not know.
const Klassenzeile* Klasse(int code);

}  // namespace diagnostics
