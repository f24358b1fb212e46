#pragma once
// The field reader of ";"-separated text files (language files, parameter lists, battery
// tables) and the scratch path and file number that every file user sets before use.
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace state {

struct Dateizustand {
    // --- field reader ---
    std::string FeldText;           // the field just read, quotes removed
    std::uint8_t FeldLaenge = 0;    // characters kept in FeldText
    std::uint8_t FeldQuotiert = 0;  // 1 = the field held a double quote (byte flag)
    VbBool ZeilenEnde = kFalsch;    // the field ended its record
    VbBool ListeOk = kFalsch;       // the file being parsed is still valid

    // --- scratch ---
    std::string AktPfad;       // folder a routine is about to use
    std::string AktDatei;      // full path of the file a routine is about to open
    std::int16_t DateiNr = 0;  // number of the file a routine has open; 0 = none
};

}  // namespace state
