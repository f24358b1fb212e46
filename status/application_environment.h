#pragma once
// The surroundings of the bus-configuration views in the running program.
#include <memory>

#include "status/view_environment.h"

namespace shell {
class Anwendung;
}

namespace status {

std::unique_ptr<Ansichtsumgebung> Programmumgebung(shell::Anwendung& anwendung);

}  // namespace status
