#pragma once
// The add-on windows by the names the menus use.
namespace shell {
class Anwendung;
}

namespace addons {

void AddonsFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace addons
