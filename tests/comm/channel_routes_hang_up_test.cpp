// The port goes away under a connected machine (a USB adapter pulled, the far end of the line
// closed), in every family and on every route it can take: at rest and while an answer is
// awaited the link drops at once as after a port error, without waiting for the watchdog, with
// the connection-lost message, the port freed and the engine at rest; a new port connects with
// one click.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "shell/engine_binding.h"
#include "sim/identity.h"
#include "sim/single_controller_hooks.h"
#include "tests/support/case_names.h"
#include "tests/support/engine_rest.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace {

enum class Route { Seriell, Can, ZweiteBibliothek };

struct Aufleger {
    std::string name;
    sim::Family familie;
    int typ;
    int position;  // on the family scroll bar
    Route route;
    friend void PrintTo(const Aufleger& f, std::ostream* os) { *os << f.name; }
};

// Each family on each route a machine of it can ask for; the simulator's default first.
const Aufleger kAufleger[] = {
    {"standard", sim::Family::Standard, 1, 0, Route::Seriell},
    {"hybrid module", sim::Family::HybridModule, 50, 0, Route::Seriell},
    {"hybrid", sim::Family::Hybrid, 11, 1, Route::Seriell},
    {"compact", sim::Family::Compact, 20, 2, Route::Seriell},
    {"Dravlon CAN", sim::Family::Dravlon, 32, 3, Route::Can},
    {"Dravlon serial", sim::Family::Dravlon, 32, 3, Route::Seriell},
    {"STM32 compact CAN", sim::Family::Stm32Compact, 40, 4, Route::Can},
    {"STM32 compact serial", sim::Family::Stm32Compact, 40, 4, Route::Seriell},
    {"STM32 head own route", sim::Family::Stm32Head, 102, 0, Route::ZweiteBibliothek},
    {"T350K own route", sim::Family::Stm32Head, 170, 0, Route::ZweiteBibliothek},
    {"STM32 head serial", sim::Family::Stm32Head, 102, 0, Route::Seriell},
};

// A drop that waits for the watchdog takes seconds; a port error drops in the cycle that meets it.
constexpr std::int64_t kSofortMs = 20;
constexpr std::int64_t kLesezeitMs = 1500;

class HangUpTest : public ::testing::TestWithParam<Aufleger>, public testsupport::ProgrammRig {
public:
    HangUpTest()
        : ProgrammRig(
              GetParam().familie, GetParam().typ, [](shell::Anwendung&) {},
              testsupport::Leitungen::BeideBibliotheken) {
        WegWaehlen(M());
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        BoxenLesen();
    }

    // A person reads each box a while before closing it: what the program does meanwhile is
    // its own doing, not woken by the click.
    void BoxenLesen() {
        loop.When(
            [this] {
                return A().Erstellt<shell::frmMeldung>() &&
                       A().Fenster<shell::frmMeldung>().Visible();
            },
            [this] {
                shell::frmMeldung& box = A().Fenster<shell::frmMeldung>();
                gezeigteMeldungen.push_back(box.Labelmeldung.Caption());
                loop.After(kLesezeitMs, [this, &box] {
                    if (box.Visible()) box.CloseByUser();
                    BoxenLesen();
                });
            });
    }

    comm::Protokollengine& Engine() { return A().Verbindung().Engine(); }

    // The serial port and both libraries reach the machine on one line, as with machine-sim: a
    // machine that wants a route takes a hello soon after its route status as come over it.
    static void WegWaehlen(sim::Machine& m) {
        m.State().identity.route.quietMs = sim::kOneLineRouteQuietMs;
        if (GetParam().route == Route::Seriell) sim::AskForNoRoute(m);
    }
    // As a technician connects: the family scroll bar, the computer picture, and the connect's
    // own steps (the identification on the second library's route) run out.
    void Verbinden() {
        Haupt().VScroll.SetValue(GetParam().position);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitFor(5000);
        ASSERT_EQ(P().verbindung.Online, 1);
        ASSERT_EQ(P().maschine.Maschinentyp, GetParam().typ);
        ASSERT_EQ(P().verbindung.CanAktiv == state::kWahr, GetParam().route == Route::Can);
        ASSERT_EQ(P().verbindung.QtrvAktiv == state::kWahr,
                  GetParam().route == Route::ZweiteBibliothek);
    }

    // The machine's end of the line goes away; the program works on by itself while a person
    // reads the box: the link goes in the cycle that meets the hang-up, and the port and the
    // libraries are free soon after.
    void Auflegen() {
        meldungenVorher_ = gezeigteMeldungen.size();
        const std::int64_t ab = loop.NowMs();
        loop.When([this] { return P().verbindung.Online == 0; },
                  [this, ab] { getrenntNachMs_ = loop.NowMs() - ab; });
        loop.At(ab + kSofortMs, [this] {
            portFreiKurzDanach_ = !ports.PortOpen() && !dlnex.IsStarted() && !qtrv.IsStarted();
        });
        maschine.MaschinenEnde()->HangUp();
        loop.WaitFor(kLesezeitMs + 500);
    }

    // The link is down as after a port error: at once, shown, told once, the port and the
    // libraries freed, and the engine rests.
    void GetrenntPruefen() {
        EXPECT_GE(getrenntNachMs_, 0) << "the link never went";
        EXPECT_LE(getrenntNachMs_, kSofortMs) << "the drop waited for the watchdog";
        EXPECT_TRUE(portFreiKurzDanach_) << "the port is freed in the cycles after the drop";
        EXPECT_EQ(P().verbindung.Online, 0);
        EXPECT_EQ(P().postfach.KommAbbruch, 1);
        EXPECT_EQ(Haupt().Label_on_offline.Caption(), T(9, 1));
        EXPECT_EQ(std::count(gezeigteMeldungen.begin() + static_cast<long>(meldungenVorher_),
                             gezeigteMeldungen.end(), T(37, 1)),
                  1);
        EXPECT_FALSE(ports.PortOpen());
        EXPECT_FALSE(dlnex.IsStarted());
        EXPECT_FALSE(qtrv.IsStarted());
        EXPECT_EQ(P().verbindung.CanAktiv, state::kFalsch);
        EXPECT_EQ(P().verbindung.QtrvAktiv, state::kFalsch);
        EXPECT_TRUE(testsupport::EngineRuhtUeber(Engine(), loop));
    }

    // A new adapter with the machine on it, in the same socket.
    void NeuEinstecken() {
        neu_ = std::make_unique<testsupport::Simulierte>(loop, platform::LineModel{},
                                                         GetParam().familie, GetParam().typ);
        WegWaehlen(neu_->maschine);
        maschine.enden = neu_->enden;  // what the libraries open from now on
        ports.Anschliessen(1, neu_->WerkzeugEnde());
    }

    testsupport::Portfeld ports;

private:
    std::size_t meldungenVorher_ = 0;
    std::int64_t getrenntNachMs_ = -1;
    bool portFreiKurzDanach_ = false;
    std::unique_ptr<testsupport::Simulierte> neu_;
};

TEST_P(HangUpTest, AtRestTheLinkDropsAtOnceAndOneClickConnectsANewPort) {
    Verbinden();
    loop.WaitFor(2000);
    Auflegen();
    GetrenntPruefen();

    NeuEinstecken();
    Verbinden();
    EXPECT_EQ(P().postfach.KommAbbruch, 0);
}

TEST_P(HangUpTest, WhileAnAnswerIsAwaitedTheLinkDropsAtOnce) {
    Verbinden();
    M().GoSilent();
    // A request as any window posts one; the standard set's status poll would do as well.
    (void)comm::KommandoPosten(P(), comm::KommandoKennungAnfrage);
    loop.WaitUntil([&] { return state::Gesetzt(P().protokoll.SendePufferLeer); });
    Auflegen();
    GetrenntPruefen();
}

INSTANTIATE_TEST_SUITE_P(Routes, HangUpTest, ::testing::ValuesIn(kAufleger),
                         testsupport::FallName());

}  // namespace
