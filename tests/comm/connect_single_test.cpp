// The connect routines of the hybrid, compact and STM32 compact controllers behind a click on
// the computer picture.
#include <algorithm>

#include "comm/mailbox_posting.h"
#include "tests/comm/detection_rig.h"
#include "tests/support/case_names.h"

namespace enginetest {
namespace {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

// The selector is moved in the constructor's body because it goes through erkennungsfenster, which
// exists only once the base is built. Each test then starts unconnected with position 1 chosen and
// only has to click.
class HybridConnectTest : public DetectionTest {
protected:
    HybridConnectTest() : DetectionTest(sim::Family::Hybrid, 10) { FamilieWaehlen(1); }
    // Must run before Klick, since the connect reads address 49 of module 128 while it handles the
    // click.
    void TypByte(std::uint8_t b) { Maschine().Module(128).Write8(49, {b, 0}); }
};

TEST_F(HybridConnectTest, FirstClickConnectsSecondDisconnects) {
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.modus.ModusNormal, kWahr);
    EXPECT_EQ(p.maschine.Maschinentyp, 10);
    EXPECT_EQ(p.maschine.MaschinentypName, "T23K");
    EXPECT_EQ(Zustand(), "(5,1)");
    // The whole list is compared, so an extra, missing or reordered request fails the test.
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

// A single controller has no status poll: connected and idle, its 30 ms tick rests once it has
// found its flag set, and a later request still goes out in the cycle after its post.
TEST_F(HybridConnectTest, AtRestTheTickRestsAndALaterReadStillGoesOutAtOnce) {
    Klick();
    ASSERT_EQ(p.verbindung.Online, 1);
    loop.WaitFor(1000);  // the connect's last requests
    std::vector<std::int64_t> takte;
    // The new handler notes the time and still runs PollTakt, so the engine works as before. It is
    // set only after the connect has settled, so takte holds no tick of the connect itself.
    fenster->Timer2.OnTimer = [this, &takte] {
        takte.push_back(Now());
        engine.PollTakt();
    };
    loop.WaitFor(5000);
    EXPECT_FALSE(fenster->Timer2.Enabled());
    EXPECT_TRUE(takte.empty()) << "the tick kept running: " << takte.size();

    const std::int64_t gepostet = Now() + 7;
    loop.At(gepostet, [this] {
        ASSERT_EQ(comm::LesenPosten(p, 7, 128, 49, 1), comm::Postergebnis::Gepostet);
    });
    // Both conditions are needed: LeseFertig can still be set from the connect's own read, and
    // without the time check the wait could end before the post has run.
    loop.WaitUntil([&] { return Gesetzt(p.postfach.LeseFertig) && Now() > gepostet; });
    const std::vector<sim::Request>& gehoert = Maschine().Requests();
    const auto lesen = std::ranges::find_if(
        gehoert, [gepostet](const sim::Request& q) { return q.atMs >= gepostet; });
    ASSERT_NE(lesen, gehoert.end());
    EXPECT_EQ(lesen->command, 7);
    EXPECT_LE(lesen->atMs - gepostet, 1) << "the post wakes the engine in its own millisecond";

    // The read's last answer starts the tick again: it sets the flag 30 ms later, and the tick
    // after finds it set and rests.
    const std::int64_t beantwortet = Now();
    // Exactly two more ticks may follow: with the answer at t they come at t + 30 and t + 60, and
    // the rest of the second stays quiet.
    const std::size_t vorher = takte.size();
    loop.WaitFor(1000);
    ASSERT_EQ(takte.size(), vorher + 2);
    EXPECT_EQ(takte[vorher] - beantwortet, 30);
    EXPECT_EQ(takte[vorher + 1] - takte[vorher], 30);
    EXPECT_FALSE(fenster->Timer2.Enabled());
}

// A type byte and what the connect must store for it. A typ of -1 with an empty name stands for no
// type.
struct TypByteFall {
    std::uint8_t byte;
    std::int16_t typ;
    std::string name;
    state::VbBool qaezt;
};

// GoogleTest prints a row with this, for example "byte 0x2A is ZW23/17". Without the cast to int
// the byte would be written as a character.
void PrintTo(const TypByteFall& fall, std::ostream* os) {
    *os << "byte 0x" << std::hex << std::uppercase << int(fall.byte) << std::dec << " is "
        << (fall.name.empty() ? "no type" : fall.name);
}

class HybridTypeByteTest : public ::testing::WithParamInterface<TypByteFall>,
                           public HybridConnectTest {};

TEST_P(HybridTypeByteTest, TypeFromAddress49AndOnlineEvenWithoutType) {
    // Starting from true makes the rows 0x2A and 0x4F show that the connect clears the flag
    // itself.
    p.maschine.TypZW23_17KQaezt = kWahr;  // from an earlier machine
    TypByte(GetParam().byte);
    Klick();
    EXPECT_EQ(p.verbindung.Online, 1);
    EXPECT_EQ(p.maschine.Maschinentyp, GetParam().typ);
    EXPECT_EQ(p.maschine.MaschinentypName, GetParam().name);
    EXPECT_EQ(p.maschine.TypZW23_17KQaezt, GetParam().qaezt);
}

INSTANTIATE_TEST_SUITE_P(Bytes, HybridTypeByteTest,
                         ::testing::Values(TypByteFall{0x2A, 11, "ZW23/17", kFalsch},
                                           TypByteFall{0x35, 12, "ZW23/17KQa ezt", kWahr},
                                           TypByteFall{0x4F, -1, "", kFalsch}),
                         testsupport::FallName());

TEST_F(HybridConnectTest, RefusedReadShowsNotAllowedAndTheNextClickConnects) {
    // The type read is answered "not allowed" once.
    Maschine().GoSilent();
    // The machine begins to answer once it has heard the hello, 230. Both hooks are registered
    // before Klick because the connect runs inside that call.
    loop.When(
        [this] {
            return !Maschine().Requests().empty() && Maschine().Requests().back().command == 230;
        },
        [this] { Maschine().EndSilence(); });
    bool verweigert = false;
    loop.When(
        [this] {
            return !Maschine().Requests().empty() && Maschine().Requests().back().command == 7;
        },
        [this, &verweigert] {
            // Silence comes first, so the machine's own answer to the read cannot compete with the
            // refusal written by hand at its end of the line. The hook fires once, so the second
            // click's read is answered normally.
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

TEST_F(HybridConnectTest, SilentMachineEndsWithTheLinkResetAndNoIdentificationAfterTheAbort) {
    Maschine().GoSilent();
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
    Laufen(10000);
    // The hello was tried; 250 never went out after the abort.
    ASSERT_FALSE(bauteil.gesendet.empty());
    // The third byte of a sent frame is its command. The check above is needed because this loop
    // would also pass with no frame at all.
    for (const Bytes& f : bauteil.gesendet) EXPECT_NE(f.at(2), 250);
}

TEST_F(HybridConnectTest, OfflineTestModeOnlyResetsTheLink) {
    p.verbindung.OfflineTestmode = kWahr;
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_EQ(p.verbindung.OfflineTestmode, kWahr);
    EXPECT_TRUE(bauteil.gesendet.empty());
}

class CompactConnectTest : public DetectionTest {
protected:
    CompactConnectTest() : DetectionTest(sim::Family::Compact, 20) { FamilieWaehlen(2); }
};

TEST_F(CompactConnectTest, ConnectsAsTV1318AndDisconnects) {
    // Set beforehand so that the false expected below proves the connect clears it.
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

TEST_F(CompactConnectTest, MachineWithoutIdentificationIsResetAfterAboutSixSeconds) {
    // With this status the machine gives no identification. Klick returns only after the routine
    // has given up, so Now() - start covers its whole wait.
    Maschine().State().identity.identificationStatus = 20;
    const std::int64_t start = Now();
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
    EXPECT_GE(Now() - start, 5000);
    EXPECT_LE(Now() - start, 7500);
    EXPECT_TRUE(meldungen.anzeigen.empty());
}

TEST_F(CompactConnectTest, HybridHeadWhileCompactChosenStaysOffline) {
    // 128 is the module the hybrid tests write to, so the first entry looks like a hybrid while
    // position 2, compact, is chosen.
    Maschine().State().identity.identification.entries[0].node = 128;
    Klick();
    EXPECT_EQ(p.verbindung.Online, 0);
    EXPECT_FALSE(KanalOffen());
}

// Scroll bar position and family number differ here: position 4 is chosen, and the connected
// machine must show Steuerungsfamilie 6.
class Stm32CompactConnectTest : public DetectionTest {
protected:
    Stm32CompactConnectTest() : DetectionTest(sim::Family::Stm32Compact, 40) { FamilieWaehlen(4); }
};

TEST_F(Stm32CompactConnectTest, DetectionFindsItAndTheSecondClickDisconnects) {
    // The machine behind the CAN route exists only once the library has started it during the
    // click, so its identification is registered here and applied then.
    CanMaschineMit([](sim::Machine& m) {
        m.State().identity.identification.entries = {{1, 13, 1, 0x10}};
    });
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
