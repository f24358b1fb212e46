#pragma once
// Answers to the block commands and to the download end 254.
#include "comm/answer_actions.h"

namespace comm {

// 1 to a block (or to 201, 211, 254): BlockQuittiert = -1, done.
void BlockQuittiertErledigt(Antwort& a);
// 2 to a display-data block (202..208): busy, and the block is given up after too many.
void DisplayblockBusy(Antwort& a);
// 3 to 212, 213, 254: BlockAbgelehnt = -1, no error; the mailbox keeps the block.
void BlockAbgelehntSetzen(Antwort& a);
// Before any status of 254: the hybrid connect routine, which with the channel open only
// resets the link.
void DownloadEndeVerbindungZuruecksetzen(Antwort& a);

// A display-data block is given up on a busy answer when BusyZaehler (already counted) exceeds
// 5 for a block number other than 0 and 127, or exceeds 12 for any block.
bool DisplayblockAufgeben(std::int16_t blockNr, std::int16_t busyZaehler);

}  // namespace comm
