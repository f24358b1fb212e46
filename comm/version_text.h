#pragma once
// The version suffix of the main window's caption, VersionsText. It is set after a detection
// found a compact controller or a service module; the caption is then rebuilt from its parts,
// so a second detection replaces the suffix instead of adding another. It speaks of the machine
// on the line: going offline, a reset of the link and a lost link take it away again, so that
// neither the offline window nor a later machine shows a version it does not have.
#include <cstdint>
#include <string>
#include <string_view>

#include "comm/answer_services.h"

namespace comm {

// Compact controller: the head software byte as "major.minor" in hexadecimal digits (0x38 gives
// "3.8"), with "/D" when the controller reports the D variant.
std::string KompaktVersionsText(std::string_view text, std::uint8_t version, bool dVariante);

// Service module: the version byte's nibbles as decimal numbers, each behind a blank, joined by
// "." (0x23 gives " 2. 3", 0x2B gives " 2. 11").
std::string ServicemodulVersionsText(std::string_view text, std::uint8_t version);

// Sets VersionsText and has the main window rebuild its caption from its parts.
void VersionsTextSetzen(Kommunikationsumgebung& u, std::string text);

// No machine's version in the caption any more (the caption is rebuilt only when it had one).
void VersionsTextVergessen(Kommunikationsumgebung& u);

// A service module reported its version: ServicemodulVersion and the caption's suffix.
void ServicemodulVersionUebernehmen(Kommunikationsumgebung& u, std::uint8_t version);

}  // namespace comm
