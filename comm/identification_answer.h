#pragma once
// The identification 250/251 of the single controllers: the node list of a hybrid or compact
// controller, and the service-module version that a busy answer may carry.
#include "comm/answer_actions.h"

namespace comm {

// 250 acknowledged: chain 251 if the mailbox still holds 250; poll tick 500 (restarted).
void KennungAngefordert(Antwort& a);
// 251 acknowledged: the identification if the mailbox still holds 251; poll tick 30 (restarted).
void KennungErhalten(Antwort& a);
// 251 busy: busy, and a service module may have answered with its version.
void KennungBusy(Antwort& a);

}  // namespace comm
