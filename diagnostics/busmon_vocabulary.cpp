/*
 * Searches the constant word tables row by row; the first match wins, a miss gives an empty text
 * or nullptr.
 */
#include "diagnostics/busmon_vocabulary.h"

namespace diagnostics {

std::string_view Wort(std::span<const Wortzeile> tabelle, int wert) {
    for (const Wortzeile& z : tabelle)
        if (z.wert == wert) return z.text;
    return {};
}

std::string_view Stm32Modulname(int eintrag, int kopfUntertyp) {
    // Subtypes count from 1, columns from 0: entry 5 with subtype 3 reads column 2, "Hubmodul".
    if (kopfUntertyp < 1 || kopfUntertyp > 3) return {};
    for (const Kopfmodulzeile& z : kModulnamenStm32)
        if (z.eintrag == eintrag) return z.namen[static_cast<std::size_t>(kopfUntertyp - 1)];
    return {};
}

const Klassenzeile* Klasse(int code) {
    for (const Klassenzeile& z : kKlassencodes)
        if (z.code == code) return &z;
    return nullptr;
}

}  // namespace diagnostics
