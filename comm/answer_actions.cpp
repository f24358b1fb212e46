/*
 * Turns the outcome of one answer into writes to shared mailbox, mode and family state or into
 * poll-timer calls; the engine reacts to them after the handler returns.
 */
#include "comm/answer_actions.h"

#include "comm/command_codes.h"
#include "comm/command_table.h"
#include "comm/error_codes.h"
#include "state/programm.h"

namespace comm {

using namespace state;

bool Antwort::PostfachHaeltNoch() const { return p.postfach.Kommando == gesendet; }

bool Antwort::Standardsatz() const { return !Gesetzt(p.verbindung.SinglesteuerungModus); }

void Erledigt(Antwort& a) {
    // With 5 sent and 29 posted since, both fields stay untouched, so the new command survives.
    if (!a.PostfachHaeltNoch()) return;
    a.p.postfach.KommandoFertig = kWahr;
    a.p.postfach.Kommando = KommandoKeins;
}

// Unchecked: a code posted meanwhile is overwritten by the next step.
void Ketten(Antwort& a) {
    a.p.postfach.KommandoFertig = kWahr;
    a.p.postfach.Kommando = a.zeile.folgeschritt;
}

void KettenFallsNochGepostet(Antwort& a) {
    if (a.PostfachHaeltNoch()) Ketten(a);
}

void BusyZaehlen(Antwort& a) { ++a.p.postfach.BusyZaehler; }

void NichtErlaubtSetzen(Antwort& a) { a.p.modus.NichtErlaubt = kWahr; }

void FalscheAntwort(Antwort& a) {
    a.p.postfach.KommFehler = KommFehlerAntwort;
    a.p.postfach.FehlerZaehler = 2;
}

void FalscheAntwortMitWiederholung(Antwort& a) { a.p.postfach.KommFehler = KommFehlerAntwort; }

void Abgelehnt(Antwort& a) {
    a.p.postfach.KommFehler = KommFehlerAbgelehnt;
    a.p.postfach.FehlerZaehler = 2;
}

void PollTaktSetzen(Antwort& a, std::int32_t ms) { a.umgebung.fenster.PollIntervallSetzen(ms); }

void PollTaktNeuSetzen(Antwort& a, std::int32_t ms) {
    a.umgebung.fenster.PollIntervallSetzen(ms);
    // Needed because setting the interval leaves a stopped timer stopped.
    a.umgebung.fenster.PollTaktNeuStarten();
}

void FamilieZeigen(Kommunikationsumgebung& u, std::int16_t familie) {
    // Must come first: the label takes its name from this field.
    u.programm.maschine.Steuerungsfamilie = familie;
    u.fenster.FamilienLabelZeigen();
}

}  // namespace comm
