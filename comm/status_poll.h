#pragma once
// The answer to the status poll 1: the five status bytes, the mode flags decoded from StatB1,
// and in the STM32 head family the per-module status nibbles and error numbers.
#include "comm/answer_actions.h"

namespace comm {

void StatusAntwortAuswerten(Antwort& a);

}  // namespace comm
