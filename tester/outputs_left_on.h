#pragma once
// A tester run that a lost link ended: its outputs may still be on, since nothing could reach
// the machine to switch them off. The stop of a run notes the tester, the controller family and
// the machine types the tester serves here; the next connect of that family, once it has named
// the type, lets the same tester send its off codes and the leave, and then this is forgotten. A
// machine of the family outside those types is another model, whose off addresses differ: the
// mark is dropped, nothing is sent and the technician is told that outputs may still be on. One
// for the program, held by the state store
// (`anwendung.Zustand<OffeneAusgaben>()`); only the tester core writes it.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace tester {

// The machine types a tester serves; every type unless the tester says otherwise.
struct Typbereich {
    std::int16_t erster = std::numeric_limits<std::int16_t>::min();
    std::int16_t letzter = std::numeric_limits<std::int16_t>::max();
    bool Enthaelt(std::int16_t typ) const { return typ >= erster && typ <= letzter; }
};

struct OffeneAusgaben {
    std::string Fenster;        // the tester window's name; empty: nothing is owed
    std::int16_t Familie = -1;  // the controller family the run was on
    Typbereich Typen;           // the types of the tester that ran

    bool Offen() const { return !Fenster.empty(); }
    bool Gilt(const std::string& fenster, std::int16_t familie) const {
        return Offen() && Fenster == fenster && Familie == familie;
    }
    void Merken(std::string fenster, std::int16_t familie, Typbereich typen) {
        Fenster = std::move(fenster);
        Familie = familie;
        Typen = typen;
    }
    void Vergessen() {
        Fenster.clear();
        Familie = -1;
        Typen = {};
    }
};

}  // namespace tester
