// The connect routine of the Dravlon controllers behind a click on the computer picture: the
// hello on the serial port, the identification over the CAN route.
#include <algorithm>

#include "comm/connect_complete.h"
#include "sim/single_controller_hooks.h"
#include "tests/comm/detection_rig.h"

namespace enginetest {
namespace {

using state::kFalsch;
using state::kWahr;

class DravlonConnectTest : public DetectionTest {
protected:
    DravlonConnectTest() : DetectionTest(sim::Family::Dravlon, 30) { FamilieWaehlen(3); }
    void Kennung(std::vector<sim::IdentEntry> eintraege) {
        CanMaschineMit([eintraege](sim::Machine& m) {
            m.State().identity.identification.entries = eintraege;
        });
    }
};

TEST_F(DravlonConnectTest, ConnectsOverTheCanRouteAndDisconnects) {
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

TEST_F(DravlonConnectTest, CodeThirteenIsT17FVariantL) {
    Kennung({{1, 10, 13, 0x21}});
    Klick();
    EXPECT_EQ(p.maschine.Maschinentyp, 32);
    EXPECT_EQ(p.maschine.T17FVarianteL, kWahr);
}

TEST_F(DravlonConnectTest, CodeTwelveIsT310FWithTwoModules) {
    Kennung({{1, 10, 12, 0x21}, {2, 10, 12, 0x11}});
    Klick();
    Laufen(2000);  // cycles online keep the table
    EXPECT_EQ(p.maschine.Maschinentyp, 35);
    EXPECT_EQ(p.module.ModulAnzahl, 2);
    EXPECT_EQ(p.module.ModulVorhanden[1], kWahr);
    EXPECT_EQ(p.module.ModulVorhanden[2], kWahr);
}

TEST_F(DravlonConnectTest, CodeOneIsClassifiedAsDetectionDoes) {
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

TEST_F(DravlonConnectTest, BootLoaderOnlyIsOnlineWithoutType) {
    Kennung({{1, 10, 0, 0}});
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 3);
    EXPECT_EQ(p.maschine.Maschinentyp, -1);
    EXPECT_EQ(p.maschine.CanBootloaderModus, kWahr);
}

// On the serial route a controller whose firmware run was cut short answers from its boot
// loader (code 0, version 0) without asking for the CAN route: it is a Dravlon of no known type,
// not the compact TV13/18 of detection's table, and its connect is complete (what a cut run owes
// the technician is said at it).
TEST_F(DravlonConnectTest, ABootLoadersAnswerOnTheSerialRouteIsADravlonOfNoKnownType) {
    sim::AskForNoRoute(Maschine());
    Maschine().State().identity.identification.entries = {{1, 10, 0, 0}};
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.verbindung.CanGewuenscht, kFalsch);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 3);
    EXPECT_EQ(fenster->VScroll.Value(), 3);
    EXPECT_EQ(p.maschine.DravlonErkannt, kWahr);
    EXPECT_EQ(p.maschine.Maschinentyp, -1);
    EXPECT_EQ(p.maschine.MaschinentypName, "");
    EXPECT_EQ(p.maschine.CanBootloaderModus, kFalsch);
    EXPECT_TRUE(KanalOffen());
    EXPECT_TRUE(comm::VerbindungVollstaendig(p));
}

TEST_F(DravlonConnectTest, Stm32CompactInItsBootLoaderGetsPositionFourAndStaysConnected) {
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
TEST_F(DravlonConnectTest, ACanRouteThatNeverBecomesReadyIsAwaitedTenSeconds) {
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
TEST_F(DravlonConnectTest, AnIdentificationThatNeverComesIsAwaitedOverNineSeconds) {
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
TEST_F(DravlonConnectTest, ALibraryThatStartsLateIsStartedAgainByTheNextHelloAnswer) {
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

TEST_F(DravlonConnectTest, OfflineTestModeOnlyResetsTheLink) {
    p.verbindung.OfflineTestmode = kWahr;
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(p.erkennung.BitteWarten, kFalsch);
    EXPECT_TRUE(bauteil.gesendet.empty());
}

}  // namespace
}  // namespace enginetest
