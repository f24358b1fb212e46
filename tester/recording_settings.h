#pragma once
// Measured-value recording: armed by the recording window, read by every tester.
// One per program, in the state store (anwendung.Zustand<Messwertaufzeichnung>()).
#include <cstdint>
#include <string>

#include "state/vb_types.h"

namespace tester {

struct Messwertaufzeichnung {
    state::VbBool MesswertAufzeichnungAktiv = state::kFalsch;  // recording is armed
    std::string MesswertDateiname;    // record file base name ("MwDatei" if empty)
    std::int16_t MesswertRaster = 0;  // recording interval; 0 = every pass
    state::VbBool MesswertDateiOffen = state::kFalsch;  // a tester has its record file open
    std::int16_t MesswertSekundeAlt = 0;  // the seconds counter at the last interval count
    // The base the last record file was named from, and the path that opening stored back into
    // MesswertDateiname: every tester names its next file from the typed base, not from the path
    // another tester left there.
    std::string MesswertBasis;
    std::string MesswertGespeicherterPfad;
};

}  // namespace tester
