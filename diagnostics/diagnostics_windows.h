#pragma once
// The developer diagnostics windows by the names the menus use.
namespace shell {
class Anwendung;
}

namespace diagnostics {

void DiagnoseFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace diagnostics
