#pragma once
// A small battery table of made-up rows for the tests that open the add-on windows (battery
// tables are not shipped: their values go into real controllers).
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/application.h"
#include "state/programm.h"

namespace addontest {

// Values 1..16 of the sample rows; rows 1 and 3 are equal.
inline std::vector<int> Zeilenwerte(int r) {
    std::vector<int> w;
    const int basis = r == 3 ? 1 : r;
    for (int v = 1; v <= 16; ++v) w.push_back(v == 16 ? 0 : 10 * basis + v);
    return w;
}

// Availability (both masks alike) of the sample rows: bit 0 type 10 / 20, bit 1 the others.
inline constexpr int kMasken[] = {1, 3, 2, 1, 3};

// The rows of `maschinenZeilen` start with `maschinenWerte` (the battery a simulated machine
// holds, so that the window preselects them from what it reads).
inline std::string Beispieltabelle(std::initializer_list<int> maschinenZeilen = {},
                                   const std::vector<int>& maschinenWerte = {}) {
    std::string s = "\"SAMPLE DATA - test table\"\n";
    for (int r = 0; r < 5; ++r) {
        s += std::to_string(r) + ";" + std::to_string(r % 6) + ";" + std::to_string(100 + r) +
             ";\"SAMPLE " + std::to_string(r) + "\";0;" + std::to_string(kMasken[r]) + ";" +
             std::to_string(kMasken[r]);
        std::vector<int> werte = Zeilenwerte(r);
        if (std::find(maschinenZeilen.begin(), maschinenZeilen.end(), r) != maschinenZeilen.end())
            std::copy(maschinenWerte.begin(), maschinenWerte.end(), werte.begin());
        for (int w : werte) s += ";" + std::to_string(w);
        s += "\n";
    }
    return s;
}

// Lays `inhalt` (the sample table by default) into the program's machine-data folder.
inline void BeispieltabelleAblegen(shell::Anwendung& a,
                                   const std::string& inhalt = Beispieltabelle()) {
    std::ofstream(a.HostPfad(a.P().pfade.MaschinendatenPfad + "Batterie.txt"), std::ios::binary)
        << inhalt;
}

}  // namespace addontest
