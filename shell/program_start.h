#pragma once
// The start of the program, run by the Load event of the main window: title, settings, the
// install tree, the window size, the serial port, the language, and the engine clock.
#include <cstdint>

namespace shell {

class Anwendung;

// The start sequence. When it sets ProgrammEnde (install tree or language file missing) the
// Load event ends the program. Settings it writes back that the store does not take are told
// once, after the language is loaded, and the program runs on with what it read.
void ProgrammStart(Anwendung& anwendung);

// The install-tree check: the help language folder must exist. It never creates the tree;
// when the folder is missing it shows the message and sets ProgrammEnde.
void VerzeichnisstrukturPruefen(Anwendung& anwendung);

// The first-start extraction of the install tree. Nothing calls it: the set-up lays the tree
// out. It starts the extraction program by its absolute path below the install root, never
// from the current folder; here that program does not exist, so the result is its failure
// (the error number of the last start, not 0). 0 when the tree was there already.
std::int32_t VerzeichnisstrukturErzeugen(Anwendung& anwendung);

}  // namespace shell
