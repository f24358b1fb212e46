#pragma once
// The editing state that an editor's table fill, key handler and row-change handler share.
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Editierzustand {
    std::int16_t ParameterZeile = 0;     // parameter row under the cursor
    std::int16_t EditZeile = 0;          // grid row under the cursor
    std::int16_t EditZeileAlt = 0;       // grid row last taken (hybrid editor's fallback row)
    VbBool ZeileEditiert = kFalsch;      // a row change is to be evaluated
    VbBool EditierungOffen = kFalsch;    // an entry is being typed
    VbBool WertGeaendert = kFalsch;      // the typed value changed and must be checked
    VbBool WertUngueltig = kFalsch;      // the last typed value was refused
    VbBool TabelleNeuAufbau = kFalsch;   // the grid is being rebuilt: row changes are ignored
    VbBool ErweiterteAnsicht = kFalsch;  // the extended (F12) view is on
    VbBool EingabeNegativ = kFalsch;     // the entry began with a minus key
};

}  // namespace state
