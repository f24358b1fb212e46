#pragma once
// How the standard editor moves a module type's block between the machine and the value image,
// one row per kind of block: the head (ModulTyp 0) through the system-parameter conversion, the
// bus modules 1..9 as rows 0..31 with the checksum byte 32 read beside them, and the head's
// operating values (kBetriebswerte) with 16-bit addresses. Any other type moves like a module
// without the checksum test.
#include <cstdint>

namespace parameter {

struct Standardblock {
    std::uint8_t lesen = 0;          // read code
    std::uint8_t schreiben = 0;      // write code
    std::int32_t adresse = 0;        // first byte of the block
    std::int32_t leseAnzahl = 0;     // bytes read
    std::int32_t schreibAnzahl = 0;  // bytes written
    bool kopf = false;               // the rows go through the head conversion
    bool modul = false;              // rows 0..31 of a bus module (the developer's asynchronous
                                     // drive read applies)
    bool pruefsumme = false;         // read byte 32 is checked against the image's checksum
};

const Standardblock& StandardblockVon(std::uint8_t modulTyp);

}  // namespace parameter
