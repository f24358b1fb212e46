#pragma once
// The factory-parameter windows by the names the menus use.
namespace shell {
class Anwendung;
}

namespace factory {

void WerkparameterFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace factory
