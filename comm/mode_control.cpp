/*
 * Switches the machine's modes and paces the poll. Each switch first clears the mode flags;
 * offline it then sets the new flag itself, while online it usually posts a request and leaves the
 * flag to a later answer, so no mode is flagged in between. The poll tick works apart from this
 * and only marks a poll as due.
 */
#include "comm/mode_control.h"

#include <algorithm>
#include <array>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

constexpr std::array<std::int32_t, 5> EinmaligeIntervalle{1000, 6000, 10000, 20000, 35000};
constexpr std::int16_t DravlonT310F = 35;

}  // namespace

void ModusFlagsLoeschen(state::Programm& p) {
    Modusflags& m = p.modus;
    m.ModusNormal = kFalsch;
    m.ServiceModusAktiv = kFalsch;
    m.DisplaytextModus = kFalsch;
    m.BootModusAktiv = kFalsch;
    m.ServicemodulUpdateModus = kFalsch;
    m.CleanmodulUpdateModus = kFalsch;
    m.ZapiUpdateModus = kFalsch;
    m.MfmUpdateModus = kFalsch;
    m.OnboardladerUpdateModus = kFalsch;
    m.TestmodusAktiv = kFalsch;
}

void ServiceModusEin(state::Programm& p) {
    ModusFlagsLoeschen(p);
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        p.modus.ServiceModusAktiv = kWahr;
        return;
    }
    KommandoPosten(p, KommandoServiceModusEin);
}

bool TestmodusEin(state::Programm& p) {
    ModusFlagsLoeschen(p);
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        p.modus.TestmodusAktiv = kWahr;
        return true;
    }
    // When the post is refused the mode flags are already cleared, and false is the caller's only
    // sign of it.
    return KommandoPosten(p, KommandoTestermodusEin) == Postergebnis::Gepostet;
}

void ServiceModusAus(Kommunikationsumgebung& u) {
    state::Programm& p = u.programm;
    ModusFlagsLoeschen(p);
    u.fenster.ServiceMenueFreigeben();
    if (Gesetzt(p.verbindung.OfflineTestmode)) {
        p.modus.ModusNormal = kWahr;
        return;
    }
    // Type 35 runs its own routine and then counts as normal, another known type counts as normal
    // at once, and type -1 falls through to the posted greeting.
    if (Gesetzt(p.verbindung.SinglesteuerungModus) && p.maschine.Maschinentyp != -1) {
        if (p.maschine.Maschinentyp == DravlonT310F) u.routinen.DravlonServiceModusAus();
        p.modus.ModusNormal = kWahr;
        return;
    }
    KommandoPosten(p, KommandoAnmeldung);
}

void PollTakt(Kommunikationsumgebung& u) {
    state::Programm& p = u.programm;
    // An interval of 6000 drops to 500 after one tick, while a value not in the list stays as set.
    if (!Gesetzt(p.verbindung.SinglesteuerungModus) &&
        std::ranges::find(EinmaligeIntervalle, u.fenster.PollIntervall()) !=
            EinmaligeIntervalle.end()) {
        u.fenster.PollIntervallSetzen(PollTaktRuhe);
    }
    p.protokoll.PollFlag = 1;
}

}  // namespace comm
