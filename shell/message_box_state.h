#pragma once
// The shared message box's answer and the activation flags that every window honours.
#include <cstdint>

#include "comm/vb_types.h"

namespace shell {

using comm::VbBool;
using comm::kFalsch;
using comm::kWahr;

struct Meldungszustand {
    std::int16_t MeldungAntwort = 0;          // 0 none yet, 1 OK, 2 yes, 3 no
    VbBool MeldungGeschlossen = kFalsch;      // the box was closed by its close button
    VbBool MeldungFehlerAktiv = kFalsch;      // the box's error path runs (at most once per call)
    VbBool AktivierungUnterdruecken = kFalsch;  // the next re-activation only clears this flag
    VbBool AlleFormsEntladen = kFalsch;       // all windows are being unloaded: close, don't hide
};

}  // namespace shell
