#pragma once
// Names, folders and the block checksum of the parameter value files.
//
// Value and default files lie in a model's folder: install root + "maschinendaten\" +
// ModellOrdner + "modulparameter\"; a file's extension is its module kind's (Dateiendung) and
// the default file is "standard" with that extension. The other families' folders and
// extensions come with their editors.
#include <cstdint>
#include <span>
#include <string>

namespace state {
struct Programm;
}

namespace parameter {

// The standard family's model folder by MaschinenTypAuswahl 0..3; "" for any other.
std::string StandardModellOrdner(int maschinenTypAuswahl);
// Every standard model folder, in the order of the machine types.
std::span<const char* const> StandardModellOrdner();

// The standard family's extension by ModulTyp; the drive modules (1, 9) take "atrac" when the
// module at bus address 1 reports variant 2 (asynchronous drive). "" for a type without one.
std::string StandardDateiendung(const state::Programm& p, std::uint8_t modulTyp);

// Rootpfad of a model folder: "maschinendaten\" + ModellOrdner + "modulparameter\".
std::string Rootpfad(const std::string& modellOrdner);

// The block checksum over rows 0..anzahl-1 of a module type's ParameterWerte.
std::uint8_t BlockPruefsumme(const state::Programm& p, std::uint8_t modulTyp, int anzahl);
// The block checksum over KompaktWerte 0..anzahl-1.
std::uint8_t KompaktPruefsumme(const state::Programm& p, int anzahl);
// CrcParameter of the standard family: rows 0..31 of the module type.
std::uint8_t CrcParameter(const state::Programm& p, std::uint8_t modulTyp);

}  // namespace parameter
