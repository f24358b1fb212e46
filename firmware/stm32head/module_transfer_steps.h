#pragma once
// Steps the charger and MFM transfers share: the module selection through the head, the
// service-mode wait, the block command taken back after an abort, and the texts.
#include <cstdint>
#include <string>

#include "comm/command_codes.h"
#include "platform/host_files.h"
#include "state/vb_types.h"

namespace shell {
class Anwendung;
}

namespace firmware::stm32modul {

inline constexpr std::uint8_t kBlockbefehl = comm::KommandoFirmwareblockWeiterleitung;
inline constexpr int kAbbruchTakt = 500;

std::string Text(shell::Anwendung& a, int index, int gruppe);
bool Abgebrochen(shell::Anwendung& a);
bool Offline(shell::Anwendung& a);
// The whole file, or nothing when it cannot be read.
platform::Bytes DateiLesen(shell::Anwendung& a, const std::string& pfad);

// Service mode asked for and waited for; a lost link or UpdateAbbruch ends the wait too, and
// then UpdateAbbruch is set. False when aborted.
bool ServiceModusAbwarten(shell::Anwendung& a);
// Tells the head which module to pass blocks on to (the selector with command 100, unless
// offline) and waits for the module's update mode. False when aborted.
bool ModulWaehlen(shell::Anwendung& a, std::uint8_t selektor, const state::VbBool& modus);
// Waits until Sekunden2 has changed `wechsel` times, or the run is aborted.
void SekundenAbwarten(shell::Anwendung& a, int wechsel);
// A block command still posted goes once no telegram is in flight.
void BlockbefehlEntfernen(shell::Anwendung& a);
// Closes the connection when the channel is open.
void VerbindungSchliessen(shell::Anwendung& a);

}  // namespace firmware::stm32modul
