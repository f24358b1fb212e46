#pragma once
// For scripts/measure-idle: once the start-up has settled, the program switches the offline test
// mode on by its menu, for the family its scroll bar stands at, and then sits in it at rest.
namespace shell {
class Anwendung;
}

void OfflineTestmodusVorbereiten(shell::Anwendung& anwendung);
