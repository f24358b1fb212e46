// Every registered window that waits on the machine, closed at each of its waits, on the virtual
// clock against the simulated machine of its family.
//
// The windows are found by their waits, not by a list: every item of the main window's menus is
// clicked on each machine, as a person opens the windows the machine's family offers; every
// request the machine hears while the window so opened opens is a wait, and a window whose
// opening returns has each of its enabled command buttons clicked once, the first request after
// a click being a wait too. A polling loop's requests are all one wait: the first few
// stand for it. Each wait found is closed in three ways (the window's own close button where it
// has one, the title bar, a pulled cable), and then: no error escapes, nothing goes out after the
// close but the close's own steps and the engine's poll, Beschaeftigt is 0, the poll tick is back
// at 500 ms, the main window takes input, and the window opens and reaches the same wait again.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "addons/addons_windows.h"
#include "diagnostics/diagnostics_windows.h"
#include "displaytext/displaytext_windows.h"
#include "factory/factory_windows.h"
#include "firmware/firmware_windows.h"
#include "parameter/parameter_windows.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "shell/menu_dispatch.h"
#include "shell/shell_windows.h"
#include "shell/vendor_libraries.h"
#include "state/programm.h"
#include "status/status_windows.h"
#include "tester/tester_windows.h"
#include "tests/support/program_rig.h"
#include "ui/controls.h"
#include "ui/error.h"
#include "ui/request.h"

namespace {

using state::kWahr;

void AlleFensterRegistrieren(shell::Anwendung& a) {
    shell::ShellFensterRegistrieren(a);
    parameter::ParameterFensterRegistrieren(a);
    status::StatusFensterRegistrieren(a);
    firmware::FirmwareFensterRegistrieren(a);
    displaytext::DisplaytextFensterRegistrieren(a);
    tester::TesterFensterRegistrieren(a);
    factory::WerkparameterFensterRegistrieren(a);
    diagnostics::DiagnoseFensterRegistrieren(a);
    addons::AddonsFensterRegistrieren(a);
}

// The machines the sweep connects: one per family route and head model group.
struct Kehrmaschine {
    const char* name;
    sim::Family familie;
    int typ;
};
constexpr Kehrmaschine kKehrmaschinen[] = {
    {"Standard", sim::Family::Standard, 0},     {"HeadZW", sim::Family::Stm32Head, 100},
    {"HeadT350K", sim::Family::Stm32Head, 150}, {"HeadT24KL", sim::Family::Stm32Head, 160},
    {"HeadT470K", sim::Family::Stm32Head, 170},
};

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

// The names the system gives a window's own close button.
const std::set<std::string> kKehrSchliessknoepfe{"Abbruch", "AbbruchButton", "CommandAbbruch",
                                                 "Exitbutton"};

constexpr std::uint8_t kKehrPoll = 1;     // the engine's status poll
constexpr std::uint8_t kKehrHallo = 230;  // the hello that leaves test and service mode
constexpr int kKehrWartenJeSchleife = 2;  // the first requests of a polling loop stand for it
constexpr std::int64_t kKehrFrist = 20000;

// What a case finds that the window's own rules want, with the reason.
struct Kehrausnahme {
    const char* fenster;
    Schliessweg weg;
    const char* befund;
    const char* grund;
};
constexpr const char* kAbbruchStoppt =
    "Abbruch during a command stops it after the module in hand; the window stays open";
const Kehrausnahme kKehrausnahmen[] = {
    {"frmWerkparameter", Schliessweg::EigenerKnopf, "the window is still shown", kAbbruchStoppt},
    {"M_KopfSTM32_Werkparameter", Schliessweg::EigenerKnopf, "the window is still shown",
     kAbbruchStoppt},
};

// A wait: the n-th request the machine hears after the window opened (button < 0) or after one
// of its command buttons was clicked.
struct Kehrwarten {
    std::string button;  // "" = the opening
    int index = -1;      // element of a button array, -1 none
    int anfrage = 1;
};

class Kehrrig : public testsupport::ProgrammRig {
public:
    explicit Kehrrig(const Kehrmaschine& m)
        : ProgrammRig(m.familie, m.typ, AlleFensterRegistrieren,
                      m.familie == sim::Family::Stm32Head
                          ? testsupport::Leitungen::BeideBibliotheken
                          : testsupport::Leitungen::NurErsteBibliothek),
          kopf_(m.familie == sim::Family::Stm32Head) {
        qtrv.SetRevision(shell::Herstellerbibliotheken::kQtrvRevision);
        // A person answers every box by closing it, closes a chooser shown over the window and
        // cancels every dialog.
        app.SetRequestAnswerer([](ui::Request& r) { r.Cancel(); });
        BoxenSchliessen();
    }

    void Starten() {
        A().Start();
        Verbinden();
    }
    void Verbinden() {
        ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
        P().verbindung.CanAktiv = kWahr;
        if (kopf_) {
            M().State().identity.greetingStatus = 1;
            Haupt().DisplayComputer[0].ClickByUser();
        } else {
            A().Verbindung().Engine().VerbindungAufbauen();
        }
        loop.WaitUntil(
            [this] { return P().module.BuskonfigGueltig == kWahr && P().postfach.Kommando == 0; });
        ASSERT_EQ(P().verbindung.Online, 1);
    }

    // Requests the machine heard since `ab`, the engine's poll not counted.
    int Anfragen(std::size_t ab) const {
        const auto& r = maschine.maschine.Requests();
        return static_cast<int>(
            std::count_if(r.begin() + static_cast<std::ptrdiff_t>(ab), r.end(),
                          [](const sim::Request& q) { return q.command != kKehrPoll; }));
    }
    std::size_t Gehoert() const { return maschine.maschine.Requests().size(); }

    ui::Form* Fenster(const std::string& name) {
        for (ui::Form* f : app.Forms())
            if (f->Name() == name) return f;
        return nullptr;
    }
    static ui::CommandButton* Knopf(ui::Form& f, const Kehrwarten& w) {
        for (ui::Control* c : f.Controls())
            if (c->Kind() == ui::ControlKind::CommandButton && c->Name() == w.button &&
                c->Index() == w.index)
                return static_cast<ui::CommandButton*>(c);
        return nullptr;
    }
    static ui::CommandButton* EigenerSchliessknopf(ui::Form& f) {
        for (ui::Control* c : f.Controls())
            if (c->Kind() == ui::ControlKind::CommandButton &&
                kKehrSchliessknoepfe.contains(c->Name()))
                return static_cast<ui::CommandButton*>(c);
        return nullptr;
    }

    // Clicks the main window's menu item; a window whose opening never returns (a polling loop)
    // is closed by its title bar after the time allowed. The window it opened, or null.
    ui::Form* MenueKlicken(const std::string& menue) {
        auto* item = dynamic_cast<ui::Menu*>(Haupt().FindControl(menue));
        if (item == nullptr || !item->Reachable()) return nullptr;
        // The scripted actions outlive this call: they share what they need and end with it.
        struct Stand {
            std::vector<ui::Form*> vorher;
            ui::Form* neu = nullptr;
            bool aktiv = true;
        };
        auto stand = std::make_shared<Stand>();
        for (ui::Form* f : app.LoadedForms())
            if (f->Visible()) stand->vorher.push_back(f);
        const auto neuesFenster = [this, stand]() -> ui::Form* {
            for (ui::Form* f : app.LoadedForms())
                if (f->Visible() && std::ranges::find(stand->vorher, f) == stand->vorher.end() &&
                    f != &A().Fenster<shell::frmMeldung>())
                    return f;
            return nullptr;
        };
        const std::int64_t bis = Now() + kKehrFrist;
        loop.When([this, stand, bis] { return stand->aktiv && Now() >= bis; },
                  [stand, neuesFenster] {
                      if (ui::Form* f = neuesFenster(); f && f->AcceptsInput()) {
                          stand->neu = f;
                          f->CloseByUser();
                      }
                  });
        loop.When([stand, neuesFenster] { return stand->aktiv && neuesFenster() != nullptr; },
                  [stand, neuesFenster] { stand->neu = neuesFenster(); });
        struct Ende {
            Stand& s;
            ~Ende() { s.aktiv = false; }
        } ende{*stand};
        item->ClickByUser();
        if (stand->neu == nullptr) stand->neu = neuesFenster();
        return stand->neu;
    }

private:
    void BoxenSchliessen() {
        loop.When(
            [this] {
                if (ui::Form* modal = app.ModalForm(); modal && modal->AcceptsInput()) return true;
                return A().Erstellt<shell::frmMeldung>() &&
                       A().Fenster<shell::frmMeldung>().Visible() &&
                       A().Fenster<shell::frmMeldung>().AcceptsInput();
            },
            [this] {
                if (ui::Form* modal = app.ModalForm(); modal && modal->AcceptsInput())
                    modal->CloseByUser();
                else
                    A().Fenster<shell::frmMeldung>().CloseByUser();
                BoxenSchliessen();
            });
    }
    bool kopf_;
};

// What the discovery found for one window on one machine.
struct Kehrfenster {
    const Kehrmaschine* maschine;
    std::string menue;
    std::string name;
    std::vector<Kehrwarten> warten;
};

std::string Fallname(const Kehrfenster& f, const Kehrwarten& w, Schliessweg weg) {
    std::ostringstream s;
    s << f.maschine->name << " " << f.name << " ";
    if (w.button.empty())
        s << "opening";
    else
        s << w.button << (w.index >= 0 ? "(" + std::to_string(w.index) + ")" : "");
    s << " request " << w.anfrage << ", " << WegName(weg);
    return s.str();
}

// Clicks every menu item on the machine and notes the waits of the windows that open and send.
// One program serves the search (a fresh one when the link went); each case runs on its own.
std::vector<Kehrfenster> WartendeFensterFinden(const Kehrmaschine& m) {
    std::vector<Kehrfenster> gefunden;
    std::set<std::string> gesehen;
    auto rig = std::make_unique<Kehrrig>(m);
    rig->Starten();
    if (::testing::Test::HasFatalFailure()) return {};
    const auto frisch = [&] {
        if (rig->P().verbindung.Online == 1 && rig->Haupt().AcceptsInput()) return;
        rig = std::make_unique<Kehrrig>(m);
        rig->Starten();
    };
    const auto schliessen = [&](ui::Form* f) {
        if (f && f->Loaded() && f->AcceptsInput()) f->CloseByUser();
        rig->loop.WaitFor(3000);
    };
    for (const std::string& menue : shell::Menueverteiler::Menuenamen()) {
        frisch();
        if (::testing::Test::HasFatalFailure()) return {};
        std::size_t ab = rig->Gehoert();
        ui::Form* f = nullptr;
        try {
            f = rig->MenueKlicken(menue);
        } catch (const std::exception&) {
            continue;
        }
        if (f == nullptr || !gesehen.insert(f->Name()).second) {
            try {
                schliessen(f);
            } catch (const std::exception&) {
            }
            continue;
        }
        Kehrfenster k{&m, menue, f->Name(), {}};
        const int beimOeffnen = std::min(rig->Anfragen(ab), kKehrWartenJeSchleife);
        for (int n = 1; n <= beimOeffnen; ++n) k.warten.push_back({"", -1, n});
        // The opening came back with the window open: each of its command buttons once.
        std::vector<std::pair<std::string, int>> knoepfe;
        if (f->Loaded() && f->Visible())
            for (ui::Control* c : f->Controls())
                if (c->Kind() == ui::ControlKind::CommandButton &&
                    !kKehrSchliessknoepfe.contains(c->Name()))
                    knoepfe.emplace_back(c->Name(), c->Index());
        for (const auto& [knopfname, index] : knoepfe) {
            const Kehrwarten w{knopfname, index, 1};
            try {
                frisch();
                ui::Form* g = rig->Fenster(k.name);
                if (g == nullptr || !g->Loaded() || !g->Visible()) g = rig->MenueKlicken(menue);
                ui::CommandButton* b = g ? Kehrrig::Knopf(*g, w) : nullptr;
                if (b == nullptr || !g->Loaded() || !b->Reachable()) continue;
                ab = rig->Gehoert();
                const std::int64_t bis = rig->Now() + kKehrFrist;
                Kehrrig& r = *rig;
                auto aktiv = std::make_shared<bool>(true);
                r.loop.When([&r, bis, aktiv] { return *aktiv && r.Now() >= bis; },
                            [g] {
                                if (g->Loaded() && g->AcceptsInput()) g->CloseByUser();
                            });
                b->ClickByUser();
                *aktiv = false;
                if (r.Anfragen(ab) > 0) k.warten.push_back(w);
                r.loop.WaitFor(3000);
            } catch (const std::exception&) {
                k.warten.push_back(w);  // an error after a click is the case's to report
            }
        }
        try {
            schliessen(rig->Fenster(k.name));
        } catch (const std::exception&) {
        }
        if (!k.warten.empty()) gefunden.push_back(std::move(k));
    }
    return gefunden;
}

// Closes the window at the wait in one way and checks what the program is left with.
void FallPruefen(const Kehrfenster& kf, const Kehrwarten& w, Schliessweg weg, int& faelle,
                 std::vector<std::string>& befunde) {
    SCOPED_TRACE(Fallname(kf, w, weg));
    Kehrrig rig(*kf.maschine);
    rig.Starten();
    if (::testing::Test::HasFatalFailure()) return;
    const auto befund = [&](const std::string& was) {
        for (const Kehrausnahme& x : kKehrausnahmen)
            if (kf.name == x.fenster && weg == x.weg && was == x.befund) return;
        befunde.push_back(Fallname(kf, w, weg) + ": " + was);
        ADD_FAILURE() << was;
    };

    // Opened, and for a button's wait settled and clicked.
    rig.M().ClearLogs();
    ui::CommandButton* knopf = nullptr;
    if (!w.button.empty()) {
        rig.MenueKlicken(kf.menue);
        ui::Form* f = rig.Fenster(kf.name);
        knopf = f ? Kehrrig::Knopf(*f, w) : nullptr;
        if (knopf == nullptr || !f->Loaded() || !knopf->Reachable()) return;
    }
    ui::Form* fenster = rig.Fenster(kf.name);
    const std::size_t ab = rig.Gehoert();
    bool geschlossen = false;
    bool eigenerKnopfFehlt = false;
    std::size_t nachDemSchliessen = 0;
    std::uint8_t imFlug = 0;
    rig.loop.When(
        [&] {
            ui::Form* f = rig.Fenster(kf.name);
            return f != nullptr && f->Visible() && rig.Anfragen(ab) >= w.anfrage;
        },
        [&] {
            ui::Form* f = rig.Fenster(kf.name);
            imFlug = rig.P().postfach.Kommando;
            switch (weg) {
                case Schliessweg::EigenerKnopf:
                    if (ui::CommandButton* b = Kehrrig::EigenerSchliessknopf(*f);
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
                    break;
            }
            geschlossen = true;
            nachDemSchliessen = rig.Gehoert();
        });
    try {
        if (knopf != nullptr)
            knopf->ClickByUser();
        else
            rig.MenueKlicken(kf.menue);
        rig.loop.WaitFor(5000);
    } catch (const std::exception& e) {
        befund(std::string("an error escaped: ") + e.what());
        return;
    }
    if (!geschlossen) return;  // this run never reached the wait (a variant of the machine)
    if (eigenerKnopfFehlt && weg == Schliessweg::EigenerKnopf) return;  // counted once, by title
    ++faelle;
    fenster = rig.Fenster(kf.name);
    if (fenster != nullptr && fenster->Visible()) befund("the window is still shown");
    const auto& r = rig.M().Requests();
    // Only the engine's poll, the leave and the steps of the request in flight at the close.
    for (std::size_t i = nachDemSchliessen; i < r.size(); ++i)
        if (r[i].command != kKehrPoll && r[i].command != kKehrHallo &&
            (imFlug == 0 || (r[i].command != imFlug && r[i].command != imFlug + 1)))
            befund("request " + std::to_string(r[i].command) + " went out after the close");
    if (rig.P().postfach.Kommando != 0)
        befund("request " + std::to_string(rig.P().postfach.Kommando) + " stays in the mailbox");
    if (rig.P().postfach.Beschaeftigt != state::kFalsch) befund("Beschaeftigt stays set");
    if (rig.A().Umgebung().PollIntervall() != 500)
        befund("the poll tick stays at " + std::to_string(rig.A().Umgebung().PollIntervall()));
    if (!rig.Haupt().AcceptsInput()) befund("the main window takes no input");

    // Opens and reaches the same wait again (after the cable is back, connected anew).
    if (weg == Schliessweg::Kabel) {
        rig.M().PlugCable();
        rig.loop.WaitFor(3000);
        rig.Verbinden();
        if (::testing::Test::HasFatalFailure()) return;
    }
    const std::size_t wieder = rig.Gehoert();
    bool erreicht = false;
    rig.loop.When(
        [&] {
            ui::Form* f = rig.Fenster(kf.name);
            return f != nullptr && f->Visible() && rig.Anfragen(wieder) >= w.anfrage;
        },
        [&] {
            erreicht = true;
            if (ui::Form* f = rig.Fenster(kf.name); f && f->AcceptsInput()) f->CloseByUser();
        });
    try {
        rig.MenueKlicken(kf.menue);
        if (!w.button.empty()) {
            ui::Form* f = rig.Fenster(kf.name);
            ui::CommandButton* b = f ? Kehrrig::Knopf(*f, w) : nullptr;
            if (b != nullptr && f->Loaded() && b->Reachable()) b->ClickByUser();
        }
        rig.loop.WaitFor(5000);
    } catch (const std::exception& e) {
        befund(std::string("reopening: an error escaped: ") + e.what());
        return;
    }
    if (!erreicht) befund("the reopened window does not reach the wait again");
}

class WindowCloseSweepTest : public ::testing::TestWithParam<Kehrmaschine> {};

// One table per machine: its windows x their waits x the three ways.
TEST_P(WindowCloseSweepTest, EveryWindowClosedAtEachOfItsWaitsLeavesTheProgramSound) {
    const Kehrmaschine& m = GetParam();
    int faelle = 0;
    std::vector<std::string> befunde;
    std::vector<std::string> abgedeckt;
    const std::vector<Kehrfenster> fenster = WartendeFensterFinden(m);
    for (const Kehrfenster& kf : fenster) {
        std::string zeile = std::string(m.name) + " " + kf.name + ":";
        for (const Kehrwarten& w : kf.warten) {
            zeile += " " + (w.button.empty() ? std::string("opening") : w.button) + "#" +
                     std::to_string(w.anfrage);
            for (Schliessweg weg : kSchliesswege) FallPruefen(kf, w, weg, faelle, befunde);
        }
        abgedeckt.push_back(zeile);
    }
    std::cout << "[ sweep    ] " << m.name << ": " << faelle << " cases, " << abgedeckt.size()
              << " windows:\n";
    for (const std::string& z : abgedeckt) std::cout << "[ sweep    ]   " << z << "\n";
    for (const std::string& b : befunde) std::cout << "[ finding  ] " << b << "\n";
    EXPECT_GT(faelle, 0);
}

INSTANTIATE_TEST_SUITE_P(Machines, WindowCloseSweepTest, ::testing::ValuesIn(kKehrmaschinen),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
