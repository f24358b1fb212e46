#pragma once
// The display-text editors' windows by the names the menus and the start windows use.
namespace shell {
class Anwendung;
}

namespace displaytext {

void DisplaytextFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace displaytext
