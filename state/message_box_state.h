#pragma once
// The shared message box's answer and the activation flags that every window honours.
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Meldungszustand {
    std::int16_t MeldungAntwort = 0;          // 0 none yet, 1 OK, 2 yes, 3 no
    VbBool MeldungGeschlossen = kFalsch;      // the box was closed by its close button
    VbBool MeldungFehlerAktiv = kFalsch;      // the box's error path runs (at most once per call)
    VbBool AktivierungUnterdruecken = kFalsch;  // the next re-activation only clears this flag
    VbBool AlleFormsEntladen = kFalsch;       // all windows are being unloaded: close, don't hide
};

}  // namespace state
