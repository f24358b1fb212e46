#pragma once
// The busy limit: how many busy answers in a row a request may get before the engine counts it
// as failed (error 106). It follows the poll interval, so that a machine gets about the same
// time to become ready at any pace.
#include <cstdint>

namespace state {
struct Programm;
}

namespace comm {

struct Busygrenze {
    std::int16_t MaxBusy = 0;
    bool QtrvSuche = false;  // the second library's route is open, the machine type not yet known
};

// The limit after an evaluated answer, with the poll tick at `pollIntervallMs`:
// 500 / I + 2 rounded half to even, at least 15; 30 per second of poll interval (at most 30)
// while searching over the second library; ten times more for Dravlon types below 500 ms;
// 100 for a 215 block whose first bytes are 1 and 4.
Busygrenze BusyGrenzeBerechnen(const state::Programm& p, std::int32_t pollIntervallMs);

// Whether the busy count has passed the limit for the pending request. During detection the
// single-controller families 1..3 allow 14 busy answers, families 0 and 4 one, the others the
// limit itself.
bool BusyGrenzeUeberschritten(const state::Programm& p, std::int16_t maxBusy);

}  // namespace comm
