#pragma once
// The editing state that an editor's table fill, key handler and row-change handler share.
// One per program, in the state store (anwendung.Zustand<Editierzustand>()).
#include <cstdint>

#include "state/vb_types.h"

namespace parameter {

struct Editierzustand {
    std::int16_t ParameterZeile = 0;  // parameter row under the cursor
    std::int16_t EditZeile = 0;       // grid row under the cursor
    std::int16_t EditZeileAlt = 0;    // grid row last taken (hybrid editor's fallback row)
    state::VbBool ZeileEditiert = state::kFalsch;    // a row change is to be evaluated
    state::VbBool EditierungOffen = state::kFalsch;  // an entry is being typed
    state::VbBool WertGeaendert = state::kFalsch;    // the typed value changed and must be checked
    state::VbBool WertUngueltig = state::kFalsch;    // the last typed value was refused
    // The grid is being rebuilt: row changes are ignored.
    state::VbBool TabelleNeuAufbau = state::kFalsch;
    state::VbBool ErweiterteAnsicht = state::kFalsch;  // the extended (F12) view is on
    state::VbBool EingabeNegativ = state::kFalsch;     // the entry began with a minus key
};

}  // namespace parameter
