#pragma once
// The bus configuration 15/16 of the standard command set: machine type, controller family
// code and the module table of a standard machine, a hybrid module or an STM32 head.
#include "comm/answer_actions.h"

namespace comm {

// 15 acknowledged: ModulVorhanden(0..9) = 0, chain 16.
void BuskonfigurationAngefordert(Antwort& a);
// 16 acknowledged: the configuration, then done unless it raised an error.
void BuskonfigurationErhalten(Antwort& a);

}  // namespace comm
