#pragma once
// Answers to the reads, writes and the single controllers' mode request: the acknowledged
// first steps, the data answers with their echo check and tester fields, the commit steps.
#include "comm/answer_actions.h"

namespace comm {

// 7 acknowledged: chain 8, BusyZaehler = 0, in the standard set poll tick 1000.
void ErsterLeseschrittQuittiert(Antwort& a);
// 13, 11 acknowledged: chain the commit step, in the standard set poll tick 1000.
void ErsterSchreibschrittQuittiert(Antwort& a);
// 8, 26: module and address echo, the data into LeseDaten, LeseFertig, the 8-bit tester fields.
// An echo of another module or address is retried once (error 105), a count out of range not.
void Lesedaten8Erhalten(Antwort& a);
// 6, 30: module and 16-bit address echo, the data, LeseFertig, the 16-bit tester fields; an
// echo of another module or address is retried once.
void Lesedaten16Erhalten(Antwort& a);
// 14, 28, 12, 32 acknowledged: SchreibFertig, done.
void SchreibenQuittiert(Antwort& a);
// 4 acknowledged: echo of node and address 0, ModulStatusLow/High, LeseFertig, done; another
// echo is retried once.
void ModulStatusErhalten(Antwort& a);
// 4 busy: counts as done once when BusyAkzeptieren is set, else busy.
void ModulStatusBusy(Antwort& a);

}  // namespace comm
