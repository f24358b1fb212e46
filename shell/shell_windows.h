#pragma once
// The shell's own windows and routines by the names the menus use: the serial port settings,
// the supervisor password and the special service functions (but the standard family's EEPROM
// defaults, which status/ registers with its counter archive).
namespace shell {

class Anwendung;

void ShellFensterRegistrieren(Anwendung& anwendung);

}  // namespace shell
