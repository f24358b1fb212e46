#pragma once
// Language group 11: the tester texts. The testers of the families and models number their
// texts differently, so the record's index is read in the numbering of one branch, chosen by
// the connected controller family, machine type and head kind at the moment the file is
// applied. A branch fills the tester window's title, headings and cancel button and the shared
// tester text arrays of the text table; an index the branch does not list is ignored. The
// tester folder registers group 11 with the shell's caption branches (caption_branches.h), so
// the language loading applies these records without knowing any family's numbering.
#include <string>

#include "shell/caption_tables.h"

namespace state {
struct Programm;
}

namespace shell {
class Beschriftungszweige;
}

namespace tester {

using state::Programm;

enum class Testerzweig {
    Keiner,  // no tester for this machine (or none connected): group 11 changes nothing
    H10,     // hybrid, machine type 10
    H11,     // hybrid, machine types 11 and 12
    D,       // Dravlon
    S,       // STM32 compact
    K3,      // STM32 head of kind 3
    K2,      // STM32 head of kind 2, ZW medium models
    T24,     // STM32 head of kind 2, T24KL
    T350,    // STM32 head of kind 1, T350K
    T470,    // STM32 head of kind 1, T470K
    A,       // standard family, machine types 0, 1 and 3
    B,       // standard family, machine type 2
};

Testerzweig TesterzweigWaehlen(const Programm& p);

// The tester window of a branch; empty for Keiner.
const char* TesterFenster(Testerzweig zweig);

// Applies one group-11 record: Angewendet or Ignoriert.
shell::Beschriftungsergebnis TestertextAnwenden(Programm& p, int index, const std::string& text);

// Whether any branch names the index.
bool TesterIndexBekannt(int index);

// Registers the two above as the branch of group 11 (tester_windows.cpp).
void TestertexteEintragen(shell::Beschriftungszweige& zweige);

}  // namespace tester
