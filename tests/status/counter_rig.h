#pragma once
// The operating-hour counter windows on the engine rig: the simulated machine behind the serial
// route (or a library route), detection by the family scroll bar and the computer picture, the
// settings store in a temporary folder and a message box that records what it shows. Texts of
// group 13 read "(index,13)", so a status line or a box shows which text it took.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "shell/settings_keys.h"
#include "status/counter_environment.h"
#include "tests/comm/detection_rig.h"
#include "tests/platform/temp_folder.h"

namespace countertest {

using namespace state;

// What the windows use around them, on the rig. Boxes are recorded as "hinweis <text>", "aus"
// and "zusammenfassung <text>"; the summary is closed at once, as a person does.
class Rigumgebung {
public:
    Rigumgebung(state::Programm& p, ui::Loop& loop, platform::vendor::DlnexLibrary& dlnex,
                std::function<bool()> kanalOffen)
        : p_(p), loop_(loop), dlnex_(dlnex), kanalOffen_(std::move(kanalOffen)) {}

    std::string Einstellung(std::string_view schluessel) const {
        return store.GetSetting(shell::einstellung::kAnwendung, shell::einstellung::kSektion,
                                schluessel);
    }
    void EinstellungSetzen(std::string_view schluessel, std::string_view wert) {
        (void)store.SaveSetting(shell::einstellung::kAnwendung, shell::einstellung::kSektion,
                                schluessel, wert);
    }

    TempFolder ordner;
    platform::SettingsStore store{ordner.path()};
    std::vector<std::string> boxen;
    std::string hilfe;
    int sprachladungen = 0;

    // One per window: the window owns it and forwards to the rig.
    std::unique_ptr<status::Zaehlerumgebung> Fuer() { return std::make_unique<Weiter>(*this); }

private:
    class Weiter final : public status::Zaehlerumgebung {
    public:
        explicit Weiter(Rigumgebung& r) : r_(r) {}
        state::Programm& P() override { return r_.p_; }
        ui::Loop& Loop() override { return r_.loop_; }
        void SpracheLaden() override { ++r_.sprachladungen; }
        void HilfeDateiSetzen(const std::string& datei) override { r_.hilfe = datei; }
        void Hinweis(const std::string& text) override { r_.boxen.push_back("hinweis " + text); }
        void HinweisAusblenden() override { r_.boxen.push_back("aus"); }
        void Zusammenfassung(const std::string& text) override {
            r_.boxen.push_back("zusammenfassung " + text);
        }
        std::string EinstellungLesen(std::string_view schluessel) override {
            return r_.Einstellung(schluessel);
        }
        void EinstellungSpeichern(std::string_view schluessel, const std::string& wert) override {
            r_.EinstellungSetzen(schluessel, wert);
        }
        bool KanalOffen() override { return r_.kanalOffen_(); }
        platform::vendor::DlnexLibrary& Dlnex() override { return r_.dlnex_; }

    private:
        Rigumgebung& r_;
    };

    state::Programm& p_;
    ui::Loop& loop_;
    platform::vendor::DlnexLibrary& dlnex_;
    std::function<bool()> kanalOffen_;
};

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
        auto f = ui::MakeForm<F>(app, umgebung.Fuer());
        F& fenster = *f;
        fenster_.push_back(std::move(f));
        return fenster;
    }

    Rigumgebung umgebung{p, loop, dlnex, [this] { return KanalOffen(); }};

private:
    std::vector<std::unique_ptr<ui::Form>> fenster_;
};

}  // namespace countertest
