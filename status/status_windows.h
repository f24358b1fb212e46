#pragma once
// The bus-configuration views of every family and the operating-hour counter windows, by the
// names the menus use.
namespace shell {
class Anwendung;
}

namespace status {

void StatusFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace status
