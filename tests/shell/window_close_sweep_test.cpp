// Every registered window that waits on the machine, closed at each of its waits, on the virtual
// clock against the simulated machine of its family.
//
// The windows are found by their waits, not by a list: on each machine, connected and logged in
// as the supervisor, every item of the main window's menus is clicked, as a person opens the
// windows the machine's family offers; every request the machine hears while the window so
// opened opens is a wait. Each of the window's command buttons is then clicked once, its lists
// chosen first (a module, a machine type), from inside the window's own loop when its opening
// does not come back (a window shown modal); the first request after a click is a wait too, and
// a window the click opens is searched the same way. A polling loop's requests are all one wait:
// the first few stand for it. Each wait found is closed in three ways (the window's own close
// button where it has one, the title bar, a pulled cable), and then: no error escapes, nothing
// is posted after the close but the close's own steps and the engine's poll (after a pulled cable
// the mailbox is watched, since the machine hears nothing), Beschaeftigt is 0, the poll tick is
// idle again, the main window takes input (after a pulled cable, once more when connected anew),
// and the window opens and reaches the same wait again.
#include "tests/shell/window_close_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "comm/command_table.h"
#include "diagnostics/frm_bus_spy.h"
#include "diagnostics/frm_dravlon_entwickler_test.h"
#include "factory/factory_window.h"
#include "parameter/parameter_editor.h"
#include "state/programm.h"
#include "ui/controls.h"

namespace schliesstest {
namespace {

enum class Schliessweg { EigenerKnopf, Titelleiste, Kabel };
constexpr Schliessweg kSchliesswege[] = {Schliessweg::EigenerKnopf, Schliessweg::Titelleiste,
                                         Schliessweg::Kabel};
const char* WegName(Schliessweg w) {
    switch (w) {
        case Schliessweg::EigenerKnopf: return "own button";
        case Schliessweg::Titelleiste: return "title bar";
        case Schliessweg::Kabel: break;
    }
    return "pulled cable";
}

constexpr std::uint8_t kHallo = 230;     // the hello that leaves test and service mode
constexpr std::int64_t kRuhetakt = 500;  // the idle poll tick
// What a case finds that the window's own rules want, with the reason. The window then is
// closed by its title bar, and the case goes on.
struct Ausnahme {
    bool (*gilt)(const ui::Form&, const state::Programm&);
    Schliessweg weg;
    const char* grund;
};
template <class F>
bool Ist(const ui::Form& f, const state::Programm&) {
    return dynamic_cast<const F*>(&f) != nullptr;
}
bool DauertestLaeuft(const ui::Form& f, const state::Programm& p) {
    return Ist<diagnostics::DravlonEntwicklerTest>(f, p) &&
           state::Gesetzt(p.entwickler.EntwicklerTestLaeuft);
}
// Windows that stay shown after the close way, by their own rules.
const Ausnahme kBleibtOffen[] = {
    {Ist<factory::Werkparameterfenster>, Schliessweg::EigenerKnopf,
     "Abbruch during a command stops it after the module in hand; the window stays open"},
    {Ist<parameter::Parametereditor>, Schliessweg::EigenerKnopf,
     "Abbruch during a transfer cancels it; the window stays open"},
    {Ist<diagnostics::BusSpy>, Schliessweg::Kabel,
     "the bus monitor stays open when the link drops"},
    {DauertestLaeuft, Schliessweg::Kabel, "a running endurance test keeps its window on a drop"},
};

std::string Fallname(const GefundenesFenster& f, const Wartestelle& w, Schliessweg weg) {
    std::ostringstream s;
    s << f.maschine->name << " " << f.name << " ";
    if (w.button.empty())
        s << "opening";
    else
        s << w.button << (w.index >= 0 ? "(" + std::to_string(w.index) + ")" : "");
    s << " request " << w.anfrage << ", " << WegName(weg);
    return s.str();
}

// The wire bytes, in both command sets, of a mailbox code and the steps it chains to.
std::set<int> Kettenbytes(std::uint8_t code) {
    std::set<int> bytes;
    const comm::Kommandozeile* z = comm::ZeileFuer(code);
    for (int schritte = 0; z != nullptr && code != 0 && schritte < 8; ++schritte) {
        for (int b : {z->drahtS, z->drahtK})
            if (b != 0) bytes.insert(b);
        z = z->folgeschritt != 0 ? comm::ZeileFuer(z->folgeschritt) : nullptr;
    }
    return bytes;
}

// What the program is left with after a close; `wann` names the moment in a finding.
void ZustandPruefen(Schliessrig& rig, const std::function<void(const std::string&)>& befund,
                    const std::string& wann) {
    if (rig.P().postfach.Kommando != 0)
        befund(wann + "request " + std::to_string(rig.P().postfach.Kommando) +
               " stays in the mailbox");
    if (rig.P().postfach.Beschaeftigt != state::kFalsch) befund(wann + "Beschaeftigt stays set");
    const std::int64_t takt = rig.A().Umgebung().PollIntervall();
    if (takt != kRuhetakt && takt != rig.grundtakt)
        befund(wann + "the poll tick stays at " + std::to_string(takt) + " ms");
    if (!rig.Haupt().AcceptsInput()) befund(wann + "the main window takes no input");
}

// Closes the window at the wait in one way and checks what the program is left with.
void FallPruefen(const GefundenesFenster& kf, const Wartestelle& w, Schliessweg weg, int& faelle,
                 std::vector<std::string>& befunde) {
    SCOPED_TRACE(Fallname(kf, w, weg));
    Schliessrig rig(*kf.maschine);
    rig.Starten();
    if (::testing::Test::HasFatalFailure()) return;
    const auto befund = [&](const std::string& was) {
        befunde.push_back(Fallname(kf, w, weg) + ": " + was);
        ADD_FAILURE() << was;
    };

    rig.M().ClearLogs();
    // The requests of the close's own steps: the engine's poll, the leave and the wire bytes of
    // the request in flight at the close and of the steps it chains to.
    auto imFlug = std::make_shared<std::set<int>>();
    const auto erlaubt = [imFlug](std::uint8_t kommando) {
        return kommando == kStatusabfrage || kommando == kHallo || imFlug->contains(kommando);
    };
    bool geschlossen = false;
    bool eigenerKnopfFehlt = false;
    std::size_t nachDemSchliessen = 0;
    std::optional<std::size_t> ab;
    // After a pulled cable the machine hears nothing: what the program posts is watched in its
    // mailbox, turn by turn, until the cable is back.
    struct Postwache {
        bool aktiv = false;
        std::set<int> gepostet;
    };
    auto wache = std::make_shared<Postwache>();
    state::Programm& programm = rig.P();
    const platform::CallbackId wachId = rig.loop.When(
        [wache, &programm, erlaubt] {
            const std::uint8_t k = programm.postfach.Kommando;
            if (wache->aktiv && k != 0 && !erlaubt(k)) wache->gepostet.insert(k);
            return false;
        },
        [] {});
    rig.loop.When(
        [&] { return rig.Sichtbar(kf.name) != nullptr && ab && rig.Anfragen(*ab) >= w.anfrage; },
        [&] {
            ui::Form* f = rig.Fenster(kf.name);
            *imFlug = Kettenbytes(rig.P().postfach.Kommando);
            switch (weg) {
                case Schliessweg::EigenerKnopf:
                    if (ui::CommandButton* b = Schliessrig::EigenerSchliessknopf(*f);
                        b && b->Reachable()) {
                        b->ClickByUser();
                    } else {
                        eigenerKnopfFehlt = true;
                        if (f->AcceptsInput()) f->CloseByUser();
                    }
                    break;
                case Schliessweg::Titelleiste:
                    if (f->AcceptsInput()) f->CloseByUser();
                    break;
                case Schliessweg::Kabel:
                    rig.M().PullCable();
                    rig.loop.WaitUntil([&] { return rig.P().verbindung.Online != 1; });
                    wache->aktiv = true;
                    break;
            }
            geschlossen = true;
            nachDemSchliessen = rig.Gehoert();
        });
    if (!ZurWarteUndWeiter(rig, kf, w, ab, befund)) return;
    if (!geschlossen) return;  // this run never reached the wait (a variant of the machine)
    if (eigenerKnopfFehlt && weg == Schliessweg::EigenerKnopf) return;  // counted once, by title
    ++faelle;
    if (ui::Form* f = rig.Sichtbar(kf.name)) {
        const bool gewollt = std::ranges::any_of(
            kBleibtOffen, [&](const Ausnahme& x) { return x.weg == weg && x.gilt(*f, rig.P()); });
        if (!gewollt) befund("the window is still shown");
        if (f->AcceptsInput()) f->CloseByUser();
        rig.loop.WaitFor(3000);
        if (rig.Sichtbar(kf.name) != nullptr) befund("the window will not close by its title bar");
    }
    const auto& r = rig.M().Requests();
    for (std::size_t i = nachDemSchliessen; i < r.size(); ++i)
        if (!erlaubt(r[i].command))
            befund("request " + std::to_string(r[i].command) + " went out after the close");
    ZustandPruefen(rig, befund, "");

    // Opens and reaches the same wait again (after the cable is back, connected anew).
    if (weg == Schliessweg::Kabel) {
        wache->aktiv = false;
        rig.loop.Cancel(wachId);
        for (int k : wache->gepostet)
            befund("request " + std::to_string(k) + " was posted after the link dropped");
        rig.M().PlugCable();
        try {
            rig.loop.WaitFor(3000);
            rig.Verbinden();
        } catch (const std::exception& e) {
            befund(std::string("reconnecting: an error escaped: ") + e.what());
            return;
        }
        if (::testing::Test::HasFatalFailure()) return;
        ZustandPruefen(rig, befund, "reconnected: ");
    }
    rig.loop.Cancel(wachId);
    WiederErreichen(rig, kf, w, befund);
}

class WindowCloseSweepTest : public ::testing::TestWithParam<Testmaschine> {};

// One table per machine: its windows x their waits x the three ways.
TEST_P(WindowCloseSweepTest, EveryWindowClosedAtEachOfItsWaitsLeavesTheProgramSound) {
    const Testmaschine& m = GetParam();
    int faelle = 0;
    std::vector<std::string> befunde;
    std::vector<std::string> abgedeckt;
    Wartesuche suche(m);
    const std::vector<GefundenesFenster> fenster = suche.Finden();
    for (const GefundenesFenster& kf : fenster) {
        std::string zeile = std::string(m.name) + " " + kf.name;
        for (const Wegschritt& s : kf.weg) zeile += " <" + s.fenster + "." + s.button;
        zeile += kf.modal ? " (modal):" : ":";
        for (const Wartestelle& w : kf.warten) {
            zeile += " " + Wartename(w);
            for (Schliessweg weg : kSchliesswege) FallPruefen(kf, w, weg, faelle, befunde);
        }
        abgedeckt.push_back(zeile);
    }
    std::cout << "[ sweep    ] " << m.name << ": " << faelle << " cases, " << abgedeckt.size()
              << " windows:\n";
    for (const std::string& z : abgedeckt) std::cout << "[ sweep    ]   " << z << "\n";
    for (const std::string& f : suche.stumm)
        std::cout << "[ no wait  ] " << m.name << " " << f << ": opened, sends nothing\n";
    for (const VerloreneWarte& v : suche.verloren)
        std::cout << "[ no case  ] " << m.name << " " << v.fenster << " " << Wartename(v.warte)
                  << ": the link drops in the run nobody closes\n";
    for (const std::string& b : befunde) std::cout << "[ finding  ] " << b << "\n";
    EXPECT_GT(faelle, 0);
}

// A failing case says on which machine, by its name.
TEST(WindowCloseSweepMachineTest, AMachinePrintsAsItsName) {
    for (const Testmaschine& m : kAlleTestmaschinen) EXPECT_EQ(::testing::PrintToString(m), m.name);
}

INSTANTIATE_TEST_SUITE_P(Machines, WindowCloseSweepTest, ::testing::ValuesIn(kAlleTestmaschinen),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace schliesstest
