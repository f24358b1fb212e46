#pragma once
// A tester run that a lost link ended: its outputs may still be on, since nothing could reach
// the machine to switch them off. The stop of a run notes the tester and the controller family
// here; the next connect of that family lets the same tester send its off codes and the leave,
// and then this is forgotten. One for the program, held by the state store
// (`anwendung.Zustand<OffeneAusgaben>()`); only the tester core writes it.
#include <cstdint>
#include <string>
#include <utility>

namespace tester {

struct OffeneAusgaben {
    std::string Fenster;        // the tester window's name; empty: nothing is owed
    std::int16_t Familie = -1;  // the controller family the run was on

    bool Offen() const { return !Fenster.empty(); }
    bool Gilt(const std::string& fenster, std::int16_t familie) const {
        return Offen() && Fenster == fenster && Familie == familie;
    }
    void Merken(std::string fenster, std::int16_t familie) {
        Fenster = std::move(fenster);
        Familie = familie;
    }
    void Vergessen() {
        Fenster.clear();
        Familie = -1;
    }
};

}  // namespace tester
