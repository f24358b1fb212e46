/*
 * Picks the table row by the code sent, runs its optional first step, then exactly one further
 * action; an unknown code only sets the error.
 */
#include "comm/answer_dispatch.h"

#include <algorithm>

#include "comm/command_table.h"
#include "comm/error_codes.h"
#include "state/programm.h"

namespace comm {

void AntwortAuswerten(Kommunikationsumgebung& u) {
    state::Programm& p = u.programm;
    const std::uint8_t gesendet = p.postfach.KommandoGesendet;
    const Kommandozeile* zeile = ZeileFuer(gesendet);
    if (zeile == nullptr) {
        p.postfach.KommFehler = KommFehlerUnbekanntesKommando;
        p.postfach.FehlerZaehler = 2;
        return;
    }
    Antwort a{u, p, *zeile, gesendet, p.protokoll.EmpfangsPuffer};
    if (zeile->zuerst != nullptr) zeile->zuerst(a);
    // Such a row ends here, before byte 3 is taken as a status.
    if (zeile->ohneStatus != nullptr) {
        zeile->ohneStatus(a);
        return;
    }
    // The first match wins; sonst is called unchecked, so rows reaching this must set it.
    const auto fall = std::ranges::find(zeile->faelle, a.Status(), &Statusfall::status);
    if (fall != zeile->faelle.end())
        fall->aktion(a);
    else
        zeile->sonst(a);
}

}  // namespace comm
