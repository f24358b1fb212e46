#pragma once
// The bus-configuration views of every family and the operating-hour counter windows, by the
// names the menus use, and the standard family's EEPROM defaults that archive the counters.
namespace shell {
class Anwendung;
}

namespace status {

void StatusFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace status
