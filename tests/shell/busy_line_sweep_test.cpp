// Every registered window that waits on the machine, and at each of its waits the other clicks a
// person may make while it waits, on the virtual clock against the simulated machine of its
// family. The windows and their waits are those the close sweep finds (window_close_sweep.h).
//
// At each wait, in three runs: (1) a click on every menu entry that opens a window which posts,
// then the waiting window activated again; (2) a click on the computer picture; (3) the family
// scroll bar moved, where a person can move it. A window a click opens is closed by its title
// bar as soon as it takes input. Then: nothing pending is lost without a word (after the menu
// entries and the activation no request is lost at all; after the computer picture or the scroll
// bar the link is off as the person asked), what the main window shows equals the link's state
// and the link is never online while every posting is refused; and the next action reaches the
// machine: connected anew where the link went, the window opens and reaches the same wait again.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "addons/frm_kompakt_addons.h"
#include "state/programm.h"
#include "tests/shell/window_close_sweep.h"
#include "ui/controls.h"

namespace schliesstest {
namespace {

// One machine per family and head model group of the close sweep's list, to keep the run short.
std::vector<Testmaschine> SweepMaschinen() {
    const std::set<std::string> namen{"Standard", "HybridModule", "HeadZW",  "HeadT470K",
                                      "Hybrid",   "Compact",      "Dravlon", "Stm32Compact"};
    std::vector<Testmaschine> maschinen;
    for (const Testmaschine& m : kAlleTestmaschinen)
        if (namen.contains(m.name)) maschinen.push_back(m);
    return maschinen;
}

enum class Andere { MenueUndAktivierung, Computerbild, Rollbalken };
constexpr Andere kAndere[] = {Andere::MenueUndAktivierung, Andere::Computerbild,
                              Andere::Rollbalken};
const char* AndereName(Andere a) {
    switch (a) {
        case Andere::MenueUndAktivierung: return "menu entries and activation";
        case Andere::Computerbild: return "computer picture";
        case Andere::Rollbalken: break;
    }
    return "family scroll bar";
}

constexpr std::uint8_t kVerloren = 107;

std::string Fallname(const GefundenesFenster& f, const Wartestelle& w, Andere a) {
    std::ostringstream s;
    s << f.maschine->name << " " << f.name << " "
      << (w.button.empty() ? std::string("opening") : w.button)
      << (w.index >= 0 ? "(" + std::to_string(w.index) + ")" : "") << " request " << w.anfrage
      << ", " << AndereName(a);
    return s.str();
}

// Closes, by its title bar, every window that shows up beside those allowed, as soon as it
// takes input; for the rest of the rig's run.
void FremdeSchliessen(Schliessrig& rig, std::shared_ptr<std::set<ui::Form*>> erlaubt) {
    const auto fremd = [&rig, erlaubt]() -> ui::Form* {
        for (ui::Form* f : rig.app.LoadedForms())
            if (f->Visible() && f->AcceptsInput() && !erlaubt->contains(f)) return f;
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

void FallPruefen(const GefundenesFenster& kf, const Wartestelle& w, Andere andere,
                 const std::vector<std::string>& menues, int& faelle,
                 std::vector<std::string>& befunde) {
    SCOPED_TRACE(Fallname(kf, w, andere));
    Schliessrig rig(*kf.maschine);
    rig.Starten();
    if (::testing::Test::HasFatalFailure()) return;
    const auto befund = [&](const std::string& was) {
        befunde.push_back(Fallname(kf, w, andere) + ": " + was);
        ADD_FAILURE() << was;
    };
    // Every lost request is noted, turn by turn.
    auto verloren = std::make_shared<bool>(false);
    state::Programm& programm = rig.P();
    const platform::CallbackId wachId = rig.loop.When(
        [verloren, &programm] {
            if (programm.postfach.KommFehler == kVerloren) *verloren = true;
            return false;
        },
        [] {});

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
            ui::Form* fenster = rig.Fenster(kf.name);
            switch (andere) {
                case Andere::MenueUndAktivierung:
                    for (const std::string& m : menues) {
                        auto* item = dynamic_cast<ui::Menu*>(rig.Haupt().FindControl(m));
                        if (item != nullptr && item->Reachable() && rig.Haupt().AcceptsInput())
                            item->ClickByUser();
                    }
                    if (fenster->Loaded() && fenster->Visible() && fenster->AcceptsInput()) {
                        rig.Haupt().SetFocus();
                        fenster->SetFocus();
                    }
                    break;
                case Andere::Computerbild:
                    if (rig.Haupt().DisplayComputer[0].Reachable())
                        rig.Haupt().DisplayComputer[0].ClickByUser();
                    break;
                case Andere::Rollbalken: {
                    ui::VScrollBar& balken = rig.Haupt().VScroll;
                    if (balken.Reachable())
                        balken.SetValue(kf.maschine->rollbalken == 0 ? 1 : 0);
                    break;
                }
            }
        });
    if (!ZurWarteUndWeiter(rig, kf, w, ab, befund)) return;
    if (!geklickt) return;  // this run never reached the wait (a variant of the machine)
    ++faelle;
    rig.loop.Cancel(wachId);
    if (andere == Andere::MenueUndAktivierung && *verloren)
        befund("a pending request was lost to the clicks");
    LinkPruefen(rig, befund, "");

    // The next action: the window closed, connected anew where the link went, the same wait.
    erlaubt->insert(rig.app.LoadedForms().begin(), rig.app.LoadedForms().end());
    if (ui::Form* f = rig.Sichtbar(kf.name); f && f->AcceptsInput()) f->CloseByUser();
    try {
        rig.loop.WaitFor(3000);
        if (rig.P().verbindung.Online != 1) {
            if (rig.Haupt().VScroll.Reachable())
                rig.Haupt().VScroll.SetValue(kf.maschine->rollbalken);
            rig.Verbinden();
            if (::testing::Test::HasFatalFailure()) return;
            LinkPruefen(rig, befund, "reconnected: ");
        }
    } catch (const std::exception& e) {
        befund(std::string("reconnecting: an error escaped: ") + e.what());
        return;
    }
    WiederErreichen(rig, kf, w, befund);
}

class BusyLineSweepTest : public ::testing::TestWithParam<Testmaschine> {};

TEST_P(BusyLineSweepTest, OtherClicksAtEveryWaitLoseNothingAndShowTheLink) {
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
    for (const GefundenesFenster& kf : fenster)
        for (const Wartestelle& w : kf.warten)
            for (Andere a : kAndere) FallPruefen(kf, w, a, menues, faelle, befunde);
    std::cout << "[ sweep    ] " << m.name << ": " << faelle << " cases, " << fenster.size()
              << " windows, " << menues.size() << " menu entries\n";
    for (const std::string& b : befunde) std::cout << "[ finding  ] " << b << "\n";
    EXPECT_GT(faelle, 0);
}

INSTANTIATE_TEST_SUITE_P(Machines, BusyLineSweepTest, ::testing::ValuesIn(SweepMaschinen()),
                         [](const auto& info) { return std::string(info.param.name); });

// The case that once kept the compact run from ending: the computer picture clicked while the
// compact add-on window's service-mode write waits. The link the person ended takes the write
// with it, so the window asks for service mode by hand, and shows that prompt again whenever it
// is closed by its title bar: only its OK ends it. The rig, closing every box, never gave that
// OK, and the prompt came back turn after turn.
TEST(BusyLineSweepCompactTest, ThePromptAfterTheComputerPictureEndsAtItsOk) {
    const Testmaschine& kompakt = *std::ranges::find_if(
        kAlleTestmaschinen, [](const Testmaschine& m) { return std::string(m.name) == "Compact"; });
    Schliessrig rig(kompakt);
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
