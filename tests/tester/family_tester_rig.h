#pragma once
// The tester rig with the tester window of another single-controller family (Dravlon, hybrid):
// opening the window runs its loop, and a scripted action runs once the loop polls.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/tester/tester_rig.h"

namespace testertest {

template <class F>
class FensterRig : public TesterRig {
public:
    FensterRig(sim::Family familie, int typ) : TesterRig(familie, typ) {}

    F& W() { return A().template Fenster<F>(); }
    bool WLaeuft() { return A().template Erstellt<F>() && W().SchleifeLaeuft(); }
    // Opens the tester; `dann` runs once its loop polls, inside it, and must end the run.
    void Oeffne(std::function<void()> dann) {
        loop.When([this] { return WLaeuft(); }, std::move(dann));
        try {
            W().Show();
        } catch (const ui::ExitRequested&) {
        }
    }
    // Runs `dann` once `bedingung` holds, or after `ms` of program time at the latest.
    void Sobald(std::function<bool()> bedingung, std::function<void()> dann,
                std::int64_t ms = 15000) {
        const std::int64_t bis = Now() + ms;
        loop.When([this, bedingung, bis] { return bedingung() || Now() >= bis; }, std::move(dann));
    }
    // The read addresses the machine heard, 8-bit (7) and 16-bit (29) alike, with the command.
    std::vector<std::pair<int, int>> Lesebefehle() const {
        std::vector<std::pair<int, int>> a;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command == 7 && r.data.size() >= 2) a.emplace_back(7, r.data[1]);
            if (r.command == kLesen16 && r.data.size() >= 3)
                a.emplace_back(kLesen16, r.data[1] | r.data[2] << 8);
        }
        return a;
    }
    std::string Zelle(int tabelle, int zeile, int spalte) {
        return W().Messwerttabelle[tabelle].TextMatrix(zeile, spalte);
    }
};

}  // namespace testertest
