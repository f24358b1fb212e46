#pragma once
// Batterieanbausatzfenster: the add-on frame with a battery row from "Batterie.txt", as the
// hybrid and compact windows have it: the table step, the filtered battery list (BatterieIndex),
// the entry texts, the battery pictures and the preselection from the values read.
//
// A table whose offered rows hold a value the controller cannot take (beyond the family's
// value range) is not valid: the window stays closed with (3,9).
#include <functional>
#include <string>

#include "addons/addon_window.h"

namespace addons {

class Batterieanbausatzfenster : public Anbausatzfenster {
public:
    // The list entry's text: capacity, "Ah", maker, category name.
    static std::string Batterietext(const state::Programm& p, int zeile);
    // The battery picture's name for table row `zeile` (without ".jpg").
    std::string Batteriebild(int zeile) const;

protected:
    using Anbausatzfenster::Anbausatzfenster;

    // --- the family's battery rules ---
    virtual bool Angeboten(int tabellenzeile) const = 0;  // the row's availability bit
    virtual int Wertanzahl() const = 0;                    // battery values written
    virtual std::int32_t Hoechstwert() const = 0;          // largest value a controller takes
    virtual bool KompaktHersteller() const { return false; }  // the compact maker aliases
    virtual bool NachTabelle() { return true; }  // after the table is read (compact correction)

    bool TabelleLesen() override;
    // Fills list row `zeile` with the offered batteries (BatterieIndex, BatterieAnzahl).
    void BatteriezeileFuellen(int zeile, int beschriftung);
    // Selects the last offered row for which `passt` holds (none: no selection).
    void BatterieVorwaehlen(int zeile, const std::function<bool(int)>& passt);
    // The table row chosen in list row `zeile`, or -1.
    int GewaehlteBatterie(int zeile);
    void BatteriebildZeigen(int zeile);

    int batteriezeile_ = 0;  // the list row that holds the batteries
};

}  // namespace addons
