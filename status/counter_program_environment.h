#pragma once
// The surroundings of the operating-hour counter windows in the running program.
#include <memory>

#include "status/counter_environment.h"

namespace shell {
class Anwendung;
}

namespace status {

std::unique_ptr<Zaehlerumgebung> Zaehlerprogrammumgebung(shell::Anwendung& anwendung);

}  // namespace status
