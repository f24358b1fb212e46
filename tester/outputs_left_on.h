#pragma once
// A tester run that a lost link ended: its outputs may still be on, since nothing could reach
// the machine to switch them off. The stop of a run notes the tester, the controller family and
// the machine type the run was on; the next connect of that family, once it has named the type,
// lets the same tester send its off codes and the leave. The mark stays while they are under way
// and goes only when the machine has acknowledged them or turned them down, so a stop the line
// cuts is owed to every later connect, also one the technician makes while an earlier stop still
// waits. A machine of another type, also one the same tester serves, keeps its outputs at other
// addresses and is not the machine whose outputs are on: the mark is dropped, nothing is sent and
// the technician is told that outputs may still be on. One for the program, held by the state
// store (`anwendung.Zustand<OffeneAusgaben>()`); only the tester core writes it.
#include <cstdint>
#include <string>
#include <utility>

namespace tester {

struct OffeneAusgaben {
    std::string Fenster;             // the tester window's name; empty: nothing is owed
    std::int16_t Familie = -1;       // the controller family the run was on
    std::int16_t Maschinentyp = -1;  // the machine type the run was on

    bool Offen() const { return !Fenster.empty(); }
    bool Gilt(const std::string& fenster, std::int16_t familie) const {
        return Offen() && Fenster == fenster && Familie == familie;
    }
    void Merken(std::string fenster, std::int16_t familie, std::int16_t maschinentyp) {
        Fenster = std::move(fenster);
        Familie = familie;
        Maschinentyp = maschinentyp;
    }
    void Vergessen() {
        Fenster.clear();
        Familie = -1;
        Maschinentyp = -1;
    }
};

}  // namespace tester
