#pragma once
// Answers to the tester commands (100/101, 150/151), the bus-monitor blocks (21..24) and the
// safety sensor (41).
#include "comm/answer_actions.h"

namespace comm {

// 101 acknowledged: if the mailbox still holds 101, TesterKommando = 0 and done.
void TestfunktionErledigt(Antwort& a);
// 151 acknowledged: if the mailbox still holds 151, the value code and bytes, done.
void MesswertErhalten(Antwort& a);

// Answers without a status byte.
void BusmonitorBlock1Erhalten(Antwort& a);
void BusmonitorBlock2Erhalten(Antwort& a);
void BusmonitorBlock3Erhalten(Antwort& a);
void BusmonitorBlock4Erhalten(Antwort& a);
void SafetyStatusErhalten(Antwort& a);

}  // namespace comm
