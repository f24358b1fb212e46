// A window's wait that finds its request gone (error 107, the abort flag set by the wait) ends
// the link on every route as the engine's own drop ends it: the main window shows it offline,
// the connection-lost message comes as often as a drop brings it (once at most), and one click
// on the computer picture connects again with requests reaching the machine. Before, the link
// stayed shown online while every posting was refused as aborted.
#include <gtest/gtest.h>

#include <algorithm>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "tester/tester_windows.h"
#include "tests/support/case_names.h"
#include "tests/support/connectable_families.h"
#include "tests/tester/reconnect_rig.h"
#include "ui/loop.h"

namespace testertest {
namespace {

class LostRequestReconnectTest : public ::testing::TestWithParam<testsupport::Verbindungsfall>,
                                 public Wiederverbindungsrig {
public:
    LostRequestReconnectTest()
        : Wiederverbindungsrig(GetParam(), tester::TesterFensterRegistrieren) {}

    long Verlustmeldungen() {
        return std::ranges::count(gezeigteMeldungen, P().texte.Texte[37][1]);
    }
    void Verbinden() {
        Computerbild();
        ASSERT_EQ(P().verbindung.Online, 1);
    }
    // Connects again and shows that a request reaches the machine.
    void WiederVerbinden(const char* wann) {
        SCOPED_TRACE(wann);
        Verbinden();
        if (HasFatalFailure()) return;
        Pruefen("connected again");
        const std::size_t vorher = M().Requests().size();
        ASSERT_EQ(comm::KommandoPosten(P(), comm::KommandoKennungAnfrage),
                  comm::Postergebnis::Gepostet);
        loop.WaitFor(3000);
        EXPECT_GT(M().Requests().size(), vorher) << "the next request reaches the machine";
    }
};

TEST_P(LostRequestReconnectTest, ALostRequestEndsTheLinkAsVisiblyAsADrop) {
    Verbinden();
    if (HasFatalFailure()) return;
    // A window waits for its identification request, which another click took away.
    P().postfach.Kommando = comm::KommandoKeins;  // the request is lost
    const comm::Warteergebnis verloren = comm::KommandoAbwarten(
        P(), loop,
        {comm::Kommandocodes::MitFolgeschritten(comm::KommandoKennungAnfrage), nullptr, {}});
    ASSERT_EQ(verloren, comm::Warteergebnis::Verloren);
    loop.WaitFor(10000);
    EXPECT_EQ(P().verbindung.Online, 0) << "the link ends with the lost request";
    Pruefen("request lost");
    const long nachVerlust = Verlustmeldungen();
    EXPECT_LE(nachVerlust, 1);
    WiederVerbinden("after the lost request");
    if (HasFatalFailure()) return;

    // The engine's own drop, for comparison: a silent machine.
    M().GoSilent();
    (void)comm::KommandoPosten(P(), comm::KommandoKennungAnfrage);
    loop.WaitFor(13000);
    ASSERT_EQ(P().verbindung.Online, 0);
    EXPECT_EQ(Verlustmeldungen() - nachVerlust, nachVerlust)
        << "the lost request is told as often as a drop";
}

INSTANTIATE_TEST_SUITE_P(Routes, LostRequestReconnectTest,
                         ::testing::ValuesIn(testsupport::kVerbindbareFamilien),
                         testsupport::FallName());

}  // namespace
}  // namespace testertest
