#pragma once
// Which machine is connected: controller family, machine type and its name, the STM32 head
// class and type groups, and the fixed model-name tables.
//
// The name tables are indexed from 1 as the system indexes them: entry 0 is unused, and the
// index of a machine type is the type code minus the table's base (TypNamenStandard: type + 1,
// TypNamenHybrid: type - 9, ..., TypNamenT470K: type - 169). They are constant data.
#include <array>
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace state {

struct Maschinenidentitaet {
    std::int16_t Steuerungsfamilie = 0;   // controller family 0..6 (0 standard)
    std::int16_t Maschinentyp = -1;       // machine type code; -1 = none
    std::string MaschinentypName;         // model name of the connected or simulated machine
    std::uint8_t KopfUntertyp = 0;        // STM32 head class: 1, 2 or 3
    std::uint8_t KonfigFamilienByte = 0;  // family byte of the configuration answer
    std::uint8_t KonfigFamilienCode = 0;  // its low nibble, the family code
    std::string VersionsText;             // version suffix for the main window's caption

    // --- type groups of the STM32 head family (at most one group flag is set) ---
    VbBool TypGruppeZW_Medium = kFalsch;            // types 100..115
    VbBool TypGruppeZW_MediumBat = kFalsch;         // battery models 102, 103, 106, 107, 110, 111
    VbBool TypGruppeZW_MediumVerbrenner = kFalsch;  // combustion models of 100..115
    VbBool TypGruppeT350K = kFalsch;                // types 150, 151
    VbBool TypGruppeT24KL = kFalsch;                // type 160
    VbBool TypGruppeT470K = kFalsch;                // types 170, 171

    // --- variants and special states found by detection or the connect routines ---
    VbBool TypZW23_17KQaezt = kFalsch;             // the hybrid machine is "ZW23/17KQa ezt" (12)
    VbBool T17FVarianteL = kFalsch;                // the Dravlon type 32 is variant L
    VbBool DravlonErkannt = kFalsch;               // a Dravlon controller identified itself
    VbBool Stm32KompaktErkannt = kFalsch;          // the single controller is an STM32 compact
    VbBool CanBootloaderModus = kFalsch;           // the Dravlon answers from its boot loader
    VbBool Stm32KompaktBootloaderModus = kFalsch;  // the STM32 compact answers from its boot loader

    // --- model names by type (entry 0 unused) ---
    std::array<std::string, 5> TypNamenStandard{"", "TV/X 260/470 K/J", "T330K", "ZW 310/350 K BAT",
                                                "T470K"};
    std::array<std::string, 4> TypNamenHybrid{"", "T23K", "ZW23/17", "ZW23/17KQa ezt"};
    std::array<std::string, 3> TypNamenKompakt{"", "TV13/18", "TV12/13"};
    std::array<std::string, 7> TypNamenDravlon{"", "T13N", "T13F", "T17F", "T19K", "T21F", "T310F"};
    std::array<std::string, 2> TypNamenStm32Kompakt{"", "TV12/16N"};
    std::array<std::string, 2> TypNamenHybridmodul{"", "HybridmodulFestadresse-Maschine 1"};
    std::array<std::string, 17> TypNamenZW_Medium{"",
                                                  "ZW270_260KH",
                                                  "ZW270_260KY",
                                                  "ZW270_260KQa",
                                                  "ZW270_260KQaVemm",
                                                  "ZW270_280KH",
                                                  "ZW270_280KY",
                                                  "ZW270_280KQa",
                                                  "ZW270_280KQaVemm",
                                                  "ZW290_300KH",
                                                  "ZW290_300KY",
                                                  "ZW290_300KQa",
                                                  "ZW290_300KQaVemm",
                                                  "ZW270_260KNVX",
                                                  "ZW270_280KNVX",
                                                  "ZW290_300KNVX",
                                                  "ZW290_300KTovel"};
    std::array<std::string, 3> TypNamenT350K{"", "T350K", "T350K_TELLURN"};
    std::array<std::string, 2> TypNamenT24KL{"", "T24KL"};
    std::array<std::string, 3> TypNamenT470K{"", "T470K", "T470K_QUENNT"};
};

}  // namespace state
