#pragma once
// The reader of the battery tables: one loop for every table, its columns and checks given as
// data (Tabellenregeln), so a new table is a new rule set, not a new reader.
//
// Contract:
// - Fields come from shell::TextdateiFeldLesen; one line is one record. A field the file ends
//   in (no line end after it) is dropped, and with it the unfinished record.
// - A number field must not be quoted; its value is the number its text starts with, rounded
//   to an integer (halves to the even neighbour), within the column's range. A text field must
//   be quoted and no longer than the column allows; it is kept padded with blanks when the rule
//   says so. A record number must equal the count of complete records before it.
// - A record must end exactly at its last column. Fields beyond it are ignored where the rule
//   set says so, else they make the table not valid.
// - With `kopfzeilenUeberspringen`, a first field that is empty or quoted is passed over and
//   the next field of the line is a first field again (headings, comments, empty lines).
// - The table is valid when no rule was broken and at least `mindestSaetze` records are
//   complete. Every record is checked; only the first `behalteneZeilen` are kept.
// - The result's rows are the caller's to take: nothing outside the result is changed but the
//   field state of Dateizustand (and its ListeOk, set to the outcome).
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace shell {
class Textdatei;
}
namespace state {
struct Dateizustand;
}

namespace addons {

enum class Feldart {
    Satznummer,  // not quoted; the number of complete records before this one
    Zahl,        // not quoted; a number within [kleinster, groesster]
    Text,        // quoted; at most `hoechstlaenge` characters
};

inline constexpr std::int64_t kBeliebigKlein = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kBeliebigGross = std::numeric_limits<std::int32_t>::max();

struct Spalte {
    Feldart art = Feldart::Zahl;
    std::int64_t kleinster = kBeliebigKlein;
    std::int64_t groesster = kBeliebigGross;
    int hoechstlaenge = 0;  // Text
    int ziel = -1;          // Zahl: index into Tabellenzeile::zahlen; -1: checked, not kept
};

struct Tabellenregeln {
    std::vector<Spalte> spalten;           // one per field of a record, in file order
    bool kopfzeilenUeberspringen = false;  // a first field empty or quoted skips it
    bool ueberzaehligeIgnorieren = false;  // fields after the last column: ignored, else invalid
    int behalteneZeilen = 0;               // records kept
    int mindestSaetze = 5;                 // complete records a valid table has at least
    int textAuffuellen = 0;                // a text is kept padded with blanks to this length
    int zahlenJeZeile = 0;                 // size of Tabellenzeile::zahlen
};

struct Tabellenzeile {
    std::vector<std::int32_t> zahlen;
    std::string text;
};

struct Tabellenlesung {
    bool gueltig = false;
    int saetze = 0;                     // complete records read
    std::vector<Tabellenzeile> zeilen;  // the first behalteneZeilen records
};

Tabellenlesung TabelleLesen(shell::Textdatei& datei, const Tabellenregeln& regeln,
                            state::Dateizustand& feld);

}  // namespace addons
