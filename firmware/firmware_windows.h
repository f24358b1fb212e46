#pragma once
// Registers the firmware windows by the names the system gives them.
namespace shell {
class Anwendung;
}

namespace firmware {

void FirmwareFensterRegistrieren(shell::Anwendung& anwendung);

}  // namespace firmware
