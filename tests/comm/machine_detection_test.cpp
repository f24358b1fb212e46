// The automatic detection behind a click on the computer picture, against the simulated machine.
#include "tests/comm/detection_rig.h"
#include "tests/support/case_names.h"

namespace enginetest {
namespace {

using state::kWahr;

struct ErwarteteMaschine {
    std::int16_t familie;
    std::int16_t typ;
    std::string name;
};

void PruefeOnline(state::Programm& p, const ErwarteteMaschine& m) {
    EXPECT_EQ(p.maschine.Steuerungsfamilie, m.familie);
    EXPECT_EQ(p.maschine.Maschinentyp, m.typ);
    EXPECT_EQ(p.maschine.MaschinentypName, m.name);
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.erkennung.AutoAdressierungAktiv, state::kFalsch);
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
}

// --- standard command set -------------------------------------------------------------------

struct StandardFall {
    sim::Family familie;
    int typ;
    ErwarteteMaschine erwartet;
};

void PrintTo(const StandardFall& fall, std::ostream* os) { *os << fall.erwartet.name; }

class StandardDetectionTest : public ::testing::WithParamInterface<StandardFall>,
                              public DetectionTest {
protected:
    StandardDetectionTest() : DetectionTest(GetParam().familie, GetParam().typ) {}
};

TEST_P(StandardDetectionTest, FindsTheMachineWithinASecondWithoutTheTenSecondPause) {
    const std::int64_t start = Now();
    Klick();
    PruefeOnline(p, GetParam().erwartet);
    EXPECT_LT(Now() - start, 2000);  // hello and configuration, then the next poll tick
    EXPECT_EQ(Zustand().rfind("(5,1)", 0), 0u);
    EXPECT_EQ(GehoerteBefehle().front(), 230);
    EXPECT_EQ(bauteil.schliessungen, 0);  // no pause with the channel closed
}

INSTANTIATE_TEST_SUITE_P(
    Types, StandardDetectionTest,
    ::testing::Values(
        StandardFall{sim::Family::Standard, 0, {0, 0, "TV/X 260/470 K/J"}},
        StandardFall{sim::Family::Standard, 1, {0, 1, "T330K"}},
        StandardFall{sim::Family::Standard, 2, {0, 2, "ZW 310/350 K BAT"}},
        StandardFall{sim::Family::Standard, 3, {0, 3, "T470K"}},
        StandardFall{sim::Family::HybridModule, 50, {4, 50, "HybridmodulFestadresse-Maschine 1"}}),
    testsupport::FallName());

TEST_F(DetectionTest, StandardMachineHasItsModuleTable) {
    Klick();
    EXPECT_EQ(p.module.BuskonfigGueltig, kWahr);
    EXPECT_EQ(p.module.ModulVorhanden[0], kWahr);  // the head CPU
}

TEST_F(DetectionTest, ClickWhileConnectedDisconnectsAndDoesNotDetect) {
    Klick();
    ASSERT_EQ(p.verbindung.Online, 1);
    Maschine().ClearLogs();
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
    EXPECT_EQ(p.maschine.Maschinentyp, -1);
    EXPECT_EQ(Zustand(), "(46,1)");
    Laufen(5000);
    EXPECT_TRUE(Maschine().Requests().empty());
}

// No machine on the cable. The standard hello goes out once; its answer watchdog (2 s) drops
// the link, which during detection is not retried but restarts at step 10: the channel stays
// closed until the seconds counter has counted 10. Then the single-controller hello goes out
// once, its watchdog drops the link again, and detection gives up: about 14 s in all.
TEST_F(DetectionTest, NoMachineTwoHellosAroundTheTenSecondPauseThenTheGiveUpAfterAbout14s) {
    Maschine().GoSilent();  // it hears, but never answers
    KanalBeobachten();
    AufgabeBeobachten();
    const std::int64_t start = Now();
    Klick();

    const auto& gehoert = Maschine().Requests();
    ASSERT_EQ(gehoert.size(), 2u);  // each hello once: no retry before a drop
    EXPECT_EQ(gehoert[0].command, 230);
    EXPECT_EQ(gehoert[1].command, 230);
    EXPECT_NEAR(gehoert[0].atMs - start, 0, 10);
    // Open for the standard hello, closed by its drop, open again after the pause for the
    // single-controller hello, closed by its drop.
    ASSERT_EQ(kanalwechsel.size(), 4u);
    EXPECT_TRUE(kanalwechsel[0].offen);
    EXPECT_FALSE(kanalwechsel[1].offen);
    EXPECT_TRUE(kanalwechsel[2].offen);
    EXPECT_FALSE(kanalwechsel[3].offen);
    EXPECT_NEAR(kanalwechsel[1].ms - gehoert[0].atMs, 2000, 10);  // the answer watchdog
    // The pause of step 10: ten ticks of the 1 s timer, the first of them up to a second after
    // the drop.
    const std::int64_t pause = kanalwechsel[2].ms - kanalwechsel[1].ms;
    EXPECT_GT(pause, 9000);
    EXPECT_LE(pause, 10000);
    EXPECT_NEAR(gehoert[1].atMs - kanalwechsel[2].ms, 0, 10);
    EXPECT_NEAR(kanalwechsel[3].ms - gehoert[1].atMs, 2000, 10);
    ASSERT_GE(aufgegebenMs, 0);
    EXPECT_NEAR(aufgegebenMs - kanalwechsel[3].ms, 0, 10);  // steps 30, 210, 212 at once
    EXPECT_GT(aufgegebenMs - start, 13000);
    EXPECT_LE(aufgegebenMs - start, 14020);

    EXPECT_EQ(p.postfach.KommAbbruch, 1);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 0);
    EXPECT_EQ(fenster->VScroll.Value(), 0);
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
    Laufen(1000);
    EXPECT_EQ(Zustand(), "(45,1)");
    ASSERT_EQ(meldungen.anzeigen.size(), 1u);
    EXPECT_EQ(meldungen.anzeigen[0].text, "(37,1)");
    Laufen(20000);
    EXPECT_EQ(meldungen.anzeigen.size(), 1u);
}

// --- STM32 head over the second library's route ---------------------------------------------

struct KopfFall {
    int typ;
    std::string name;
    state::VbBool state::Maschinenidentitaet::*gruppe;
};

void PrintTo(const KopfFall& fall, std::ostream* os) {
    *os << "type " << fall.typ << " " << fall.name;
}

class Stm32HeadDetectionTest : public ::testing::WithParamInterface<KopfFall>,
                               public DetectionTest {
protected:
    Stm32HeadDetectionTest() : DetectionTest(sim::Family::Stm32Head, GetParam().typ) {
        QtrvMaschineMit([](sim::Machine& m) {
            sim::InstallFamily(m, sim::Family::Stm32Head, GetParam().typ);
            m.State().identity.greetingStatus = 1;  // behind its route it talks directly
        });
    }
};

TEST_P(Stm32HeadDetectionTest, GoesOnlineAtOnceAndLearnsTheTypeOverTheRoute) {
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.verbindung.QtrvGewuenscht, kWahr);
    Bis([&] { return p.maschine.Maschinentyp != -1; });
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 5);
    EXPECT_EQ(p.maschine.Maschinentyp, GetParam().typ);
    EXPECT_EQ(p.maschine.MaschinentypName, GetParam().name);
    EXPECT_EQ(p.maschine.*(GetParam().gruppe), kWahr);
    EXPECT_EQ(Maschine().Requests().front().command, 230);
}

INSTANTIATE_TEST_SUITE_P(
    TypeGroups, Stm32HeadDetectionTest,
    ::testing::Values(
        KopfFall{150, "T350K", &state::Maschinenidentitaet::TypGruppeT350K},
        KopfFall{151, "T350K_TELLURN", &state::Maschinenidentitaet::TypGruppeT350K},
        KopfFall{171, "T470K_QUENNT", &state::Maschinenidentitaet::TypGruppeT470K},
        KopfFall{102, "ZW270_260KQa", &state::Maschinenidentitaet::TypGruppeZW_MediumBat},
        KopfFall{160, "T24KL", &state::Maschinenidentitaet::TypGruppeT24KL},
        KopfFall{113, "ZW270_280KNVX", &state::Maschinenidentitaet::TypGruppeZW_MediumVerbrenner},
        KopfFall{115, "ZW290_300KTovel",
                 &state::Maschinenidentitaet::TypGruppeZW_MediumVerbrenner}),
    testsupport::FallName());

// --- single controllers ---------------------------------------------------------------------

class CompactDetectionTest : public DetectionTest {
protected:
    CompactDetectionTest() : DetectionTest(sim::Family::Compact, 21) {}
};

TEST_F(CompactDetectionTest, CodeOneIsTheTV1213AfterTheTenSecondPause) {
    const std::int64_t start = Now();
    Klick();
    PruefeOnline(p, {2, 21, "TV12/13"});
    EXPECT_EQ(p.verbindung.SinglesteuerungModus, kWahr);
    EXPECT_EQ(fenster->VScroll.Value(), 2);
    EXPECT_EQ(bauteil.schliessungen, 1);
    EXPECT_GT(Now() - start, 10000);
    // The single-controller hello and the identification, framed as such.
    const std::vector<int> befehle = GehoerteBefehle();
    ASSERT_GE(befehle.size(), 3u);
    EXPECT_EQ(std::vector<int>(befehle.end() - 3, befehle.end()),
              (std::vector<int>{230, 250, 251}));
    Laufen(1000);
    EXPECT_EQ(Zustand().rfind("(5,1)", 0), 0u);
}

// An identification whose first node type is neither 10 nor 13 keeps detection in step 13. The
// time limits count from the last drop (the standard attempt's): after 30 s step 210 closes with
// a single-controller hello and gives up once the mailbox is empty; after 35 s step 212 gives up
// at once, even while that hello is still being answered busy.
struct Zeitgrenze {
    const char* name;
    std::vector<sim::Fault> schlussHallo;  // how the machine answers the closing hello
    std::int64_t aufgabeNachAbbruchMs;
};

class DetectionTimeLimitTest : public ::testing::WithParamInterface<Zeitgrenze>,
                               public CompactDetectionTest {};

TEST_P(DetectionTimeLimitTest, UnknownNodeTypeStaysInStepThirteenUntilTheLimitThenTheClosingHello) {
    Maschine().State().identity.identification.entries[0].moduleType = 7;
    loop.When([this] { return erkennung.ErkennungsSchritt >= 210; },
              [this] {
                  for (const sim::Fault& f : GetParam().schlussHallo) Maschine().InjectFault(f);
              });
    KanalBeobachten();
    AufgabeBeobachten();
    Klick();
    EXPECT_EQ(p.erkennung.ErkennungTimeout, kWahr);
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(p.maschine.Maschinentyp, -1);

    // The last drop before the limit: the standard attempt's.
    ASSERT_GE(kanalwechsel.size(), 2u);
    ASSERT_FALSE(kanalwechsel[1].offen);
    const std::int64_t abbruch = kanalwechsel[1].ms;
    const auto& gehoert = Maschine().Requests();
    const auto kennung = std::find_if(gehoert.begin(), gehoert.end(),
                                      [](const sim::Request& r) { return r.command == 251; });
    ASSERT_NE(kennung, gehoert.end());
    // Nothing after the identification but the closing hello, from step 210 on.
    ASSERT_GT(gehoert.end() - kennung, 1);
    for (auto r = kennung + 1; r != gehoert.end(); ++r) {
        EXPECT_EQ(r->command, 230);
        EXPECT_TRUE(r->data.empty());
    }
    // Counted in ticks of the 1 s timer from the drop: the limit falls within the last second.
    const std::int64_t schlussHallo = (kennung + 1)->atMs - abbruch;
    EXPECT_GT(schlussHallo, 29000);
    EXPECT_LE(schlussHallo, 30010);
    ASSERT_GE(aufgegebenMs, 0);
    EXPECT_GT(aufgegebenMs - abbruch, GetParam().aufgabeNachAbbruchMs - 1000);
    EXPECT_LE(aufgegebenMs - abbruch, GetParam().aufgabeNachAbbruchMs + 20);
    // No other drop meanwhile: the channel stayed open from the single-controller hello on.
    EXPECT_EQ(kanalwechsel.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DetectionTimeLimitTest,
    ::testing::Values(
        Zeitgrenze{"AnsweredAt30s", {}, 30000},
        // Each answer busy, 1.5 s late (inside the watchdog): the mailbox never empties.
        Zeitgrenze{"AnsweredBusyUntil35s",
                   {{.kind = sim::FaultKind::AnswerBusy, .times = sim::kPersistent, .command = 230},
                    {.kind = sim::FaultKind::DelayAnswer,
                     .times = sim::kPersistent,
                     .command = 230,
                     .ms = 1500}},
                   35000}),
    [](const auto& info) { return std::string(info.param.name); });

struct HybridFall {
    std::uint8_t byte;
    std::int16_t typ;
    std::string name;
    state::VbBool qaezt;
};

void PrintTo(const HybridFall& fall, std::ostream* os) {
    *os << "byte 0x" << std::hex << std::uppercase << int(fall.byte) << std::dec << " "
        << fall.name;
}

class HybridDetectionTest : public ::testing::WithParamInterface<HybridFall>, public DetectionTest {
protected:
    HybridDetectionTest() : DetectionTest(sim::Family::Hybrid, 10) {
        Maschine().Module(128).Write8(49, {GetParam().byte, 0});
    }
};

TEST_P(HybridDetectionTest, TypeFromTheByteAtAddress49) {
    Klick();
    PruefeOnline(p, {1, GetParam().typ, GetParam().name});
    EXPECT_EQ(p.maschine.TypZW23_17KQaezt, GetParam().qaezt);
    EXPECT_EQ(p.module.KopfAdresse, 128);
    // The read of the type byte: node 128, address 49, two bytes.
    const auto& anfragen = Maschine().Requests();
    const auto lesen = std::find_if(anfragen.begin(), anfragen.end(),
                                    [](const sim::Request& r) { return r.command == 7; });
    ASSERT_NE(lesen, anfragen.end());
    EXPECT_EQ(lesen->data, (Bytes{0x80, 49, 2}));
}

INSTANTIATE_TEST_SUITE_P(Bytes, HybridDetectionTest,
                         ::testing::Values(HybridFall{0x05, 10, "T23K", state::kFalsch},
                                           HybridFall{0x25, 11, "ZW23/17", state::kFalsch},
                                           HybridFall{0x35, 12, "ZW23/17KQa ezt", kWahr}),
                         testsupport::FallName());

// Dravlon and STM32 compact controllers: greeted on the serial port (answer 51), identified
// over the CAN route by the machine behind it.
struct CanFall {
    sim::IdentEntry eintrag;
    ErwarteteMaschine erwartet;
    int position;
};

void PrintTo(const CanFall& fall, std::ostream* os) {
    *os << "module type " << int(fall.eintrag.moduleType) << " code "
        << int(fall.eintrag.machineCode) << " " << fall.erwartet.name;
}

class CanDetectionTest : public ::testing::WithParamInterface<CanFall>, public DetectionTest {
protected:
    CanDetectionTest() : DetectionTest(sim::Family::Dravlon, 30) {
        CanMaschineMit([](sim::Machine& m) {
            m.State().identity.identification.entries = {GetParam().eintrag};
        });
    }
};

TEST_P(CanDetectionTest, FamilyTypeAndScrollPosition) {
    Klick();
    PruefeOnline(p, GetParam().erwartet);
    EXPECT_EQ(p.verbindung.CanGewuenscht, kWahr);
    EXPECT_EQ(fenster->VScroll.Value(), GetParam().position);
    EXPECT_EQ(erkennungsfenster.einzelMenue, GetParam().eintrag.machineCode == 9 ? 1 : 0);
    ASSERT_NE(canMaschine, nullptr);
    EXPECT_FALSE(canMaschine->maschine.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Identifications, CanDetectionTest,
                         ::testing::Values(CanFall{{1, 10, 8, 0x21}, {3, 30, "T13N"}, 3},
                                           CanFall{{1, 10, 9, 0x21}, {3, 31, "T13F"}, 3},
                                           CanFall{{1, 10, 10, 0x21}, {3, 32, "T17F"}, 3},
                                           CanFall{{1, 10, 11, 0x21}, {3, 34, "T21F"}, 3},
                                           CanFall{{1, 10, 1, 0x21}, {2, 21, "TV12/13"}, 2},
                                           CanFall{{1, 13, 1, 0x10}, {6, 40, "TV12/16N"}, 4}),
                         testsupport::FallName());

TEST_F(DetectionTest, T17FVariantLFromCodeThirteen) {
    Maschine().State().identity.greetingStatus = 51;
    CanMaschineMit([](sim::Machine& m) {
        m.State().identity.identification.entries = {{1, 10, 13, 0x21}};
    });
    Klick();
    EXPECT_EQ(p.maschine.Maschinentyp, 32);
    EXPECT_EQ(p.maschine.T17FVarianteL, kWahr);
}

TEST_F(DetectionTest, T310FEndsOnlineWithItsTwoModules) {
    Maschine().State().identity.greetingStatus = 51;
    CanMaschineMit([](sim::Machine& m) {
        m.State().identity.identification.entries = {{1, 10, 12, 0x21}, {2, 10, 12, 0x11}};
    });
    Klick();
    PruefeOnline(p, {3, 35, "T310F"});
    Laufen(2000);  // cycles online keep the table
    EXPECT_EQ(p.module.ModulAnzahl, 2);
    EXPECT_EQ(p.module.ModulVorhanden[1], kWahr);
    EXPECT_EQ(p.module.ModulVorhanden[2], kWahr);
}

struct BootFall {
    std::uint8_t modultyp;
    int familie;
    int position;
    state::VbBool state::Maschinenidentitaet::*flagge;
};

void PrintTo(const BootFall& fall, std::ostream* os) {
    *os << "module type " << int(fall.modultyp) << " in family " << fall.familie;
}

class BootLoaderDetectionTest : public ::testing::WithParamInterface<BootFall>,
                                public DetectionTest {
protected:
    BootLoaderDetectionTest() : DetectionTest(sim::Family::Dravlon, 30) {
        CanMaschineMit([](sim::Machine& m) {
            m.State().identity.identification.entries = {{1, GetParam().modultyp, 0, 0}};
        });
    }
};

TEST_P(BootLoaderDetectionTest, OnlineWithoutTypeInItsFamily) {
    p.modus.BootloaderEinschritt = kWahr;  // left over from another machine
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, -1);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, GetParam().familie);
    EXPECT_EQ(fenster->VScroll.Value(), GetParam().position);
    EXPECT_EQ(p.maschine.*(GetParam().flagge), kWahr);
    EXPECT_EQ(p.erkennung.AutoAdressierungAktiv, state::kFalsch);
    EXPECT_EQ(p.modus.BootloaderEinschritt, state::kFalsch);
}

INSTANTIATE_TEST_SUITE_P(
    Families, BootLoaderDetectionTest,
    ::testing::Values(BootFall{10, 3, 3, &state::Maschinenidentitaet::CanBootloaderModus},
                      BootFall{13, 6, 4, &state::Maschinenidentitaet::Stm32KompaktBootloaderModus}),
    testsupport::FallName());

TEST_F(DetectionTest, DravlonBootloaderShowsItsFamilyText) {
    Maschine().State().identity.greetingStatus = 51;
    CanMaschineMit([](sim::Machine& m) {
        m.State().identity.identification.entries = {{1, 10, 0, 0}};
    });
    Klick();
    EXPECT_EQ(fenster->Steuerung.Caption(), "unknown CAN - Machine\nBootloadermode");
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(DetectionTest, RefusedConfigurationEndsDetectionAndTheNextClickConnects) {
    // The configuration request is answered "not allowed" once.
    bool verweigert = false;
    loop.When(
        [this] {
            return !Maschine().Requests().empty() && Maschine().Requests().back().command == 230;
        },
        [this] { Maschine().GoSilent(); });
    loop.When([this] { return bauteil.gesendet.size() >= 2; },
              [this, &verweigert] {
                  seriellMaschine.enden.second->Write(sim::FrameAnswer({15, 4}));
                  verweigert = true;
              });
    // The hello before it is answered by hand: acknowledged.
    loop.When([this] { return bauteil.gesendet.size() >= 1 && Maschine().Requests().size() == 1; },
              [this] {
                  seriellMaschine.enden.second->Write(sim::FrameAnswer({230, 1}));
              });
    const std::int64_t start = Now();
    Klick();
    ASSERT_TRUE(verweigert);
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(p.erkennung.AutoAdressierungAktiv, state::kFalsch);
    EXPECT_LT(Now() - start, 60000);  // the ten-second pause ended

    Maschine().EndSilence();
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, sim::DefaultMachineType(sim::Family::Standard));
}

}  // namespace
}  // namespace enginetest
