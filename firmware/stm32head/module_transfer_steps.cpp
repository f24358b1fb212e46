/*
 * Carries out the steps a module transfer behind the head needs around its blocks: entering
 * service mode, selecting the module, pausing, taking back a posted block command and closing the
 * connection. UpdateAbbruch in the shared program state is the common stop signal: the private
 * wait helper sets it on a lost link or a refused command, and the steps that return bool report
 * its state. The flag must be cleared before a new run, because one left set makes those steps
 * return false.
 */
#include "firmware/stm32head/module_transfer_steps.h"

#include "comm/command_codes.h"
#include "comm/engine.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "comm/mode_control.h"
#include "shell/application.h"
#include "state/programm.h"

namespace firmware::stm32modul {

using state::Gesetzt;
using state::kWahr;

std::string Text(shell::Anwendung& a, int index, int gruppe) {
    return a.P().texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

bool Abgebrochen(shell::Anwendung& a) { return Gesetzt(a.P().firmware.UpdateAbbruch); }
bool Offline(shell::Anwendung& a) { return Gesetzt(a.P().verbindung.OfflineTestmode); }

platform::Bytes DateiLesen(shell::Anwendung& a, const std::string& pfad) {
    // Read only: a missing file counts as empty, and nothing is created or deleted.
    auto gelesen = platform::ReadFileBytes(a.HostPfad(pfad));
    if (!gelesen.ok()) return {};
    return gelesen.value;
}

namespace {

// Waits on `fertig`; a lost link or an abort ends the wait and the run.
bool Abwarten(shell::Anwendung& a, const state::VbBool* fertig, std::function<bool()> ende) {
    const comm::Warteergebnis e = comm::KommandoAbwarten(
        a.P(), a.Loop(), {comm::Kommandocodes::OhnePruefung(), fertig, [&a, &ende] {
                              return Abgebrochen(a) || (ende && ende());
                          }});
    // Turning these results into the shared flag lets later steps stop as well, without seeing the
    // wait result themselves.
    if (e == comm::Warteergebnis::Abgebrochen || e == comm::Warteergebnis::Verloren ||
        e == comm::Warteergebnis::Abgewiesen)
        a.P().firmware.UpdateAbbruch = kWahr;
    return !Abgebrochen(a);
}

}  // namespace

bool ServiceModusAbwarten(shell::Anwendung& a) {
    comm::ServiceModusEin(a.P());
    return Abwarten(a, &a.P().modus.ServiceModusAktiv, {});
}

bool ModulWaehlen(shell::Anwendung& a, std::uint8_t selektor, const state::VbBool& modus) {
    state::Programm& p = a.P();
    if (!Offline(a)) {
        // The selector has to be in place before the command is posted; the wait below then ends
        // once TesterKommando reads 0 again.
        p.tester.TesterKommando = selektor;
        const comm::Postergebnis r = comm::KommandoPosten(p, comm::KommandoTestfunktionAnfrage);
        if (r == comm::Postergebnis::Abgebrochen || r == comm::Postergebnis::NichtOnline)
            p.firmware.UpdateAbbruch = kWahr;
        if (!Abwarten(a, nullptr, [&p] { return p.tester.TesterKommando == 0; })) return false;
    }
    return Abwarten(a, &modus, {});
}

// Counts changes, not elapsed time: the first change may come right after entry, so `wechsel` = 2
// guarantees only one full period. Nothing is returned, so the caller has to check for an abort
// itself.
void SekundenAbwarten(shell::Anwendung& a, int wechsel) {
    state::Programm& p = a.P();
    std::int16_t gesehen = p.protokoll.Sekunden2;
    int gezaehlt = 0;
    a.Loop().WaitUntil([&] {
        if (p.protokoll.Sekunden2 != gesehen) {
            gesehen = p.protokoll.Sekunden2;
            ++gezaehlt;
        }
        return gezaehlt >= wechsel || Abgebrochen(a);
    });
}

void BlockbefehlEntfernen(shell::Anwendung& a) {
    state::Programm& p = a.P();
    // UpdateAbbruch is left out of this condition on purpose: after an abort it would end the wait
    // at once, with a telegram still in flight.
    a.Loop().WaitUntil([&p] {
        return p.postfach.KommandoGesendet == comm::KommandoKeins || p.verbindung.Online != 1 ||
               Gesetzt(p.verbindung.OfflineTestmode);
    });
    // The comparison keeps a different command, posted in the meantime, from being overwritten.
    if (p.postfach.Kommando == kBlockbefehl) comm::KommandoPosten(p, comm::KommandoKeins);
}

void VerbindungSchliessen(shell::Anwendung& a) {
    if (a.Umgebung().KanalOffen()) a.Verbindung().Engine().VerbindungAufbauen();
}

}  // namespace firmware::stm32modul
