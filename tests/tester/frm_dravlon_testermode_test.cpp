// The Dravlon tester against the simulated Dravlon controller: output codes per model group,
// the start, the object addresses of both routes, the state texts, the lift end stop, the record
// file, the screens and the stop of a run.
#include "tester/frm_dravlon_testermode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sim/dravlon_tester.h"
#include "sim/identity.h"
#include "sim/single_controller_hooks.h"
#include "tests/support/case_names.h"
#include "tests/support/port_board.h"
#include "tests/tester/family_tester_rig.h"

namespace testertest {
namespace {

using tester::DravlonTestermode;
using Wort = std::pair<int, int>;
// The family's place on the main window's scroll bar, used both for the direct connect and for the
// connect by clicks.
constexpr int kDravlonPosition = 3;
// Base of the 16-bit object addresses: object 1, the battery, is read at 256 + 1 = 257.
constexpr std::uint16_t kObjekte = 256;
// Mode word 64 with code 100, all outputs off. A run sends it twice at its start and again as the
// first word of its stop.
const Wort kStart{64, 100};

// A rig for one Dravlon machine whose tool side may be told another type than the simulator has.
// It sets the connection up without the clicks, fills machine objects and looks through the mode
// words the machine received.
class DravlonRig : public FensterRig<DravlonTestermode> {
public:
    // `werkzeugTyp` differs from the machine's for type 33, which no machine reports.
    explicit DravlonRig(int typ, int werkzeugTyp = 0)
        : FensterRig(sim::Family::Dravlon, typ), werkzeugTyp_(werkzeugTyp ? werkzeugTyp : typ) {}

    // Both sides have to agree on the route: the wish is set in the tool's state, and the
    // simulator's greeting status is set to match it. Call it before the tester is opened.
    void Verbinde(bool can = true) {
        VerbindenAls(kDravlonPosition, 3, static_cast<std::int16_t>(werkzeugTyp_), "T21F", 1);
        P().verbindung.CanGewuenscht = can ? kWahr : kFalsch;
        // The machine keeps its objects behind the 8-bit addresses on the serial route only.
        M().State().identity.greetingStatus = can ? sim::kGreetingWantsCanRoute : 1;
    }
    // Writes into module 1 at 256 + offset, so offset 13 goes to address 269. The bytes are laid
    // down as given, a word with its low byte first.
    void Objekt(int offset, std::vector<std::uint8_t> bytes) {
        M().Module(1).Write16(static_cast<std::uint16_t>(kObjekte + offset), bytes);
    }
    // Once the two start writes have gone out.
    void NachDemStart(std::function<void()> dann) {
        // `Sobald` also runs its action when its time limit passes, so a missing start shows up in
        // the checks that follow and not here.
        Sobald([this] { return Moduswoerter().size() >= 2; }, std::move(dann));
    }
    // Finds the word anywhere in the log and says nothing about order or count. After a second
    // opening it would still find words of the first, unless the logs were cleared in between.
    bool Enthaelt(const Wort& w) const {
        const auto alle = Moduswoerter();
        return std::find(alle.begin(), alle.end(), w) != alle.end();
    }

private:
    int werkzeugTyp_;
};

// --- the output codes -------------------------------------------------------------------------

struct Ausgabefall {
    // Names the case in the test's name and in the output of a failure.
    std::string name;
    int typ;
    int werkzeugTyp;
    std::function<void(DravlonTestermode&)> klicks;
    std::vector<int> codes;  // sent after the start, in order
    std::vector<int> slots;  // ticked by the clicks
    // GoogleTest finds this by argument lookup and prints the case by its name; without it, it
    // would dump the bytes of the struct.
    friend void PrintTo(const Ausgabefall& f, std::ostream* os) { *os << f.name; }
};

// GoogleTest sets the parameter before it builds the fixture, so `GetParam()` may be used in the
// constructor to choose the machine.
class DravlonOutputTest : public ::testing::TestWithParam<Ausgabefall>, public DravlonRig {
public:
    DravlonOutputTest() : DravlonRig(GetParam().typ, GetParam().werkzeugTyp) {}
};

// Clicks after the start, waits for the expected number of words, then lets two more seconds of
// program time pass to catch a code that should not be sent, and closes.
TEST_P(DravlonOutputTest, ClicksSendTheirCodesAfterTwoAllOffWrites) {
    const Ausgabefall& f = GetParam();
    Verbinde();
    std::vector<int> angekreuzt;
    Oeffne([&] {
        NachDemStart([&] {
            f.klicks(W());
            // Slots are gathered in rising order, so a case has to list its slots that way too.
            for (int s = 0; s <= tester::kSlots; ++s)
                if (Slots().MesswertAktiv[static_cast<std::size_t>(s)] == kWahr)
                    angekreuzt.push_back(s);
            // The two start words plus the expected codes: two codes give 4. `n` is captured by
            // value because the lambda around it has returned by the time the condition is polled.
            const std::size_t n = 2 + f.codes.size();
            Sobald([this, n] { return Moduswoerter().size() >= n; },
                   // A while longer: nothing else goes out.
                   [this] { loop.At(Now() + 2000, [this] { W().CloseByUser(); }); });
        });
    });
    const std::vector<Wort> w = Moduswoerter();
    // Two start words, the codes and at least the first word of the stop; this guards the indexing
    // below.
    ASSERT_GE(w.size(), 3 + f.codes.size());
    EXPECT_EQ(w[0], kStart);
    EXPECT_EQ(w[1], kStart);
    // For the codes {24, 26} these are w[2] and w[3], and w[4] must already be the 100 of the
    // stop. A surplus code sent during the two seconds would stand there and fail the check.
    for (std::size_t i = 0; i < f.codes.size(); ++i) EXPECT_EQ(w[2 + i], (Wort{64, f.codes[i]}));
    // The stop follows at once.
    EXPECT_EQ(w[2 + f.codes.size()], kStart);
    EXPECT_EQ(angekreuzt, f.slots);
}

using D = DravlonTestermode;
INSTANTIATE_TEST_SUITE_P(
    Codes, DravlonOutputTest,
    ::testing::Values(
        Ausgabefall{
            "type 30 ball valve on", 30, 30, [](D& w) { w.OptionEin[3].ClickByUser(); }, {5}, {}},
        Ausgabefall{
            "type 31 ball valve off", 31, 31, [](D& w) { w.OptionAus[3].ClickByUser(); }, {6}, {}},
        Ausgabefall{"type 30 brush on ticks its current",
                    30,
                    30,
                    [](D& w) { w.OptionEin[0].ClickByUser(); },
                    {1},
                    {2}},
        Ausgabefall{
            "type 32 ball valve on", 32, 32, [](D& w) { w.OptionEin[3].ClickByUser(); }, {7}, {}},
        Ausgabefall{"type 32 beacon on and off",
                    32,
                    32,
                    [](D& w) {
                        w.OptionEin[6].ClickByUser();
                        w.OptionAus[6].ClickByUser();
                    },
                    {21},
                    {}},
        Ausgabefall{"type 33 reserve frames",
                    32,
                    33,
                    [](D& w) {
                        // Frames 8 and 9 are shown for tool type 33 only, which is why this case
                        // runs a type 32 machine with another tool type.
                        w.OptionEin[8].ClickByUser();
                        w.OptionEin[9].ClickByUser();
                    },
                    {24, 26},
                    {}},
        Ausgabefall{"type 34 suction and dosing pump",
                    34,
                    34,
                    [](D& w) {
                        // On this model the code for switching on is twice the index plus one: 1
                        // gives 3 and 4 gives 9. Only the first of these two drives ticks a row.
                        w.OptionEin[1].ClickByUser();
                        w.OptionEin[4].ClickByUser();
                    },
                    {3, 9},
                    {3}},
        Ausgabefall{"type 34 lifts",
                    34,
                    34,
                    [](D& w) {
                        // Lift codes come in threes, up, down and stop: 11 to 13 for lift 0 and 14
                        // to 16 for lift 1. Lowering lift 1 is 11 + 3 + 1 = 15. A motion also
                        // ticks the state row of its lift, slot 51 or 52.
                        w.Heben[0].ClickByUser();
                        w.Senken[1].ClickByUser();
                    },
                    {11, 15},
                    {51, 52}},
        Ausgabefall{"type 35 lift stop", 35, 35, [](D& w) { w.Halt[1].ClickByUser(); }, {16}, {}},
        Ausgabefall{"type 34 all off keeps the lift",
                    34,
                    34,
                    [](D& w) {
                        w.OptionEin[0].ClickByUser();
                        w.Heben[1].ClickByUser();
                        w.OneOptionButton[0].ClickByUser();
                    },
                    {14, 100},
                    {2, 52}}),
    testsupport::FallName());

// Looks only at the window's controls, so it clicks at once without waiting for the start words.
TEST(DravlonAllOffTest, ShowsEveryDriveOffAndLeavesTheLiftOptions) {
    DravlonRig r(34);
    r.Verbinde();
    r.Oeffne([&r] {
        r.W().OptionEin[2].ClickByUser();
        r.W().Senken[0].ClickByUser();
        r.W().OneOptionButton[0].ClickByUser();
        for (int i : {0, 1, 2, 3, 4}) {
            EXPECT_FALSE(r.W().OptionEin[i].Value()) << i;
            EXPECT_TRUE(r.W().OptionAus[i].Value()) << i;
        }
        // The option works like a push button: it falls back after the click and can be clicked
        // again.
        EXPECT_FALSE(r.W().OneOptionButton[0].Value());
        EXPECT_TRUE(r.W().Senken[0].Value());
        r.W().CloseByUser();
    });
}

// --- the routes -------------------------------------------------------------------------------

struct Routenfall {
    std::string name;
    bool can;                    // the machine's own route; else it asks for none
    std::pair<int, int> lesung;  // line command and address of the battery read
    // The text of the cell exactly as shown, with its leading blank.
    std::string batterie;
    friend void PrintTo(const Routenfall& f, std::ostream* os) { *os << f.name; }
};

class DravlonTesterRouteTest : public ::testing::TestWithParam<Routenfall>, public DravlonRig {
public:
    DravlonTesterRouteTest() : DravlonRig(31) {}

    // As a technician connects: the family's place, the computer picture. The machine answers
    // the hello with its wish for the CAN route, or with none.
    void VerbindeAufDerRoute(bool can) {
        // Has to come before the connect, because the machine's answer to the hello decides the
        // route.
        if (!can) sim::AskForNoRoute(M());
        A().Start();
        Haupt().Kanal().SeriellSetzen(ports);
        ports.Anschliessen(1, maschine.WerkzeugEnde());
        // ASSERT leaves only this function; the test body goes on after a failure here.
        ASSERT_EQ(ports.SetCommPort(1), 0);
        Haupt().VScroll.SetValue(kDravlonPosition);
        Haupt().DisplayComputer[0].ClickByUser();
        // Three seconds of program time for the hello and the detection; the three checks below
        // prove that the connect came through as the case needs it.
        loop.WaitFor(3000);
        ASSERT_EQ(P().verbindung.Online, 1);
        ASSERT_EQ(P().maschine.Maschinentyp, 31);
        ASSERT_EQ(state::Gesetzt(P().verbindung.CanAktiv), can);
        // Drops what the connect read, so that the first read command in the log is the tester's
        // own.
        M().ClearLogs();
    }

    testsupport::Portfeld ports;
};

// The machine's own battery voltage, about 24 V, shows as such on either route: the serial
// route carries it in tenths, the CAN route in whole volts.
TEST_P(DravlonTesterRouteTest, TheBatteryIsReadAtTheRoutesAddressAndShowsItsVolts) {
    const Routenfall& f = GetParam();
    VerbindeAufDerRoute(f.can);
    // Set up before the menu click, which runs the tester's loop inside it and returns only when
    // the run ends.
    loop.When([this] { return WLaeuft(); },
              [this] {
                  W().Messwerttabelle[0].ClickCell(2, 0);
                  Sobald([this] { return !Zelle(0, 2, 2).empty(); }, [this] { W().CloseByUser(); });
              });
    try {
        Haupt().mnuDravlonTestermode.ClickByUser();
    } catch (const ui::ExitRequested&) {
    }
    ASSERT_FALSE(Lesebefehle().empty());
    // The same object has a different address on each route: 256 + 1 = 257 read with the 16-bit
    // command, 128 + 1 = 129 with the 8-bit one.
    EXPECT_EQ(Lesebefehle().front(), f.lesung);
    EXPECT_EQ(Zelle(0, 2, 2), f.batterie);
}

INSTANTIATE_TEST_SUITE_P(Routes, DravlonTesterRouteTest,
                         ::testing::Values(Routenfall{"CAN", true, {kLesen16, 257}, " 24.0"},
                                           Routenfall{"serial", false, {7, 129}, " 24.5"}),
                         testsupport::FallName());

// --- states and lifts -------------------------------------------------------------------------

TEST(DravlonStateTest, StateFiveShowsConfigAndAStateWithoutTextLeavesTheCell) {
    DravlonRig r(32);
    r.Verbinde();
    // Object 13 feeds the first state row, which is row 2 of table 1 and entry 0 of the states.
    r.Objekt(13, {5});
    r.Oeffne([&r] {
        r.W().Messwerttabelle[1].ClickCell(2, 0);
        r.Sobald([&r] { return r.Zelle(1, 2, 2) == "Config"; },
                 [&r] {
                     r.Objekt(13, {7});
                     // More than three further reads must be seen, so that at least one of them
                     // was made after the object changed to 7. An unchanged cell alone would not
                     // prove that.
                     const std::size_t n = r.Lesebefehle().size();
                     r.Sobald([&r, n] { return r.Lesebefehle().size() > n + 3; },
                              [&r] { r.W().CloseByUser(); });
                 });
    });
    EXPECT_EQ(r.Zelle(1, 2, 2), "Config");
    // The new state was received and stored although the cell kept its old text.
    EXPECT_EQ(r.Slots().EingangZustand[0], 7);
}

TEST(DravlonLiftTest, OneAnswerUpdatesBothLiftsAndAnEndReachedFromTheOtherEndIsNoStop) {
    DravlonRig r(34);
    r.Verbinde();
    // One byte holds both lifts: lift 0 in bits 2 and 3, lift 1 in bits 0 and 1. Here both are 1,
    // the upper end.
    r.Objekt(sim::kDravlonLiftObject, {1 << 2 | 1});
    // Both flags start at the value that fails, so the test cannot pass if the inner steps never
    // run.
    bool beide = false;
    bool haltGewaehlt = true;
    r.Oeffne([&r, &beide, &haltGewaehlt] {
        r.W().Messwerttabelle[1].ClickCell(3, 0);  // lift 0 only
        const std::string oben = r.P().texte.ZustandText[10];
        r.Sobald([&r, oben] { return r.Zelle(1, 3, 2) == oben; },
                 [&r, &beide, &haltGewaehlt] {
                     // Only lift 0 is ticked, yet both entries must hold 1, since the one answer
                     // carries both lifts.
                     beide = r.Slots().EingangZustand[1] == 1 && r.Slots().EingangZustand[2] == 1;
                     // 2 << 2 is 8: lift 0 now at its lower end, lift 1 at no end. Lift 0 jumps
                     // from one end to the other without a moving state between.
                     r.Objekt(sim::kDravlonLiftObject, {2 << 2});
                     const std::string unten = r.P().texte.ZustandText[11];
                     r.Sobald([&r, unten] { return r.Zelle(1, 3, 2) == unten; },
                              [&r, &haltGewaehlt] {
                                  // One more second of program time, in which a wrongly triggered
                                  // stop would get its chance to show.
                                  r.loop.At(r.Now() + 1000, [&r, &haltGewaehlt] {
                                      // Before the close, whose stop shows the lifts stopped.
                                      haltGewaehlt = r.W().Halt[0].Value();
                                      r.W().CloseByUser();
                                  });
                              });
                 });
    });
    EXPECT_TRUE(beide);
    EXPECT_EQ(r.Zelle(1, 3, 2), r.P().texte.ZustandText[11]);
    EXPECT_EQ(r.Slots().EingangZustand[2], 0);
    EXPECT_FALSE(haltGewaehlt);
    // Only the stop of the close.
    const auto w = r.Moduswoerter();
    // Code 13 stops lift 0. The close sends it once, so a second one would mean the tester had
    // stopped the lift at its end.
    EXPECT_EQ(std::count(w.begin(), w.end(), Wort{64, 13}), 1);
}

TEST(DravlonLiftTest, ALiftReachingItsEndIsStoppedByTheTester) {
    DravlonRig r(34);
    r.Verbinde();
    bool gestoppt = false;
    r.Oeffne([&] {
        r.W().Senken[1].ClickByUser();
        r.Sobald(
            [&] {
                // Code 16 stops lift 1. The machine must also report no lift moving, as a word in
                // the log alone does not show that it took effect.
                return r.Enthaelt({64, 16}) && !r.M().State().outputs.AnyLiftMoving();
            },
            [&] {
                // Asked again because the action also runs when the limit of three travel times
                // passes without the stop.
                gestoppt = r.Enthaelt({64, 16}) && !r.M().State().outputs.AnyLiftMoving();
                r.W().CloseByUser();
            },
            3 * sim::kDravlonLiftTravelMs);
    });
    EXPECT_TRUE(gestoppt);
    EXPECT_TRUE(r.W().Halt[1].Value());
    EXPECT_FALSE(r.W().Senken[1].Value());
    // End 2 is the lower one, matching the motion started with `Senken`; the cell text for it is
    // state text 9 + 2 = 11.
    EXPECT_EQ(r.M().State().outputs.LiftOf(1).end, 2);
    EXPECT_EQ(r.Zelle(1, 4, 2), r.P().texte.ZustandText[11]);
}

// --- the record file --------------------------------------------------------------------------

TEST(DravlonRecordTest, TheBatteryWordIsWrittenWholeAndASignedByteAsItsByte) {
    DravlonRig r(32);
    r.Verbinde();
    // Low byte first: 0x0AA0 is 2720, and the tester shows and records a tenth of it.
    r.Objekt(1, {0xA0, 0x0A});  // 2720 tenths of a volt: 272 V on the CAN route
    // 251 as a signed byte is 251 - 256 = -5. The cell shows the signed value and the record keeps
    // the raw byte.
    r.Objekt(0, {251});
    r.Aufzeichnung().MesswertAufzeichnungAktiv = kWahr;
    // Only the stem of the name: the tester puts the full path back into this same field, which is
    // why it is read again after the run.
    r.Aufzeichnung().MesswertDateiname = "MwDatei";
    r.Oeffne([&r] {
        r.W().Messwerttabelle[0].ClickCell(2, 0);  // slot 0, the battery
        r.W().Messwerttabelle[0].ClickCell(8, 0);  // slot 6, the pedal
        // Six reads with two rows ticked, so that both have had their turn and a line with each
        // value can be in the file.
        r.Sobald([&r] { return r.Lesebefehle().size() >= 6; }, [&r] { r.W().CloseByUser(); });
    });
    const std::string pfad = r.Aufzeichnung().MesswertDateiname;
    ASSERT_EQ(pfad.rfind("C:\\Quorvell\\MwDatei_T21F_", 0), 0u) << pfad;
    // The record's name is a Windows path; the program maps it to the place where the file really
    // lies on the host.
    std::ifstream datei(r.A().HostPfad(pfad), std::ios::binary);
    std::stringstream s;
    s << datei.rdbuf();
    EXPECT_NE(s.str().find(" 257, 3, 272,"), std::string::npos) << s.str();
    EXPECT_NE(s.str().find(" 256, 1, 251,"), std::string::npos) << s.str();
    EXPECT_EQ(r.Zelle(0, 8, 2), "-5.0");
}

// --- the screens ------------------------------------------------------------------------------

struct Maskenfall {
    std::string name;
    int typ;
    int werkzeugTyp;
    // Counts the two rows above the first slot as well: 12 rows hold slots 0 to 9, and 14 hold
    // slots 0 to 11. In the digital table 3 rows hold slot 50 alone, and 10 rows hold slots 50 to
    // 57.
    int analogzeilen;
    int digitalzeilen;
    std::vector<int> unbenutzt;  // rows that exist but cannot be ticked, by slot
    // Frames that are shown, from top to bottom. The order matters, because the test compares the
    // position of each with the one before it.
    std::vector<int> rahmen;
    bool hubmotoren;
    friend void PrintTo(const Maskenfall& f, std::ostream* os) { *os << f.name; }
};

class DravlonScreenTest : public ::testing::TestWithParam<Maskenfall>, public DravlonRig {
public:
    DravlonScreenTest() : DravlonRig(GetParam().typ, GetParam().werkzeugTyp) {}
};

TEST_P(DravlonScreenTest, ShowsTheModelsRowsFramesAndLifts) {
    const Maskenfall& f = GetParam();
    Verbinde();
    Oeffne([&] {
        DravlonTestermode& w = W();
        EXPECT_EQ(w.Messwerttabelle[0].Rows(), f.analogzeilen);
        EXPECT_EQ(w.Messwerttabelle[1].Rows(), f.digitalzeilen);
        for (int i = 0; i < 10; ++i) {
            const bool gezeigt = std::find(f.rahmen.begin(), f.rahmen.end(), i) != f.rahmen.end();
            EXPECT_EQ(w.FrameAntrieb[i].Visible(), gezeigt) << "frame " << i;
        }
        EXPECT_EQ(w.FrameHubmotor[0].Visible(), f.hubmotoren);
        EXPECT_EQ(w.FrameHubmotor[1].Visible(), f.hubmotoren);
        EXPECT_FALSE(w.Abbruch.Visible());
        for (int slot : f.unbenutzt) {
            const bool digital = slot >= tester::kErsterDigitalSlot;
            // A slot's row is its number plus 2 in the analog table and minus 48 in the digital
            // one, so slot 51 is row 3. The click must neither tick the row nor find a name in it.
            w.Messwerttabelle[digital ? 1 : 0].ClickCell(digital ? slot - 48 : slot + 2, 0);
            EXPECT_EQ(Slots().MesswertAktiv[static_cast<std::size_t>(slot)], kFalsch) << slot;
            EXPECT_EQ(Zelle(digital ? 1 : 0, digital ? slot - 48 : slot + 2, 1), "") << slot;
        }
        // Every shown frame lies below the one before it.
        for (std::size_t k = 1; k < f.rahmen.size(); ++k)
            EXPECT_GT(w.FrameAntrieb[f.rahmen[k]].Top(), w.FrameAntrieb[f.rahmen[k - 1]].Top());
        w.CloseByUser();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Models, DravlonScreenTest,
    ::testing::Values(
        Maskenfall{"T13F", 30, 30, 12, 3, {}, {0, 1, 3, 4}, false},
        Maskenfall{"T17F", 32, 32, 14, 4, {4, 5, 51}, {0, 1, 2, 3, 4, 6}, false},
        Maskenfall{
            "T19K", 32, 33, 14, 10, {4, 5, 8, 9, 10, 11, 51, 52, 53, 57}, {0, 1, 8, 9}, false},
        Maskenfall{"T21F", 34, 34, 14, 5, {}, {0, 1, 2, 3, 4}, true},
        Maskenfall{"T310F", 35, 35, 14, 5, {}, {0, 1, 2, 3, 4}, true}),
    testsupport::FallName());

TEST(DravlonScreenTextTest, TypeThirtyShowsThePedalInRowSixWithTextSix) {
    DravlonRig r(30);
    r.Verbinde();
    r.Oeffne([&r] {
        // Without this check two empty texts would count as equal and the next line would prove
        // nothing.
        EXPECT_FALSE(r.P().texte.MesswertName[6].empty());
        // Row 6 is slot 4 and would take text 4 by its slot; on this model the pedal stands there
        // with text 6.
        EXPECT_EQ(r.Zelle(0, 6, 1), r.P().texte.MesswertName[6]);
        EXPECT_EQ(r.Zelle(0, 6, 6), r.P().texte.MesswertEinheit[6]);
        EXPECT_EQ(r.Zelle(0, 11, 1), r.P().texte.MesswertName[11]);
        EXPECT_EQ(r.Zelle(1, 0, 1), r.P().texte.TabellenKopf[11]);
        EXPECT_EQ(r.W().AntriebOnOff[3].Caption(), r.P().texte.AntriebText[3]);
        EXPECT_EQ(r.W().OptionEin[4].Caption(), r.P().texte.ZustandText[4]);
        r.W().CloseByUser();
    });
}

TEST(DravlonScreenTextTest, TypeThirtyTwoStacksTheBallValveBelowTheWaterPump) {
    DravlonRig r(32);
    r.Verbinde();
    r.Oeffne([&r] {
        const auto& f = r.W().FrameAntrieb;
        EXPECT_EQ(f[3].Top(), f[2].Top() + 500);
        EXPECT_EQ(f[4].Top(), f[3].Top() + 500);
        // Frame 5 is not shown on this model but its place stays free, so frame 6 lies two steps
        // of 500 below frame 4.
        EXPECT_EQ(f[6].Top(), f[4].Top() + 1000);
        r.W().CloseByUser();
    });
}

// --- the stop of a run ------------------------------------------------------------------------

struct Stoppfall {
    std::string name;
    int typ;
    // The way the run is ended. It is called inside the tester's loop and has to close the window
    // in the end, or the test would only stop at the time budget.
    std::function<void(DravlonRig&)> tat;
    friend void PrintTo(const Stoppfall& f, std::ostream* os) { *os << f.name; }
};

class DravlonStopTest : public ::testing::TestWithParam<Stoppfall>, public DravlonRig {
public:
    DravlonStopTest() : DravlonRig(GetParam().typ) {}
};

TEST_P(DravlonStopTest, DrivesAndLiftsStopAndTheModeWordIsNormalBeforeTheLinkEnds) {
    // Of the types used here only 34 has lifts.
    const bool hub = GetParam().typ == 34;
    Verbinde();
    Oeffne([&] {
        NachDemStart([&] {
            W().OptionEin[1].ClickByUser();
            if (hub) W().Heben[0].ClickByUser();
            Sobald(
                [&] {
                    // Waits until the machine has heard the drive and, where there is one, the
                    // lift, so that the stop has something running to stop.
                    return Enthaelt({64, 3}) && (!hub || Enthaelt({64, 11}));
                },
                [&] { GetParam().tat(*this); });
        });
    });
    // The end of the log in order: all off, then the stop of each lift, 13 and 16, then the normal
    // mode word 0, 0.
    std::vector<Wort> erwartet{{64, 100}};
    if (hub) erwartet.insert(erwartet.end(), {{64, 13}, {64, 16}});
    erwartet.push_back({0, 0});
    const std::vector<Wort> w = Moduswoerter();
    ASSERT_GE(w.size(), erwartet.size());
    // Only the tail is compared, as the number of words sent before the stop is of no interest
    // here.
    EXPECT_EQ(std::vector<Wort>(w.end() - static_cast<long>(erwartet.size()), w.end()), erwartet);
    EXPECT_FALSE(M().State().outputs.AnyDriveOn());
    EXPECT_FALSE(M().State().outputs.AnyLiftMoving());
    // The test mode has to be off as well; drives and lifts at rest alone would leave the machine
    // in the tester's mode.
    EXPECT_FALSE(M().State().outputs.testMode);
}

// The close's stop goes out at the run's fast tick: every code reaches the machine well before
// a lift that was just started could reach its end switch.
TEST(DravlonStopPaceTest, TheStopReachesTheMachineBeforeTheLiftReachesItsEnd) {
    DravlonRig r(34);
    r.Verbinde();
    std::int64_t zu = 0;
    r.Oeffne([&r, &zu] {
        r.NachDemStart([&r, &zu] {
            r.W().OptionEin[1].ClickByUser();
            r.W().Heben[0].ClickByUser();
            r.Sobald([&r] { return r.Enthaelt({64, 11}); },
                     [&r, &zu] {
                         // Taken just before the close, so that only words of the stop count from
                         // here on.
                         zu = r.Now();
                         r.W().CloseByUser();
                     });
        });
    });
    // Still 0 if the steps inside the loop were never reached, and then every word of the run
    // would be counted below.
    ASSERT_GT(zu, 0);
    const std::vector<std::int64_t> t = r.ModuswortZeitenAb(zu);
    // All off, both lifts stopped, the leave.
    ASSERT_EQ(t.size(), 4u);
    // Four words at the main window's usual interval of 500 ms would take at least three
    // intervals, 1500 ms, so this holds only at the faster tick.
    EXPECT_LT(t.back() - zu, 500);
    // End 0 means neither end switch: the lift was halted on its way.
    EXPECT_EQ(r.M().State().outputs.LiftOf(0).end, 0);
    EXPECT_FALSE(r.M().State().outputs.AnyLiftMoving());
    // The fast tick must not outlive the tester: the main window's poll timer is back at its usual
    // interval.
    EXPECT_EQ(r.Haupt().Timer2.Interval(), 500);
}

// The stop halted the lifts: at the next opening their options show them standing, and the
// motion that ran before is a change that sends its code again.
TEST(DravlonStopPaceTest, AtTheReopenTheLiftsShowStoppedAndTheLastMotionSendsAgain) {
    DravlonRig r(34);
    r.Verbinde();
    r.Oeffne([&r] {
        r.NachDemStart([&r] {
            r.W().Senken[0].ClickByUser();
            r.W().Heben[1].ClickByUser();
            // Both motions must have reached the machine before the close, since the test is about
            // the stop of lifts that really ran.
            r.Sobald([&r] { return r.Enthaelt({64, 12}) && r.Enthaelt({64, 14}); },
                     [&r] { r.W().CloseByUser(); });
        });
    });
    ASSERT_TRUE(r.Enthaelt({64, 16}));
    for (int l : {0, 1}) {
        EXPECT_TRUE(r.W().Halt[l].Value()) << l;
        EXPECT_FALSE(r.W().Heben[l].Value()) << l;
        EXPECT_FALSE(r.W().Senken[l].Value()) << l;
    }
    // Without this the words of the first run would satisfy both the wait for the start and the
    // search for code 12 in the second run.
    r.M().ClearLogs();
    r.Oeffne([&r] {
        EXPECT_TRUE(r.W().Halt[0].Value());
        EXPECT_FALSE(r.W().Senken[0].Value());
        r.NachDemStart([&r] {
            // The same motion as before the close. Had the option still shown it as chosen, the
            // click would change nothing and no code would go out.
            r.W().Senken[0].ClickByUser();
            r.Sobald([&r] { return r.Enthaelt({64, 12}); }, [&r] { r.W().CloseByUser(); });
        });
    });
    EXPECT_TRUE(r.Enthaelt({64, 12}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DravlonStopTest,
    ::testing::Values(Stoppfall{"T17F close box", 32, [](DravlonRig& r) { r.W().CloseByUser(); }},
                      Stoppfall{"T21F close box", 34, [](DravlonRig& r) { r.W().CloseByUser(); }},
                      Stoppfall{"T21F main window close", 34,
                                [](DravlonRig& r) { r.Haupt().CloseByUser(); }},
                      Stoppfall{"T17F disconnect click", 32,
                                [](DravlonRig& r) { r.Haupt().DisplayComputer[0].ClickByUser(); }},
                      Stoppfall{"T21F disconnect click", 34,
                                [](DravlonRig& r) { r.Haupt().DisplayComputer[0].ClickByUser(); }},
                      // The family bar waits for the line the run holds, then the close.
                      Stoppfall{"T21F family scroll bar held off, then close box", 34,
                                [](DravlonRig& r) {
                                    // The bar must spring back to this value, and the tester must
                                    // stay open. The refused change does not end the run, so the
                                    // close box has to.
                                    const int vorher = r.Haupt().VScroll.Value();
                                    r.Haupt().VScroll.SetValue(0);
                                    EXPECT_EQ(r.Haupt().VScroll.Value(), vorher);
                                    EXPECT_TRUE(r.W().Visible());
                                    r.W().CloseByUser();
                                }}),
    testsupport::FallName());

}  // namespace
}  // namespace testertest
