// The connect routine of the Dravlon controllers behind a click on the computer picture: the
// hello on the serial port, the identification over the CAN route.
#include "tests/comm/detection_rig.h"

namespace enginetest {
namespace {

using state::kFalsch;
using state::kWahr;

class DravlonConnectTest : public DetectionTest {
protected:
    DravlonConnectTest() : DetectionTest(sim::Family::Dravlon, 30) { FamilieWaehlen(3); }
    void Kennung(std::vector<sim::IdentEntry> eintraege) {
        CanMaschineMit([eintraege](sim::Machine& m) { m.State().identity.identification.entries = eintraege; });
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

TEST_F(DravlonConnectTest, Stm32CompactInItsBootLoaderGetsPositionFourAndStaysConnected) {
    Kennung({{1, 13, 0, 0}});
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 6);
    EXPECT_EQ(fenster->VScroll.Value(), 4);
    EXPECT_EQ(p.maschine.Stm32KompaktBootloaderModus, kWahr);
    EXPECT_TRUE(KanalOffen());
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
