// The connect routines of the single controllers behind a click on the computer picture.
#include <algorithm>

#include "tests/comm/detection_rig.h"

namespace enginetest {
namespace {

using state::kFalsch;
using state::kWahr;

class HybridVerbindenTest : public ErkennungTest {
protected:
    HybridVerbindenTest() : ErkennungTest(sim::Family::Hybrid, 10) { FamilieWaehlen(1); }
    void TypByte(std::uint8_t b) { Maschine().Module(128).Write8(49, {b, 0}); }
};

TEST_F(HybridVerbindenTest, FirstClickConnectsSecondDisconnects) {
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.modus.ModusNormal, kWahr);
    EXPECT_EQ(p.maschine.Maschinentyp, 10);
    EXPECT_EQ(p.maschine.MaschinentypName, "T23K");
    EXPECT_EQ(Zustand(), "(5,1)");
    EXPECT_EQ(GehoerteBefehle(), (std::vector<int>{230, 250, 251, 7, 8}));
    EXPECT_EQ(erkennungsfenster.neuZeichnenAus, 0);
    EXPECT_EQ(erkennungsfenster.maschinenbild, 1);
    EXPECT_EQ(bauteil.schliessungen, 0);  // nothing resets the link it makes

    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
    EXPECT_EQ(p.maschine.Maschinentyp, -1);
    EXPECT_EQ(Zustand(), "(7,1)");
    EXPECT_EQ(erkennungsfenster.neuZeichnenAus, 0);
}

struct TypByteFall {
    std::uint8_t byte;
    std::int16_t typ;
    std::string name;
    state::VbBool qaezt;
};

class HybridTypByte : public ::testing::WithParamInterface<TypByteFall>, public HybridVerbindenTest {};

TEST_P(HybridTypByte, TypeFromAddress49AndOnlineEvenWithoutType) {
    p.maschine.TypZW23_17KQaezt = kWahr;  // from an earlier machine
    TypByte(GetParam().byte);
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, GetParam().typ);
    EXPECT_EQ(p.maschine.MaschinentypName, GetParam().name);
    EXPECT_EQ(p.maschine.TypZW23_17KQaezt, GetParam().qaezt);
}

INSTANTIATE_TEST_SUITE_P(Bytes, HybridTypByte,
                         ::testing::Values(TypByteFall{0x2A, 11, "ZW23/17", kFalsch},
                                           TypByteFall{0x35, 12, "ZW23/17KQa ezt", kWahr},
                                           TypByteFall{0x4F, -1, "", kFalsch}));

TEST_F(HybridVerbindenTest, RefusedReadShowsNotAllowedAndTheNextClickConnects) {
    // The type read is answered "not allowed" once.
    Maschine().GoSilent();
    loop.When([this] { return !Maschine().Requests().empty() && Maschine().Requests().back().command == 230; },
              [this] { Maschine().EndSilence(); });
    bool verweigert = false;
    loop.When([this] { return !Maschine().Requests().empty() && Maschine().Requests().back().command == 7; },
              [this, &verweigert] {
                  Maschine().GoSilent();
                  seriellMaschine.enden.second->Write(sim::FrameAnswer({7, 4}));
                  verweigert = true;
              });
    Klick();
    ASSERT_TRUE(verweigert);
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(p.modus.NichtErlaubt, kWahr);
    Laufen(1000);
    EXPECT_EQ(Zustand(), "(41,1)");  // the only sign that the machine refused
    EXPECT_TRUE(meldungen.anzeigen.empty());

    Maschine().EndSilence();
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, 10);
    EXPECT_EQ(p.modus.NichtErlaubt, kFalsch);
}

TEST_F(HybridVerbindenTest, SilentMachineEndsWithTheLinkResetAndNoIdentificationAfterTheAbort) {
    Maschine().GoSilent();
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
    Laufen(10000);
    // The hello was tried; 250 never went out after the abort.
    ASSERT_FALSE(bauteil.gesendet.empty());
    for (const Bytes& f : bauteil.gesendet) EXPECT_NE(f.at(2), 250);
}

TEST_F(HybridVerbindenTest, OfflineTestModeOnlyResetsTheLink) {
    p.verbindung.OfflineTestmode = kWahr;
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(p.verbindung.OfflineTestmode, kWahr);
    EXPECT_TRUE(bauteil.gesendet.empty());
}

class KompaktVerbindenTest : public ErkennungTest {
protected:
    KompaktVerbindenTest() : ErkennungTest(sim::Family::Compact, 20) { FamilieWaehlen(2); }
};

TEST_F(KompaktVerbindenTest, ConnectsAsTV1318AndDisconnects) {
    p.modus.BootloaderEinschritt = kWahr;
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, 20);
    EXPECT_EQ(p.maschine.MaschinentypName, "TV13/18");
    EXPECT_EQ(p.modus.BootloaderEinschritt, kFalsch);
    EXPECT_EQ(GehoerteBefehle(), (std::vector<int>{230, 250, 251}));
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
}

TEST_F(KompaktVerbindenTest, MachineWithoutIdentificationIsResetAfterAboutSixSeconds) {
    Maschine().State().identity.identificationStatus = 20;
    const std::int64_t start = Now();
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
    EXPECT_GE(Now() - start, 5000);
    EXPECT_LE(Now() - start, 7500);
    EXPECT_TRUE(meldungen.anzeigen.empty());
}

TEST_F(KompaktVerbindenTest, HybridHeadWhileCompactChosenStaysOffline) {
    Maschine().State().identity.identification.entries[0].node = 128;
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
}

class DravlonVerbindenTest : public ErkennungTest {
protected:
    DravlonVerbindenTest() : ErkennungTest(sim::Family::Dravlon, 30) { FamilieWaehlen(3); }
    void Kennung(std::vector<sim::IdentEntry> eintraege) {
        CanMaschineMit([eintraege](sim::Machine& m) { m.State().identity.identification.entries = eintraege; });
    }
};

TEST_F(DravlonVerbindenTest, ConnectsOverTheCanRouteAndDisconnects) {
    Kennung({{1, 10, 8, 0x21}});
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.verbindung.CanGewuenscht, kWahr);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 3);
    EXPECT_EQ(p.maschine.Maschinentyp, 30);
    EXPECT_EQ(p.maschine.DravlonErkannt, kWahr);
    EXPECT_EQ(erkennungsfenster.einzelMenue, 1);
    EXPECT_EQ(p.erkennung.BitteWarten, kFalsch);
    ASSERT_NE(canMaschine, nullptr);
    std::vector<int> ueberRoute;
    for (const auto& r : canMaschine->maschine.Requests()) ueberRoute.push_back(r.command);
    EXPECT_EQ(ueberRoute, (std::vector<int>{230, 250, 251}));  // the hello once more, then 250
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(p.verbindung.CanGewuenscht, kFalsch);
}

TEST_F(DravlonVerbindenTest, CodeThirteenIsT17FVariantL) {
    Kennung({{1, 10, 13, 0x21}});
    Klick();
    EXPECT_EQ(p.maschine.Maschinentyp, 32);
    EXPECT_EQ(p.maschine.T17FVarianteL, kWahr);
}

TEST_F(DravlonVerbindenTest, CodeTwelveIsT310FWithTwoModules) {
    Kennung({{1, 10, 12, 0x21}, {2, 10, 12, 0x11}});
    Klick();
    Laufen(2000);  // cycles online keep the table
    EXPECT_EQ(p.maschine.Maschinentyp, 35);
    EXPECT_EQ(p.module.ModulAnzahl, 2);
    EXPECT_EQ(p.module.ModulVorhanden[1], kWahr);
    EXPECT_EQ(p.module.ModulVorhanden[2], kWahr);
}

TEST_F(DravlonVerbindenTest, CodeOneIsClassifiedAsDetectionDoes) {
    Kennung({{1, 10, 1, 0x21}});
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 2);
    EXPECT_EQ(fenster->VScroll.Value(), 2);
    EXPECT_EQ(p.maschine.Maschinentyp, 21);
    EXPECT_EQ(p.maschine.MaschinentypName, "TV12/13");
    EXPECT_EQ(p.maschine.DravlonErkannt, kFalsch);
    EXPECT_EQ(erkennungsfenster.einzelMenue, 0);
    EXPECT_TRUE(KanalOffen());
}

TEST_F(DravlonVerbindenTest, BootLoaderOnlyIsOnlineWithoutType) {
    Kennung({{1, 10, 0, 0}});
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 3);
    EXPECT_EQ(p.maschine.Maschinentyp, -1);
    EXPECT_EQ(p.maschine.CanBootloaderModus, kWahr);
}

TEST_F(DravlonVerbindenTest, Stm32CompactInItsBootLoaderGetsPositionFourAndStaysConnected) {
    Kennung({{1, 13, 0, 0}});
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 6);
    EXPECT_EQ(fenster->VScroll.Value(), 4);
    EXPECT_EQ(p.maschine.Stm32KompaktBootloaderModus, kWahr);
    EXPECT_TRUE(KanalOffen());
}

// The Dravlon connect waits for the CAN route while the seconds counter, set to 0 when the
// channel is closed for the wait, is below 10. With a library that never starts, each hello
// answer wants the route, the start fails and gives the wish up again; the identification
// request goes out when the wait has ended, over the serial port.
TEST_F(DravlonVerbindenTest, ACanRouteThatNeverBecomesReadyIsAwaitedTenSeconds) {
    dlnex.StartLate(1000);
    SekundenBeobachten();
    Klick();
    EXPECT_EQ(canMaschine, nullptr);  // the library never started
    EXPECT_EQ(p.verbindung.CanAktiv, kFalsch);
    const auto& gehoert = Maschine().Requests();
    const auto kennung = std::find_if(gehoert.begin(), gehoert.end(),
                                      [](const sim::Request& r) { return r.command == 250; });
    ASSERT_NE(kennung, gehoert.end());
    // Set to 0 for the route wait, and again for the identification wait.
    ASSERT_EQ(sekundenNull.size(), 2u);
    EXPECT_NEAR(kennung->atMs - sekundenNull[1], 0, 10);
    // Ten ticks of the 1 s timer, the first of them up to a second after the start.
    const std::int64_t warten = sekundenNull[1] - sekundenNull[0];
    EXPECT_GT(warten, 9000);
    EXPECT_LE(warten, 10000);
}

// Then it waits for the identification while the counter, set to 0 with the request, is at most
// 9, and resets the link when none came.
TEST_F(DravlonVerbindenTest, AnIdentificationThatNeverComesIsAwaitedOverNineSeconds) {
    CanMaschineMit([](sim::Machine& m) { m.State().identity.identificationStatus = 20; });
    SekundenBeobachten();
    Klick();
    const std::int64_t ende = Now();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
    EXPECT_EQ(p.verbindung.CanGewuenscht, kFalsch);  // the reset left the route
    EXPECT_EQ(p.postfach.KommAbbruch, 0);
    EXPECT_EQ(p.erkennung.BitteWarten, kFalsch);
    EXPECT_TRUE(meldungen.anzeigen.empty());
    ASSERT_NE(canMaschine, nullptr);
    const auto& ueberRoute = canMaschine->maschine.Requests();
    ASSERT_FALSE(ueberRoute.empty());
    EXPECT_EQ(ueberRoute.back().command, 250);  // answered "no identification": no 251
    // The route was there at once: its wait ended with the hello over it (one poll tick), and
    // both waits start in the same moment.
    ASSERT_GE(ueberRoute.size(), 2u);
    EXPECT_LE(ueberRoute.back().atMs - ueberRoute[ueberRoute.size() - 2].atMs, 1000 + 10);
    ASSERT_FALSE(sekundenNull.empty());
    EXPECT_NEAR(ueberRoute.back().atMs - sekundenNull.back(), 0, 10);
    const std::int64_t warten = ende - sekundenNull.back();
    EXPECT_GT(warten, 9000);
    EXPECT_LE(warten, 10000);
}

// A library that is not ready at the first start: the failed start gives the wish up, so the
// hello that the route's answer repeats goes over the serial port; its answer wants the route
// again, and the second start carries the identification.
TEST_F(DravlonVerbindenTest, ALibraryThatStartsLateIsStartedAgainByTheNextHelloAnswer) {
    dlnex.StartLate(1);
    Kennung({{1, 10, 8, 0x21}});
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, 30);
    EXPECT_EQ(p.verbindung.CanAktiv, kWahr);
    const auto starts = dlnex.Log().Named("DLNEX_DllInit");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].result, platform::vendor::transport_result::kNotReady);
    EXPECT_EQ(starts[1].result, 0);
    EXPECT_EQ(GehoerteBefehle(), (std::vector<int>{230, 230}));
    ASSERT_NE(canMaschine, nullptr);
    std::vector<int> ueberRoute;
    for (const auto& r : canMaschine->maschine.Requests()) ueberRoute.push_back(r.command);
    EXPECT_EQ(ueberRoute, (std::vector<int>{250, 251}));
}

TEST_F(DravlonVerbindenTest, OfflineTestModeOnlyResetsTheLink) {
    p.verbindung.OfflineTestmode = kWahr;
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(p.erkennung.BitteWarten, kFalsch);
    EXPECT_TRUE(bauteil.gesendet.empty());
}

class Stm32KompaktVerbindenTest : public ErkennungTest {
protected:
    Stm32KompaktVerbindenTest() : ErkennungTest(sim::Family::Stm32Compact, 40) { FamilieWaehlen(4); }
};

TEST_F(Stm32KompaktVerbindenTest, DetectionFindsItAndTheSecondClickDisconnects) {
    CanMaschineMit([](sim::Machine& m) { m.State().identity.identification.entries = {{1, 13, 1, 0x10}}; });
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 6);
    EXPECT_EQ(p.maschine.Maschinentyp, 40);
    EXPECT_EQ(p.maschine.MaschinentypName, "TV12/16N");
    EXPECT_EQ(p.maschine.Stm32KompaktErkannt, kWahr);
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
}

}  // namespace
}  // namespace enginetest
