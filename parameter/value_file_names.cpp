/*
 * Supplies the folder parts and extensions of the value files and the checksums over the parameter
 * image. Rootpfad sets a model folder, such as one from StandardModellOrdner, between two fixed
 * parts. The checksum functions only choose the bytes and leave the sum to comm::PruefsummeUeber.
 */
#include "parameter/value_file_names.h"

#include <algorithm>
#include <vector>

#include "comm/checksum.h"
#include "state/programm.h"

namespace parameter {

namespace {
constexpr const char* kModellOrdner[] = {"Modul_PIC18\\tv260_470\\", "Modul_PIC18\\T330K\\",
                                         "Modul_PIC18\\zw310_350\\", "Modul_PIC18\\t470k\\"};
}

std::string StandardModellOrdner(int maschinenTypAuswahl) {
    if (maschinenTypAuswahl < 0 || maschinenTypAuswahl > 3) return {};
    return kModellOrdner[maschinenTypAuswahl];
}

std::span<const char* const> StandardModellOrdner() { return kModellOrdner; }

std::string StandardDateiendung(const state::Programm& p, std::uint8_t modulTyp) {
    switch (modulTyp) {
        case 0: return "cpu";
        case 1:
        // Type 9 also goes by the variant at address 1, not by one at its own number.
        case 9: return p.module.ModulVarianteNachAdresse[1] == 2 ? "atrac" : "fahr";
        case 2: return "cl1";
        case 3: return "cl2";
        case 4: return "hub1";
        case 5: return "hub2";
        case 6: return "zub";
        case 7: return "lad";
        case 8: return "serv";
        case 20: return "betr";
        default: return {};
    }
}

std::string Rootpfad(const std::string& modellOrdner) {
    // The model folder must bring its own trailing backslash, as the table entries do.
    return "maschinendaten\\" + modellOrdner + "modulparameter\\";
}

std::uint8_t BlockPruefsumme(const state::Programm& p, std::uint8_t modulTyp, int anzahl) {
    // A negative count gives an empty block, and one beyond the last row stops there.
    const int bis = std::clamp(anzahl, 0, static_cast<int>(p.abbilder.ParameterWerte.size()));
    std::vector<std::uint8_t> block;
    for (int r = 0; r < bis; ++r) {
        // A module type's values lie one per row and are not contiguous, so they are gathered
        // first; KompaktWerte can be passed on directly.
        block.push_back(p.abbilder.ParameterWerte[static_cast<std::size_t>(r)][modulTyp]);
    }
    return comm::PruefsummeUeber(block);
}

std::uint8_t KompaktPruefsumme(const state::Programm& p, int anzahl) {
    const int bis = std::clamp(anzahl, 0, static_cast<int>(p.abbilder.KompaktWerte.size()));
    return comm::PruefsummeUeber(std::span<const std::uint8_t>(p.abbilder.KompaktWerte.data(),
                                                               static_cast<std::size_t>(bis)));
}

std::uint8_t CrcParameter(const state::Programm& p, std::uint8_t modulTyp) {
    return BlockPruefsumme(p, modulTyp, 32);
}

}  // namespace parameter
