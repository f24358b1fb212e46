#pragma once
// The bus-configuration views of every family, by the names the menus use.
namespace shell {
class Anwendung;
}

namespace status {

void StatusFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace status
