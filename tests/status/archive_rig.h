#pragma once
// An error-archive window on the engine rig: the engine with a simulated machine behind the
// serial route (further ones behind the library routes), and surroundings whose yes/no question
// answers as the test says. Module names of group 2 read "(index,2)", texts of group 12
// "(index,12)" and error texts "[entry,column]", so a cell shows which entry it took.
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "status/archive_window.h"
#include "tests/comm/detection_rig.h"
#include "tests/support/window_services_stand_in.h"
#include "ui/loop.h"

namespace archivtest {

using namespace state;

inline void ArchivTextePlatzhalter(state::Programm& p) {
    for (std::size_t i = 0; i <= 60; ++i) {
        for (std::size_t g : {2U, 12U})
            p.texte.Texte[i][g] = "(" + std::to_string(i) + "," + std::to_string(g) + ")";
    }
    for (std::size_t e = 0; e < p.texte.Fehlertexte.size(); ++e) {
        for (std::size_t c = 0; c < p.texte.Fehlertexte[e].size(); ++c)
            p.texte.Fehlertexte[e][c] = "[" + std::to_string(e) + "," + std::to_string(c) + "]";
    }
    for (std::size_t k = 0; k < 7; ++k) p.texte.FehlerTabellenKopf[k] = "K" + std::to_string(k);
}

// A request a machine heard: module, address (16-bit low byte first), count and a write's data.
struct Zugriff {
    int modul;
    int adresse;
    int anzahl;
    std::vector<std::uint8_t> daten;
    friend bool operator==(const Zugriff&, const Zugriff&) = default;
    friend void PrintTo(const Zugriff& z, std::ostream* os) {
        *os << "{" << z.modul << ", " << z.adresse << ", " << z.anzahl << ", " << z.daten.size()
            << " bytes}";
    }
};

// The first steps of `befehl` the machine heard.
inline std::vector<Zugriff> Zugriffe(const sim::Machine& m, int befehl) {
    const bool sechzehn = befehl == 5 || befehl == 11 || befehl == 29 || befehl == 31;
    const std::size_t kopf = sechzehn ? 4 : 3;
    std::vector<Zugriff> out;
    for (const auto& r : m.Requests()) {
        if (r.command != befehl || r.data.size() < kopf) continue;
        out.push_back({r.data[0], sechzehn ? r.data[1] | r.data[2] << 8 : r.data[1],
                       r.data[kopf - 1],
                       std::vector<std::uint8_t>(r.data.begin() + kopf, r.data.end())});
    }
    return out;
}

class ArchiveRig : public enginetest::DetectionTest {
protected:
    explicit ArchiveRig(sim::Family familie = sim::Family::Standard,
                        std::optional<int> typ = std::nullopt)
        : DetectionTest(familie, typ) {
        ArchivTextePlatzhalter(p);
        app.SetScreenSize(15360, 11520);
        umgebung.kanalOffen = [this] { return KanalOffen(); };
    }

    template <class F>
    F& Fenster() {
        auto f = ui::MakeForm<F>(app, umgebung);
        F& fenster = *f;
        fenster_.push_back(std::move(f));
        return fenster;
    }

    // Shows the window; its activation reads before Show returns.
    static void Oeffnen(status::Fehlerarchivfenster& f) { f.Show(); }

    static std::string Zelle(const status::Fehlerarchivfenster& f, int gitter, int zeile,
                             int spalte) {
        return f.ErrorTabelle[gitter].TextMatrix(zeile, spalte);
    }
    static ui::Color Farbe(const status::Fehlerarchivfenster& f, int gitter, int zeile,
                           int spalte) {
        return f.ErrorTabelle[gitter].Cell(zeile, spalte).back.value_or(0);
    }

    testsupport::Testumgebung umgebung{p, loop, dlnex, qtrv};

private:
    std::vector<std::unique_ptr<ui::Form>> fenster_;
};

}  // namespace archivtest
