// The byte channel of the main window: one set of members for the engine and the link
// routines, routed to the second library while its route is active, else to the CAN library
// while its route is active, else to the serial port. The routes themselves live in
// comm/channel_routes.cpp; errors of the serial component never fail a call, and its error
// number stays readable (ComFehler) for the callers that test it.
#include "shell/frm_service.h"

namespace shell {

bool frmService::getComOpen() { return kanal_.getComOpen(); }

void frmService::setComOpen(bool offen) { kanal_.setComOpen(offen); }

std::vector<std::uint8_t> frmService::getComInput() { return kanal_.getComInput(); }

void frmService::setComOutput(int hoechsterIndex, std::span<const std::uint8_t> bytes) {
    kanal_.setComOutput(hoechsterIndex, bytes);
}

std::uint8_t frmService::getComInBufferCount() { return kanal_.getComInBufferCount(); }

void frmService::setComInBufferCount(std::int16_t wert) { kanal_.setComInBufferCount(wert); }

std::uint8_t frmService::getComOutBufferCount() { return kanal_.getComOutBufferCount(); }

void frmService::setComOutBufferCount(std::int16_t wert) { kanal_.setComOutBufferCount(wert); }

}  // namespace shell
