#pragma once
// Measured-value recording: armed by the recording window, read by every tester.
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace state {

struct Messwertaufzeichnung {
    VbBool MesswertAufzeichnungAktiv = kFalsch;  // recording is armed
    std::string MesswertDateiname;               // record file base name ("MwDatei" if empty)
    std::int16_t MesswertRaster = 0;             // recording interval; 0 = every pass
    VbBool MesswertDateiOffen = kFalsch;         // a tester has its record file open
    std::int16_t MesswertSekundeAlt = 0;         // the seconds counter at the last interval count
};

}  // namespace state
