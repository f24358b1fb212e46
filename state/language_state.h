#pragma once
// The program language and the language file being applied.
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace state {

struct Sprachzustand {
    std::uint8_t Sprache = 0;            // program language 0..17 (0 German)
    std::uint8_t SpracheGeladen = 255;   // language last applied; 255 forces the first load
    std::string SprachOrdner;            // folder of the current language, such as "deutsch\"
    std::string HilfeSprachPfad;         // help folder of the current language
    std::string FormularDatei;           // full path of the language file "formular.<code>"
    std::int16_t FormularDateiNr = 0;    // number of the open language file; 0 = none
    VbBool SprachdateiFehler = kFalsch;  // a language file was missing, empty or malformed
};

}  // namespace state
