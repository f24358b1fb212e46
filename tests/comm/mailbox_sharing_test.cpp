// The posting seam judges every post by the link and by who holds the line: a table of link
// state, holder and poster, each posted or refused, and what a refusal leaves for the poster's
// wait. The windows are plain forms whose clicks post, so the seam learns the poster as it does
// in the program: from the window whose event runs.
#include "comm/mailbox_sharing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comm/command_codes.h"
#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "state/programm.h"
#include "tests/support/virtual_loop.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace {

using comm::Postergebnis;
using comm::Warteergebnis;
using state::kFalsch;
using state::kWahr;

// A window whose button runs what the test gives it, as the window's own code.
class Postfenster final : public ui::Form {
public:
    Postfenster(ui::App& app, std::string name) : ui::Form(app, std::move(name)) {
        // A copy runs: a click inside it may set another handler.
        Knopf.OnClick = [this] {
            if (const std::function<void()> tat = beiKlick) tat();
        };
    }
    ui::CommandButton Knopf{*this, "Knopf"};
    std::function<void()> beiKlick;

protected:
    void Design() override { Knopf.Move(100, 100, 1200, 400); }
};

// Dropped: the link ended and its abort stands until the next connect; Abbrechend: the abort is
// set and the link not yet ended.
enum class Verbindung { Online, Getrennt, Dropped, Abbrechend, OfflineTestmodus, GetrenntEinzelsatz };
enum class Halter { Niemand, SelbeSequenz, SelbeAnfrage, AndereSequenz, AndereAnfrage, StatusPoll };

struct Fall {
    const char* name;
    Verbindung verbindung;
    Halter halter;
    Postergebnis erwartet;
};

class MailboxSharingTest : public VirtualLoopTest {
protected:
    MailboxSharingTest() {
        p.fenstermodell = &app;
        a->Show();
        b->Show();
    }

    void Einrichten(const Fall& f) {
        p.verbindung.Online =
            f.verbindung == Verbindung::Online || f.verbindung == Verbindung::Abbrechend ? 1 : 0;
        p.verbindung.OfflineTestmode =
            f.verbindung == Verbindung::OfflineTestmodus ? kWahr : kFalsch;
        p.verbindung.SinglesteuerungModus =
            f.verbindung == Verbindung::GetrenntEinzelsatz ? kWahr : kFalsch;
        const bool online = p.verbindung.Online;
        p.verbindung.Online = 1;  // the holder took the line while the link was up
        switch (f.halter) {
            case Halter::Niemand: break;
            case Halter::SelbeSequenz: Als(*a, [this] { comm::LeitungBelegen(p); }); break;
            case Halter::SelbeAnfrage: Als(*a, [this] { Lesen(); }); break;
            case Halter::AndereSequenz: Als(*b, [this] { comm::LeitungBelegen(p); }); break;
            case Halter::AndereAnfrage: Als(*b, [this] { Lesen(); }); break;
            case Halter::StatusPoll: p.postfach.Kommando = comm::KommandoStatusAbfrage; break;
        }
        p.verbindung.Online = online ? 1 : 0;
        if (f.verbindung == Verbindung::Dropped || f.verbindung == Verbindung::Abbrechend)
            p.postfach.KommAbbruch = 1;
    }

    // A click on f that runs `tat`; a click inside another's handler (its wait) leaves the outer
    // handler alive and in place.
    void Als(Postfenster& f, std::function<void()> tat) {
        std::function<void()> aussen = std::exchange(f.beiKlick, std::move(tat));
        f.Knopf.ClickByUser();
        f.beiKlick = std::move(aussen);
    }

    Postergebnis Lesen() {
        return comm::LesenPosten(p, comm::KommandoLesenAnfrage, 2, 40, 4);
    }

    state::Programm p;
    ui::App app{loop};
    std::unique_ptr<Postfenster> a = ui::MakeForm<Postfenster>(app, "frmA");
    std::unique_ptr<Postfenster> b = ui::MakeForm<Postfenster>(app, "frmB");
};

TEST_F(MailboxSharingTest, APostIsJudgedByTheLinkAndByWhoHoldsTheLine) {
    const std::vector<Fall> faelle = {
        {"online, line free", Verbindung::Online, Halter::Niemand, Postergebnis::Gepostet},
        {"online, own sequence", Verbindung::Online, Halter::SelbeSequenz, Postergebnis::Gepostet},
        {"online, own request", Verbindung::Online, Halter::SelbeAnfrage, Postergebnis::Gepostet},
        {"online, the status poll", Verbindung::Online, Halter::StatusPoll,
         Postergebnis::Gepostet},
        {"online, another's sequence", Verbindung::Online, Halter::AndereSequenz,
         Postergebnis::Belegt},
        {"online, another's request", Verbindung::Online, Halter::AndereAnfrage,
         Postergebnis::Belegt},
        {"disconnected, line free", Verbindung::Getrennt, Halter::Niemand,
         Postergebnis::NichtOnline},
        {"disconnected, own sequence", Verbindung::Getrennt, Halter::SelbeSequenz,
         Postergebnis::NichtOnline},
        {"dropped, the abort still standing", Verbindung::Dropped, Halter::Niemand,
         Postergebnis::NichtOnline},
        {"dropped, another's sequence", Verbindung::Dropped, Halter::AndereSequenz,
         Postergebnis::NichtOnline},
        {"the abort set, the link not yet ended", Verbindung::Abbrechend, Halter::Niemand,
         Postergebnis::Abgebrochen},
        {"disconnected, single set (a communication test)", Verbindung::GetrenntEinzelsatz,
         Halter::Niemand, Postergebnis::Gepostet},
        {"offline test mode", Verbindung::OfflineTestmodus, Halter::Niemand,
         Postergebnis::OfflineTestmodus},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        p.postfach = {};
        Einrichten(f);
        const state::Kommandopostfach vorher = p.postfach;
        Postergebnis ergebnis{};
        Als(*a, [&] { ergebnis = comm::SchreibenPosten(p, comm::KommandoSchreibenAnfrage, 3, 7,
                                                        std::vector<std::uint8_t>{1, 2}); });
        EXPECT_EQ(ergebnis, f.erwartet);
        if (ergebnis == Postergebnis::Gepostet) {
            EXPECT_EQ(p.postfach.Kommando, comm::KommandoSchreibenAnfrage);
            EXPECT_EQ(p.postfach.AnfrageVon, a.get());
        } else if (ergebnis != Postergebnis::OfflineTestmodus &&
                   ergebnis != Postergebnis::Abgebrochen) {
            // Refused, the holder's request fields stay as they were (aborted or offline they
            // are set all the same: nothing goes out).
            EXPECT_EQ(p.postfach.Kommando, vorher.Kommando);
            EXPECT_EQ(p.postfach.SchreibModul, vorher.SchreibModul);
            EXPECT_EQ(p.postfach.AnfrageVon, vorher.AnfrageVon);
        }
    }
}

TEST_F(MailboxSharingTest, ARefusedPostEndsOnlyThePostersWaitAndLeavesTheHoldersAnswer) {
    p.verbindung.Online = 1;
    Als(*b, [this] { ASSERT_EQ(Lesen(), Postergebnis::Gepostet); });
    Warteergebnis wartet{};
    Als(*a, [&] {
        EXPECT_EQ(Lesen(), Postergebnis::Belegt);
        wartet = comm::KommandoAbwarten(
            p, loop,
            {comm::Kommandocodes::MitFolgeschritten(comm::KommandoLesenAnfrage),
             &p.postfach.LeseFertig,
             {}});
    });
    EXPECT_EQ(wartet, Warteergebnis::Abgewiesen) << "not lost, not the holder's answer";
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_EQ(p.postfach.Kommando, comm::KommandoLesenAnfrage);
    // The holder's own wait is not ended by the other's refusal.
    loop.At(Now() + 300, [this] {
        p.postfach.LeseFertig = kWahr;
        p.postfach.Kommando = comm::KommandoKeins;
    });
    Als(*b, [&] {
        wartet = comm::KommandoAbwarten(
            p, loop,
            {comm::Kommandocodes::MitFolgeschritten(comm::KommandoLesenAnfrage),
             &p.postfach.LeseFertig,
             {}});
    });
    EXPECT_EQ(wartet, Warteergebnis::Fertig);
}

// After a drop the abort stands until the next connect. A post then is refused for want of a
// link, and its wait says so rather than "aborted" (the window tells "no machine"); the refusal
// ends with that wait, so the first wait after the next connect runs to its answer.
TEST_F(MailboxSharingTest, APostAfterADropIsRefusedAsNoLinkAndTheRefusalDoesNotOutliveItsWait) {
    p.verbindung.Online = 0;
    p.postfach.KommAbbruch = 1;
    const auto warten = [this] {
        return comm::KommandoAbwarten(
            p, loop,
            {comm::Kommandocodes::MitFolgeschritten(comm::KommandoLesenAnfrage),
             &p.postfach.LeseFertig,
             {}});
    };
    Warteergebnis offline{};
    Als(*a, [&] {
        EXPECT_EQ(Lesen(), Postergebnis::NichtOnline);
        offline = warten();
    });
    EXPECT_EQ(offline, Warteergebnis::Abgewiesen);
    // A second refused post that no wait took up: the next accepted post of its window drops it.
    Als(*a, [&] { EXPECT_EQ(Lesen(), Postergebnis::NichtOnline); });
    p.verbindung.Online = 1;
    p.postfach.KommAbbruch = 0;
    loop.At(Now() + 200, [this] {
        p.postfach.LeseFertig = kWahr;
        p.postfach.Kommando = comm::KommandoKeins;
    });
    Warteergebnis online{};
    Als(*a, [&] {
        EXPECT_EQ(Lesen(), Postergebnis::Gepostet);
        online = warten();
    });
    EXPECT_EQ(online, Warteergebnis::Fertig);
}

TEST_F(MailboxSharingTest, TheLineGoesBackOnlyToItsHolder) {
    p.verbindung.Online = 1;
    Als(*a, [&] {
        ASSERT_TRUE(comm::LeitungBelegen(p));
        ASSERT_EQ(Lesen(), Postergebnis::Gepostet);
    });
    // Another window can neither take nor give back the holder's line.
    Als(*b, [this] {
        EXPECT_FALSE(comm::LeitungBelegen(p));
        comm::LeitungFreigeben(p);
        comm::AnfrageZuruecknehmen(p);
    });
    EXPECT_EQ(p.postfach.Beschaeftigt, kWahr);
    EXPECT_EQ(p.postfach.Kommando, comm::KommandoLesenAnfrage);
    Als(*a, [this] { comm::LeitungFreigeben(p); });
    EXPECT_EQ(p.postfach.Beschaeftigt, kFalsch);
}

// A click on the window inside its own wait (a second button, its timer) runs deeper than the
// wait: it may neither post over the request waited for nor take it back. The same handler, at
// the wait's depth, posts over its request as a polling loop does, and once the request is
// answered the window's events post again.
TEST_F(MailboxSharingTest, AWindowsEventInsideItsOwnWaitDoesNotPostOverTheRequestWaitedFor) {
    p.verbindung.Online = 1;
    Postergebnis zweiterKlick{};
    std::uint8_t nachDemZuruecknehmen = 0;
    Postergebnis nachDerAntwort{};
    Postergebnis selbeTiefe{};
    loop.At(Now() + 100, [&] {
        // A person's second click while the first click's read waits.
        Als(*a, [&] {
            zweiterKlick = comm::SchreibenPosten(p, comm::KommandoSchreibenAnfrage, 3, 7,
                                                 std::vector<std::uint8_t>{1});
            comm::AnfrageZuruecknehmen(p);
            nachDemZuruecknehmen = p.postfach.Kommando;
        });
    });
    loop.At(Now() + 300, [this] {
        p.postfach.LeseFertig = kWahr;
        p.postfach.Kommando = comm::KommandoKeins;
    });
    Warteergebnis wartet{};
    Als(*a, [&] {
        ASSERT_EQ(Lesen(), Postergebnis::Gepostet);
        // The handler's own repeat, at its own depth.
        selbeTiefe = Lesen();
        wartet = comm::KommandoAbwarten(
            p, loop,
            {comm::Kommandocodes::MitFolgeschritten(comm::KommandoLesenAnfrage),
             &p.postfach.LeseFertig,
             {}});
    });
    EXPECT_EQ(selbeTiefe, Postergebnis::Gepostet);
    EXPECT_EQ(zweiterKlick, Postergebnis::Belegt);
    EXPECT_EQ(nachDemZuruecknehmen, comm::KommandoLesenAnfrage);
    EXPECT_EQ(wartet, Warteergebnis::Fertig) << "the read waited for is neither lost nor taken";
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    Als(*a, [&] { nachDerAntwort = Lesen(); });
    EXPECT_EQ(nachDerAntwort, Postergebnis::Gepostet);
}

}  // namespace
