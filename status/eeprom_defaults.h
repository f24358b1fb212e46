#pragma once
// "EepromStandardLaden": the EEPROM defaults of the standard family, a special function of the
// service menu. Before the controller loads its defaults the routine reads the operating-hour
// counters of the head CPU and (when present) the clean module and keeps them as archive texts
// under "BS-KopfCpu" and "BS-Cleanmodul" (counter_text.h), which the restore windows write back.
// With a clean module each key is written only from its own read, both in one write; without one
// neither is. When that write fails (a full disk) the controller is not told to load its
// defaults, which would erase the counters: a light-red box gives the store's error and (17, 5),
// and the old archive stays.
// It lives here because that archive is the counter windows' own; the steps it is built of
// (question, info, read, result) are the shell's special functions.
#include "shell/special_functions.h"

namespace shell {
class Anwendung;
}

namespace status {

class Eepromstandard final : public shell::Spezialfunktionen {
public:
    using Spezialfunktionen::Spezialfunktionen;

    void EepromStandardLaden();
};

// Registers the routine under the name the menus call.
void EepromStandardRegistrieren(shell::Anwendung& anwendung);

}  // namespace status
