#pragma once
// The machine testers by the names the menus use; each ends its run on the shell's notice
// that the link is about to end. Also the tester texts of the language file (group 11).
namespace shell {
class Anwendung;
}

namespace tester {

void TesterFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace tester
