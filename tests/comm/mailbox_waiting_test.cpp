// The waiting helper on program time: a scripted engine changes the mailbox while the window
// waits, as the real engine does from its timer between the wait's turns.
#include "comm/mailbox_waiting.h"

#include <gtest/gtest.h>

#include "comm/mailbox_posting.h"
#include "tests/comm/comm_fixture.h"
#include "tests/support/virtual_loop.h"

namespace {

using namespace commtest;
using comm::Kommandocodes;
using comm::Wartebedingung;
using comm::Warteergebnis;

// Each test schedules its mailbox changes with loop.At before it calls KommandoAbwarten, because
// that call returns only when the wait has ended. Now() afterwards tells at which scheduled step
// it ended.
class MailboxWaitingTest : public VirtualLoopTest {
protected:
    Umfeld f;
    // Refers into f, so it must stay declared after it: members are initialised in declaration
    // order.
    state::Kommandopostfach& pf = f.p.postfach;

    // Carries the address of LeseFertig, so it is good only as long as f lives. The empty third
    // part means no end condition of the caller's own.
    Wartebedingung Lesen() { return {Kommandocodes::MitFolgeschritten(7), &pf.LeseFertig, {}}; }
};

TEST_F(MailboxWaitingTest, EndsWhenTheReadIsDone) {
    ASSERT_EQ(comm::LesenPosten(f.p, 7, 2, 40, 10), comm::Postergebnis::Gepostet);
    // 8 is a follow-up step of 7, so the wait must run on past 500.
    loop.At(500, [&] { pf.Kommando = 8; });
    loop.At(1500, [&] {
        // Flag and empty mailbox change in one callback; an empty mailbox seen without the flag
        // would count as a lost request.
        pf.LeseFertig = kWahr;
        pf.Kommando = 0;
    });
    EXPECT_EQ(comm::KommandoAbwarten(f.p, loop, Lesen()), Warteergebnis::Fertig);
    EXPECT_EQ(Now(), 1500);
    EXPECT_EQ(pf.KommFehler, 0);
    EXPECT_EQ(pf.KommAbbruch, 0);
}

TEST_F(MailboxWaitingTest, EndsAtOnceWhenTheConnectionIsAborted) {
    pf.Kommando = 7;
    loop.At(800, [&] {
        // With LeseFertig unset and the mailbox empty, this also looks like a lost request, so the
        // abort has to take precedence.
        pf.KommAbbruch = 1;
        pf.Kommando = 0;  // the connection drop empties the mailbox too
    });
    EXPECT_EQ(comm::KommandoAbwarten(f.p, loop, Lesen()), Warteergebnis::Abgebrochen);
    EXPECT_EQ(Now(), 800);
    EXPECT_EQ(pf.KommFehler, 0) << "an abort is no lost request";
}

TEST_F(MailboxWaitingTest, EndsAtOnceInOfflineTestModeWithoutYielding) {
    f.p.verbindung.OfflineTestmode = kWahr;
    bool gelaufen = false;
    // Due after 1 ms, so it would run if the wait let program time advance at all.
    loop.At(1, [&] { gelaufen = true; });
    EXPECT_EQ(comm::KommandoAbwarten(f.p, loop, Lesen()), Warteergebnis::OfflineTestmodus);
    EXPECT_FALSE(gelaufen);
}

TEST_F(MailboxWaitingTest, EndsOnTheCallersOwnCondition) {
    pf.Kommando = 202;
    loop.At(300, [&] {
        pf.BlockAufgegeben = kWahr;
        pf.Kommando = 0;
    });
    // BlockQuittiert is never set here. At 300 the mailbox is empty as well, so the caller's
    // condition must win over the lost request.
    const Wartebedingung bedingung{Kommandocodes::MitFolgeschritten(202), &pf.BlockQuittiert,
                                   [&] { return state::Gesetzt(pf.BlockAufgegeben); }};
    EXPECT_EQ(comm::KommandoAbwarten(f.p, loop, bedingung), Warteergebnis::Zusatzende);
    EXPECT_EQ(Now(), 300);
}

TEST_F(MailboxWaitingTest, ALostRequestSets107AndAborts) {
    pf.Kommando = 7;
    loop.At(200, [&] { pf.Kommando = 8; });
    loop.At(400, [&] { pf.Kommando = 0; });  // gone without LeseFertig
    EXPECT_EQ(comm::KommandoAbwarten(f.p, loop, Lesen()), Warteergebnis::Verloren);
    EXPECT_EQ(Now(), 400);
    EXPECT_EQ(pf.KommFehler, 107);
    EXPECT_EQ(pf.KommAbbruch, 1);
}

TEST_F(MailboxWaitingTest, ARangeOfCodesKeepsAWriteAlive) {
    pf.Kommando = 11;
    loop.At(100, [&] { pf.Kommando = 12; });
    // 13 lies within 11 to 14, so the wait goes on until SchreibFertig is set at 400.
    loop.At(200, [&] { pf.Kommando = 13; });  // the window's own second write
    loop.At(300, [&] { pf.Kommando = 14; });
    loop.At(400, [&] {
        pf.SchreibFertig = kWahr;
        pf.Kommando = 0;
    });
    const Wartebedingung bedingung{Kommandocodes::Bereich(11, 14), &pf.SchreibFertig, {}};
    EXPECT_EQ(comm::KommandoAbwarten(f.p, loop, bedingung), Warteergebnis::Fertig);
    EXPECT_EQ(pf.KommFehler, 0);

    // The exact pair of 11 would have taken 13 as lost.
    Umfeld g;
    // A fresh Umfeld is needed because SchreibFertig is already set in f and would end the wait as
    // Fertig.
    g.p.postfach.Kommando = 13;
    const Wartebedingung paar{
        Kommandocodes::MitFolgeschritten(11), &g.p.postfach.SchreibFertig, {}};
    EXPECT_EQ(comm::KommandoAbwarten(g.p, loop, paar), Warteergebnis::Verloren);
}

TEST_F(MailboxWaitingTest, AModeWaitToleratesTheStatusPoll) {
    // After 231 the mailbox empties and the engine queues status polls; only the flag counts.
    pf.Kommando = 231;
    loop.At(100, [&] { pf.Kommando = 0; });
    loop.At(600, [&] { pf.Kommando = 1; });
    loop.At(700, [&] {
        pf.Kommando = 0;
        f.p.modus.ServiceModusAktiv = kWahr;
    });
    // With a code check, the 0 at 100 would already end the wait as lost; without one it lasts
    // until the flag at 700.
    const Wartebedingung bedingung{Kommandocodes::OhnePruefung(), &f.p.modus.ServiceModusAktiv, {}};
    EXPECT_EQ(comm::KommandoAbwarten(f.p, loop, bedingung), Warteergebnis::Fertig);
    EXPECT_EQ(Now(), 700);
}

TEST(CommandCodeChainTest, FollowTheChainOfTheTable) {
    const auto lesen = Kommandocodes::MitFolgeschritten(5);
    EXPECT_TRUE(lesen.Enthaelt(5));
    EXPECT_TRUE(lesen.Enthaelt(6));
    EXPECT_FALSE(lesen.Enthaelt(29)) << "the mailbox never shows the wire byte";
    // Chains differ in length: 5 is followed by 6 alone, 21 by both 22 and 23.
    const auto busmonitor = Kommandocodes::MitFolgeschritten(21);
    EXPECT_TRUE(busmonitor.Enthaelt(22));
    EXPECT_TRUE(busmonitor.Enthaelt(23));
    EXPECT_FALSE(busmonitor.Enthaelt(24));
    EXPECT_FALSE(Kommandocodes::OhnePruefung().Pruefen());
}

}  // namespace
