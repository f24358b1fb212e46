#pragma once
// One answer under evaluation and the words the command table uses for what a status does:
// done, chain, busy, not allowed, wrong, refused. The handlers of each command are built from
// these.
#include <cstddef>
#include <cstdint>

#include "comm/answer_services.h"
#include "comm/telegram.h"

namespace state {
struct Programm;
}

namespace comm {

struct Kommandozeile;

// An answer that passed the engine's frame checks, handled by the mailbox code that was sent.
struct Antwort {
    Kommunikationsumgebung& umgebung;
    state::Programm& p;
    const Kommandozeile& zeile;  // the row of the code in flight
    std::uint8_t gesendet;       // the mailbox code in flight (KommandoGesendet at dispatch)
    const Puffer& bytes;         // the answer as received, position 0 = start byte

    std::uint8_t Byte(std::size_t position) const { return bytes[position]; }
    std::uint8_t Status() const { return bytes[3]; }
    // The mailbox still holds the code in flight (no window posted another code meanwhile).
    bool PostfachHaeltNoch() const;
    // The standard command set is in force (SinglesteuerungModus = 0).
    bool Standardsatz() const;
};

using Aktion = void (*)(Antwort&);

// done: if the mailbox still holds the code in flight, KommandoFertig = -1 and Kommando = 0.
void Erledigt(Antwort& a);
// chain: KommandoFertig = -1 and Kommando = the row's next step.
void Ketten(Antwort& a);
// chain, but only while the mailbox still holds the code in flight.
void KettenFallsNochGepostet(Antwort& a);
// busy: BusyZaehler + 1; the mailbox keeps the code, so the request goes out again.
void BusyZaehlen(Antwort& a);
// not allowed: NichtErlaubt = -1 (the error handling then drops the connection).
void NichtErlaubtSetzen(Antwort& a);
// wrong: error 105 with FehlerZaehler 2, the connection is given up without retry.
void FalscheAntwort(Antwort& a);
// wrong, but retried once: error 105 with FehlerZaehler left as it is.
void FalscheAntwortMitWiederholung(Antwort& a);
// refused: error 108 with FehlerZaehler 2.
void Abgelehnt(Antwort& a);

// Poll tick p: the poll-tick timer gets the interval p ms.
void PollTaktSetzen(Antwort& a, std::int32_t ms);
// Poll tick p (restarted): interval p ms, counted from now.
void PollTaktNeuSetzen(Antwort& a, std::int32_t ms);

// Showing a family: Steuerungsfamilie = familie and the family label shows its name.
void FamilieZeigen(Kommunikationsumgebung& u, std::int16_t familie);

}  // namespace comm
