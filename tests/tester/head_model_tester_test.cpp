// The model testers T350K, T24KL and T470K against a simulated head at byte level on the virtual
// clock: the run opens with [0, 0] at 2100 before any read and closes with it before 230; drives,
// head outputs and lifts write in click order (chains, code 0, the T24KL's stops by direction);
// a click after the all-off queues behind it; the T470K's offline frames and its option that
// stays enabled; inputs and values as each model decodes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "comm/command_codes.h"
#include "platform/vendor/port_name.h"
#include "shell/frm_service.h"
#include "shell/menu_dispatch.h"
#include "state/programm.h"
#include "tester/frm_m_kopf_stm32_tester_t24kl.h"
#include "tester/frm_m_kopf_stm32_tester_t350k.h"
#include "tester/frm_m_kopf_stm32_tester_t470k.h"
#include "tester/slot_table.h"
#include "tester/tester_windows.h"
#include "tests/support/case_names.h"
#include "tests/support/program_rig.h"
#include "ui/loop.h"

namespace {

using state::kFalsch;
using state::kWahr;

constexpr std::uint8_t kModellSchreiben16 = 11;
constexpr std::uint8_t kModellLesen16 = 5;
constexpr std::uint8_t kModellLesen8 = 7;
constexpr std::uint8_t kModellHallo = 230;

using Modellschreiben = std::tuple<int, int, std::vector<int>>;  // node, address, data

class ModellTesterRig : public testsupport::ProgrammRig {
public:
    explicit ModellTesterRig(int typ)
        : ProgrammRig(sim::Family::Stm32Head, typ, tester::TesterFensterRegistrieren,
                      testsupport::Leitungen::BeideBibliotheken),
          typ_(typ) {}

    tester::Kopfmodelltester& W() {
        if (typ_ < 160) return A().Fenster<tester::M_KopfSTM32_Tester_T350K>();
        if (typ_ < 170) return A().Fenster<tester::M_KopfSTM32_Tester_T24KL>();
        return A().Fenster<tester::M_KopfSTM32_Tester_T470K>();
    }
    tester::Slottabelle& Slots() { return A().Zustand<tester::Slottabelle>(); }
    bool Laeuft() { return W().SchleifeLaeuft(); }

    void Verbinden() { KopfSeriellVerbinden(); }
    // The head's blocks as a test gives them (equipment 2040, inputs 2020, analog 2000).
    void Kopfbloecke(std::array<std::uint8_t, 40> ausstattung, platform::Bytes eingaenge = {},
                     platform::Bytes analog = platform::Bytes(26, 0)) {
        sim::BusModule& kopf = M().Module(1);
        const platform::Bytes a(ausstattung.begin(), ausstattung.end());
        kopf.ShowLiveBlock(true, 2040, a.size(), [a] { return a; });
        if (eingaenge.empty()) eingaenge.assign(W().Bloecke().digitalAnzahl, 0);
        kopf.ShowLiveBlock(true, 2020, eingaenge.size(), [eingaenge] { return eingaenge; });
        kopf.ShowLiveBlock(true, 2000, analog.size(), [analog] { return analog; });
    }
    void Modulwert(int modul, int adresse, platform::Bytes wert) {
        M().FindModule(static_cast<std::uint8_t>(modul))
            ->ShowLiveBlock(false, static_cast<std::uint16_t>(adresse), 2, [wert] { return wert; });
    }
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
    // Each click once the one before has gone out; then `ende`.
    void Nacheinander(std::vector<std::function<void()>> klicks, std::function<void()> ende) {
        if (klicks.empty()) {
            Sobald([this] { return Ruhig(); }, std::move(ende));
            return;
        }
        Sobald([this] { return Ruhig(); },
               [this, klicks, ende]() mutable {
                   std::function<void()> k = klicks.front();
                   klicks.erase(klicks.begin());
                   k();
                   Nacheinander(std::move(klicks), std::move(ende));
               });
    }
    bool Ruhig() {
        return !state::Gesetzt(W().KommandoWartet) && W().Warteschlange().Leer() &&
               P().postfach.Kommando == 0 && !state::Gesetzt(W().KlickSperre);
    }
    std::vector<Modellschreiben> Schreibvorgaenge() const {
        std::vector<Modellschreiben> w;
        for (const auto& r : maschine.maschine.Requests()) {
            if (r.command != kModellSchreiben16 || r.data.size() < 4) continue;
            w.emplace_back(r.data[0], r.data[1] | r.data[2] << 8,
                           std::vector<int>(r.data.begin() + 4, r.data.end()));
        }
        return w;
    }
    int Erste(std::uint8_t command, int ab = 0) const {
        const auto& r = maschine.maschine.Requests();
        for (std::size_t i = static_cast<std::size_t>(ab); i < r.size(); ++i)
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
    int typ_;
};

constexpr std::array<std::uint8_t, 40> Ausstattung(std::uint8_t byte0, std::uint8_t byte1) {
    std::array<std::uint8_t, 40> b{};
    b[0] = byte0;
    b[1] = byte1;
    return b;
}

const Modellschreiben kAllesAus{1, 2100, {0, 0}};

// The menu rows that open the three testers by type group find them registered.
TEST(ModelTesterRegistrationTest, TheMenuTargetsOfTheThreeModelsAreRegistered) {
    ModellTesterRig r(170);
    const std::vector<std::string> offen = shell::Menueverteiler::OffeneZiele(r.A().Verzeichnis());
    for (const char* name :
         {"M_KopfSTM32_Tester_T350K", "M_KopfSTM32_Tester_T24KL", "M_KopfSTM32_Tester_T470K"}) {
        EXPECT_TRUE(r.A().Verzeichnis().Registriert(name)) << name;
        EXPECT_TRUE(std::ranges::find(offen, name) == offen.end()) << name;
    }
}

// --- the layout, per model ----------------------------------------------------------------------

struct Abstandsfall {
    int typ;
    ui::Twips ersterHub;    // the first lift below the last drive frame
    ui::Twips hauptrahmen;  // the lifts' main frame below the drives' one
};
void PrintTo(const Abstandsfall& f, std::ostream* os) { *os << f.typ; }

class ModelTesterLayoutTest : public ::testing::TestWithParam<Abstandsfall>,
                              public ModellTesterRig {
protected:
    ModelTesterLayoutTest() : ModellTesterRig(GetParam().typ) {}

    // The frames shown, top to bottom.
    template <class T>
    static std::vector<const ui::Frame*> Gezeigt(T& rahmen) {
        std::vector<const ui::Frame*> v;
        for (const ui::Frame* f : rahmen.Items())
            if (f->Visible()) v.push_back(f);
        std::ranges::sort(v, {}, &ui::Frame::Top);
        return v;
    }
    static ui::Twips Unten(const ui::Control& c) { return c.Top() + c.Height(); }
};

// The frames stand as far apart as each model's screen has them: every drive frame 200 twips
// below the all-off frame or the drive above it, the first lift 500 below the last drive (700 on
// the T470K), the lifts 500 apart, and the lifts' main frame 200 below the drives' one (80 on the
// T470K, as on the head module's tester) and 200 past the last lift. Offline every frame the
// layout places stays shown.
TEST_P(ModelTesterLayoutTest, TheFramesStandAsFarApartAsTheModelsScreenHasThem) {
    const Abstandsfall& f = GetParam();
    A().Start();
    Haupt().mnuofflinemode.ClickByUser();
    P().maschine.Steuerungsfamilie = 5;
    P().maschine.Maschinentyp = static_cast<std::int16_t>(f.typ);
    P().shell.T470KSimVariante1 = kWahr;
    bool gesehen = false;
    loop.When([this] { return Laeuft(); },
              [this, &f, &gesehen] {
                  gesehen = true;
                  tester::Kopfmodelltester& w = W();
                  const auto antriebe = Gezeigt(w.FrameAntrieb);
                  const auto hube = Gezeigt(w.FrameHubmotor);
                  ASSERT_GE(antriebe.size(), 8u);
                  ASSERT_GE(hube.size(), 2u);
                  ui::Twips ueber = Unten(w.OneOption[0]);
                  for (const ui::Frame* a : antriebe) {
                      EXPECT_EQ(a->Top() - ueber, 200) << "drive frame " << a->Index();
                      ueber = Unten(*a);
                  }
                  ui::Twips abstand = f.ersterHub;
                  for (const ui::Frame* h : hube) {
                      EXPECT_EQ(h->Top() - ueber, abstand) << "lift frame " << h->Index();
                      ueber = Unten(*h);
                      abstand = 500;
                  }
                  const ui::Frame& h0 = w.HauptrahmenAntriebe[0];
                  const ui::Frame& h1 = w.HauptrahmenAntriebe[1];
                  EXPECT_EQ(h1.Top() - Unten(h0), f.hauptrahmen);
                  EXPECT_EQ(Unten(h1) - ueber, 200);
                  w.CloseByUser();
              });
    W().Show();
    EXPECT_TRUE(gesehen);
    EXPECT_TRUE(M().Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Models, ModelTesterLayoutTest,
                         ::testing::Values(Abstandsfall{151, 500, 200}, Abstandsfall{160, 500, 200},
                                           Abstandsfall{170, 700, 80}));

// --- the run's frame, per model -----------------------------------------------------------------

class ModelTesterRunTest : public ::testing::TestWithParam<int>, public ModellTesterRig {
protected:
    ModelTesterRunTest() : ModellTesterRig(GetParam()) {}
};

// Online the equipment is read first, the all-off goes out before any value read, and the close
// writes the all-off again before test mode is left.
TEST_P(ModelTesterRunTest, TheRunOpensAndClosesWithTheAllOffAtTheHead) {
    Verbinden();
    Kopfbloecke(Ausstattung(0xFF, 0xFF));
    Oeffnen([this] {
        W().Messwerttabelle[1].ClickCell(2, 0);  // input 0: the digital block
        Sobald([this] { return Erste(kModellLesen16, Erste(kModellSchreiben16)) >= 0; },
               [this] { W().CloseByUser(); });
    });
    const auto& r = M().Requests();
    const int ausstattung = Erste(kModellLesen16);
    ASSERT_GE(ausstattung, 0);
    EXPECT_EQ(r[static_cast<std::size_t>(ausstattung)].data[1] |
                  r[static_cast<std::size_t>(ausstattung)].data[2] << 8,
              2040);
    const int allesAus = Erste(kModellSchreiben16);
    ASSERT_GT(allesAus, ausstattung);
    const int ersteLesung = Erste(kModellLesen16, ausstattung + 1);
    EXPECT_GT(ersteLesung, allesAus);
    EXPECT_EQ(Erste(kModellLesen8, ausstattung + 1) < 0 || Erste(kModellLesen8) > allesAus, true);
    const std::vector<Modellschreiben> w = Schreibvorgaenge();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w.front(), kAllesAus);
    EXPECT_EQ(w.back(), kAllesAus);
    EXPECT_GT(Letzte(kModellHallo), Letzte(kModellSchreiben16));
    EXPECT_FALSE(W().Visible());
}

// "Beenden" closes the window as its title bar does: the all-off and the leave reach the head.
TEST_P(ModelTesterRunTest, BeendenClosesTheWindowWithTheAllOffAndTheLeave) {
    Verbinden();
    Kopfbloecke(Ausstattung(0xFF, 0xFF));
    Oeffnen([this] { Nacheinander({}, [this] { W().Abbruch.ClickByUser(); }); });
    EXPECT_FALSE(W().Visible());
    EXPECT_FALSE(Laeuft());
    const std::vector<Modellschreiben> w = Schreibvorgaenge();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w.back(), kAllesAus);
    EXPECT_GT(Letzte(kModellHallo), Letzte(kModellSchreiben16));
}

// Closed while the activation reads the equipment: the close writes the all-off and leaves test
// mode, and the activation starts no run after that; nothing goes out after the leave.
TEST_P(ModelTesterRunTest, ClosedDuringTheEquipmentReadNoRunStartsAfterTheLeave) {
    Verbinden();
    Kopfbloecke(Ausstattung(0xFF, 0xFF));
    M().ClearLogs();
    loop.When([this] { return Erste(kModellLesen16) >= 0; }, [this] { W().CloseByUser(); });
    Haupt().mnuTestermode.ClickByUser();
    loop.WaitUntil([this] { return P().postfach.Kommando == 0; });
    loop.WaitFor(2000);
    EXPECT_FALSE(W().Visible());
    EXPECT_FALSE(Laeuft());
    EXPECT_EQ(Schreibvorgaenge(), std::vector<Modellschreiben>{kAllesAus});
    const auto& r = M().Requests();
    for (std::size_t i = static_cast<std::size_t>(Letzte(kModellHallo) + 1); i < r.size(); ++i)
        EXPECT_EQ(r[i].command, comm::KommandoStatusAbfrage) << i;
    EXPECT_EQ(P().postfach.Beschaeftigt, kFalsch);
    EXPECT_EQ(P().postfach.Kommando, 0);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelTesterRunTest, ::testing::Values(150, 151, 160, 170));

// --- outputs in click order
// -----------------------------------------------------------------------

class T350KTesterTest : public ::testing::Test, public ModellTesterRig {
protected:
    T350KTesterTest() : ModellTesterRig(151) {}
};

TEST_F(T350KTesterTest, HeadOutputsModuleOutputsAndLiftsWriteInClickOrder) {
    Verbinden();
    Kopfbloecke(Ausstattung(0xFF, 0xFF));
    bool gesperrt = false;
    Oeffnen([&] {
        Nacheinander(
            {[&] {
                 W().OptionEin[0].ClickByUser();
                 gesperrt = !W().FrameAntrieb[2].Enabled() && !W().FrameHubmotor[0].Enabled() &&
                            W().Status.Caption() == "Wait";
             },
             [&] { W().OptionEin[4].ClickByUser(); }, [&] { W().OptionEin[9].ClickByUser(); },
             [&] { W().OptionEin[10].ClickByUser(); }, [&] { W().OptionEin[8].ClickByUser(); },
             [&] { W().OptionAus[8].ClickByUser(); }, [&] { W().Senken[1].ClickByUser(); },
             [&] { W().Halt[1].ClickByUser(); }},
            [&] { W().CloseByUser(); });
    });
    EXPECT_TRUE(gesperrt);
    const std::vector<Modellschreiben> erwartet{
        kAllesAus,         {5, 2, {0, 11}},  // drive 0 on
        {1, 2101, {0, 0}},                   // frame 4: a head output
        {1, 2103, {0, 0}},                   // frame 9, on only
        {1, 2104, {0, 0}},                   // frame 10 (type 151)
        {12, 2, {0, 4}},                     // frame 8 on
        {12, 2, {0, 0}},                     // and off: the code 0
        {7, 2, {0, 18}},                     // lift 1 down
        {7, 2, {0, 16}},                     // its stop
        kAllesAus,
    };
    EXPECT_EQ(Schreibvorgaenge(), erwartet);
    // The on-only frame 9 lost its on option to frame 10's click; the off options are hidden.
    EXPECT_FALSE(W().OptionEin[9].Value());
    EXPECT_FALSE(W().OptionAus[9].Visible());
    EXPECT_FALSE(W().OptionAus[10].Visible());
}

// A drive clicked right after the all-off queues behind it: nothing the click wrote is lost or
// switched off again by the all-off.
TEST_F(T350KTesterTest, AClickAfterTheAllOffQueuesBehindIt) {
    Verbinden();
    Kopfbloecke(Ausstattung(0xFF, 0xFF));
    Oeffnen([&] {
        Nacheinander({[&] {
                         W().OneOptionButton[0].ClickByUser();
                         W().OptionEin[0].ClickByUser();
                     }},
                     [&] { W().CloseByUser(); });
    });
    const std::vector<Modellschreiben> erwartet{kAllesAus, kAllesAus, {5, 2, {0, 11}}, kAllesAus};
    EXPECT_EQ(Schreibvorgaenge(), erwartet);
}

// Byte 1 = 0 hides drives 4, 5, 7 and lift 2, slots 8, 12, 19 and input 7; type 150 has neither
// frame 10 nor slot 15. After the activation every option shows off.
TEST(T350KEquipmentTest, TheBlockAndTheTypeHideWhatTheMachineLacks) {
    ModellTesterRig r(150);
    r.Verbinden();
    std::array<std::uint8_t, 40> b = Ausstattung(0x20, 0);
    b[14] = 1;  // an output the block reports on: shown off all the same
    r.Kopfbloecke(b);
    r.Oeffnen([&] { r.W().CloseByUser(); });
    tester::Kopfmodelltester& w = r.W();
    for (int k : {0, 1, 2, 3, 9}) EXPECT_TRUE(w.FrameAntrieb[k].Visible()) << k;
    for (int k : {4, 5, 6, 7, 10}) EXPECT_FALSE(w.FrameAntrieb[k].Visible()) << k;
    EXPECT_EQ(w.FrameAntrieb[8].Visible(), state::Gesetzt(r.P().module.ModulVorhanden[12]));
    EXPECT_TRUE(w.FrameHubmotor[1].Visible());
    EXPECT_FALSE(w.FrameHubmotor[2].Visible());
    for (int s : {8, 12, 15, 19, 57}) EXPECT_EQ(r.Slots().MesswertUnbenutzt[s], kWahr) << s;
    for (int s : {3, 9, 13, 56}) EXPECT_EQ(r.Slots().MesswertUnbenutzt[s], kFalsch) << s;
    EXPECT_TRUE(w.OptionAus[0].Value());
    EXPECT_TRUE(w.Halt[0].Value());
}

// --- T24KL ---------------------------------------------------------------------------------------

class T24KLTesterTest : public ::testing::Test, public ModellTesterRig {
protected:
    T24KLTesterTest() : ModellTesterRig(160) {}
    tester::M_KopfSTM32_Tester_T24KL& T() {
        return A().Fenster<tester::M_KopfSTM32_Tester_T24KL>();
    }
};

TEST_F(T24KLTesterTest, LiftStopsGoByTheDirectionLastGivenAndChainsStayTogether) {
    Verbinden();
    Kopfbloecke(Ausstattung(0, 0xFF));
    Oeffnen([&] {
        Nacheinander({[&] { W().Heben[0].ClickByUser(); }, [&] { W().Halt[0].ClickByUser(); },
                      [&] { W().Senken[0].ClickByUser(); }, [&] { W().Halt[0].ClickByUser(); },
                      [&] {
                          W().Halt[0].SetValue(false);
                          W().Halt[0].ClickByUser();  // no direction known
                      },
                      [&] { W().OptionEin[0].ClickByUser(); }},
                     [&] { W().CloseByUser(); });
    });
    const std::vector<Modellschreiben> erwartet{
        kAllesAus,      {5, 2, {0, 1}},  {5, 2, {0, 2}},  {5, 2, {0, 3}}, {5, 2, {0, 4}},
        {5, 2, {0, 0}}, {4, 2, {0, 33}}, {4, 2, {0, 31}}, kAllesAus,
    };
    EXPECT_EQ(Schreibvorgaenge(), erwartet);
}

TEST_F(T24KLTesterTest, ALiftsDirectionOutlivesACloseAndInputsFourAndFiveShowBytesFiveAndSix) {
    Verbinden();
    platform::Bytes eingaenge(8, 0);
    eingaenge[4] = 3;
    eingaenge[5] = 1;
    eingaenge[6] = 2;
    Kopfbloecke(Ausstattung(0, 0xFF), eingaenge);
    Oeffnen(
        [&] { Nacheinander({[&] { W().Heben[1].ClickByUser(); }}, [&] { W().CloseByUser(); }); });
    EXPECT_EQ(T().Hub1Hebt, kWahr);
    std::string eingang4, eingang5;
    Oeffnen([&] {
        Nacheinander({[&] {
                         W().Halt[1].SetValue(false);
                         W().Halt[1].ClickByUser();
                     }},
                     [&] {
                         // The stop unticked input 5: both rows ticked again.
                         W().Messwerttabelle[1].ClickCell(6, 0);
                         W().Messwerttabelle[1].ClickCell(7, 0);
                         Sobald([&] { return !Zelle(1, 6, 2).empty() && !Zelle(1, 7, 2).empty(); },
                                [&] {
                                    eingang4 = Zelle(1, 6, 2);
                                    eingang5 = Zelle(1, 7, 2);
                                    W().CloseByUser();
                                });
                     });
    });
    const std::vector<Modellschreiben> erwartet{kAllesAus, {5, 2, {0, 10}}, kAllesAus};
    EXPECT_EQ(Schreibvorgaenge(), erwartet);
    EXPECT_EQ(eingang4, P().texte.ZustandText[10]);
    EXPECT_EQ(eingang5, P().texte.ZustandText[11]);
}

// --- T470K ---------------------------------------------------------------------------------------

class T470KTesterTest : public ::testing::Test, public ModellTesterRig {
protected:
    T470KTesterTest() : ModellTesterRig(170) {}
};

TEST_F(T470KTesterTest, TheHeadBlockAndTheLevelWordDecodeAndADivisorBelowOneShowsZero) {
    Verbinden();
    platform::Bytes analog(26, 0);
    analog[14] = 0xE8;
    analog[15] = 0x03;
    Kopfbloecke(Ausstattung(0, 0x53), {}, analog);
    Modulwert(5, 56, {0x01, 0x90});
    Modulwert(5, 70, {42, 0});
    Oeffnen([&] {
        Slots().MesswertTeiler[19] = 0;
        W().Messwerttabelle[0].ClickCell(2, 0);   // slot 0
        W().Messwerttabelle[0].ClickCell(30, 0);  // slot 28
        W().Messwerttabelle[0].ClickCell(21, 0);  // slot 19
        Sobald(
            [&] {
                return !Zelle(0, 2, 2).empty() && !Zelle(0, 30, 2).empty() &&
                       !Zelle(0, 21, 2).empty();
            },
            [&] { W().CloseByUser(); });
    });
    EXPECT_EQ(Zelle(0, 2, 2), " 1.0");
    EXPECT_EQ(Zelle(0, 30, 2), " 30.0");
    EXPECT_EQ(Zelle(0, 21, 2), " 0.0");
}

struct T470KOfflinefall {
    std::string name;
    bool sim1, sim2;
    std::vector<int> gezeigt, versteckt;  // drive frames
    bool hub2;
    std::vector<int> ohneSlots;
    friend void PrintTo(const T470KOfflinefall& f, std::ostream* os) { *os << f.name; }
};

class T470KOfflineTest : public ::testing::TestWithParam<T470KOfflinefall>, public ModellTesterRig {
protected:
    T470KOfflineTest() : ModellTesterRig(170) {}
};

// Offline the simulation flags alone decide, whatever an earlier machine left in the block.
TEST_P(T470KOfflineTest, TheSimulatedVariantDecidesTheFrames) {
    const T470KOfflinefall& f = GetParam();
    A().Start();
    Haupt().mnuofflinemode.ClickByUser();
    P().maschine.Steuerungsfamilie = 5;
    P().maschine.Maschinentyp = 170;
    P().postfach.KopfDatenblock.fill(0xFF);
    P().shell.T470KSimVariante1 = f.sim1 ? kWahr : kFalsch;
    P().shell.T470KSimVariante2 = f.sim2 ? kWahr : kFalsch;
    M().ClearLogs();
    loop.When([this] { return Laeuft(); }, [this] { W().CloseByUser(); });
    W().Show();
    for (int k : f.gezeigt) EXPECT_TRUE(W().FrameAntrieb[k].Visible()) << k;
    for (int k : f.versteckt) EXPECT_FALSE(W().FrameAntrieb[k].Visible()) << k;
    EXPECT_EQ(W().FrameHubmotor[2].Visible(), f.hub2);
    for (int s : f.ohneSlots) EXPECT_EQ(Slots().MesswertUnbenutzt[s], kWahr) << s;
    EXPECT_TRUE(M().Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Variants, T470KOfflineTest,
    ::testing::Values(
        T470KOfflinefall{"variant 1", true, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 15}, {}, true, {}},
        T470KOfflinefall{"variant 2 alone",
                         false,
                         true,
                         {0, 1, 2, 3, 4, 6, 15},
                         {5, 7, 8},
                         true,
                         {31, 34, 35, 39, 40}},
        T470KOfflinefall{"neither",
                         false,
                         false,
                         {0, 1, 2, 3, 4},
                         {5, 6, 7, 8, 15},
                         false,
                         {31, 32, 33, 34, 35, 39, 40, 44, 45, 60}}),
    testsupport::FallName());

// Frame 15's options stay enabled while a command waits: an off click then is ignored and the
// option shows the output on again. Offline nothing is sent, and the next pass frees the frames.
TEST_F(T470KTesterTest, AnIgnoredOffClickOnTheFrameThatStaysEnabledShowsItOnAgain) {
    A().Start();
    Haupt().mnuofflinemode.ClickByUser();
    P().maschine.Steuerungsfamilie = 5;
    P().maschine.Maschinentyp = 170;
    P().shell.T470KSimVariante1 = kWahr;
    M().ClearLogs();
    bool einWieder = false, rahmen15Frei = false, nachherFrei = false;
    loop.When([this] { return Laeuft(); },
              [&] {
                  W().OptionEin[15].ClickByUser();
                  rahmen15Frei = W().OptionAus[15].Enabled() && W().FrameAntrieb[15].Enabled() &&
                                 !W().FrameAntrieb[0].Enabled();
                  W().OptionAus[15].ClickByUser();
                  einWieder = W().OptionEin[15].Value() && !W().OptionAus[15].Value();
                  loop.At(Now() + 1000, [&] {
                      nachherFrei = W().FrameAntrieb[0].Enabled() && W().Status.Caption().empty();
                      W().CloseByUser();
                  });
              });
    W().Show();
    EXPECT_TRUE(rahmen15Frei);
    EXPECT_TRUE(einWieder);
    EXPECT_TRUE(nachherFrei);
    EXPECT_TRUE(M().Requests().empty());
}

// Drive 5 is a chain to two nodes: node 7, then node 8 at a later pass, one entry; clicks wait
// for both.
TEST_F(T350KTesterTest, AChainToTwoNodesGoesOutWholeAndLocksTheClicksMeanwhile) {
    Verbinden();
    Kopfbloecke(Ausstattung(0xFF, 0xFF));
    bool gesperrt = false;
    Oeffnen([&] {
        Nacheinander(
            {[&] { W().OptionEin[5].ClickByUser(); }, [&] { W().OptionAus[5].ClickByUser(); }},
            [&] { W().CloseByUser(); });
        Sobald([&] { return Schreibvorgaenge().size() == 2; },
               [&] { gesperrt = state::Gesetzt(W().KlickSperre); });
    });
    EXPECT_TRUE(gesperrt);
    const std::vector<Modellschreiben> erwartet{kAllesAus,       {7, 2, {0, 48}}, {8, 2, {0, 48}},
                                                {7, 2, {0, 16}}, {8, 2, {0, 16}}, kAllesAus};
    EXPECT_EQ(Schreibvorgaenge(), erwartet);
}

struct Rundumfall {
    std::string name;
    std::uint8_t byte1;
    Modellschreiben ein, aus;
    friend void PrintTo(const Rundumfall& f, std::ostream* os) { *os << f.name; }
};

class T470KBeaconTest : public ::testing::TestWithParam<Rundumfall>, public ModellTesterRig {
protected:
    T470KBeaconTest() : ModellTesterRig(170) {}
};

// Frame 6 switches on node 6 with VKW, on node 8 with SparVKW alone.
TEST_P(T470KBeaconTest, FrameSixWritesToTheNodeOfTheEquipment) {
    Verbinden();
    Kopfbloecke(Ausstattung(0, GetParam().byte1));
    Oeffnen([&] {
        Nacheinander(
            {[&] { W().OptionEin[6].ClickByUser(); }, [&] { W().OptionAus[6].ClickByUser(); }},
            [&] { W().CloseByUser(); });
    });
    const std::vector<Modellschreiben> erwartet{kAllesAus, GetParam().ein, GetParam().aus,
                                                kAllesAus};
    EXPECT_EQ(Schreibvorgaenge(), erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Equipment, T470KBeaconTest,
    ::testing::Values(Rundumfall{"VKW", 0x01, {6, 2, {0, 1}}, {6, 2, {0, 2}}},
                      Rundumfall{"SparVKW alone", 0x02, {8, 2, {0, 48}}, {8, 2, {0, 16}}}),
    testsupport::FallName());

// --- the stop, per way
// -----------------------------------------------------------------------------

struct Modellstoppweg {
    std::string name;
    std::function<void(ModellTesterRig&)> tat;
    friend void PrintTo(const Modellstoppweg& w, std::ostream* os) { *os << w.name; }
};

class ModelTesterStopTest : public ::testing::TestWithParam<Modellstoppweg>,
                            public ModellTesterRig {
protected:
    ModelTesterStopTest() : ModellTesterRig(170) {}
};

TEST_P(ModelTesterStopTest, TheAllOffAndTheLeaveGoOutBeforeTheLinkEnds) {
    Verbinden();
    Kopfbloecke(Ausstattung(0, 0x53));
    Oeffnen([this] {
        Nacheinander({[this] { W().OptionEin[1].ClickByUser(); }},
                     [this] { GetParam().tat(*this); });
    });
    const std::vector<Modellschreiben> erwartet{kAllesAus, {5, 2, {0, 5}}, kAllesAus};
    EXPECT_EQ(Schreibvorgaenge(), erwartet);
    EXPECT_GT(Letzte(kModellHallo), Letzte(kModellSchreiben16));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ModelTesterStopTest,
    ::testing::Values(
        Modellstoppweg{"close box", [](ModellTesterRig& r) { r.W().CloseByUser(); }},
        Modellstoppweg{"main window close", [](ModellTesterRig& r) { r.Haupt().CloseByUser(); }},
        Modellstoppweg{"disconnect click",
                       [](ModellTesterRig& r) { r.Haupt().DisplayComputer[0].ClickByUser(); }}),
    testsupport::FallName());

// A link that dropped leaves nothing to write: the close posts no all-off.
TEST_F(T470KTesterTest, AfterALinkDropTheClosePostsNothing) {
    Verbinden();
    Kopfbloecke(Ausstattung(0, 0x53));
    bool getrennt = false;
    Oeffnen([&] {
        Nacheinander({}, [&] {
            // The mark a posted write would overwrite (the run's first all-off is through).
            P().postfach.SchreibModul = 0;
            P().postfach.SchreibAdresse = 0;
            M().PullCable();
            Sobald([&] { return P().verbindung.Online != 1; },
                   [&] {
                       getrennt = P().verbindung.Online != 1;
                       if (W().Visible()) W().CloseByUser();
                   });
        });
    });
    EXPECT_TRUE(getrennt);
    EXPECT_EQ(P().postfach.SchreibAdresse, 0);
    EXPECT_EQ(P().postfach.SchreibModul, 0);
    EXPECT_FALSE(W().Visible());
}

}  // namespace
