#pragma once
// The close sweep's machine and search: the program on the virtual clock with every window
// family registered, connected to the simulated machine of one family and logged in as the
// supervisor (Schliessrig), and the search that clicks every menu item and the command buttons
// of the windows so opened and notes each window's waits (Wartesuche), and the way back to a
// wait (ZurWarteFuehren). The close sweep closes each window at each wait found
// (window_close_sweep_test.cpp); the busy-line sweep makes the other clicks there
// (busy_line_sweep_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "addons/addons_windows.h"
#include "diagnostics/diagnostics_windows.h"
#include "displaytext/displaytext_windows.h"
#include "factory/factory_windows.h"
#include "firmware/firmware_windows.h"
#include "parameter/parameter_windows.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_file_save_open.h"
#include "shell/frm_meldung.h"
#include "shell/frm_passworteingabe.h"
#include "shell/frm_service.h"
#include "shell/menu_dispatch.h"
#include "shell/shell_windows.h"
#include "shell/vendor_libraries.h"
#include "sim/identity.h"
#include "state/programm.h"
#include "status/status_windows.h"
#include "tester/tester_windows.h"
#include "tests/addons/sample_battery_table.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"
#include "ui/controls.h"
#include "ui/request.h"

namespace schliesstest {

using state::kWahr;

inline void AlleFensterRegistrieren(shell::Anwendung& a) {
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

// How a technician connects the machine: through the first library on COM1, through the head's
// greeting on the computer picture, or over the serial port with the family chosen on the main
// window's scroll bar.
enum class Anschluss { Bibliothek, Kopf, Rollbalken };

// The machines the sweep connects: one per family route, head model group and parameter route.
struct Testmaschine {
    const char* name;
    sim::Family familie;
    int typ;
    Anschluss anschluss;
    int rollbalken = 0;  // the scroll bar's position of the family
};
// Every machine the sweeps know.
inline constexpr Testmaschine kAlleTestmaschinen[] = {
    {"Standard", sim::Family::Standard, 0, Anschluss::Bibliothek},
    {"HybridModule", sim::Family::HybridModule, 50, Anschluss::Bibliothek},
    {"HeadZW", sim::Family::Stm32Head, 100, Anschluss::Kopf},
    {"HeadT350K", sim::Family::Stm32Head, 150, Anschluss::Kopf},
    {"HeadT24KL", sim::Family::Stm32Head, 160, Anschluss::Kopf},
    {"HeadT470K", sim::Family::Stm32Head, 170, Anschluss::Kopf},
    {"Hybrid", sim::Family::Hybrid, 10, Anschluss::Rollbalken, 1},
    {"Compact", sim::Family::Compact, 20, Anschluss::Rollbalken, 2},
    {"Dravlon", sim::Family::Dravlon, 30, Anschluss::Rollbalken, 3},
    {"Dravlon35", sim::Family::Dravlon, 35, Anschluss::Rollbalken, 3},
    {"Stm32Compact", sim::Family::Stm32Compact, 40, Anschluss::Rollbalken, 4},
};
// A failing case names its machine.
inline void PrintTo(const Testmaschine& m, std::ostream* os) { *os << m.name; }

// The names the system gives a window's own close button.
inline const std::set<std::string> kSchliessknoepfe{"Abbruch", "AbbruchButton", "CommandAbbruch",
                                                    "Exitbutton"};

constexpr std::uint8_t kStatusabfrage = 1;  // the engine's status poll
constexpr int kWartenJeSchleife = 2;        // the first requests of a polling loop stand for it
// Program time a window's opening or a click may run before the window is closed by its title
// bar (a polling loop never comes back by itself).
constexpr std::int64_t kFrist = 20000;
// Windows reached through the buttons of other windows, at most this many steps from a menu.
constexpr std::size_t kWegTiefe = 2;

// A wait: the n-th request the machine hears after the window opened (button < 0) or after one
// of its command buttons was clicked.
struct Wartestelle {
    std::string button;  // "" = the opening
    int index = -1;      // element of a button array, -1 none
    int anfrage = 1;
};
// A wait as the sweeps print and name it: "opening#1", "Button(2)#1".
inline std::string Wartename(const Wartestelle& w) {
    return (w.button.empty() ? std::string("opening") : w.button) +
           (w.index >= 0 ? "(" + std::to_string(w.index) + ")" : "") + "#" +
           std::to_string(w.anfrage);
}
// A wait the search found after which the link was gone without a close: it has no case.
struct VerloreneWarte {
    std::string fenster;
    Wartestelle warte;
};

// A step on the way to a window that another window opens: a command button of that window,
// clicked after its lists were chosen.
struct Wegschritt {
    std::string fenster;
    std::string button;
    int index = -1;
};

// The maker's master password, which a fresh home accepts for the supervisor.
constexpr const char* kMasterpasswort = "wexna";

class Schliessrig : public testsupport::ProgrammRig {
public:
    explicit Schliessrig(const Testmaschine& m)
        : ProgrammRig(m.familie, m.typ, AlleFensterRegistrieren,
                      m.anschluss == Anschluss::Kopf ? testsupport::Leitungen::BeideBibliotheken
                                                     : testsupport::Leitungen::NurErsteBibliothek),
          m_(m) {
        qtrv.SetRevision(shell::Herstellerbibliotheken::kQtrvRevision);
        // Nothing here reads the libraries' call logs: they keep none, as in the program, where
        // every cycle's byte count is a call.
        dlnex.Log().SetRecording(false);
        qtrv.Log().SetRecording(false);
        // COM1 and the first library's stand-in reach a single controller on one line.
        if (m.anschluss == Anschluss::Rollbalken)
            M().State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
        // A person answers every box by closing it (a box that comes back at once by its OK),
        // closes a chooser shown over the window and cancels every dialog.
        app.SetRequestAnswerer([](ui::Request& r) { r.Cancel(); });
        BoxenSchliessen();
    }

    // Started, connected and logged in as the supervisor, whose menus hold the developer windows.
    void Starten() {
        A().Start();
        // The battery table the add-on windows read; the install tree ships none.
        addontest::BeispieltabelleAblegen(A());
        if (m_.anschluss == Anschluss::Rollbalken) {
            Haupt().Kanal().SeriellSetzen(ports);
            ports.Anschliessen(1, maschine.WerkzeugEnde());
            ASSERT_EQ(ports.SetCommPort(1), 0);
        }
        Verbinden();
        if (::testing::Test::HasFatalFailure()) return;
        grundtakt = A().Umgebung().PollIntervall();
        Anmelden();
    }
    void Verbinden() {
        switch (m_.anschluss) {
            case Anschluss::Bibliothek:
                ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
                P().verbindung.CanAktiv = kWahr;
                A().Verbindung().Engine().VerbindungAufbauen();
                break;
            case Anschluss::Kopf:
                ASSERT_EQ(dlnex.DLNEX_DllInit(platform::vendor::ComPortName(1)), 0);
                P().verbindung.CanAktiv = kWahr;
                M().State().identity.greetingStatus = 1;
                Haupt().DisplayComputer[0].ClickByUser();
                break;
            case Anschluss::Rollbalken:
                Haupt().VScroll.SetValue(m_.rollbalken);
                Haupt().DisplayComputer[0].ClickByUser();
                break;
        }
        // A single controller has no bus configuration to wait for.
        const bool einzel = m_.anschluss == Anschluss::Rollbalken;
        loop.WaitUntil([this, einzel] {
            return P().verbindung.Online == 1 && P().postfach.Kommando == 0 &&
                   (einzel || P().module.BuskonfigGueltig == kWahr);
        });
        ASSERT_EQ(P().verbindung.Online, 1);
    }
    void Anmelden() {
        Haupt().mnupasswortenter.ClickByUser();
        auto& dialog = A().Fenster<shell::frmPassworteingabe>();
        ASSERT_TRUE(dialog.Visible());
        dialog.Passwort1.ClickByUser();
        dialog.Passwort1.TypeText(kMasterpasswort);
        dialog.ok.ClickByUser();
        ASSERT_EQ(P().shell.SupervisorAktiv, kWahr);
    }

    // Requests the machine heard since `ab` (up to `bis` when given), the engine's poll not
    // counted.
    int Anfragen(std::size_t ab, std::optional<std::size_t> bis = std::nullopt) const {
        const auto& r = maschine.maschine.Requests();
        const auto ende = bis ? r.begin() + static_cast<std::ptrdiff_t>(*bis) : r.end();
        return static_cast<int>(
            std::count_if(r.begin() + static_cast<std::ptrdiff_t>(ab), ende,
                          [](const sim::Request& q) { return q.command != kStatusabfrage; }));
    }
    std::size_t Gehoert() const { return maschine.maschine.Requests().size(); }

    ui::Form* Fenster(const std::string& name) {
        for (ui::Form* f : app.Forms())
            if (f->Name() == name) return f;
        return nullptr;
    }
    ui::Form* Sichtbar(const std::string& name) {
        ui::Form* f = Fenster(name);
        return f != nullptr && f->Loaded() && f->Visible() ? f : nullptr;
    }
    static ui::CommandButton* Knopf(ui::Form& f, const std::string& name, int index) {
        for (ui::Control* c : f.Controls())
            if (c->Kind() == ui::ControlKind::CommandButton && c->Name() == name &&
                c->Index() == index)
                return static_cast<ui::CommandButton*>(c);
        return nullptr;
    }
    static ui::CommandButton* EigenerSchliessknopf(ui::Form& f) {
        for (ui::Control* c : f.Controls())
            if (c->Kind() == ui::ControlKind::CommandButton && kSchliessknoepfe.contains(c->Name()))
                return static_cast<ui::CommandButton*>(c);
        return nullptr;
    }
    // A person picks the first item of every list the window still leaves unchosen (a module,
    // a machine type), as the window's ok needs.
    static void Auswaehlen(ui::Form& f) {
        const std::vector<ui::Control*> controls = f.Controls();
        for (ui::Control* c : controls) {
            if (!f.Loaded() || !f.Visible()) return;
            if (!c->Reachable()) continue;
            if (c->Kind() == ui::ControlKind::ComboBox) {
                auto* b = static_cast<ui::ComboBox*>(c);
                if (b->ListIndex() < 0 && b->ListCount() > 0) b->SelectItemByUser(0);
            } else if (c->Kind() == ui::ControlKind::ListBox) {
                auto* b = static_cast<ui::ListBox*>(c);
                if (b->ListIndex() < 0 && b->ListCount() > 0) b->ClickItem(0);
            }
        }
    }

    // What an action opened: the first window that showed, and the one still shown when the
    // action returned (or closed by its title bar when the time allowed ran out).
    struct Geoeffnet {
        ui::Form* erstes = nullptr;
        ui::Form* bleibendes = nullptr;
    };
    // Runs a person's action; a window whose opening never returns (a polling loop) is closed by
    // its title bar after the time allowed, and so is `sonst` when no window opened.
    Geoeffnet Ausloesen(const std::function<void()>& handlung, ui::Form* sonst = nullptr) {
        // The scripted actions outlive this call: they share what they need and end with it.
        struct Stand {
            std::vector<ui::Form*> vorher;
            Geoeffnet g;
            ui::Form* abgelaufen = nullptr;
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
        const std::int64_t bis = Now() + kFrist;
        gehoertBeimAblauf.reset();
        loop.When([this, stand, bis] { return stand->aktiv && Now() >= bis; },
                  [this, stand, neuesFenster, sonst] {
                      ui::Form* f = neuesFenster();
                      if (f == nullptr) f = sonst;
                      if (f && f->Loaded() && f->AcceptsInput()) {
                          stand->abgelaufen = f;
                          gehoertBeimAblauf = Gehoert();
                          f->CloseByUser();
                      }
                  });
        loop.When([stand, neuesFenster] { return stand->aktiv && neuesFenster() != nullptr; },
                  [stand, neuesFenster] { stand->g.erstes = neuesFenster(); });
        struct Ende {
            Stand& s;
            ~Ende() { s.aktiv = false; }
        } ende{*stand};
        handlung();
        if (stand->g.erstes == nullptr) stand->g.erstes = neuesFenster();
        stand->g.bleibendes = neuesFenster();
        if (stand->g.bleibendes == nullptr && stand->abgelaufen != sonst)
            stand->g.bleibendes = stand->abgelaufen;
        return stand->g;
    }

    // Clicks the main window's menu item. The window it opened, or null.
    ui::Form* MenueKlicken(const std::string& menue) {
        auto* item = dynamic_cast<ui::Menu*>(Haupt().FindControl(menue));
        if (item == nullptr || !item->Reachable()) return nullptr;
        return Ausloesen([item] { item->ClickByUser(); }).erstes;
    }
    // Clicks a step's button, its window's lists chosen first. What opened, or nothing when the
    // window or its button is not there.
    std::optional<Geoeffnet> SchrittKlicken(const Wegschritt& s) {
        ui::Form* f = Sichtbar(s.fenster);
        if (f == nullptr) return std::nullopt;
        Auswaehlen(*f);
        ui::CommandButton* b = Knopf(*f, s.button, s.index);
        if (b == nullptr || !f->Loaded() || !b->Reachable()) return std::nullopt;
        return Ausloesen([b] { b->ClickByUser(); }, f);
    }
    // Clicks a step's button as soon as its window takes input, from inside whatever wait runs
    // then (a window shown modal); `vorDemKlick` runs just before the click. Taken back by the
    // caller once the window has been opened.
    platform::CallbackId ImFensterKlicken(const Wegschritt& s, std::function<void()> vorDemKlick) {
        return loop.When(
            [this, s] {
                ui::Form* f = Sichtbar(s.fenster);
                return f != nullptr && f->AcceptsInput();
            },
            [this, s, vorDemKlick] {
                ui::Form* f = Sichtbar(s.fenster);
                Auswaehlen(*f);
                ui::CommandButton* b = Knopf(*f, s.button, s.index);
                if (b == nullptr || !f->Loaded() || !b->Reachable()) return;
                vorDemKlick();
                b->ClickByUser();
            });
    }
    // Opens the way to a window: the menu item and the first `schritte` steps. False when a
    // step's window or button is not there.
    bool Wegbahnen(const std::string& menue, const std::vector<Wegschritt>& weg,
                   std::size_t schritte) {
        MenueKlicken(menue);
        for (std::size_t i = 0; i < schritte && i < weg.size(); ++i)
            if (!SchrittKlicken(weg[i])) return false;
        return true;
    }

    testsupport::Portfeld ports;
    // What the machine had heard when the last action's time ran out and its window was closed
    // by its title bar: what that close sends is no wait of the action.
    std::optional<std::size_t> gehoertBeimAblauf;
    // The poll tick right after the connect: a single controller polls at 30 ms until a mode
    // change sets the 500 ms; a closed window leaves one of the two.
    std::int64_t grundtakt = 0;

private:
    // The file chooser, shown modal over a window; a window shown modal itself stays.
    ui::Form* Auswahldialog() {
        if (!A().Erstellt<shell::File_SaveOpen>()) return nullptr;
        ui::Form& f = A().Fenster<shell::File_SaveOpen>();
        return f.Visible() && f.AcceptsInput() ? &f : nullptr;
    }
    void BoxenSchliessen() {
        loop.When(
            [this] {
                if (Auswahldialog() != nullptr) return true;
                return A().Erstellt<shell::frmMeldung>() &&
                       A().Fenster<shell::frmMeldung>().Visible() &&
                       A().Fenster<shell::frmMeldung>().AcceptsInput();
            },
            [this] {
                if (ui::Form* dialog = Auswahldialog())
                    dialog->CloseByUser();
                else
                    BoxBeantworten(A().Fenster<shell::frmMeldung>());
                BoxenSchliessen();
            });
    }
    // A box is closed by its title bar; one that comes back with its text before any program
    // time has passed (a prompt that only its OK ends) gets its OK, as a person gives it.
    void BoxBeantworten(shell::frmMeldung& box) {
        const Geschlossen jetzt{box.Labelmeldung.Caption(), Now()};
        gezeigteMeldungen.push_back(jetzt.text);
        ui::CommandButton& ok = box.Button[0];
        if (geschlossen_ && geschlossen_->text == jetzt.text && geschlossen_->zeit == jetzt.zeit &&
            ok.Reachable()) {
            geschlossen_.reset();
            ok.ClickByUser();
            return;
        }
        geschlossen_ = jetzt;
        box.CloseByUser();
    }
    const Testmaschine& m_;
    // The box last closed by its title bar: its text and when.
    struct Geschlossen {
        std::string text;
        std::int64_t zeit;
    };
    std::optional<Geschlossen> geschlossen_;
};

// What the discovery found for one window on one machine: how it is reached (a menu item, then
// the steps through the windows before it) and its waits.
struct GefundenesFenster {
    const Testmaschine* maschine;
    std::string menue;
    std::vector<Wegschritt> weg;
    std::string name;
    std::vector<Wartestelle> warten;
    // Its opening does not come back while it is open (shown modal, or a polling loop): its
    // buttons are clicked from inside its own loop, as a person clicks them.
    bool modal = false;
};

// Clicks every menu item on the machine, and every command button of the windows so opened down
// to windows those buttons open, and notes the waits of the windows that send.
// One program serves the search (a fresh one when the link went); each case runs on its own.
class Wartesuche {
public:
    explicit Wartesuche(const Testmaschine& m) : m_(m) {}

    // The waits after which the link was gone without a close.
    std::vector<VerloreneWarte> verloren;
    // The windows that opened and sent nothing, their buttons clicked.
    std::vector<std::string> stumm;

    std::vector<GefundenesFenster> Finden() {
        NeuesRig();
        rig_->Starten();
        if (::testing::Test::HasFatalFailure()) return {};
        for (const std::string& menue : shell::Menueverteiler::Menuenamen()) {
            Frisch();
            if (::testing::Test::HasFatalFailure()) return {};
            const std::size_t ab = rig_->Gehoert();
            ui::Form* f = nullptr;
            try {
                f = rig_->MenueKlicken(menue);
            } catch (const std::exception&) {
                continue;
            }
            if (f == nullptr || !gesehen_.insert(f->Name()).second) {
                Schliessen(f);
                continue;
            }
            Erkunden({&m_, menue, {}, f->Name(), {}}, ab);
        }
        return std::move(gefunden_);
    }

private:
    // The waits of a window just opened: its opening's requests since `ab`, then each of its
    // command buttons once; a button that opens another window leads there.
    void Erkunden(GefundenesFenster k, std::size_t ab) {
        const int beimOeffnen =
            std::min(rig_->Anfragen(ab, rig_->gehoertBeimAblauf), kWartenJeSchleife);
        for (int n = 1; n <= beimOeffnen; ++n) k.warten.push_back({"", -1, n});
        // Each of its command buttons once: at once when the opening came back with the window
        // open, else (a window shown modal) from inside its loop.
        ui::Form* offen = rig_->Sichtbar(k.name);
        k.modal = offen == nullptr && k.weg.empty();
        std::vector<std::pair<std::string, int>> knoepfe;
        if (ui::Form* f = offen != nullptr ? offen : k.modal ? rig_->Fenster(k.name) : nullptr) {
            try {
                if (offen != nullptr) Schliessrig::Auswaehlen(*f);
            } catch (const std::exception&) {
            }
            for (ui::Control* c : f->Controls())
                if (c->Kind() == ui::ControlKind::CommandButton &&
                    !kSchliessknoepfe.contains(c->Name()))
                    knoepfe.emplace_back(c->Name(), c->Index());
        }
        for (const auto& [knopfname, index] : knoepfe) {
            const Wegschritt schritt{k.name, knopfname, index};
            try {
                Frisch();
                if (k.modal) {
                    ModalKlicken(k, schritt);
                    continue;
                }
                if (rig_->Sichtbar(k.name) == nullptr &&
                    !rig_->Wegbahnen(k.menue, k.weg, k.weg.size()))
                    continue;
                const std::size_t vorher = rig_->Gehoert();
                const std::optional<Schliessrig::Geoeffnet> g = rig_->SchrittKlicken(schritt);
                if (!g) continue;
                ui::Form* neu = g->bleibendes;
                if (neu != nullptr && neu->Name() != k.name && k.weg.size() < kWegTiefe &&
                    gesehen_.insert(neu->Name()).second) {
                    // A window this button opens: its own waits, found from where it is.
                    std::vector<Wegschritt> weg = k.weg;
                    weg.push_back(schritt);
                    Erkunden({&m_, k.menue, std::move(weg), neu->Name(), {}}, vorher);
                    continue;
                }
                rig_->loop.WaitFor(3000);
                if (rig_->P().verbindung.Online != 1) {
                    // The link went in a run nobody closed: no close is to blame.
                    verloren.push_back({k.name, {knopfname, index, 1}});
                    continue;
                }
                if (rig_->Anfragen(vorher) > 0) k.warten.push_back({knopfname, index, 1});
            } catch (const std::exception&) {
                k.warten.push_back({knopfname, index, 1});  // an error after a click is the case's
            }
        }
        Schliessen(rig_->Fenster(k.name));
        if (k.warten.empty())
            stumm.push_back(k.name);
        else
            gefunden_.push_back(std::move(k));
    }

    // A button of a window shown modal: clicked inside its loop, the window opened by its menu.
    void ModalKlicken(GefundenesFenster& k, const Wegschritt& schritt) {
        auto vorher = std::make_shared<std::optional<std::size_t>>();
        Schliessrig& r = *rig_;
        const platform::CallbackId id =
            r.ImFensterKlicken(schritt, [vorher, &r] { *vorher = r.Gehoert(); });
        try {
            r.MenueKlicken(k.menue);
        } catch (const std::exception&) {
            if (*vorher) k.warten.push_back({schritt.button, schritt.index, 1});
        }
        r.loop.Cancel(id);
        if (!*vorher) return;
        r.loop.WaitFor(3000);
        if (r.P().verbindung.Online != 1) {
            verloren.push_back({k.name, {schritt.button, schritt.index, 1}});
            return;
        }
        if (r.Anfragen(**vorher) > 0) k.warten.push_back({schritt.button, schritt.index, 1});
    }

    // A program serves while its link stands and half of its virtual time is left: a search
    // that walks many windows on one link would else run out of time in the middle of a step,
    // and that step's error would pass for a wait.
    void Frisch() {
        if (rig_->P().verbindung.Online == 1 && rig_->Haupt().AcceptsInput() &&
            rig_->Now() < VirtualLoop::kBudgetMs / 2)
            return;
        NeuesRig();
        rig_->Starten();
    }
    // The old rig goes first: its home hands the install tree on to the new one, which else
    // lays a copy of its own beside it.
    void NeuesRig() {
        rig_.reset();
        rig_ = std::make_unique<Schliessrig>(m_);
    }
    void Schliessen(ui::Form* f) {
        try {
            if (f && f->Loaded() && f->AcceptsInput()) f->CloseByUser();
            rig_->loop.WaitFor(3000);
        } catch (const std::exception&) {
        }
    }

    const Testmaschine& m_;
    std::unique_ptr<Schliessrig> rig_;
    std::set<std::string> gesehen_;
    std::vector<GefundenesFenster> gefunden_;
};

// Opens the window at the wait's start and runs its last step (the menu item, the button that
// opens the window, or the wait's own button) with `ab` taken just before it.
inline void ZurWarteFuehren(Schliessrig& rig, const GefundenesFenster& kf, const Wartestelle& w,
                     std::optional<std::size_t>& ab) {
    if (w.button.empty()) {
        if (kf.weg.empty()) {
            ab = rig.Gehoert();
            rig.MenueKlicken(kf.menue);
            return;
        }
        if (!rig.Wegbahnen(kf.menue, kf.weg, kf.weg.size() - 1)) return;
        if (ui::Form* f = rig.Sichtbar(kf.weg.back().fenster)) Schliessrig::Auswaehlen(*f);
        ab = rig.Gehoert();
        rig.SchrittKlicken(kf.weg.back());
        return;
    }
    if (kf.modal) {
        const platform::CallbackId id =
            rig.ImFensterKlicken({kf.name, w.button, w.index}, [&ab, &rig] { ab = rig.Gehoert(); });
        rig.MenueKlicken(kf.menue);
        rig.loop.Cancel(id);
        return;
    }
    if (!rig.Wegbahnen(kf.menue, kf.weg, kf.weg.size())) return;
    ui::Form* f = rig.Sichtbar(kf.name);
    if (f == nullptr) return;
    Schliessrig::Auswaehlen(*f);
    ab = rig.Gehoert();
    rig.SchrittKlicken({kf.name, w.button, w.index});
}

// Leads the window to its wait and gives the case 5 s of program time. An error that escapes
// goes to `befund`, after `vorne`; false then.
inline bool ZurWarteUndWeiter(Schliessrig& rig, const GefundenesFenster& kf, const Wartestelle& w,
                              std::optional<std::size_t>& ab,
                              const std::function<void(const std::string&)>& befund,
                              const std::string& vorne = "") {
    try {
        ZurWarteFuehren(rig, kf, w, ab);
        rig.loop.WaitFor(5000);
    } catch (const std::exception& e) {
        befund(vorne + "an error escaped: " + e.what());
        return false;
    }
    return true;
}

// The next action after a case: the window opens and reaches the same wait again, where it is
// closed by its title bar. What goes wrong goes to `befund`.
inline void WiederErreichen(Schliessrig& rig, const GefundenesFenster& kf, const Wartestelle& w,
                            const std::function<void(const std::string&)>& befund) {
    bool erreicht = false;
    std::optional<std::size_t> wieder;
    rig.loop.When(
        [&] {
            return rig.Sichtbar(kf.name) != nullptr && wieder && rig.Anfragen(*wieder) >= w.anfrage;
        },
        [&] {
            erreicht = true;
            if (ui::Form* f = rig.Fenster(kf.name); f && f->AcceptsInput()) f->CloseByUser();
        });
    if (!ZurWarteUndWeiter(rig, kf, w, wieder, befund, "reopening: ")) return;
    if (!erreicht) befund("the reopened window does not reach the wait again");
}

}  // namespace schliesstest
