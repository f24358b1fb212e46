/*
 * Works out how many busy answers a request may collect and checks the count against that number.
 * BusyGrenzeBerechnen starts from the poll interval and lets later rules replace or multiply the
 * result, so their order matters; BusyGrenzeUeberschritten compares the mailbox's counter with the
 * limit it is handed. Neither changes the program state.
 */
#include "comm/busy_limit.h"

#include <cmath>

#include "comm/command_codes.h"
#include "state/programm.h"

namespace comm {

using namespace state;

namespace {

constexpr std::int16_t MindestGrenze = 15;
constexpr std::int16_t QtrvSucheGrenze = 30;
constexpr std::int16_t WeiterleitungsGrenze = 100;
constexpr std::int16_t ErsterDravlonTyp = 30;
constexpr std::int16_t LetzterDravlonTyp = 35;

// The classic conversion of a quotient to an integer: to the nearest, a half to the even one.
std::int16_t Gerundet(double wert) { return static_cast<std::int16_t>(std::nearbyint(wert)); }

}  // namespace

Busygrenze BusyGrenzeBerechnen(const state::Programm& p, std::int32_t pollIntervallMs) {
    // A timer never runs faster than 1 ms; 0 would leave the quotient without a value.
    const double intervall = pollIntervallMs < 1 ? 1.0 : static_cast<double>(pollIntervallMs);
    Busygrenze g;
    g.MaxBusy = Gerundet(500.0 / intervall + 2.0);
    if (g.MaxBusy < MindestGrenze) g.MaxBusy = MindestGrenze;

    if (p.maschine.Maschinentyp < 1 && p.verbindung.Online == 1 &&
        Gesetzt(p.verbindung.QtrvGewuenscht)) {
        g.QtrvSuche = true;
        // At 100 ms this gives 1000 / 100 * 30 = 300; the shortest interval, 1 ms, gives 30000,
        // which still fits 16 bits.
        g.MaxBusy = intervall > 999 ? QtrvSucheGrenze : Gerundet(1000.0 / intervall * 30.0);
    }
    if (intervall < 500 && p.maschine.Maschinentyp >= ErsterDravlonTyp &&
        p.maschine.Maschinentyp <= LetzterDravlonTyp) {
        g.MaxBusy = static_cast<std::int16_t>(g.MaxBusy * 10);
    }
    // Comes last, so the fixed 100 replaces whatever the interval and the machine type gave.
    if (p.postfach.Kommando == KommandoFirmwareblockWeiterleitung &&
        p.postfach.BlockDaten[0] == 1 && p.postfach.BlockDaten[1] == 4) {
        g.MaxBusy = WeiterleitungsGrenze;
    }
    return g;
}

bool BusyGrenzeUeberschritten(const state::Programm& p, std::int16_t maxBusy) {
    const std::int16_t busy = p.postfach.BusyZaehler;
    // Reaching the limit is enough: with maxBusy 15 the 15th busy answer trips it.
    if (!Gesetzt(p.erkennung.AutoAdressierungAktiv)) return busy >= maxBusy;
    switch (p.maschine.Steuerungsfamilie) {
        case 1:
        case 2:
        case 3: return busy > 14;
        case 0:
        case 4: return busy > 1;
        default: return busy >= maxBusy;
    }
}

}  // namespace comm
