#pragma once
// What a file brought that goes to the machine only on the technician's word: named in a box
// under a heading, one line each (the first eight, then how many more), and asked about before
// anything is written, yes/no on yellow with No the default. The editors ask so about the values
// a value or default file brought outside their limits, the factory windows about archive files
// that do not fit their modules.
#include <functional>
#include <string>
#include <vector>

namespace shell {
class Anwendung;
}

namespace parameter {

// The heading and the findings, one per line.
std::string Befundliste(const std::string& kopf, const std::vector<std::string>& befunde);

// The list with the question whether it goes to the machine all the same; true only on yes
// (closing the box, or `ende` holding, count as no). The box is taken down afterwards.
bool TrotzdemSchreiben(shell::Anwendung& a, const std::string& liste,
                       const std::function<bool()>& ende);

}  // namespace parameter
