#pragma once
// The machine that the offline test mode simulates: what switching the mode on writes into the
// shared detection results for each controller family, the steps through the machine types by a
// click on the status bar, the group steps of the STM32 head family by a double click, and the
// module tables of the standard family. Plain state: the main window calls these routines and
// lays itself out afterwards (frm_service_offline.cpp).
#include <cstdint>
#include <string>

namespace state {
struct Programm;
}

namespace shell {

// The simulated machine of the current family when the mode is switched on (the machine type,
// its name, head and module tables, status bytes, versions and type groups).
void OfflineMaschineEinrichten(state::Programm& p);

// A click on the status bar: the next machine type of the family.
void OfflineStatusleisteKlick(state::Programm& p);

// A double click on the status bar: the presence table is cleared; a machine of the STM32 head
// family moves to the next type group.
void OfflineStatusleisteDoppelklick(state::Programm& p);

// The module table of the standard family's machine type 0..3, as its bus configuration answer
// would fill it. Types 0 and 3 add the module at bus address 3, or remove it when it is present.
void OfflineModultabelleSetzen(state::Programm& p);

// The on/off label's text while no machine is connected: text (46, 1) in families 0 and 5,
// (7, 1) in the others.
const std::string& OfflineText(const state::Programm& p);

}  // namespace shell
