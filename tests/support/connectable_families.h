#pragma once
// One simulated machine of each family on each route it can take, as a technician connects it:
// the family's place on the main window's family scroll bar, the machine type and the route.
// The reconnect tests go through all.
#include <optional>
#include <ostream>
#include <string>

#include "sim/family.h"
#include "sim/identity.h"
#include "sim/machine.h"
#include "sim/single_controller_hooks.h"

namespace testsupport {

// The route the connect ends on. The serial port alone, where the machine asks for no route; or
// the library route the family's simulated machine asks for by default (the STM32 head the
// second library's, the Dravlon and STM32 compact controllers the CAN route).
enum class Route { Seriell, Can, ZweiteBibliothek };

struct Verbindungsfall {
    std::string name;
    sim::Family familie;
    std::optional<int> typ;
    int position;  // on the family scroll bar
    Route route = Route::Seriell;

    // The machine as its route needs it, behind one line that the serial port and both
    // libraries share (as machine-sim serves it): on the serial route it asks for no library
    // route.
    void MaschineEinrichten(sim::Machine& m) const {
        m.State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
        if (route == Route::Seriell) sim::AskForNoRoute(m);
    }
    friend void PrintTo(const Verbindungsfall& f, std::ostream* os) { *os << f.name; }
};

inline const Verbindungsfall kVerbindbareFamilien[] = {
    {"standard", sim::Family::Standard, 1, 0},
    {"STM32 head serial", sim::Family::Stm32Head, 100, 0},
    {"STM32 head second library", sim::Family::Stm32Head, 102, 0, Route::ZweiteBibliothek},
    {"hybrid module", sim::Family::HybridModule, 50, 0},
    {"hybrid", sim::Family::Hybrid, 11, 1},
    {"compact", sim::Family::Compact, 20, 2},
    {"Dravlon serial", sim::Family::Dravlon, 32, 3},
    {"Dravlon CAN route", sim::Family::Dravlon, 32, 3, Route::Can},
    {"STM32 compact serial", sim::Family::Stm32Compact, 40, 4},
    {"STM32 compact CAN route", sim::Family::Stm32Compact, 40, 4, Route::Can},
};

}  // namespace testsupport
