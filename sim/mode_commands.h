#pragma once
// Mode requests. A head of the standard set enters service (231), display-text (232) and test
// mode (235) and its boot loader (233), restarts into normal operation (228), loads its EEPROM
// defaults (9, then 10), and puts its service module into the update mode of its application
// (234) or of its boot loader (236). A single controller restarts into its boot loader (233) and
// back into normal operation when a download ends (254).
#include "sim/machine.h"

namespace sim {

void InstallHeadModeRequests(Machine& machine);
void InstallEepromDefaults(Machine& machine);
void InstallBootLoaderRequest(Machine& machine);
void InstallDownloadEnd(Machine& machine);

}  // namespace sim
