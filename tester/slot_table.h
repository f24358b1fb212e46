#pragma once
// The slot table shared by every tester window: slots 0..49 are analog (row slot + 2 of the
// analog grid), 50..74 digital (row slot - 48 of the digital grid). The arrays keep the
// system's bounds (0..75 for the flags, 0..50 for the analog values, 0..25 for the inputs).
// One per program, in the state store (anwendung.Zustand<Slottabelle>()).
#include <array>
#include <cstdint>

#include "state/vb_types.h"

namespace tester {

struct Slottabelle {
    std::array<state::VbBool, 76> MesswertAktiv{};      // -1 = the slot is polled
    std::array<state::VbBool, 76> MesswertUnbenutzt{};  // -1 = the model has no such slot

    std::array<std::int16_t, 51> MesswertFaktor{};   // multiplier of an analog slot
    std::array<std::int16_t, 51> MesswertTeiler{};   // divisor of an analog slot
    std::array<std::int32_t, 51> MesswertAktuell{};  // last raw value
    std::array<std::int32_t, 51> MesswertMaximum{};  // raw value of largest magnitude; 0 = unset
    std::array<std::int32_t, 51> MesswertMinimum{};  // raw value of smallest magnitude; 0 = unset
    std::array<std::array<std::int32_t, 20>, 51> MesswertPuffer{};  // ring of the last 20 raw
                                                                    // values, [slot][position]
    std::array<std::uint8_t, 51> MesswertPufferIndex{};             // next ring position 0..19
    std::array<float, 51> MesswertMittel{};  // mean of the non-zero ring entries

    std::array<std::int16_t, 26> EingangZustand{};  // decoded digital state, index = slot - 50
    std::int16_t LetzteZeileMesswerte = 0;          // analog grid row updated last
    std::int16_t LetzteZeileEingaenge = 0;          // digital grid row updated last
};

}  // namespace tester
