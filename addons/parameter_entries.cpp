/*
 * Merges single parameter writes into blocks wherever addresses follow one another. The values of
 * a run are gathered in one byte vector, posted under the first entry's job, module and address,
 * and waited for before the next run starts. The line is held across all runs, and the loop ends
 * by its flag or a break instead of a return, so the release at the end is reached after a failed
 * run too.
 */
#include "addons/parameter_entries.h"

#include <algorithm>
#include <vector>

#include "comm/mailbox_sharing.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "state/programm.h"

namespace addons {

namespace {

// Low byte first: a word of 300 (0x012C) goes out as 0x2C, 0x01; in byte width only the 0x2C
// remains.
void EintragswertAnhaengen(std::vector<std::uint8_t>& daten, const ParameterEintrag& e,
                           Wertbreite breite) {
    daten.push_back(static_cast<std::uint8_t>(e.wert & 0xFF));
    if (breite == Wertbreite::Wort) daten.push_back(static_cast<std::uint8_t>(e.wert >> 8));
}

}  // namespace

bool WriteParameterblock(state::Programm& p, ui::Loop& loop,
                         std::span<const ParameterEintrag> liste, int letzterStart,
                         Wertbreite breite, const std::function<bool()>& stopp) {
    comm::LeitungBelegen(p);
    bool ergebnis = true;
    // An empty list gives -1 here, so the loop never runs and the result is true.
    const int ende = std::min<int>(letzterStart, static_cast<int>(liste.size()) - 1);
    for (int i = 0; i <= ende && ergebnis; ++i) {
        const ParameterEintrag& start = liste[static_cast<std::size_t>(i)];
        if (start.auftrag == 0) continue;
        // A stop that came while the last write settled: nothing more goes out.
        if (stopp && stopp()) {
            ergebnis = false;
            break;
        }
        std::vector<std::uint8_t> daten;
        EintragswertAnhaengen(daten, start, breite);
        // Bounded by the list, not by `ende`. Addresses 16, 17, 18, 20 under one job and module
        // give a run of three; `i` is left on 18, so 20 starts the next run.
        while (i + 1 < static_cast<int>(liste.size())) {
            const ParameterEintrag& vorher = liste[static_cast<std::size_t>(i)];
            const ParameterEintrag& naechster = liste[static_cast<std::size_t>(i + 1)];
            if (naechster.auftrag != vorher.auftrag || naechster.modul != vorher.modul ||
                naechster.adresse != vorher.adresse + 1)
                break;
            ++i;
            EintragswertAnhaengen(daten, naechster, breite);
        }
        const comm::Postergebnis gepostet =
            comm::SchreibenPosten(p, start.auftrag, start.modul, start.adresse, daten);
        if (gepostet == comm::Postergebnis::OfflineTestmodus) continue;
        if (gepostet != comm::Postergebnis::Gepostet) {
            ergebnis = false;
            break;
        }
        const comm::Warteergebnis w = comm::KommandoAbwarten(
            p, loop,
            {comm::Kommandocodes::MitFolgeschritten(start.auftrag), &p.postfach.SchreibFertig,
             stopp});
        ergebnis = w == comm::Warteergebnis::Fertig || w == comm::Warteergebnis::OfflineTestmodus;
    }
    comm::LeitungFreigeben(p);
    return ergebnis;
}

}  // namespace addons
