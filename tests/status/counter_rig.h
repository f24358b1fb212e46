#pragma once
// The operating-hour counter windows on the engine rig: the simulated machine behind the serial
// route (or a library route), detection by the family scroll bar and the computer picture, and
// the window services' stand-in with its settings in memory and the boxes it was asked to show.
// Texts of group 13 read "(index,13)", so a status line or a box shows which text it took.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/comm/detection_rig.h"
#include "tests/support/window_services_stand_in.h"

namespace countertest {

using namespace state;

inline void ZaehlerTextePlatzhalter(state::Programm& p) {
    for (int i = 0; i <= 20; ++i)
        p.texte.Texte[static_cast<std::size_t>(i)][13] = "(" + std::to_string(i) + ",13)";
}

// A request the machine heard: module, address and data (a read's data is its count).
struct Anfrage {
    int befehl;
    int modul;
    int adresse;
    platform::Bytes daten;
    friend bool operator==(const Anfrage&, const Anfrage&) = default;
    friend void PrintTo(const Anfrage& a, std::ostream* os) {
        *os << "{" << a.befehl << ": " << a.modul << "/" << a.adresse << " [";
        for (std::size_t i = 0; i < a.daten.size(); ++i) *os << (i ? " " : "") << int(a.daten[i]);
        *os << "]}";
    }
};

class ZaehlerRig : public enginetest::DetectionTest {
protected:
    explicit ZaehlerRig(sim::Family familie, std::optional<int> typ = std::nullopt)
        : DetectionTest(familie, typ) {
        ZaehlerTextePlatzhalter(p);
        app.SetScreenSize(15360, 11520);
        umgebung.kanalOffen = [this] { return KanalOffen(); };
        canFamilie = familie;
        // The library's machine is made with the family's usual type; another one is set up anew.
        if (typ && *typ != sim::DefaultMachineType(familie)) {
            const int t = *typ;
            CanMaschineMit([familie, t](sim::Machine& m) { sim::InstallFamily(m, familie, t); });
        }
    }

    // Detection by the family scroll bar's position and a click; online afterwards, logs empty.
    void Verbinden(int position) {
        FamilieWaehlen(position);
        Klick();
        ASSERT_EQ(p.verbindung.Online, 1);
        Bis([&] { return p.postfach.Kommando == 0; });
        Ziel().ClearLogs();
    }
    void Offline() {
        p.verbindung.OfflineTestmode = kWahr;
        p.verbindung.Online = 1;
    }

    // The machine the tool talks to, behind whichever route detection chose.
    sim::Machine& Ziel() {
        if (canMaschine) return canMaschine->maschine;
        if (qtrvMaschine) return qtrvMaschine->maschine;
        return Maschine();
    }

    // Reads (5, 7, 29) and writes (11, 13, 31) the machine heard, in order.
    std::vector<Anfrage> Anfragen() {
        std::vector<Anfrage> out;
        for (const auto& r : Ziel().Requests()) {
            const bool sechzehn =
                r.command == 5 || r.command == 29 || r.command == 11 || r.command == 31;
            const bool acht = r.command == 7 || r.command == 13;
            if (!sechzehn && !acht) continue;
            const std::size_t kopf = sechzehn ? 3 : 2;
            if (r.data.size() < kopf + 1) continue;
            Anfrage a{r.command, r.data[0], sechzehn ? r.data[1] | r.data[2] << 8 : r.data[1], {}};
            const bool lesen = r.command == 5 || r.command == 29 || r.command == 7;
            if (lesen) {
                a.daten = {r.data[kopf]};
            } else {
                a.daten.assign(r.data.begin() + static_cast<std::ptrdiff_t>(kopf) + 1,
                               r.data.end());
            }
            out.push_back(a);
        }
        return out;
    }

    template <class F>
    F& Fenster() {
        auto f = ui::MakeForm<F>(app, umgebung);
        F& fenster = *f;
        fenster_.push_back(std::move(f));
        return fenster;
    }

    testsupport::Testumgebung umgebung{p, loop, dlnex, qtrv};

private:
    std::vector<std::unique_ptr<ui::Form>> fenster_;
};

}  // namespace countertest
