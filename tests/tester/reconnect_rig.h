#pragma once
// The real program on the virtual clock with a machine of one family on one line that the serial
// port and both libraries share, reached on the route the case names, found as a technician
// finds it (the family's place on the scroll bar, a click on the computer picture), and the
// check every reconnect test ends with: the main window shows the link's real state on the
// case's route, no stop is owed, nothing is refused and the engine rests. The port can go away
// under the link and a new adapter with the same machine, or another one, go into its socket.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/caption_tables.h"
#include "shell/engine_binding.h"
#include "tester/outputs_left_on.h"
#include "tests/support/connectable_families.h"
#include "tests/support/engine_rest.h"
#include "tests/support/port_board.h"
#include "tests/support/program_rig.h"

namespace testertest {

class Wiederverbindungsrig : public testsupport::ProgrammRig {
public:
    Wiederverbindungsrig(const testsupport::Verbindungsfall& fall,
                         Fensterregistrierung registrieren)
        : ProgrammRig(fall.familie, fall.typ, registrieren,
                      testsupport::Leitungen::BeideBibliotheken),
          fall_(fall) {
        fall.MaschineEinrichten(M());
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        MeldungenQuittieren();
    }

    // One click on the computer picture with the family chosen: connects or disconnects.
    void Computerbild() {
        Haupt().VScroll.SetValue(fall_.position);
        Haupt().DisplayComputer[0].ClickByUser();
        loop.WaitFor(3000);
    }

    // What the main window shows is the link, nothing is owed or refused, and (unless `ruhe` is
    // false) nothing is posted and the engine rests.
    void Pruefen(const std::string& wann, bool ruhe = true) {
        SCOPED_TRACE(wann);
        const bool online = P().verbindung.Online == 1;
        EXPECT_EQ(Haupt().Label_on_offline.Caption().rfind("online", 0) == 0, online)
            << Haupt().Label_on_offline.Caption();
        if (online) RoutePruefen();
        // Offline the caption names no machine's version: neither the one just left nor one
        // before it.
        if (!online) {
            EXPECT_EQ(Haupt().Caption(),
                      shell::HauptfensterTitel(P().texte.HauptfensterTitelText, ""));
        }
        EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
        EXPECT_EQ(P().modus.NichtErlaubt, state::kFalsch);
        EXPECT_EQ(P().postfach.Beschaeftigt, state::kFalsch);
        if (ruhe) {
            EXPECT_EQ(P().postfach.Kommando, 0);
            EXPECT_TRUE(testsupport::EngineRuhtUeber(A().Verbindung().Engine(), loop, online))
                << "the engine's cycles over three seconds of program time";
        }
        for (const std::string& m : gezeigteMeldungen) EXPECT_NE(m, T(41, 11));
    }

    // The link stands on the case's route.
    void RoutePruefen() {
        using testsupport::Route;
        EXPECT_EQ(state::Gesetzt(P().verbindung.QtrvAktiv), fall_.route == Route::ZweiteBibliothek);
        EXPECT_EQ(state::Gesetzt(P().verbindung.CanAktiv), fall_.route == Route::Can);
    }

    // The machine on the line now: the first one, or the one on the adapter put in last.
    sim::Machine& Maschine() { return adapter_.empty() ? M() : adapter_.back()->maschine; }

    // The port goes away under the link (a USB adapter pulled): the machine's end hangs up.
    void PortGehtWeg() {
        (adapter_.empty() ? maschine.MaschinenEnde() : adapter_.back()->MaschinenEnde())->HangUp();
    }

    // A new adapter with the same machine on it goes into the same socket: the serial port and
    // both libraries open its line from now on. The adapters pulled stay on the bench, since
    // their ends may still be held.
    void NeuEinstecken() { NeuEinstecken(fall_); }
    // The same with another machine on the new adapter, found as its own case says.
    void NeuEinstecken(const testsupport::Verbindungsfall& fall) {
        fall_ = fall;
        adapter_.push_back(std::make_unique<testsupport::Simulierte>(loop, platform::LineModel{},
                                                                     fall_.familie, fall_.typ));
        fall_.MaschineEinrichten(adapter_.back()->maschine);
        maschine.enden = adapter_.back()->enden;
        ports.Anschliessen(1, adapter_.back()->WerkzeugEnde());
    }

    testsupport::Portfeld ports;

private:
    testsupport::Verbindungsfall fall_;
    std::vector<std::unique_ptr<testsupport::Simulierte>> adapter_;
};

}  // namespace testertest
