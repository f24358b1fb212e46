#include "comm/mailbox_sharing.h"

#include <cstdint>

#include "comm/command_codes.h"
#include "state/programm.h"

namespace comm {

bool AnfrageAusstehend(const state::Programm& p) {
    const std::uint8_t k = p.postfach.Kommando;
    return k != KommandoKeins && k != KommandoStatusAbfrage;
}

bool LeitungBelegt(const state::Programm& p) {
    return state::Gesetzt(p.postfach.Beschaeftigt) || AnfrageAusstehend(p);
}

}  // namespace comm
