#pragma once
// The error-archive windows of every family, by the names the menus use.
namespace shell {
class Anwendung;
}

namespace status {

void ArchivFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace status
