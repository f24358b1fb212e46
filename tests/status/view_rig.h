#pragma once
// A bus-configuration view on the engine rig: the engine with a simulated machine behind the
// serial route, the small main window (its Timer2 is the poll tick the window services set) and
// the library stand-ins.
// Texts of groups 2 and 4 read "(index,group)", so a cell shows which text it took.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "status/bus_view_skeleton.h"
#include "tests/comm/detection_rig.h"
#include "tests/support/window_services_stand_in.h"

namespace statustest {

using namespace state;

inline void StatusTextePlatzhalter(state::Programm& p) {
    for (int i = 0; i <= 50; ++i) {
        for (int g : {2, 4}) {
            p.texte.Texte[static_cast<std::size_t>(i)][static_cast<std::size_t>(g)] =
                "(" + std::to_string(i) + "," + std::to_string(g) + ")";
        }
    }
}

inline const std::string kJa = "(1,4)";
inline const std::string kNein = "(2,4)";

// A read a machine heard: module, address (low byte first) and count.
struct Lesung {
    int modul;
    int adresse;
    int anzahl;
    friend bool operator==(const Lesung&, const Lesung&) = default;
    friend void PrintTo(const Lesung& l, std::ostream* os) {
        *os << "{" << l.modul << ", " << l.adresse << ", " << l.anzahl << "}";
    }
};

class ViewRig : public enginetest::DetectionTest {
protected:
    explicit ViewRig(sim::Family familie = sim::Family::Standard,
                     std::optional<int> typ = std::nullopt)
        : DetectionTest(familie, typ) {
        StatusTextePlatzhalter(p);
        app.SetScreenSize(15360, 11520);
        umgebung.PollTaktBinden(fenster->Timer2);
    }

    // No engine cycles: offline they clear the bus configuration a test has set up.
    void EngineAnhalten() { fenster->Timer3.SetEnabled(false); }

    template <class F>
    F& Ansicht() {
        auto f = ui::MakeForm<F>(app, umgebung);
        F& ansicht = *f;
        ansichten_.push_back(std::move(f));
        return ansicht;
    }

    // Shows the view; its loop runs inside Show. When `bis` holds, `dann` runs (as a person's
    // action while the view refreshes), then `Abbruch` is clicked, which ends Show.
    void ZeigenBis(status::Buskonfigurationsansicht& v, const std::function<bool()>& bis,
                   const std::function<void()>& dann = {}) {
        loop.When(bis, [&v, dann] {
            if (dann) dann();
            v.Abbruch.ClickByUser();
        });
        v.Show();
    }
    // Shows the view for `ms` of program time, then clicks `Abbruch`.
    void ZeigenFuer(status::Buskonfigurationsansicht& v, std::int64_t ms,
                    const std::function<void()>& dann = {}) {
        const std::int64_t ende = Now() + ms;
        ZeigenBis(
            v, [this, ende] { return Now() >= ende; }, dann);
    }

    static std::string Text(const status::Buskonfigurationsansicht& v, int k, int zeile) {
        return v.MSFlexGrid[k].TextMatrix(zeile, 1);
    }
    static ui::Color Farbe(const status::Buskonfigurationsansicht& v, int k, int zeile) {
        return v.MSFlexGrid[k].Cell(zeile, 1).back.value_or(0);
    }

    // The reads the machine heard with this command.
    static std::vector<Lesung> Lesungen(const sim::Machine& m, int befehl) {
        std::vector<Lesung> out;
        for (const auto& r : m.Requests()) {
            if (r.command != befehl) continue;
            const bool sechzehn = befehl == 5 || befehl == 29;
            if (r.data.size() < (sechzehn ? 4U : 3U)) continue;
            out.push_back({r.data[0], sechzehn ? r.data[1] | r.data[2] << 8 : r.data[1],
                           r.data[sechzehn ? 3 : 2]});
        }
        return out;
    }

    testsupport::Testumgebung umgebung{p, loop, dlnex, qtrv};

private:
    std::vector<std::unique_ptr<ui::Form>> ansichten_;
};

}  // namespace statustest
