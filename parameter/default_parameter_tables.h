#pragma once
// The built-in defaults of the standard editor, rows 0..31 of each module type, from which a
// missing or short default file ("standard" with the module's extension) is created once.
// The head's table follows the machine type (MaschinenTypAuswahl) in the layouts of the head
// conversion; the drive's follows the variant at bus address 1 (2 = asynchronous drive), and so
// does the second drive's (ModulTyp 9), whose list and extension follow the drive's. A row
// without a default keeps its image byte.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_error.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace parameter {

// The default of row 0..31 of a module type for the program's machine type and drive variant;
// none where the table has no value (or for a type without a table).
std::optional<std::uint8_t> Standardwert(const state::Programm& p, std::uint8_t modulTyp,
                                         int zeile);

// The default of row r of a hybrid-module machine's module type (the bus address): the head of
// type 50 r / 2 (halves to even) for rows 0..262; the drive, clean, lift, accessory and charger
// columns of the standard family for 3 and 4, 5, 6, 8, 10 and 12; zeros for 1 and 13.
std::optional<std::uint8_t> HybridmodulStandardwert(const state::Programm& p, std::uint8_t modulTyp,
                                                    int zeile);

// Rows 0..31 of ParameterWerte of ModulTyp set to their defaults; rows without one unchanged.
void StandardwerteEintragen(state::Programm& p);

// The system path of the current module's default file: the model folder of
// MaschinenTypAuswahl, "modulparameter\standard." and the extension of ModulTyp; "" when the
// machine type has no model folder or the module type no extension.
std::string StandardDateiPfad(const state::Programm& p);

// StandardwerteSchreiben: the defaults into the image (StandardwerteEintragen), then rows 0..31
// written whole as the default file at `systemPfad` (32 bytes, no checksum byte).
platform::FileError StandardwerteSchreiben(state::Programm& p, const shell::Anwendung& a,
                                           std::string_view systemPfad);

}  // namespace parameter
