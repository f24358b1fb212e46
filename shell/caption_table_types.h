#pragma once
// The building blocks of the caption tables (used by the table files, not by windows).
//
// A table is a list of rows. A row covers one record index or a range of them and names what
// receives the text: window targets in the caption store and/or a writer for a shared text or
// a state-dependent entry. For a range, each target's control index advances with the record
// index (index von goes to the target's own index, von + 1 to the next element, ...).
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "state/caption_store.h"

namespace state {
struct Programm;
}

namespace shell {

using state::Programm;

namespace beschriftung {

using Schreiber = std::function<void(Programm& p, int index, const std::string& text)>;

struct Zeile {
    int von = 0;
    int bis = 0;
    std::vector<state::Beschriftungsziel> ziele;
    Schreiber schreiber;  // may be empty
};

using Tabelle = std::vector<Zeile>;

// The row that covers the index, or nullptr.
const Zeile* Suchen(const Tabelle& tabelle, int index);

// Writes the text to every target of the row (index-shifted for a range) and runs its writer.
void Anwenden(Programm& p, const Zeile& zeile, int index, const std::string& text);

// The same control of several windows.
std::vector<state::Beschriftungsziel> CaptionIn(std::initializer_list<const char*> fenster,
                                                const char* steuerelement, int index = -1);
std::vector<state::Beschriftungsziel> TitelVon(std::initializer_list<const char*> fenster);

// The tables by group; groups 11 and 12 have their own code as well (tester texts, error texts).
const Tabelle& TabelleGruppe1();
const Tabelle& TabelleGruppe3();
const Tabelle& TabelleGruppe10();
const Tabelle& TabelleGruppe14();
const Tabelle& TabelleGruppe4();
const Tabelle& TabelleGruppe5();
const Tabelle& TabelleGruppe6();
const Tabelle& TabelleGruppe7();
const Tabelle& TabelleGruppe8();
const Tabelle& TabelleGruppe9();
const Tabelle& TabelleGruppe12();  // captions and column heads; the error texts by range
const Tabelle& TabelleGruppe13();
const Tabelle& TabelleGruppe15();
const Tabelle& TabelleGruppe16();
const Tabelle& TabelleGruppe17();

}  // namespace beschriftung
}  // namespace shell
