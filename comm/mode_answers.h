#pragma once
// Answers to the mode requests whose acknowledgement does more than "done".
#include "comm/answer_actions.h"

namespace comm {

// 233, 228 acknowledged: done, and in the standard set poll tick 6000 (restarted).
void BootloaderModusQuittiert(Antwort& a);
// 234, 236 acknowledged: if the mailbox still holds the code, done and
// ServicemodulUpdateModus = -1; in any case the poll tick restarts.
void ServicemodulModusQuittiert(Antwort& a);

}  // namespace comm
