/*
 * Answers which commands, address and byte counts move the block of a given module type. The
 * answer comes from a constant table of type ranges searched from the top, with a separate entry
 * for types that no range covers. Callers get a description and do the transfer themselves, so a
 * new kind of block with the same fields needs just another row here.
 */
#include "parameter/standard_block_table.h"

#include <array>

#include "comm/command_codes.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/system_parameter_conversion.h"

namespace parameter {

namespace {

// Both ends of the range are inclusive; a row for a single type names it twice.
struct StandardblockZeile {
    std::uint8_t vonTyp;
    std::uint8_t bisTyp;
    Standardblock block;
};

constexpr std::int32_t kBetriebswerteAdresse = 973;
constexpr std::int32_t kBetriebswerteAnzahl = 9;
// The modules' checksum byte 32 is read, never written.
constexpr std::int32_t kModulLeseAnzahl = 33;
constexpr std::int32_t kModulSchreibAnzahl = 32;

using comm::KommandoLesen16Anfrage;
using comm::KommandoLesenAnfrage;
using comm::KommandoSchreiben16Anfrage;
using comm::KommandoSchreibenAnfrage;

// clang-format off
constexpr std::array<StandardblockZeile, 3> kStandardbloecke = {{
    {0, 0, {.lesen = KommandoLesenAnfrage, .schreiben = KommandoSchreibenAnfrage,
            .adresse = kKopfAdresse, .leseAnzahl = kKopfBlocklaenge,
            .schreibAnzahl = kKopfBlocklaenge, .kopf = true}},
    {1, 9, {.lesen = KommandoLesenAnfrage, .schreiben = KommandoSchreibenAnfrage,
            .adresse = 0, .leseAnzahl = kModulLeseAnzahl,
            .schreibAnzahl = kModulSchreibAnzahl, .modul = true, .pruefsumme = true}},
    {kBetriebswerte, kBetriebswerte,
           {.lesen = KommandoLesen16Anfrage, .schreiben = KommandoSchreiben16Anfrage,
            .adresse = kBetriebswerteAdresse, .leseAnzahl = kBetriebswerteAnzahl,
            .schreibAnzahl = kBetriebswerteAnzahl}},
}};

// Differs from the row for types 1 to 9 only in leaving pruefsumme at its default of false: byte
// 32 is still read but not compared.
constexpr Standardblock kUebrigerBlock = {
    .lesen = KommandoLesenAnfrage, .schreiben = KommandoSchreibenAnfrage,
    .adresse = 0, .leseAnzahl = kModulLeseAnzahl,
    .schreibAnzahl = kModulSchreibAnzahl, .modul = true};
// clang-format on

}  // namespace

// The first matching row wins, so order matters if ranges ever overlap. The reference points to
// constants and stays valid for the whole run.
const Standardblock& StandardblockVon(std::uint8_t modulTyp) {
    for (const StandardblockZeile& z : kStandardbloecke)
        if (modulTyp >= z.vonTyp && modulTyp <= z.bisTyp) return z.block;
    return kUebrigerBlock;
}

}  // namespace parameter
