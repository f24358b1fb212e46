#pragma once
// The five modes of the outside-converter windows as one table: the label, the folder of the
// program (where the dialog starts), the dialog's filter, the rows of the grid, how names are
// taken from the selection and how the conversion runs.
#include <span>
#include <string_view>

namespace firmware {

enum class Konvertermodus {
    HybridFirmware,
    HybridTexte,
    KompaktFirmware,
    KompaktTexte,
    MfmFirmware
};

enum class Namensregel {
    NameUndBasis,  // the whole name, and the name up to its first "." as the base
    NurBasis,      // both only up to the first "."
    NurName,       // the whole name; no base
};

enum class Umwandlung {
    MitUmbenennung,     // per file: the program with the source, then the output gets the date
    MitDatiertemNamen,  // per file: the program with the source and the dated output name
    EinmalFuerAlle,     // once: the program copied next to the sources, run, deleted
};

struct Modusdaten {
    Konvertermodus modus;
    std::string_view label;
    std::string_view ordner;  // below the machine-data folder
    std::string_view filter;
    std::string_view programm;
    std::string_view oeffnen;    // the name of the open routine
    std::string_view umwandeln;  // the name of the conversion
    Namensregel namen;
    Umwandlung umwandlung;
};

std::span<const Modusdaten> Konvertermodi();
const Modusdaten& DatenVon(Konvertermodus modus);

}  // namespace firmware
