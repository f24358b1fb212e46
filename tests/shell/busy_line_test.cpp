// One line, many windows: a click that would post over another window's pending request does
// nothing, and the pending request ends as it would have without the click. The program on the
// virtual clock with every window family, connected to the simulated machine and logged in as
// the supervisor (the close sweep's rig).
#include <gtest/gtest.h>

#include "comm/mailbox_posting.h"
#include "comm/mailbox_waiting.h"
#include "parameter/frm_dravlon_parameter.h"
#include "state/programm.h"
#include "status/frm_dravlon_bs_zaehler.h"
#include "status/frm_m_kopf_stm32_modulkonfig.h"
#include "tests/shell/window_close_sweep.h"

namespace schliesstest {
namespace {

constexpr std::uint8_t kLesen8 = 7;
constexpr std::uint8_t kLesen16 = 5;
constexpr std::uint8_t kSchreiben8 = 13;
constexpr std::uint8_t kSchreiben16 = 11;

const Testmaschine kDravlon{"Dravlon", sim::Family::Dravlon, 30, Anschluss::Rollbalken, 3};
const Testmaschine kKopf{"HeadZW", sim::Family::Stm32Head, 100, Anschluss::Kopf};

class BusyLineTest : public ::testing::Test {
protected:
    static std::string T(Schliessrig& r, int index, int gruppe) {
        return r.P().texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
    }
    // The link stands and is shown as standing: nothing lost, nothing refused.
    static void LinkSteht(Schliessrig& r) {
        EXPECT_EQ(r.P().verbindung.Online, 1);
        EXPECT_EQ(r.P().postfach.KommAbbruch, 0);
        EXPECT_NE(r.P().postfach.KommFehler, 107);
        EXPECT_EQ(r.Haupt().Label_on_offline.Caption().rfind("online", 0), 0u)
            << r.Haupt().Label_on_offline.Caption();
    }
};

// The Dravlon editor writes its segments; the operating-hour counter's menu entry is clicked
// while the second one is pending. The entry does nothing; the write ends written; the entry
// opens the counter afterwards and its read reaches the machine.
TEST_F(BusyLineTest, TheCounterEntryDuringTheDravlonWriteLeavesTheWriteWhole) {
    Schliessrig rig(kDravlon);
    rig.Starten();
    ASSERT_FALSE(HasFatalFailure());
    rig.MenueKlicken("mnuDravlonKompaktparameter");
    auto& editor = rig.A().Fenster<parameter::DravlonParameter>();
    ASSERT_TRUE(editor.Visible());
    rig.loop.WaitFor(3000);
    rig.P().abbilder.KompaktWerte[3] ^= 1;  // one changed byte sends every segment

    state::Programm& p = rig.P();
    auto erste = std::make_shared<std::int32_t>(-1);
    bool geklickt = false;
    rig.loop.When(
        [&p, erste] {
            const std::uint8_t k = p.postfach.Kommando;
            if (k != kSchreiben8 && k != kSchreiben16) return false;
            if (*erste < 0) *erste = p.postfach.SchreibAdresse;
            return p.postfach.SchreibAdresse != *erste;
        },
        [&] {
            geklickt = true;
            rig.Haupt().mnuDravlonBS.ClickByUser();
        });
    editor.WriteMaschine.ClickByUser();
    rig.loop.WaitFor(3000);
    ASSERT_TRUE(geklickt) << "the click came during the second segment; "
                          << editor.Statuszeile.Caption();
    EXPECT_EQ(editor.Statuszeile.Caption(), T(rig, 21, 6));
    EXPECT_EQ(rig.Sichtbar("DravlonBsZaehler"), nullptr) << "the busy entry does nothing";
    LinkSteht(rig);

    const std::size_t vorher = rig.Gehoert();
    rig.MenueKlicken("mnuDravlonBS");
    rig.loop.WaitFor(3000);
    EXPECT_NE(rig.Sichtbar("DravlonBsZaehler"), nullptr);
    EXPECT_GT(rig.Anfragen(vorher), 0) << "the counter's read reaches the machine";
    LinkSteht(rig);
}

// Restaurieren while another window's read is pending does nothing: the read is answered, no
// write goes out; afterwards the same click writes.
TEST_F(BusyLineTest, RestaurierenOverAPendingRequestDoesNothing) {
    Schliessrig rig(kDravlon);
    rig.Starten();
    ASSERT_FALSE(HasFatalFailure());
    rig.MenueKlicken("mnuDravlonBS");
    auto& zaehler = rig.A().Fenster<status::DravlonBsZaehler>();
    ASSERT_TRUE(zaehler.Visible());
    rig.loop.WaitFor(3000);
    zaehler.OptionBS[0].ClickByUser();
    ASSERT_TRUE(zaehler.Restaurieren.Enabled());

    state::Programm& p = rig.P();
    const std::size_t vorher = rig.Gehoert();
    ASSERT_EQ(comm::LesenPosten(p, kLesen8, p.module.KopfAdresse, 0, 4),
              comm::Postergebnis::Gepostet);
    zaehler.Restaurieren.ClickByUser();
    EXPECT_EQ(comm::KommandoAbwarten(
                  p, rig.loop,
                  {comm::Kommandocodes::MitFolgeschritten(kLesen8), &p.postfach.LeseFertig, {}}),
              comm::Warteergebnis::Fertig);
    rig.loop.WaitFor(3000);
    for (std::size_t i = vorher; i < rig.M().Requests().size(); ++i)
        EXPECT_NE(rig.M().Requests()[i].command, kSchreiben8) << "no write went out";
    LinkSteht(rig);

    const std::size_t danach = rig.Gehoert();
    zaehler.Restaurieren.ClickByUser();  // its row is still ticked
    rig.loop.WaitFor(3000);
    bool geschrieben = false;
    for (std::size_t i = danach; i < rig.M().Requests().size(); ++i)
        geschrieben = geschrieben || rig.M().Requests()[i].command == kSchreiben8;
    EXPECT_TRUE(geschrieben) << "with the line free the click writes";
    LinkSteht(rig);
}

// The STM32 head's bus view activated again while another window's read is pending keeps its
// version block: the other read is answered.
TEST_F(BusyLineTest, TheHeadBusViewActivatedAgainLeavesAPendingReadAlone) {
    Schliessrig rig(kKopf);
    rig.Starten();
    ASSERT_FALSE(HasFatalFailure());
    state::Programm& p = rig.P();
    auto ergebnis = std::make_shared<std::optional<comm::Warteergebnis>>();
    rig.loop.When(
        [&] {
            ui::Form* f = rig.Sichtbar("M_KopfSTM32_Modulkonfig");
            return f != nullptr && f->AcceptsInput() && p.postfach.Kommando == 0;
        },
        [&, ergebnis] {
            ui::Form& ansicht = *rig.Fenster("M_KopfSTM32_Modulkonfig");
            ASSERT_EQ(comm::LesenPosten(p, kLesen16, 1, 0, 4), comm::Postergebnis::Gepostet);
            rig.Haupt().SetFocus();
            ansicht.SetFocus();
            *ergebnis = comm::KommandoAbwarten(
                p, rig.loop,
                {comm::Kommandocodes::MitFolgeschritten(kLesen16), &p.postfach.LeseFertig, {}});
            ansicht.CloseByUser();
        });
    rig.MenueKlicken("mnuBuskonfiguration");
    rig.loop.WaitFor(3000);
    ASSERT_TRUE(ergebnis->has_value()) << "the view was activated again";
    EXPECT_EQ(**ergebnis, comm::Warteergebnis::Fertig);
    LinkSteht(rig);
}

}  // namespace
}  // namespace schliesstest
