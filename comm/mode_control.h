#pragma once
// The mode flags and the routines that enter and leave the machine's special modes, and the
// poll tick that paces the engine.
#include <cstdint>

#include "comm/answer_services.h"

namespace state {
struct Programm;
}

namespace comm {

// The poll interval in ms outside the one-shot intervals.
inline constexpr std::int32_t PollTaktRuhe = 500;

// Clears ModusNormal, ServiceModusAktiv, DisplaytextModus, BootModusAktiv,
// ServicemodulUpdateModus, CleanmodulUpdateModus, ZapiUpdateModus, MfmUpdateModus,
// OnboardladerUpdateModus and TestmodusAktiv. NichtErlaubt and BootloaderEinschritt stay.
void ModusFlagsLoeschen(state::Programm& p);

// Asks for service mode: clears the mode flags; in offline test mode sets ServiceModusAktiv at
// once, otherwise posts 231. It does not wait: the caller waits until ServiceModusAktiv is -1
// (reported by the next status answers) or KommAbbruch is 1.
void ServiceModusEin(state::Programm& p);

// Asks for test mode, as the testers of the standard set and the STM32 head need it: clears the
// mode flags and posts 235; in offline test mode sets TestmodusAktiv at once. It does not wait:
// the caller waits until TestmodusAktiv is -1 (reported by the next status answers), bounded as
// it needs, or the link is lost. Posted is false when the mailbox did not take the request.
bool TestmodusEin(state::Programm& p);

// Leaves any special mode: clears the mode flags and enables the service menu; in offline test
// mode sets ModusNormal; in the single-controller set with a known machine type sets ModusNormal
// (type 35 first runs DravlonServiceModusAus); otherwise posts the hello 230, which returns the
// machine to normal operation. It does not wait.
void ServiceModusAus(Kommunikationsumgebung& u);

// The poll tick (Timer2): in the standard set the one-shot intervals 1000, 6000, 10000, 20000
// and 35000 ms go back to 500 ms; in any case a poll tick is now pending (PollFlag = 1).
void PollTakt(Kommunikationsumgebung& u);

}  // namespace comm
