// The STM32 head-module tester against a simulated head machine at byte level on the virtual
// clock: the equipment read before polling, the frames it hides, values and inputs of ticked
// rows, output and lift writes in order, the all-off click inside the running loop, and the stop
// (all-off at 1100 of the head, then 230).
#include "tester/frm_m_kopf_stm32_tester.h"

#include <gtest/gtest.h>

#include "tester/frm_m_kopf_stm32_tester_t470k.h"
#include "tester/outputs_left_on.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "comm/command_codes.h"
#include "comm/engine.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_meldung.h"
#include "shell/frm_service.h"
#include "sim/family.h"
#include "sim/machine_state.h"
#include "state/programm.h"
#include "tester/recording_settings.h"
#include "tester/slot_table.h"
#include "tester/tester_windows.h"
#include "tests/support/case_names.h"
#include "tests/support/program_rig.h"
#include "ui/loop.h"

namespace {

using state::kFalsch;
using state::kWahr;
using tester::M_KopfSTM32_Tester;

constexpr std::uint8_t kSchreiben16 = 11;
constexpr std::uint8_t kLesen16 = 5;
constexpr std::uint8_t kLesen8 = 7;
constexpr std::uint8_t kHallo = 230;

// A write the machine heard: node, address, data.
using Schreiben = std::tuple<int, int, std::vector<int>>;

class KopfTesterRig : public testsupport::ProgrammRig {
public:
    explicit KopfTesterRig(int typ)
        : ProgrammRig(sim::Family::Stm32Head, typ, tester::TesterFensterRegistrieren,
                      testsupport::Leitungen::BeideBibliotheken) {}

    M_KopfSTM32_Tester& W() { return A().Fenster<M_KopfSTM32_Tester>(); }
    tester::Slottabelle& Slots() { return A().Zustand<tester::Slottabelle>(); }
    bool Laeuft() { return A().Erstellt<M_KopfSTM32_Tester>() && W().SchleifeLaeuft(); }

    void Verbinden() { KopfSeriellVerbinden(); }
    // The head reports this equipment block at 1040 instead of the one its modules give.
    void Ausstattung(std::array<std::uint8_t, 40> block) {
        const platform::Bytes inhalt(block.begin(), block.end());
        M().Module(1).ShowLiveBlock(true, 1040, inhalt.size(), [inhalt] { return inhalt; });
    }
    sim::Stm32HeadTesterState& Kopf() { return *M().State().headTester; }
    // Opens the tester through the tester menu (235 first); `dann` runs inside its loop.
    void Oeffnen(std::function<void()> dann) {
        M().ClearLogs();
        loop.When([this] { return Laeuft(); }, std::move(dann));
        try {
            Haupt().mnuTestermode.ClickByUser();
        } catch (const ui::ExitRequested&) {
        }
    }
    // Runs `dann` once `bedingung` holds, or after 15 s of program time at the latest.
    void Sobald(std::function<bool()> bedingung, std::function<void()> dann) {
        const std::int64_t bis = Now() + 15000;
        loop.When([this, bedingung, bis] { return bedingung() || Now() >= bis; }, std::move(dann));
    }
    std::vector<Schreiben> Schreibvorgaenge() const {
        std::vector<Schreiben> w;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command != kSchreiben16 || r.data.size() < 4) continue;
            w.emplace_back(r.data[0], r.data[1] | r.data[2] << 8,
                           std::vector<int>(r.data.begin() + 4, r.data.end()));
        }
        return w;
    }
    // Reads as (command, node, address).
    std::vector<std::tuple<int, int, int>> Lesungen() const {
        std::vector<std::tuple<int, int, int>> a;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command == kLesen16 && r.data.size() >= 4)
                a.emplace_back(kLesen16, r.data[0], r.data[1] | r.data[2] << 8);
            if (r.command == kLesen8 && r.data.size() >= 3)
                a.emplace_back(kLesen8, r.data[0], r.data[1]);
        }
        return a;
    }
    // Index of the first request with `command` in the log; -1 none.
    int Erste(std::uint8_t command) const {
        const auto& r = maschine.maschine.Requests();
        for (std::size_t i = 0; i < r.size(); ++i)
            if (r[i].command == command) return static_cast<int>(i);
        return -1;
    }
    int Letzte(std::uint8_t command) const {
        const auto& r = maschine.maschine.Requests();
        for (std::size_t i = r.size(); i-- > 0;)
            if (r[i].command == command) return static_cast<int>(i);
        return -1;
    }
    std::string Zelle(int tabelle, int zeile, int spalte) {
        return W().Messwerttabelle[tabelle].TextMatrix(zeile, spalte);
    }
    // The commands after the last hello, the engine's status poll left out.
    std::vector<int> NachDemHallo() const {
        std::vector<int> b;
        const auto& r = maschine.maschine.Requests();
        for (std::size_t i = static_cast<std::size_t>(Letzte(kHallo) + 1); i < r.size(); ++i)
            if (r[i].command != comm::KommandoStatusAbfrage) b.push_back(r[i].command);
        return b;
    }
};

class HeadTesterTest : public ::testing::Test, public KopfTesterRig {
protected:
    HeadTesterTest() : KopfTesterRig(100) {}
};

class BatteryHeadTesterTest : public ::testing::Test, public KopfTesterRig {
protected:
    BatteryHeadTesterTest() : KopfTesterRig(102) {}
};

constexpr std::array<std::uint8_t, 40> VollAusgestattet() {
    std::array<std::uint8_t, 40> b{};
    b[0] = 0xFF;
    b[1] = 0x7F;
    b[2] = 0x03;
    return b;
}

TEST_F(HeadTesterTest, TheEquipmentIsReadBeforePollingAndHidesWhatTheMachineLacks) {
    Verbinden();
    std::array<std::uint8_t, 40> b{};
    b[0] = 0x0F;  // lifts 0..3, no outputs 2..5
    b[5] = 1;     // output 0 on
    b[19] = 2;    // lift 0 down
    b[20] = 3;    // lift 1: stopped
    Ausstattung(b);
    Oeffnen([this] {
        W().Messwerttabelle[0].ClickCell(2, 0);  // slot 0
        Sobald([this] { return Lesungen().size() >= 2; }, [this] { W().CloseByUser(); });
    });
    const auto l = Lesungen();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], std::make_tuple(int(kLesen16), 1, 1040));
    EXPECT_EQ(l[1], std::make_tuple(int(kLesen8), 3, 108));
    EXPECT_EQ(P().maschine.KopfUntertyp, 3);
    // The frames: outputs 0 and 1 (combustion head), 2..12 as the bits say, lifts 0..3.
    EXPECT_TRUE(W().FrameAntrieb[0].Visible());
    EXPECT_TRUE(W().FrameAntrieb[1].Visible());
    for (int k = 2; k <= 12; ++k) EXPECT_FALSE(W().FrameAntrieb[k].Visible()) << k;
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(W().FrameHubmotor[k].Visible()) << k;
    EXPECT_FALSE(W().FrameHubmotor[4].Visible());
    EXPECT_FALSE(W().HauptrahmenAntriebe[2].Visible());
    EXPECT_TRUE(W().OptionEin[0].Value());
    EXPECT_TRUE(W().OptionAus[1].Value());
    EXPECT_TRUE(W().Senken[0].Value());
    EXPECT_TRUE(W().Halt[1].Value());
    EXPECT_EQ(Slots().MesswertUnbenutzt[24], kWahr);
    EXPECT_EQ(Slots().MesswertUnbenutzt[53], kWahr);
    EXPECT_EQ(Slots().MesswertUnbenutzt[10], kFalsch);
}

TEST_F(HeadTesterTest, TickedRowsShowTheirValuesAndInputs) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    Kopf().moduleValues[{3, 104}] = 0xFF9C;  // slot 1, signed word -100, divisor 10
    Kopf().moduleValues[{3, 115}] = 200;     // slot 27, signed byte
    platform::Bytes eingaenge(20, 0);
    eingaenge[0] = 42;  // row 0: the number
    eingaenge[12] = 5;  // row 12: "Config"
    Kopf().digital = eingaenge;
    Oeffnen([this] {
        W().Messwerttabelle[0].ClickCell(3, 0);   // slot 1
        W().Messwerttabelle[0].ClickCell(29, 0);  // slot 27
        W().Messwerttabelle[1].ClickCell(2, 0);   // input row 0
        W().Messwerttabelle[1].ClickCell(14, 0);  // input row 12
        Sobald([this] { return Zelle(1, 14, 2) == "Config" && !Zelle(0, 29, 2).empty(); },
               [this] { W().CloseByUser(); });
    });
    EXPECT_EQ(Zelle(0, 3, 2), "-10.0");
    EXPECT_EQ(Zelle(0, 29, 2), "-56.0");
    EXPECT_EQ(Zelle(1, 2, 2), " 42");
    EXPECT_EQ(Zelle(1, 14, 2), "Config");
}

TEST_F(BatteryHeadTesterTest, OutputClicksWriteTheirCodesInOrderAndLockTheFramesUntilSent) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    bool gesperrt = false;
    bool wait = false;
    Oeffnen([&] {
        W().OptionEin[7].ClickByUser();
        gesperrt = !W().FrameAntrieb[2].Enabled() && !W().FrameHubmotor[0].Enabled();
        wait = W().Status.Visible() && W().Status.Caption() == "Wait";
        Sobald([&] { return W().FrameAntrieb[2].Enabled(); },
               [&] {
                   W().OptionEin[11].ClickByUser();
                   Sobald([&] { return W().FrameAntrieb[2].Enabled(); },
                          [&] {
                              W().Heben[4].ClickByUser();
                              Sobald([&] { return W().FrameAntrieb[2].Enabled(); },
                                     [&] {
                                         W().Heben[4].SetValue(false);
                                         W().Heben[4].ClickByUser();
                                         Sobald([&] { return W().FrameAntrieb[2].Enabled(); },
                                                [&] { W().CloseByUser(); });
                                     });
                          });
               });
    });
    EXPECT_TRUE(gesperrt);
    EXPECT_TRUE(wait);
    EXPECT_EQ(P().maschine.KopfUntertyp, 2);
    const std::vector<Schreiben> erwartet{
        {4, 2, {0, 19}},   {4, 2, {0, 13}}, {4, 2, {0, 15}}, {4, 2, {0, 17}},  // output 7 on
        {4, 2, {0, 23}},   {4, 2, {0, 25}},                                    // output 11 on
        {4, 2, {0, 7}},    {4, 2, {0, 31}},                                    // lift 4 up
        {4, 2, {0, 31}},                                                       // up again
        {1, 1100, {0, 0}},                                                     // the stop
    };
    EXPECT_EQ(Schreibvorgaenge(), erwartet);
    EXPECT_TRUE(W().OptionAus[8].Value());
    EXPECT_TRUE(W().OptionAus[10].Value());
    EXPECT_GT(Letzte(kHallo), Letzte(kSchreiben16));
}

struct Ausgang10Fall {
    const char* name;
    std::uint8_t ausstattungByte1;  // bit 4: output 10 present
    std::uint8_t digitalByte1;      // what the digital block brings at the same place
    std::vector<Schreiben> ledTest;
    friend void PrintTo(const Ausgang10Fall& f, std::ostream* os) { *os << f.name; }
};

class HeadTesterOutput10Test : public ::testing::TestWithParam<Ausgang10Fall>,
                               public KopfTesterRig {
protected:
    HeadTesterOutput10Test() : KopfTesterRig(100) {}
};

// Output 7 on after the digital block has been polled: whether output 10's off code follows is
// the machine's equipment, not whatever the last 16-bit read left in the head's block.
TEST_P(HeadTesterOutput10Test, TheLedTestAsksTheEquipmentNotTheLastBlockRead) {
    const Ausgang10Fall& f = GetParam();
    Verbinden();
    std::array<std::uint8_t, 40> b = VollAusgestattet();
    b[1] = f.ausstattungByte1;
    Ausstattung(b);
    platform::Bytes eingaenge(20, 0);
    eingaenge[1] = f.digitalByte1;
    Kopf().digital = eingaenge;
    const auto digitalGelesen = [this] {
        int n = 0;
        for (const auto& l : Lesungen()) n += std::get<2>(l) == 1020;
        return n;
    };
    Oeffnen([&] {
        W().Messwerttabelle[1].ClickCell(2, 0);  // input row 0: the digital block
        Sobald([&] { return digitalGelesen() >= 2 && P().postfach.Kommando == 0; },
               [&] {
                   W().OptionEin[7].ClickByUser();
                   Sobald([&] { return W().FrameAntrieb[7].Enabled(); },
                          [&] { W().CloseByUser(); });
               });
    });
    ASSERT_GE(digitalGelesen(), 2);
    std::vector<Schreiben> erwartet = f.ledTest;
    erwartet.emplace_back(1, 1100, std::vector<int>{0, 0});  // the stop
    EXPECT_EQ(Schreibvorgaenge(), erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Equipment, HeadTesterOutput10Test,
    ::testing::Values(
        Ausgang10Fall{"with output 10 the block reads without",
                      0x7F,
                      0x00,
                      {{4, 2, {0, 19}}, {4, 2, {0, 13}}, {4, 2, {0, 15}}, {4, 2, {0, 17}}}},
        Ausgang10Fall{"without output 10 the block reads with",
                      0x2F,
                      0x10,
                      {{4, 2, {0, 19}}, {4, 2, {0, 13}}, {4, 2, {0, 15}}}}),
    testsupport::FallName());

TEST_F(HeadTesterTest, TheAllOffClickWaitsForTheReadInFlightReReadsAndRestartsInTheLoop) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    std::size_t vorher = 0;
    Oeffnen([&] {
        W().Messwerttabelle[0].ClickCell(2, 0);
        Sobald([&] { return P().postfach.Kommando == 7; },
               [&] {
                   vorher = M().Requests().size();
                   W().OneOptionButton[0].ClickByUser();
                   Sobald([&] { return Lesungen().size() >= 6; }, [&] { W().CloseByUser(); });
               });
    });
    ASSERT_GT(vorher, 0u);
    EXPECT_EQ(W().HoechsteSchleifentiefe(), 1);
    const auto& r = M().Requests();
    // After the click: the read in flight ends, then the all-off, then 1040 again, then polling.
    std::vector<std::pair<int, int>> danach;
    for (std::size_t i = vorher; i < r.size(); ++i) {
        if (r[i].command == kSchreiben16 && r[i].data.size() >= 3)
            danach.emplace_back(11, r[i].data[1] | r[i].data[2] << 8);
        if (r[i].command == kLesen16 && r[i].data.size() >= 3)
            danach.emplace_back(5, r[i].data[1] | r[i].data[2] << 8);
        if (r[i].command == kLesen8 && r[i].data.size() >= 2) danach.emplace_back(7, r[i].data[1]);
    }
    ASSERT_GE(danach.size(), 4u);
    EXPECT_EQ(danach[0], std::make_pair(7, 108));
    EXPECT_EQ(danach[1], std::make_pair(11, 1100));
    EXPECT_EQ(danach[2], std::make_pair(5, 1040));
    EXPECT_EQ(danach[3], std::make_pair(7, 108));
}

// The all-off posts from its own click. Under the equipment read that opens a run it would post
// once that read is answered but before the read's wait took the answer: the read then counts as
// lost and the link drops. So the all-off takes no click while the read runs; clicked as soon as
// it can be, it writes after the read, and the link holds.
TEST_F(HeadTesterTest, TheAllOffTakesNoClickUnderTheEquipmentReadAndTheLinkHolds) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    M().ClearLogs();
    bool unterDerLesung = false;
    bool danach = false;
    loop.When(
        [&] {
            return A().Erstellt<M_KopfSTM32_Tester>() && W().Visible() &&
                   P().postfach.Kommando == kLesen16;
        },
        [&] {
            Sobald([&] { return Lesungen().size() >= 4; }, [&] { W().CloseByUser(); });
            unterDerLesung = W().OneOptionButton[0].Reachable();
            // A person clicks it wherever it can be clicked.
            if (unterDerLesung) W().OneOptionButton[0].ClickByUser();
            Sobald([&] { return W().OneOptionButton[0].Reachable() && Laeuft(); },
                   [&] {
                       danach = true;
                       W().OneOptionButton[0].ClickByUser();
                   });
        });
    try {
        Haupt().mnuTestermode.ClickByUser();
    } catch (const ui::ExitRequested&) {
    }
    loop.WaitFor(3000);
    EXPECT_FALSE(unterDerLesung) << "the all-off takes a click under the equipment read";
    EXPECT_TRUE(danach) << "the all-off stays locked after the read";
    EXPECT_EQ(P().verbindung.Online, 1);
    EXPECT_NE(P().postfach.KommFehler, 107);
    // The opening's read, the all-off of the click after it and its read again; the close's
    // all-off last, then the leave.
    const auto w = Schreibvorgaenge();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], Schreiben(1, 1100, {0, 0}));
    EXPECT_EQ(w[1], Schreiben(1, 1100, {0, 0}));
    const auto l = Lesungen();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], std::make_tuple(int(kLesen16), 1, 1040));
    EXPECT_LT(Erste(kLesen16), Erste(kSchreiben16));
    EXPECT_GT(Letzte(kHallo), Letzte(kSchreiben16));
}

TEST_F(HeadTesterTest, ClosingWritesTheAllOffThenLeavesTestMode) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    Oeffnen([this] { W().CloseByUser(); });
    const std::vector<Schreiben> w = Schreibvorgaenge();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], Schreiben(1, 1100, {0, 0}));
    ASSERT_GE(Letzte(kHallo), 0);
    EXPECT_GT(Letzte(kHallo), Letzte(kSchreiben16));
    EXPECT_FALSE(W().Visible());
}

// Record lines carry the read address, the value type and the raw value: the head's block byte
// 20 alone for slot 24, a word with its high byte, a digital answer as type 0 with both bytes.
TEST_F(HeadTesterTest, RecordLinesTakeTheAddressTheTypeAndTheRawValue) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    Kopf().analog[20] = 7;
    platform::Bytes eingaenge(20, 0);
    eingaenge[0] = 7;
    eingaenge[1] = 9;
    Kopf().digital = eingaenge;
    Kopf().moduleValues[{3, 104}] = 10000;
    auto& aufzeichnung = A().Zustand<tester::Messwertaufzeichnung>();
    aufzeichnung.MesswertAufzeichnungAktiv = kWahr;
    aufzeichnung.MesswertDateiname = "MwDatei";
    Oeffnen([this] {
        W().Messwerttabelle[0].ClickCell(3, 0);   // slot 1
        W().Messwerttabelle[0].ClickCell(26, 0);  // slot 24
        W().Messwerttabelle[1].ClickCell(2, 0);   // input row 0
        Sobald([this] { return Lesungen().size() >= 8; }, [this] { W().CloseByUser(); });
    });
    std::ifstream datei(A().HostPfad(aufzeichnung.MesswertDateiname), std::ios::binary);
    std::stringstream inhalt;
    inhalt << datei.rdbuf();
    const std::string text = inhalt.str();
    EXPECT_NE(text.find(" 1000, 0, 7,"), std::string::npos) << text;
    EXPECT_NE(text.find(" 104, 2, 10000,"), std::string::npos) << text;
    EXPECT_NE(text.find(" 1020, 0, 2311,"), std::string::npos) << text;
    EXPECT_EQ(Zelle(0, 26, 2), " 7.0");
}

struct HubStoppFall {
    const char* name;
    std::array<std::uint8_t, 4> e5bis8;
    std::array<bool, 4> vorher;  // Hub4Hebt, Hub4Senkt, Hub5Hebt, Hub5Senkt
    std::array<bool, 4> nachher;
};

// The lift-stop rule after a digital answer: which direction flags the inputs end, and the lift
// then shows stopped.
TEST_F(HeadTesterTest, TheLiftInputsStopTheLiftsTheyReport) {
    const HubStoppFall faelle[] = {
        {"no release stops both", {0, 0, 2, 0}, {true, false, false, true}, {}},
        {"a lower end stops the lowering", {1, 0, 0, 1}, {false, true, false, true}, {}},
        {"lift 5 at its top",
         {0, 0, 3, 1},
         {true, false, true, false},
         {true, false, false, false}},
        {"lift 5 up and reporting 1", {0, 0, 1, 1}, {false, false, true, false}, {}},
        {"lift 5 down reading 0", {0, 0, 0, 1}, {false, false, false, true}, {}},
        {"nothing ends a move",
         {0, 0, 2, 1},
         {false, true, true, false},
         {false, true, true, false}},
    };
    A().Start();
    Haupt().mnuofflinemode.ClickByUser();
    P().maschine.Steuerungsfamilie = 5;
    P().maschine.Maschinentyp = 100;
    P().maschine.KopfUntertyp = 3;
    loop.When([this] { return Laeuft(); },
              [&] {
                  for (const HubStoppFall& f : faelle) {
                      SCOPED_TRACE(f.name);
                      M_KopfSTM32_Tester& w = W();
                      std::array<state::VbBool*, 4> flags{&w.Hub4Hebt, &w.Hub4Senkt, &w.Hub5Hebt,
                                                          &w.Hub5Senkt};
                      w.KlickSperre = kWahr;
                      for (int k : {4, 5}) w.Heben[k].SetValue(true);
                      w.KlickSperre = kFalsch;
                      for (std::size_t i = 0; i < 4; ++i) *flags[i] = f.vorher[i] ? kWahr : kFalsch;
                      for (std::size_t i = 0; i < 4; ++i)
                          Slots().EingangZustand[5 + i] = f.e5bis8[i];
                      w.HubStoppRegel();
                      for (std::size_t i = 0; i < 4; ++i)
                          EXPECT_EQ(*flags[i] == kWahr, f.nachher[i]) << i;
                      // A lift whose flag went shows stopped; one still moving keeps its option.
                      const bool hub4Gestoppt =
                          (f.vorher[0] || f.vorher[1]) && !f.nachher[0] && !f.nachher[1];
                      const bool hub5Gestoppt =
                          (f.vorher[2] || f.vorher[3]) && !f.nachher[2] && !f.nachher[3];
                      EXPECT_EQ(w.Halt[4].Value(), hub4Gestoppt);
                      EXPECT_EQ(w.Halt[5].Value(), hub5Gestoppt || f.e5bis8[2] == 3);
                  }
                  W().CloseByUser();
              });
    W().Show();
    EXPECT_TRUE(M().Requests().empty());
}

// On the second library's route the library learns the head's parameter list, the presence bits
// come from the head's bytes 5..7, and outputs 8..10 show on.
TEST_F(HeadTesterTest, OnTheSecondLibrarysRouteTheEquipmentComesFromTheHeadsParameters) {
    // The window follows the wish alone; the bytes take the serial route here.
    Verbinden();
    P().verbindung.QtrvGewuenscht = kWahr;
    M().Module(1).Write16(5, {0xFF, 0x7F, 0x03, 9, 9, 9});
    qtrv.Log().Clear();
    Oeffnen([this] { W().CloseByUser(); });
    const auto leeren = qtrv.Log().Named("QTRV_Dll_ClearParameterIndex");
    const auto erweitern = qtrv.Log().Named("QTRV_Dll_ExtendParameterIndex");
    ASSERT_EQ(leeren.size(), 1u);
    ASSERT_EQ(erweitern.size(), 1u);
    const std::string pfad = P().pfade.SprachPfad + P().sprache.SprachOrdner +
                             "Parameterlisten\\Modul_STM32\\"
                             "Systemparameter_KopfCpuSTM32_MFM_Bat.txt@";
    ASSERT_EQ(erweitern[0].args.size(), 2u);
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(erweitern[0].args[0]),
              std::vector<std::uint8_t>(pfad.begin(), pfad.end()));
    EXPECT_EQ(std::get<std::int64_t>(erweitern[0].args[1]), 1);
    const auto l = Lesungen();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], std::make_tuple(int(kLesen16), 1, 5));
    const auto& r = M().Requests();
    const auto lesen = std::ranges::find_if(r, [](const auto& q) { return q.command == kLesen16; });
    ASSERT_NE(lesen, r.end());
    EXPECT_EQ(lesen->data[3], 6);
    for (int k : {8, 9, 10}) EXPECT_TRUE(W().OptionEin[k].Value()) << k;
    for (int k : {2, 7, 11}) EXPECT_TRUE(W().OptionAus[k].Value()) << k;
    EXPECT_TRUE(W().Halt[4].Value());
}

// On the second library's route the equipment read holds the line from its post to its answer
// taken, as the serial route's does, in the tester's name.
TEST_F(HeadTesterTest, OnTheSecondLibrarysRouteTheEquipmentReadHoldsTheLine) {
    Verbinden();
    P().verbindung.QtrvGewuenscht = kWahr;
    std::vector<std::pair<bool, const ui::Form*>> waehrendDerLesung;
    loop.When(
        [this] { return P().postfach.Kommando == kLesen16 && P().postfach.LeseAdresse == 5; },
        [&] {
            waehrendDerLesung.emplace_back(P().postfach.Beschaeftigt == kWahr,
                                           P().postfach.BeschaeftigtVon);
        });
    Oeffnen([this] { W().CloseByUser(); });
    ASSERT_EQ(waehrendDerLesung.size(), 1u) << "the equipment read went out once";
    EXPECT_TRUE(waehrendDerLesung[0].first);
    EXPECT_EQ(waehrendDerLesung[0].second, &W());
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
}

// Activated again while the engine's status poll is in the mailbox, the tester's equipment read
// on the second library's route waits for it; closed meanwhile, the read is never posted: the
// close's all-off and leave are the last that go out.
TEST_F(HeadTesterTest, OnTheSecondLibrarysRouteAWindowClosedBeforeTheEquipmentReadPostsNothing) {
    Verbinden();
    P().verbindung.QtrvGewuenscht = kWahr;
    std::size_t erweiterungen = 0;
    bool geschlossen = false;
    const auto erweitert = [this] {
        return qtrv.Log().Named("QTRV_Dll_ExtendParameterIndex").size();
    };
    Oeffnen([&] {
        erweiterungen = erweitert();
        loop.When([&] { return P().postfach.Kommando == comm::KommandoKeins; },
                  [&] {
                      // The engine's poll waits in the mailbox as the window comes back.
                      P().postfach.Kommando = comm::KommandoStatusAbfrage;
                      Haupt().SetFocus();
                      W().SetFocus();
                  });
        loop.When([&] { return erweitert() > erweiterungen; },
                  [&] {
                      geschlossen = true;
                      W().CloseByUser();
                  });
    });
    loop.WaitUntil([&] { return geschlossen && P().postfach.Kommando == comm::KommandoKeins; });
    loop.WaitFor(2000);
    ASSERT_TRUE(geschlossen) << "the activation did not reach the equipment read";
    EXPECT_FALSE(W().Visible());
    EXPECT_EQ(Schreibvorgaenge().back(), Schreiben(1, 1100, {0, 0}));
    EXPECT_EQ(NachDemHallo(), std::vector<int>{}) << "a request went out after the leave";
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
}

// A list path with no code-page form is not handed to the library at all.
TEST_F(HeadTesterTest, AListPathWithoutACodePageFormIsNotHandedOver) {
    Verbinden();
    P().verbindung.QtrvGewuenscht = kWahr;
    // The language folder under a CJK name, which no code page of the library holds.
    const std::string ordner = P().sprache.SprachOrdner.substr(0, P().sprache.SprachOrdner.size() - 1);
    const std::filesystem::path quelle = home.path() / "drive_c/Quorvell/Zorvik_Service/language" / ordner;
    const std::filesystem::path ziel = home.path() / "drive_c/Quorvell/\xE4\xB8\xAD" / ordner;
    std::filesystem::create_directories(ziel);
    std::filesystem::copy(quelle, ziel, std::filesystem::copy_options::recursive);
    P().pfade.SprachPfad = "C:\\Quorvell\\\xE4\xB8\xAD\\";
    qtrv.Log().Clear();
    Oeffnen([this] { W().CloseByUser(); });
    EXPECT_EQ(qtrv.Log().Named("QTRV_Dll_ClearParameterIndex").size(), 1u);
    EXPECT_TRUE(qtrv.Log().Named("QTRV_Dll_ExtendParameterIndex").empty());
}

// --- the stop of a run ------------------------------------------------------------------------

struct Kopfstoppweg {
    std::string name;
    std::function<void(KopfTesterRig&)> tat;
    friend void PrintTo(const Kopfstoppweg& w, std::ostream* os) { *os << w.name; }
};

class HeadTesterStopTest : public ::testing::TestWithParam<Kopfstoppweg>, public KopfTesterRig {
protected:
    HeadTesterStopTest() : KopfTesterRig(102) {}
};

// Whichever way the run ends, the head's all-off goes out after the last output code and test
// mode is left after it, before the channel closes.
TEST_P(HeadTesterStopTest, TheAllOffAndTheLeaveGoOutBeforeTheLinkEnds) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    Oeffnen([this] {
        W().OptionEin[2].ClickByUser();
        Sobald([this] { return !Schreibvorgaenge().empty(); }, [this] { GetParam().tat(*this); });
    });
    const std::vector<Schreiben> w = Schreibvorgaenge();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], Schreiben(4, 2, {0, 33}));
    EXPECT_EQ(w[1], Schreiben(1, 1100, {0, 0}));
    EXPECT_GT(Letzte(kHallo), Letzte(kSchreiben16));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HeadTesterStopTest,
    ::testing::Values(
        Kopfstoppweg{"close box", [](KopfTesterRig& r) { r.W().CloseByUser(); }},
        Kopfstoppweg{"main window close", [](KopfTesterRig& r) { r.Haupt().CloseByUser(); }},
        Kopfstoppweg{"every window unloaded",
                     [](KopfTesterRig& r) {
                         r.P().meldung.AlleFormsEntladen = kWahr;
                         r.W().Unload();
                     }},
        Kopfstoppweg{"disconnect click",
                     [](KopfTesterRig& r) { r.Haupt().DisplayComputer[0].ClickByUser(); }}),
    testsupport::FallName());

// A window closed by hand is hidden, not gone: when every window is unloaded later while the
// link is up, it has no run to stop and writes nothing.
TEST_F(HeadTesterTest, AHiddenWindowThatDidNotRunSendsNothingWhenAllWindowsGo) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    Oeffnen([this] { W().CloseByUser(); });
    ASSERT_EQ(Schreibvorgaenge().size(), 1u);  // its own stop
    ASSERT_TRUE(W().Loaded());
    ASSERT_FALSE(W().Visible());
    M().ClearLogs();
    // Every window unloaded while the link is up (the program ends, say).
    P().meldung.AlleFormsEntladen = kWahr;
    W().Unload();
    EXPECT_FALSE(W().Loaded());
    EXPECT_TRUE(Schreibvorgaenge().empty());
    EXPECT_EQ(Erste(kHallo), -1);
}

struct Modellwechselfall {
    std::string name;
    int typ;       // the machine the lost run was on
    int neuerTyp;  // the machine of the next connect
    std::vector<Schreiben> danach;
    friend void PrintTo(const Modellwechselfall& f, std::ostream* os) { *os << f.name; }
};

class HeadTesterLostRunTest : public ::testing::TestWithParam<Modellwechselfall>,
                              public KopfTesterRig {
protected:
    HeadTesterLostRunTest() : KopfTesterRig(GetParam().typ) {}
    tester::Testerfenster& Fenster() {
        if (GetParam().typ >= 170) return A().Fenster<tester::M_KopfSTM32_Tester_T470K>();
        return W();
    }
};

// A run that a lost link ended owes its all-off to the next connect, but only to a machine of its
// own model: the head testers of family 5 write to different all-off addresses.
TEST_P(HeadTesterLostRunTest, TheOwedAllOffGoesOnlyToAMachineOfTheSameModel) {
    const Modellwechselfall& f = GetParam();
    Verbinden();
    M().ClearLogs();
    loop.When([this] { return Fenster().SchleifeLaeuft(); },
              [this] {
                  M().GoSilent();
                  MeldungenQuittieren();
              });
    try {
        Haupt().mnuTestermode.ClickByUser();
    } catch (const ui::ExitRequested&) {
    }
    loop.WaitUntil([this] { return P().verbindung.Online == 0; });
    ASSERT_TRUE(A().Zustand<tester::OffeneAusgaben>().Offen());

    M().EndSilence();
    M().ClearFaults();
    sim::InstallFamily(M(), sim::Family::Stm32Head, f.neuerTyp);  // the machine now connected
    M().State().identity.greetingStatus = 1;                      // on the serial route
    M().ClearLogs();
    Haupt().DisplayComputer[0].ClickByUser();
    loop.WaitUntil(
        [this] { return P().module.BuskonfigGueltig == kWahr && P().postfach.Kommando == 0; });
    ASSERT_EQ(P().verbindung.Online, 1);
    ASSERT_EQ(P().maschine.Maschinentyp, f.neuerTyp);
    EXPECT_EQ(Schreibvorgaenge(), f.danach);
    EXPECT_FALSE(A().Zustand<tester::OffeneAusgaben>().Offen());
}

INSTANTIATE_TEST_SUITE_P(
    Models, HeadTesterLostRunTest,
    ::testing::Values(
        Modellwechselfall{"type 100 again", 100, 100, {{1, 1100, {0, 0}}}},
        Modellwechselfall{"type 100 then a T470K", 100, 170, {}},
        Modellwechselfall{"T470K again", 170, 170, {{1, 2100, {0, 0}}}},
        Modellwechselfall{"T470K then type 100", 170, 100, {}}),
    testsupport::FallName());

TEST_F(HeadTesterTest, ASilentMachineDelaysTheCloseByAFewSecondsOnly) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    std::int64_t start = 0;
    Oeffnen([&] {
        M().GoSilent();
        start = Now();
        W().CloseByUser();
    });
    EXPECT_LE(Now() - start, 9000);
    EXPECT_FALSE(W().Visible());
}

TEST_F(HeadTesterTest, OfflineNothingIsPostedAndAClickKeepsTheFramesLocked) {
    A().Start();
    Haupt().mnuofflinemode.ClickByUser();
    P().maschine.Steuerungsfamilie = 5;
    P().maschine.Maschinentyp = 100;
    P().maschine.KopfUntertyp = 3;
    M().ClearLogs();
    bool gesperrt = false;
    loop.When([this] { return Laeuft(); },
              [&] {
                  W().OptionEin[0].ClickByUser();
                  loop.At(Now() + 3000, [&] {
                      gesperrt = !W().FrameAntrieb[0].Enabled() && W().Status.Caption() == "Wait";
                      W().CloseByUser();
                  });
              });
    W().Show();
    EXPECT_TRUE(gesperrt);
    EXPECT_TRUE(M().Requests().empty());
    EXPECT_TRUE(W().Warteschlange().Leer());
}

// A click whose write never went out (offline here) locks the frames until the close; the next
// opening finds them free again.
TEST_F(HeadTesterTest, AReopenedWindowTakesClicksAgain) {
    A().Start();
    Haupt().mnuofflinemode.ClickByUser();
    P().maschine.Steuerungsfamilie = 5;
    P().maschine.Maschinentyp = 100;
    P().maschine.KopfUntertyp = 3;
    loop.When([this] { return Laeuft(); },
              [this] {
                  W().OptionEin[0].ClickByUser();
                  W().CloseByUser();
              });
    W().Show();
    ASSERT_FALSE(W().FrameAntrieb[0].Enabled());
    bool frei = false;
    loop.When([this] { return Laeuft(); },
              [&] {
                  frei = W().FrameAntrieb[0].Enabled() && W().FrameAntrieb[7].Enabled() &&
                         W().FrameHubmotor[0].Enabled() && W().FrameHubmotor[5].Enabled();
                  W().CloseByUser();
              });
    W().Show();
    EXPECT_TRUE(frei);
}

// "Beenden" closes the window as its title bar does: the all-off, then the leave.
TEST_F(HeadTesterTest, BeendenClosesTheWindowWithTheAllOffAndTheLeave) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    Oeffnen([this] { W().Abbruch.ClickByUser(); });
    EXPECT_FALSE(W().Visible());
    EXPECT_FALSE(Laeuft());
    EXPECT_EQ(Schreibvorgaenge(), std::vector<Schreiben>{Schreiben(1, 1100, {0, 0})});
    EXPECT_GT(Letzte(kHallo), Letzte(kSchreiben16));
}

// Closed while the all-off click waits for the read in flight: the close writes its all-off
// and leaves test mode; the click writes nothing more and reads nothing after that.
TEST_F(HeadTesterTest, ClosedWhileTheAllOffClickWaitsNothingGoesOutAfterTheLeave) {
    Verbinden();
    Ausstattung(VollAusgestattet());
    Oeffnen([&] {
        W().Messwerttabelle[0].ClickCell(2, 0);
        Sobald([&] { return P().postfach.Kommando == 7; },
               [&] {
                   loop.When([] { return true; }, [&] { W().CloseByUser(); });
                   W().OneOptionButton[0].ClickByUser();
               });
    });
    loop.WaitUntil([&] { return P().postfach.Kommando == 0; });
    loop.WaitFor(2000);
    EXPECT_FALSE(W().Visible());
    EXPECT_EQ(Schreibvorgaenge().back(), Schreiben(1, 1100, {0, 0}));
    EXPECT_EQ(NachDemHallo(), std::vector<int>{});
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
}

}  // namespace
