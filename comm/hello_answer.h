#pragma once
// The answer to the hello 230: its status says whether the machine talks directly, wants a
// library route, or answers from a boot loader.
#include "comm/answer_actions.h"

namespace comm {

// Before any status: no cleaning-module update runs behind the head any more.
void HalloZuerst(Antwort& a);
void HalloQuittiert(Antwort& a);              // 1
void HalloFamilieGeprueft(Antwort& a);        // 5
void HalloNormalbetrieb(Antwort& a);          // 10
void HalloHybridmodulBootloader(Antwort& a);  // 11
void HalloStm32KopfBootloader(Antwort& a);    // 12
void HalloZweiteBibliothek(Antwort& a);       // 50
void HalloCanRoute(Antwort& a);               // 51

}  // namespace comm
