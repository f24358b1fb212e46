// Every registered window that waits on the machine, and at each of its waits the other clicks a
// person may make while it waits, on the virtual clock against the simulated machine of its
// family. The windows and their waits are those the close sweep finds (window_close_sweep.h).
//
// At each wait, in five runs: (1) a click on every menu entry that opens a window which posts,
// then the waiting window minimized and restored and activated again as the window manager does
// it (Alt+Tab: the main window, then this one); (2) a click on each of the waiting window's own
// controls but its close: every text field typed into and left with Return, every option button
// and check box, then every command button (one enabled only by the typing so reached); (3) a
// click on the computer picture, then the window's own controls used offline; (4) the machine
// falls silent, then the same; (5) the family scroll bar moved, where a person can move it. A
// window a click opens is closed by its title bar as soon as it takes input. Then: nothing
// pending is lost without a word and no window posts over another one's request in flight;
// after the disconnect or the drop every action ends with a word where it wanted the line, no
// wait hangs (the line is free, the main window takes input); what the main window shows equals
// the link's state and, once the window is closed, the machine's mode, and the link is never
// online while every posting is refused; and the next action reaches the machine: connected anew
// where the link went (the connect holds), the window opens and reaches the same wait again.
//
// Every wait the search finds is reached in every run, or named below with the reason; each
// machine prints its reached and named waits, its cases and its time. The machines run as
// separate suites, so that CTest spreads them over the cores.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "addons/frm_kompakt_addons.h"
#include "comm/mailbox_sharing.h"
#include "state/programm.h"
#include "tests/shell/window_close_sweep.h"
#include "ui/controls.h"

namespace schliesstest {
namespace {

const Testmaschine& Maschine(const std::string& name) {
    return *std::ranges::find_if(kAlleTestmaschinen,
                                 [&](const Testmaschine& m) { return m.name == name; });
}

enum class Andere { MenueUndFensterwechsel, EigeneBedienelemente, Computerbild, Ausfall, Rollbalken };

// A wait the sweep cannot reach, with the reason. The sweep fails on a found wait it does not
// reach in every run unless it stands here, and on an entry here whose wait it reaches. An
// empty machine stands for every machine.
struct BenannteWarte {
    const char* maschine;
    const char* fenster;
    const char* warte;  // as Wartename prints it
    const char* grund;
};
constexpr const char* kPortsuche =
    "OK starts the port search or changes the port: the link ends first, as a connect ends it";
constexpr const char* kAuswahlZu =
    "the selection's abbruch closes it; what goes out then is its close's step (close sweep)";
constexpr const char* kNichtsZuSchreiben =
    "writes only values that differ from the machine's; the search changed them with an earlier "
    "button, a freshly opened window has nothing to write";
const std::vector<BenannteWarte> kBenannteWarten = {
    {"", "frmEinstellung", "ok#1", kPortsuche},
    {"", "M_KopfSTM32_Parameter_Auswahl", "abbruch#1", kAuswahlZu},
    {"", "M_Hybridmodul_Parameter_Auswahl", "abbruch#1", kAuswahlZu},
    {"", "frmparameter_modul", "WriteMaschine#1", kNichtsZuSchreiben},
    {"", "M_Hybridmodul_Parameter_Modul", "WriteMaschine#1", kNichtsZuSchreiben},
    {"", "M_Kopf_Rfid_Gen", "Command(1)#1",
     "the tag is written only after it was read; the search read it first"},
};

// What the sweep finds in a window that is not mended yet, with the reason: printed, not failed.
// An empty machine stands for every machine that has the window; a finding matches by the start
// of its text. None stands now.
struct BenannterBefund {
    const char* maschine;
    const char* fenster;
    Andere lauf;
    const char* befund;
    const char* grund;
};
const std::vector<BenannterBefund> kBenannteBefunde = {};

const BenannterBefund* BefundBenannt(const Testmaschine& m, const std::string& fenster, Andere lauf,
                                     const std::string& was) {
    const auto it = std::ranges::find_if(kBenannteBefunde, [&](const BenannterBefund& b) {
        return (*b.maschine == 0 || b.maschine == std::string(m.name)) && b.fenster == fenster &&
               b.lauf == lauf && was.rfind(b.befund, 0) == 0;
    });
    return it == kBenannteBefunde.end() ? nullptr : &*it;
}

bool Benannt(const Testmaschine& m, const std::string& fenster, const std::string& warte) {
    return std::ranges::any_of(kBenannteWarten, [&](const BenannteWarte& b) {
        return (*b.maschine == 0 || b.maschine == std::string(m.name)) && b.fenster == fenster &&
               b.warte == warte;
    });
}


struct Lauf {
    Andere art;
    const char* name;
    bool verlustVerboten;  // the link stays: no pending request may be lost
};
constexpr Lauf kLaeufe[] = {
    {Andere::MenueUndFensterwechsel, "menu entries, minimized and restored, Alt+Tab", true},
    {Andere::EigeneBedienelemente, "the window's own controls", true},
    {Andere::Computerbild, "computer picture, then the window's own controls", false},
    {Andere::Ausfall, "the machine falls silent, then the window's own controls", false},
    {Andere::Rollbalken, "family scroll bar", false},
};

constexpr std::uint8_t kVerloren = 107;
// Program time after an action offline, for the link's end to be noticed and told.
constexpr std::int64_t kNachOfflineKlick = 5000;
// Program time a connect made anew must hold.
constexpr std::int64_t kVerbindungHaelt = 15000;

std::string Fallname(const GefundenesFenster& f, const Wartestelle& w, const Lauf& l) {
    return std::string(f.maschine->name) + " " + f.name + " " + Wartename(w) + ", " + l.name;
}

// Closes, by its title bar, every window that shows up beside those allowed, as soon as it
// takes input; for the rest of the rig's run. Message boxes are the rig's: it notes each as a
// word the technician read before it closes it.
void FremdeSchliessen(Schliessrig& rig, std::shared_ptr<std::set<ui::Form*>> erlaubt) {
    const auto fremd = [&rig, erlaubt]() -> ui::Form* {
        for (ui::Form* f : rig.app.LoadedForms())
            if (f->Visible() && f->AcceptsInput() && !erlaubt->contains(f) &&
                f->Name() != "frmMeldung")
                return f;
        return nullptr;
    };
    rig.loop.When([fremd] { return fremd() != nullptr; },
                  [&rig, erlaubt, fremd] {
                      if (ui::Form* f = fremd()) {
                          erlaubt->insert(f);  // one close; a window that stays is left
                          f->CloseByUser();
                      }
                      FremdeSchliessen(rig, erlaubt);
                  });
}

// The window manager hides the window and shows it again (minimized, restored), and a person
// activates another window and then this one again (Alt+Tab), each through the door the view's
// input takes.
void FensterWechseln(Schliessrig& rig, ui::Form& f) {
    ui::Form& haupt = rig.Haupt();
    const auto offen = [](ui::Form& x) { return x.Loaded() && x.Visible(); };
    const auto aktivieren = [&rig](ui::Form& x) {
        rig.app.RunHandler(x, [&x] {
            if (!x.AcceptsInput() || x.IsActive()) return;
            x.ZOrder(0);
            x.SetFocus();
        });
    };
    if (!offen(f) || !f.AcceptsInput()) return;
    rig.app.RunHandler(f, [&f] { f.SetWindowState(ui::WindowState::Minimized); });
    if (offen(haupt)) aktivieren(haupt);
    if (!offen(f)) return;
    rig.app.RunHandler(f, [&f] { f.SetWindowState(ui::WindowState::Normal); });
    aktivieren(f);
    if (offen(haupt)) aktivieren(haupt);
    if (offen(f)) aktivieren(f);
}

// What a window says: its labels and status panels, and every message box shown so far.
struct Worte {
    std::vector<std::string> texte;
    std::size_t boxen = 0;
    bool operator==(const Worte&) const = default;
};
Worte WorteVon(Schliessrig& rig, const ui::Form& f) {
    Worte w;
    w.boxen = rig.gezeigteMeldungen.size();
    if (!f.Loaded()) return w;
    for (ui::Control* c : f.Controls()) {
        if (c->Kind() == ui::ControlKind::Label) {
            w.texte.push_back(static_cast<ui::Label*>(c)->Caption());
        } else if (c->Kind() == ui::ControlKind::StatusBar) {
            const auto* bar = static_cast<ui::StatusBar*>(c);
            for (int i = 1; i <= bar->PanelCount(); ++i) w.texte.push_back(bar->Panel(i).Text());
        }
    }
    return w;
}

// What a click did to the line: the window's post refused meanwhile, or a request put over the
// one that was pending before it.
struct Klickfolge {
    bool abgewiesen = false;
    bool ueberpostet = false;
    bool gesendet = false;  // the machine heard a request of the click
};
// A person's clicks on the window's own controls but its close: every text field typed into and
// left with Return, every option button and check box, then every command button, so that one
// enabled only by the typing is reached too. `nachJedem` runs after each click.
using NachDemKlick = std::function<void(const ui::Control&, const Klickfolge&)>;
void EigeneBedienen(Schliessrig& rig, ui::Form& f, const NachDemKlick& nachJedem) {
    const auto offen = [&f] { return f.Loaded() && f.Visible() && f.AcceptsInput(); };
    const state::Kommandopostfach& pf = rig.P().postfach;
    constexpr ui::ControlKind kReihenfolge[] = {ui::ControlKind::TextBox,
                                                ui::ControlKind::OptionButton,
                                                ui::ControlKind::CheckBox,
                                                ui::ControlKind::CommandButton};
    const std::vector<ui::Control*> controls = f.Controls();
    for (const ui::ControlKind art : kReihenfolge) {
        for (ui::Control* c : controls) {
            if (!offen()) return;
            if (c->Kind() != art || !c->Reachable()) continue;
            if (art == ui::ControlKind::CommandButton && kSchliessknoepfe.contains(c->Name()))
                continue;
            // A refusal of the window's made in any turn of the click, or standing after it (a
            // refusal from before the click may still stand: only a new one counts).
            const std::uint32_t abweisungenVorher = pf.Abweisungen;
            const std::uint8_t ausstehend = comm::AnfrageAusstehend(rig.P()) ? pf.Kommando : 0;
            const std::size_t gehoert = rig.Gehoert();
            auto abgewiesen = std::make_shared<bool>(false);
            const platform::CallbackId wache = rig.loop.When(
                [abgewiesen, &pf, &f, abweisungenVorher] {
                    if (pf.Abweisungen != abweisungenVorher && pf.AbgewiesenVon == &f)
                        *abgewiesen = true;
                    return false;
                },
                [] {});
            switch (art) {
                case ui::ControlKind::TextBox: {
                    auto* feld = static_cast<ui::TextBox*>(c);
                    if (feld->Locked() || feld->MultiLine()) break;
                    feld->ClickByUser();
                    if (offen()) f.TypeText("1");
                    if (offen()) f.PressKey(ui::vk::kReturn);
                    break;
                }
                case ui::ControlKind::OptionButton:
                    static_cast<ui::OptionButton*>(c)->ClickByUser();
                    break;
                case ui::ControlKind::CheckBox: static_cast<ui::CheckBox*>(c)->ClickByUser(); break;
                default: static_cast<ui::CommandButton*>(c)->ClickByUser(); break;
            }
            rig.loop.Cancel(wache);
            if (pf.Abweisungen != abweisungenVorher && pf.AbgewiesenVon == &f) *abgewiesen = true;
            const bool ueberpostet =
                ausstehend != 0 && comm::AnfrageAusstehend(rig.P()) && pf.Kommando != ausstehend;
            if (nachJedem) nachJedem(*c, {*abgewiesen, ueberpostet, rig.Anfragen(gehoert) > 0});
        }
    }
}

// What the main window shows is the link: online exactly when the link is up, and never up
// while every posting is refused.
void LinkPruefen(Schliessrig& rig, const std::function<void(const std::string&)>& befund,
                 const std::string& wann) {
    const bool online = rig.P().verbindung.Online == 1;
    const bool gezeigt = rig.Haupt().Label_on_offline.Caption().rfind("online", 0) == 0;
    if (gezeigt != online)
        befund(wann + "the main window shows \"" + rig.Haupt().Label_on_offline.Caption() +
               "\" with Online " + std::to_string(rig.P().verbindung.Online));
    if (online && rig.P().postfach.KommAbbruch != 0)
        befund(wann + "the link is shown online while every posting is refused");
}

// With the window closed and the line at rest, the machine is in the mode the main window shows.
void MaschinePruefen(Schliessrig& rig, const std::function<void(const std::string&)>& befund,
                     const std::string& wann) {
    if (rig.P().verbindung.Online != 1 || comm::LeitungBelegt(rig.P())) return;
    const std::string gezeigt = rig.Haupt().Label_on_offline.Caption();
    if (gezeigt != rig.MaschinenzustandText())
        befund(wann + "the main window shows \"" + gezeigt + "\", the machine is in \"" +
               rig.MaschinenzustandText() + "\"");
}

// The window used after the link went (or, with a silent machine, while the program has not yet
// noticed): each action that wanted the line, refused or sent into the silence, ends with a word,
// and none leaves a wait behind (the line free, the main window taking input).
void OfflineBedienen(Schliessrig& rig, const GefundenesFenster& kf, bool stumm,
                     const std::function<void(const std::string&)>& befund) {
    ui::Form* f = rig.Sichtbar(kf.name);
    if (f == nullptr || !f->AcceptsInput()) return;
    // The computer picture does nothing while the window holds the line: the link stayed, and
    // the window's actions are answered as always.
    if (!stumm && rig.P().verbindung.Online == 1) return;
    const ui::Form& fenster = *f;
    Worte vorher = WorteVon(rig, fenster);
    try {
        EigeneBedienen(rig, *f, [&](const ui::Control& c, const Klickfolge& folge) {
            rig.loop.WaitFor(kNachOfflineKlick);
            const std::string wer = c.Name() + (c.Index() >= 0 ? "(" + std::to_string(c.Index()) + ")" : "");
            Worte nachher = WorteVon(rig, fenster);
            // "No machine" standing in the window from an earlier refusal still says it.
            const bool keineMaschineSteht =
                std::ranges::find(nachher.texte, rig.P().texte.Texte[1][1]) != nachher.texte.end();
            if ((folge.abgewiesen || folge.gesendet) && nachher == vorher && !keineMaschineSteht)
                befund("offline, " + wer + " wanted the line and the window says nothing");
            if (comm::LeitungBelegt(rig.P()))
                befund("offline, " + wer + " leaves the line held");
            if (!rig.Haupt().AcceptsInput())
                befund("offline, " + wer + " leaves the main window without input");
            vorher = std::move(nachher);
        });
    } catch (const std::exception& e) {
        befund(std::string("offline use: an error escaped: ") + e.what());
    }
}

// Watches, turn by turn, for a lost request and for a window's request put over another
// window's request in flight. Ended with Beenden.
class Leitungswache {
public:
    explicit Leitungswache(Schliessrig& rig) : rig_(rig), stand_(std::make_shared<Stand>()) {
        const state::Kommandopostfach& pf = rig.P().postfach;
        id_ = rig.loop.When(
            [stand = stand_, &pf] {
                if (pf.KommFehler == kVerloren) stand->verloren = true;
                const bool imFlug = pf.KommandoGesendet != 0 && pf.KommandoGesendet != kStatusabfrage;
                if (imFlug && stand->imFlugVon != nullptr && pf.Kommando != 0 &&
                    pf.AnfrageVon != nullptr && pf.AnfrageVon != stand->imFlugVon &&
                    pf.KommandoGesendet == stand->gesendet)
                    stand->ueberpostet = true;
                if (imFlug && pf.KommandoGesendet != stand->gesendet) {
                    stand->gesendet = pf.KommandoGesendet;
                    stand->imFlugVon = pf.AnfrageVon;
                } else if (!imFlug) {
                    stand->gesendet = 0;
                    stand->imFlugVon = nullptr;
                }
                return false;
            },
            [] {});
    }
    void Beenden() { rig_.loop.Cancel(id_); }
    bool Verloren() const { return stand_->verloren; }
    bool Ueberpostet() const { return stand_->ueberpostet; }

private:
    struct Stand {
        bool verloren = false;
        bool ueberpostet = false;
        std::uint8_t gesendet = 0;
        const ui::Form* imFlugVon = nullptr;
    };
    Schliessrig& rig_;
    std::shared_ptr<Stand> stand_;
    platform::CallbackId id_{};
};

// The window closed by its title bar, the machine in the mode the main window shows, and where
// the link went, connected anew: the connect holds. False when the rig could not go on.
bool SchliessenUndWiederVerbinden(Schliessrig& rig, const GefundenesFenster& kf, Andere art,
                                  const std::function<void(const std::string&)>& befund) {
    if (ui::Form* f = rig.Sichtbar(kf.name); f && f->AcceptsInput()) f->CloseByUser();
    try {
        rig.loop.WaitFor(3000);
        MaschinePruefen(rig, befund, "");
        if (art == Andere::Ausfall) rig.M().EndSilence();
        if (rig.P().verbindung.Online != 1) {
            rig.loop.WaitFor(3000);
            if (rig.Haupt().VScroll.Reachable())
                rig.Haupt().VScroll.SetValue(kf.maschine->rollbalken);
            rig.Verbinden();
            if (::testing::Test::HasFatalFailure()) return false;
            rig.loop.WaitFor(kVerbindungHaelt);
            if (rig.P().verbindung.Online != 1)
                befund("reconnected: the connect does not hold " +
                       std::to_string(kVerbindungHaelt / 1000) + " s");
            LinkPruefen(rig, befund, "reconnected: ");
            MaschinePruefen(rig, befund, "reconnected: ");
        }
    } catch (const std::exception& e) {
        befund(std::string("reconnecting: an error escaped: ") + e.what());
        return false;
    }
    return true;
}

// The parameter editors, one per family route.
const std::set<std::string> kEditoren{"frmparameter_modul",      "M_KopfSTM32_Parameter_Modul",
                                      "M_Hybridmodul_Parameter_Modul", "kompaktParameter",
                                      "DravlonParameter",        "hybridParameter",
                                      "STM32_Kompakt_Parameter"};

// One run at one wait. True when the run reached the wait.
bool FallPruefen(const GefundenesFenster& kf, const Wartestelle& w, const Lauf& lauf,
                 const std::vector<std::string>& menues, std::vector<std::string>& befunde) {
    SCOPED_TRACE(Fallname(kf, w, lauf));
    Schliessrig rig(*kf.maschine);
    rig.Starten();
    if (::testing::Test::HasFatalFailure()) return false;
    const auto befund = [&](const std::string& was) {
        if (const BenannterBefund* b = BefundBenannt(*kf.maschine, kf.name, lauf.art, was)) {
            befunde.push_back("(named: " + std::string(b->grund) + ") " + Fallname(kf, w, lauf) +
                              ": " + was);
            return;
        }
        befunde.push_back(Fallname(kf, w, lauf) + ": " + was);
        ADD_FAILURE() << was;
    };
    Leitungswache wache(rig);
    // The first of the window's own controls after whose click the line was wronged.
    std::string verlustNach;
    bool selbstUeberpostet = false;
    const auto verlustNennen = [&](const ui::Control& c, const Klickfolge& folge) {
        selbstUeberpostet = selbstUeberpostet || folge.ueberpostet;
        if (verlustNach.empty() && (folge.ueberpostet || wache.Verloren() || wache.Ueberpostet()))
            verlustNach = " (after " + c.Name() +
                          (c.Index() >= 0 ? "(" + std::to_string(c.Index()) + ")" : "") + ")";
    };

    bool geklickt = false;
    std::optional<std::size_t> ab;
    auto erlaubt = std::make_shared<std::set<ui::Form*>>();
    rig.loop.When(
        [&] { return rig.Sichtbar(kf.name) != nullptr && ab && rig.Anfragen(*ab) >= w.anfrage; },
        [&] {
            geklickt = true;
            for (ui::Form* f : rig.app.LoadedForms())
                if (f->Visible()) erlaubt->insert(f);
            FremdeSchliessen(rig, erlaubt);
            ui::Form& fenster = *rig.Fenster(kf.name);
            switch (lauf.art) {
                case Andere::MenueUndFensterwechsel:
                    for (const std::string& m : menues) {
                        auto* item = dynamic_cast<ui::Menu*>(rig.Haupt().FindControl(m));
                        if (item != nullptr && item->Reachable() && rig.Haupt().AcceptsInput())
                            item->ClickByUser();
                    }
                    FensterWechseln(rig, fenster);
                    break;
                case Andere::EigeneBedienelemente:
                    EigeneBedienen(rig, fenster, verlustNennen);
                    break;
                case Andere::Computerbild:
                    if (rig.Haupt().DisplayComputer[0].Reachable())
                        rig.Haupt().DisplayComputer[0].ClickByUser();
                    break;
                case Andere::Ausfall:
                    // Nothing waits here: the window's own wait, below this click, has to
                    // notice the silence.
                    rig.M().GoSilent();
                    break;
                case Andere::Rollbalken: {
                    ui::VScrollBar& balken = rig.Haupt().VScroll;
                    if (balken.Reachable())
                        balken.SetValue(kf.maschine->rollbalken == 0 ? 1 : 0);
                    break;
                }
            }
        });
    if (!ZurWarteUndWeiter(rig, kf, w, ab, befund)) return geklickt;
    if (!geklickt) return false;  // this run never reached the wait (a variant of the machine)
    wache.Beenden();
    if (lauf.verlustVerboten && wache.Verloren())
        befund("a pending request was lost to the clicks" + verlustNach);
    if (wache.Ueberpostet())
        befund("a window posted over another window's request in flight" + verlustNach);
    if (selbstUeberpostet) befund("a click posted over the pending request" + verlustNach);
    LinkPruefen(rig, befund, "");
    if (lauf.art == Andere::Computerbild || lauf.art == Andere::Ausfall) {
        erlaubt->insert(rig.app.LoadedForms().begin(), rig.app.LoadedForms().end());
        OfflineBedienen(rig, kf, lauf.art == Andere::Ausfall, befund);
    }

    // The next action: the window closed, connected anew where the link went, the same wait.
    erlaubt->insert(rig.app.LoadedForms().begin(), rig.app.LoadedForms().end());
    if (!SchliessenUndWiederVerbinden(rig, kf, lauf.art, befund)) return true;
    WiederErreichen(rig, kf, w, befund);
    return true;
}

// The window at rest once its opening is done (a window whose opening never comes back, a
// polling loop, has no rest): the link ended by the computer picture, where the main window
// takes input, or by a silent machine, then the window's own controls, each ending with a word;
// then closed and connected anew.
void InRuhePruefen(const GefundenesFenster& kf, const Lauf& lauf,
                   std::vector<std::string>& befunde) {
    const std::string fall = std::string(kf.maschine->name) + " " + kf.name + " at rest, " + lauf.name;
    SCOPED_TRACE(fall);
    Schliessrig rig(*kf.maschine);
    rig.Starten();
    if (::testing::Test::HasFatalFailure()) return;
    const auto befund = [&](const std::string& was) {
        befunde.push_back(fall + ": " + was);
        ADD_FAILURE() << was;
    };
    auto erlaubt = std::make_shared<std::set<ui::Form*>>();
    try {
        if (!rig.Wegbahnen(kf.menue, kf.weg, kf.weg.size())) return;
        rig.loop.WaitFor(5000);
    } catch (const std::exception& e) {
        befund(std::string("opening: an error escaped: ") + e.what());
        return;
    }
    ui::Form* f = rig.Sichtbar(kf.name);
    if (f == nullptr || !f->AcceptsInput() || comm::LeitungBelegt(rig.P())) return;
    erlaubt->insert(rig.app.LoadedForms().begin(), rig.app.LoadedForms().end());
    FremdeSchliessen(rig, erlaubt);
    if (lauf.art == Andere::Computerbild) {
        if (!rig.Haupt().DisplayComputer[0].Reachable()) {
            befund("at rest, the computer picture cannot be clicked");
            return;
        }
        rig.Haupt().DisplayComputer[0].ClickByUser();
        rig.loop.WaitFor(1000);
        if (rig.P().verbindung.Online != 0) befund("the computer picture did not end the link");
    } else {
        rig.M().GoSilent();
    }
    OfflineBedienen(rig, kf, lauf.art == Andere::Ausfall, befund);
    LinkPruefen(rig, befund, "");
    erlaubt->insert(rig.app.LoadedForms().begin(), rig.app.LoadedForms().end());
    SchliessenUndWiederVerbinden(rig, kf, lauf.art, befund);
}

class BusyLineSweepTest : public ::testing::TestWithParam<Testmaschine> {};

TEST_P(BusyLineSweepTest, OtherClicksAtEveryWaitLoseNothingAndShowTheLink) {
    const auto beginn = std::chrono::steady_clock::now();
    const Testmaschine& m = GetParam();
    int faelle = 0;
    std::vector<std::string> befunde;
    Wartesuche suche(m);
    const std::vector<GefundenesFenster> fenster = suche.Finden();
    // The menu entries that open a window which posts.
    std::vector<std::string> menues;
    for (const GefundenesFenster& kf : fenster)
        if (kf.weg.empty() && std::ranges::find(menues, kf.menue) == menues.end())
            menues.push_back(kf.menue);

    // Every wait found, reached in every run or not.
    std::map<std::string, bool> erreicht;  // "window wait"
    std::map<std::string, std::string> ohne;  // "window wait": the runs that did not reach it
    std::vector<std::pair<std::string, std::string>> warten;  // window, wait, in order
    for (const GefundenesFenster& kf : fenster)
        for (const Wartestelle& w : kf.warten) {
            bool alle = true;
            for (const Lauf& l : kLaeufe) {
                const bool ja = FallPruefen(kf, w, l, menues, befunde);
                faelle += ja ? 1 : 0;
                if (!ja) ohne[kf.name + " " + Wartename(w)] += std::string(" [") + l.name + "]";
                alle = alle && ja;
            }
            warten.emplace_back(kf.name, Wartename(w));
            erreicht[kf.name + " " + Wartename(w)] = alle;
        }
    // The parameter editors at rest, used after a drop: at their waits the silence only meets
    // the request already waited for. (While an editor stands, the main window takes no input:
    // no computer picture.)
    int inRuhe = 0;
    for (const GefundenesFenster& kf : fenster) {
        if (kf.modal || !kEditoren.contains(kf.name)) continue;
        for (const Lauf& l : kLaeufe)
            if (l.art == Andere::Ausfall) {
                InRuhePruefen(kf, l, befunde);
                ++inRuhe;
            }
    }
    for (const VerloreneWarte& v : suche.verloren) {
        warten.emplace_back(v.fenster, Wartename(v.warte));
        erreicht[v.fenster + " " + Wartename(v.warte)] = false;
    }

    int zahlErreicht = 0;
    int zahlBenannt = 0;
    for (const auto& [f, w] : warten) {
        const bool ja = erreicht[f + " " + w];
        const bool benannt = Benannt(m, f, w);
        zahlErreicht += ja ? 1 : 0;
        zahlBenannt += !ja && benannt ? 1 : 0;
        if (!ja && !benannt)
            ADD_FAILURE() << m.name << " " << f << " " << w
                          << ": the sweep does not reach this wait in every run, and it is not "
                             "named with a reason";
        if (ja && benannt)
            ADD_FAILURE() << m.name << " " << f << " " << w
                          << ": named as unreachable, but the sweep reaches it";
    }
    for (const BenannteWarte& b : kBenannteWarten)
        if (b.maschine == std::string(m.name) &&
            std::ranges::find(warten, std::pair<std::string, std::string>(b.fenster, b.warte)) ==
                warten.end())
            ADD_FAILURE() << m.name << " " << b.fenster << " " << b.warte
                          << ": named, but the search finds no such wait";

    const double sekunden =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - beginn).count();
    std::cout << "[ sweep    ] " << m.name << ": " << warten.size() << " waits, " << zahlErreicht
              << " reached, " << zahlBenannt << " named; " << faelle << " cases, " << inRuhe
              << " at rest, "
              << fenster.size() << " windows, " << menues.size() << " menu entries; "
              << std::fixed << std::setprecision(1) << sekunden << " s\n";
    for (const auto& [f, w] : warten)
        if (!erreicht[f + " " + w])
            std::cout << "[ unreached] " << m.name << " " << f << " " << w << ":"
                      << (ohne.contains(f + " " + w) ? ohne[f + " " + w]
                                                     : std::string(" the link went in the search"))
                      << "\n";
    for (const std::string& b : befunde) std::cout << "[ finding  ] " << b << "\n";
    EXPECT_FALSE(warten.empty()) << "the search found no wait on " << m.name;
}

// One suite per machine: CTest runs each on its own.
#define ZORVIK_SWEEP_MACHINE(maschine)                                                        \
    INSTANTIATE_TEST_SUITE_P(maschine, BusyLineSweepTest, ::testing::Values(Maschine(#maschine)), \
                             [](const auto& info) { return std::string(info.param.name); })
ZORVIK_SWEEP_MACHINE(Standard);
ZORVIK_SWEEP_MACHINE(HybridModule);
ZORVIK_SWEEP_MACHINE(HeadZW);
ZORVIK_SWEEP_MACHINE(HeadT470K);
ZORVIK_SWEEP_MACHINE(Hybrid);
ZORVIK_SWEEP_MACHINE(Compact);
ZORVIK_SWEEP_MACHINE(Dravlon);
ZORVIK_SWEEP_MACHINE(Stm32Compact);
#undef ZORVIK_SWEEP_MACHINE

// The case that once kept the compact run from ending: the computer picture clicked while the
// compact add-on window's service-mode write waits. The link the person ended takes the write
// with it, so the window asks for service mode by hand, and shows that prompt again whenever it
// is closed by its title bar: only its OK ends it. The rig, closing every box, never gave that
// OK, and the prompt came back turn after turn.
TEST(BusyLineSweepCompactTest, ThePromptAfterTheComputerPictureEndsAtItsOk) {
    Schliessrig rig(Maschine("Compact"));
    rig.Starten();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_NE(rig.MenueKlicken("mnuKompaktAddons"), nullptr);
    auto* fenster = dynamic_cast<addons::kompaktAddons*>(rig.Sichtbar("kompaktAddons"));
    ASSERT_NE(fenster, nullptr);

    const std::string bitte = rig.T(2, 14);
    // A guard, no measure: answered as a person answers it, the prompt is seen in a turn or two.
    constexpr int kGrenze = 20;
    int gesehen = 0;
    bool unbeantwortet = false;
    const platform::CallbackId waechter = rig.loop.When(
        [&] {
            if (rig.A().Erstellt<shell::frmMeldung>()) {
                shell::frmMeldung& box = rig.A().Fenster<shell::frmMeldung>();
                if (box.Visible() && box.Labelmeldung.Caption() == bitte) ++gesehen;
            }
            return gesehen > kGrenze;
        },
        [&] {
            unbeantwortet = true;
            rig.A().Fenster<shell::frmMeldung>().Button[0].ClickByUser();
        });
    const std::size_t ab = rig.Gehoert();
    std::optional<std::size_t> getrennt;
    rig.loop.When([&] { return rig.Anfragen(ab) >= 1; },
                  [&] {
                      rig.Haupt().DisplayComputer[0].ClickByUser();
                      getrennt = rig.Gehoert();
                  });
    const bool geklickt =
        rig.SchrittKlicken({"kompaktAddons", "CommandAktivieren", -1}).has_value();
    rig.loop.Cancel(waechter);
    ASSERT_TRUE(geklickt);

    EXPECT_FALSE(unbeantwortet) << "the prompt was left without its OK";
    EXPECT_GT(gesehen, 0);
    ASSERT_TRUE(getrennt);
    EXPECT_EQ(rig.P().verbindung.Online, 0);
    EXPECT_EQ(rig.Gehoert(), *getrennt) << "a write reached the machine after the disconnect";
    EXPECT_EQ(fenster->LabelStatus.Caption(), rig.T(5, 15));
    EXPECT_FALSE(fenster->Gesperrt);
    EXPECT_TRUE(fenster->CommandAbbruch.Enabled());
}

}  // namespace
}  // namespace schliesstest
