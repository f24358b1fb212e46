#pragma once
// The status bytes of the last status poll and the mode flags decoded from them, which the
// windows wait on.
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Modusflags {
    // --- status bytes of the last answer to command 1 (0 while offline) ---
    std::uint8_t StatB0 = 0;  // internal status of the service module; bit 6 = refused
    std::uint8_t StatB1 = 0;  // mode bits, decoded below
    std::uint8_t StatB2 = 0;  // module readiness bits; STM32 head: module status nibble
    std::uint8_t StatB3 = 0;  // module communication error bits; STM32 head: error number low
    std::uint8_t StatB4 = 0;  // module error bits; STM32 head: error number high

    // --- mode flags ---
    VbBool ModusNormal = kFalsch;              // the machine is in normal operation
    VbBool ServiceModusAktiv = kFalsch;        // service mode: parameters may be written
    VbBool BootModusAktiv = kFalsch;           // the head runs its boot loader
    VbBool DisplaytextModus = kFalsch;         // display-text download mode
    VbBool TestmodusAktiv = kFalsch;           // machine test mode granted
    VbBool NichtErlaubt = kFalsch;             // not allowed seen; only going online clears it
    VbBool CleanmodulUpdateModus = kFalsch;    // the cleaning module is ready for its update
    VbBool MfmUpdateModus = kFalsch;           // the MFM module is ready for its update
    VbBool ZapiUpdateModus = kFalsch;          // the ZAPI drive module is ready for its update
    VbBool OnboardladerUpdateModus = kFalsch;  // the on-board charger is ready for its update
    VbBool ServicemodulUpdateModus = kFalsch;  // 234/236 acknowledged: service-module update mode
    VbBool BootloaderEinschritt = kFalsch;     // boot loader takes the one-step 212; per connection
};

}  // namespace state
