#pragma once
// The hybrid-module family's module table: per module type (the bus address 0..13) the entry
// of the selection's module list, its picture, its parameter list with the records to read,
// the editor's caption and the value-file extensions.
#include <cstdint>
#include <string>

namespace state {
struct Programm;
}

namespace parameter {

struct Hybridmodul {
    std::string eintrag;      // text of the module list
    std::string bild;         // picture in "Grafik\Module\"
    std::string liste;        // list in "Parameterlisten\hybridmodul\", without ".txt"; "" none
    std::int16_t saetze = 0;  // records to read (supervisor mode counted)
    int titel = 0;            // caption Texte(titel, 6)
};
// The entry of a module type 0..13; an empty entry text for any other.
Hybridmodul HybridmodulEintrag(const state::Programm& p, int modulTyp);

// The extension of the value files and that of the default file ("standard") of a module type.
std::string HybridmodulDateiendung(int modulTyp);
std::string HybridmodulStandardendung(int modulTyp);

// ModellOrdner of the machine type (50); "" for any other.
std::string HybridmodulModellOrdner(int maschinenTypAuswahl);

}  // namespace parameter
