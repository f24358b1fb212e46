#pragma once
// The shared message box: its button and colour kinds, its answer and the activation flags that
// every window honours.
#include <cstdint>

#include "state/vb_types.h"

namespace state {

// The box's buttons and the background of its text, as every caller passes them.
enum class Knopfart { Keine = 0, Ok = 1, JaNein = 2 };
enum class Farbart { Keine = 0, Grau = 1, Gelb = 2, Hellgruen = 3, Hellrot = 4 };

struct Meldungszustand {
    std::int16_t MeldungAntwort = 0;            // 0 none yet, 1 OK, 2 yes, 3 no
    VbBool MeldungGeschlossen = kFalsch;        // the box was closed by its close button
    VbBool MeldungFehlerAktiv = kFalsch;        // the box's error path runs (at most once per call)
    VbBool AktivierungUnterdruecken = kFalsch;  // the next re-activation only clears this flag
    VbBool AlleFormsEntladen = kFalsch;         // all windows are being unloaded: close, don't hide
};

}  // namespace state
