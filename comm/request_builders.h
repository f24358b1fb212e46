#pragma once
// Builds the request telegram for the code in the mailbox, in the column of the set the engine
// sends it by. The engine decides when a code may go out; this builds it.
#include <cstdint>

#include "comm/command_table.h"
#include "comm/telegram.h"

namespace state {
struct Programm;
}

namespace comm {

// The request the engine sends: the normal frame and what was computed for it. The engine keeps
// it (Engineintern::Telegramm); nothing outside the engine reads it.
struct Sendetelegramm {
    Puffer SendePuffer{};              // the request being sent
    std::uint8_t TelegrammLaenge = 0;  // L of the request
    std::uint8_t AntwortLaenge = 0;    // A, the expected answer length of the request in flight
    std::uint8_t SendePruefsumme = 0;  // checksum of the request
};

enum class Anfragestatus {
    Gebaut,       // SendePuffer holds the finished normal request
    NichtImSatz,  // the code has no wire byte in this set (or is unknown): nothing built
    Unzulaessig,  // the mailbox's request breaks the limits of request_limits.h: nothing built
};

struct Anfrage {
    Anfragestatus status = Anfragestatus::NichtImSatz;
    std::uint8_t laenge = 0;         // L
    std::uint8_t antwortLaenge = 0;  // A
};

// For the code in Kommando: clears t.SendePuffer, writes the wire byte of `satz` at position 2 and
// the request bytes from position 3 on, and closes the frame (start byte, L, checksum). Sets
// TelegrammLaenge, AntwortLaenge and SendePruefsumme. The mode request 3 also sets
// LeseAdresse = 0, which its answer's echo is checked against. On any status but Gebaut the
// buffer and the state are left alone.
Anfrage AnfrageBauen(state::Programm& p, Sendetelegramm& t, Befehlssatz satz);

}  // namespace comm
