#pragma once
// The parameter editing windows by the names the menus use.
namespace shell {
class Anwendung;
}

namespace parameter {

void ParameterFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace parameter
