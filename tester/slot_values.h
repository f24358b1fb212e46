#pragma once
// What every tester does with one analog answer: decode the two bytes by the value type, keep
// the statistics of the slot, and turn raw values into the texts of the grid cells.
#include <cstdint>
#include <string>

#include "tester/slot_table.h"

namespace tester {

// Value types of a requested value; also written into the record file.
enum class Werttyp : std::uint8_t { ByteOhne = 0, ByteMit = 1, WortMit = 2, WortOhne = 3 };

// The raw value of an answer: the byte types ignore the high byte; the signed types fold.
std::int32_t RohwertDekodieren(Werttyp typ, std::uint8_t low, std::uint8_t high);

// Minimum and maximum by magnitude (a minimum of 0 counts as unset), the ring of the last 20
// values and the mean of its non-zero entries.
void StatistikAktualisieren(Slottabelle& s, int slot, std::int32_t wert);

// A tick or a drive switched on: minimum, maximum, ring position and ring; the mean stays.
void StatistikZuruecksetzen(Slottabelle& s, int slot);
// The mean and the ring (a click on the mean column, an untick).
void MittelZuruecksetzen(Slottabelle& s, int slot);

// A value rounded to one decimal (ties to even) as the grid shows it: ' 12.5', '0.5', '-0.5',
// ' 12.0'. Without ".0" a whole number shows as ' 12'.
std::string Wertetext(double wert, bool ganzOhneNachkomma = false);
// A value rounded to a whole number (ties to even): ' 12', '-3'.
std::string Ganzzahltext(double wert);

// raw × factor ÷ divisor of an analog slot (a divisor of 0 counts as 1).
double Skaliert(const Slottabelle& s, int slot, double roh);

}  // namespace tester
