#pragma once
// Cells of the error-archive grids. A decoder says which language entry a cell shows rather than
// the text itself, so the decoding stays free of the loaded language and the window resolves the
// cell when it writes it.
#include <string>

#include "state/text_table.h"

namespace status {

struct Zelltext {
    enum class Quelle { Fest, Texte, Fehlertexte };
    Quelle quelle = Quelle::Fest;
    int index = 0;  // Texte(index, gruppe) or Fehlertexte(eintrag = index, spalte = gruppe)
    int gruppe = 0;
    std::string zusatz;  // the fixed text, or what follows the table's text
    bool operator==(const Zelltext&) const = default;
};

Zelltext Leer();
Zelltext Fest(std::string text);
Zelltext AusTexte(int index, int gruppe, std::string zusatz = {});
Zelltext AusFehlertexte(int eintrag, int spalte);

// The table entry followed by its addition; an entry outside the tables reads as empty.
std::string Aufloesen(const Zelltext& zelle, const state::Texttabelle& texte);

// A non-negative number as the archive grids show it: one blank where a sign would stand.
std::string ZahlText(long zahl);
// Hours and minutes joined as " 1234h :  5m".
std::string Zeitstempel(int stunden, int minuten);

}  // namespace status
