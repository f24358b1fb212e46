#pragma once
// The real program on the virtual clock with a machine of one family on one line that the serial
// port and both libraries share, reached on the route the case names, found as a technician
// finds it (the family's place on the scroll bar, a click on the computer picture), and the
// check every reconnect test ends with: the main window shows the link's real state on the
// case's route, no stop is owed, nothing is refused and the engine rests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
          position_(fall.position),
          route_(fall.route) {
        fall.MaschineEinrichten(M());
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        MeldungenQuittieren();
    }

    // One click on the computer picture with the family chosen: connects or disconnects.
    void Computerbild() {
        Haupt().VScroll.SetValue(position_);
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
        EXPECT_EQ(state::Gesetzt(P().verbindung.QtrvAktiv), route_ == Route::ZweiteBibliothek);
        EXPECT_EQ(state::Gesetzt(P().verbindung.CanAktiv), route_ == Route::Can);
    }

    testsupport::Portfeld ports;

private:
    int position_;
    testsupport::Route route_;
};

}  // namespace testertest
