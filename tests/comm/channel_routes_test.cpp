// The byte channel's routes: which route carries the bytes, starting and leaving the library
// routes, the port name, the byte-sized input count and the library read buffer.
#include "tests/comm/engine_rig.h"

namespace enginetest {
namespace {

// Each test starts from the state the shared rig sets up. The helpers bring a library route up the
// way the program does: raise the wish flag, then let one engine cycle act on it.
class ChannelRoutesTest : public EngineTest {
protected:
    // Counts the logged calls of one library function by its exact exported name.
    std::size_t Aufrufe(const platform::vendor::CallLog& log, const char* name) const {
        return log.Named(name).size();
    }
    // The wish alone starts nothing; the library comes up in the following cycle. A failed ASSERT
    // here leaves only this helper, so the calling test still runs on.
    void CanStarten() {
        p.verbindung.CanGewuenscht = kWahr;
        NaechsterZyklus();
        ASSERT_EQ(p.verbindung.CanAktiv, kWahr);
    }
    // Opens the channel before the wish is raised, which the CAN helper does not do.
    void QtrvStarten() {
        kanal.setComOpen(true);
        p.verbindung.QtrvGewuenscht = kWahr;
        NaechsterZyklus();
        ASSERT_EQ(p.verbindung.QtrvAktiv, kWahr);
    }
};

// The route flags are set by hand, so no library has to start and only the choice of route is
// tested. The row "both" gives the order: with both flags set the bytes go to the second library
// and the CAN library sees none.
TEST_F(ChannelRoutesTest, TheSecondLibraryGoesFirstThenTheCanLibraryThenTheSerialPort) {
    struct Fall {
        const char* name;
        bool qtrv, can;
        const char* route;
    };
    const Bytes frame = Hex("AA 01 01 53");
    for (const Fall fall :
         {Fall{"serial", false, false, "serial"}, Fall{"CAN", false, true, "can"},
          Fall{"second library", true, false, "qtrv"}, Fall{"both", true, true, "qtrv"}}) {
        SCOPED_TRACE(fall.name);
        // All rows share one program. Clearing the flags, the sent bytes and both call logs makes
        // the counts of 1 and 0 below belong to this row alone.
        p.verbindung = {};
        bauteil.gesendet.clear();
        dlnex.Log().Clear();
        qtrv.Log().Clear();
        if (!bauteil.PortOpen()) bauteil.SetPortOpen(true);
        p.verbindung.CanAktiv = fall.can ? kWahr : kFalsch;
        p.verbindung.CanPortOffen = kFalsch;
        p.verbindung.QtrvAktiv = fall.qtrv ? kWahr : kFalsch;
        p.verbindung.QtrvPortOffen = kFalsch;

        kanal.setComOutput(3, frame);
        const std::string route = fall.route;
        EXPECT_EQ(bauteil.gesendet.size(), route == "serial" ? 1u : 0u);
        EXPECT_EQ(Aufrufe(dlnex.Log(), "DLNEX_ConvWriteData"), route == "can" ? 1u : 0u);
        EXPECT_EQ(Aufrufe(qtrv.Log(), "QTRV_Dll_ConvWriteData"), route == "qtrv" ? 1u : 0u);
        // A library route's open state is its own flag; the serial port is open throughout.
        EXPECT_EQ(kanal.getComOpen(), route == "serial");
        kanal.setComOpen(true);
        EXPECT_TRUE(kanal.getComOpen());
        EXPECT_EQ(state::Gesetzt(p.verbindung.QtrvPortOffen), route == "qtrv");
        EXPECT_EQ(state::Gesetzt(p.verbindung.CanPortOffen), route == "can");
        // Only the serial component has error numbers: it was open already.
        EXPECT_EQ(kanal.ComFehler(),
                  route == "serial" ? platform::comm_error::kPortAlreadyOpen : 0);
    }
}

// On the CAN route the watchdog timer has to run as soon as the sending cycle ends. The last two
// checks show which line carried the poll: the machine behind the CAN library got one request, the
// one on the serial port none.
TEST_F(ChannelRoutesTest, WithTheCanRouteTheWatchdogStartsInTheCycleOfTheSend) {
    CanStarten();
    EXPECT_EQ(fenster->Timer1.Interval(), 3000);
    EXPECT_FALSE(bauteil.PortOpen());  // the library took the port over
    p.verbindung.Online = 1;
    p.postfach.Kommando = 1;
    p.protokoll.PollFlag = 1;
    NaechsterZyklus();
    ASSERT_EQ(Aufrufe(dlnex.Log(), "DLNEX_ConvWriteData"), 1u);
    // The library takes the request whole: the sending cycle sees the output count 0 at once.
    EXPECT_EQ(p.protokoll.SendePufferLeer, kWahr);
    EXPECT_TRUE(fenster->Timer1.Enabled());
    Bis([&] { return p.protokoll.TelegrammGesendet == kFalsch; });
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(canMaschine->maschine.Requests().size(), 1u);
    EXPECT_TRUE(Maschine().Requests().empty());
}

// Two cycles run on purpose: if the failed start left the wish standing, the second cycle would
// try again and the log would show two DLNEX_DllInit calls. The failed start is also followed by
// one DLNEX_DllDeInit.
TEST_F(ChannelRoutesTest, AFailedLibraryStartLeavesTheSerialRouteAndClearsTheWish) {
    canStartetNicht = true;
    bauteil.SetPortOpen(true);
    p.verbindung.CanGewuenscht = kWahr;
    NaechsterZyklus();
    NaechsterZyklus();
    EXPECT_EQ(p.verbindung.CanGewuenscht, kFalsch);
    EXPECT_EQ(p.verbindung.CanAktiv, kFalsch);
    ASSERT_EQ(Aufrufe(dlnex.Log(), "DLNEX_DllInit"), 1u);  // no retry
    EXPECT_NE(dlnex.Log().Named("DLNEX_DllInit")[0].result, 0);
    EXPECT_EQ(Aufrufe(dlnex.Log(), "DLNEX_DllDeInit"), 1u);
    kanal.setComOpen(true);
    EXPECT_TRUE(kanal.getComOpen());  // the serial route again
    EXPECT_TRUE(bauteil.PortOpen());
}

// The bytes are ASCII: port 3 gives \\.\COM3@, nine bytes. Port 12 gives \\.\COM12@, 4 + 3 + 2 + 1
// = 10 bytes, ending in 31 32 40. The CAN library takes the name as its first argument, the second
// library as its second.
TEST_F(ChannelRoutesTest, ThePortNameNamesTheSerialPort) {
    bauteil.port = 3;
    CanStarten();
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(dlnex.Log().Named("DLNEX_DllInit")[0].args[0]),
              Hex("5C 5C 2E 5C 43 4F 4D 33 40"));
    bauteil.port = 12;
    QtrvStarten();
    const auto init = qtrv.Log().Named("QTRV_Dll_Init").at(0);
    EXPECT_EQ(std::get<std::int64_t>(init.args[0]), 3);
    const auto name = std::get<std::vector<std::uint8_t>>(init.args[1]);
    EXPECT_EQ(name.size(), 10u);
    EXPECT_EQ(Bytes(name.end() - 3, name.end()), Hex("31 32 40"));
}

// The count does not wrap: 300 waiting bytes read as 0, not as 300 - 256 = 44. A count of 0
// therefore does not prove an empty input; EingangWartet still reports the bytes and getComInput
// returns all 300.
TEST_F(ChannelRoutesTest, ASerialCountAboveAByteReadsZero) {
    fenster->Timer3.SetEnabled(false);  // no cycle discards what waits
    bauteil.SetPortOpen(true);
    seriellMaschine.enden.second->Write(Bytes(300, 0x11));
    Laufen(1);
    EXPECT_EQ(kanal.getComInBufferCount(), 0);
    EXPECT_TRUE(kanal.EingangWartet());
    EXPECT_EQ(kanal.getComInput().size(), 300u);
    seriellMaschine.enden.second->Write(Bytes(200, 0x11));
    Laufen(1);
    EXPECT_EQ(kanal.getComInBufferCount(), 200);
}

// Of 300 bytes the read returns the first 257, and the other 43 are gone: nothing waits afterwards
// and a second read is empty. The cycle timer is off so that no engine cycle takes the bytes
// first.
TEST_F(ChannelRoutesTest, ALibraryReadTakes257BytesAndDrainsTheRest) {
    CanStarten();
    fenster->Timer3.SetEnabled(false);
    kanal.setComOpen(true);
    Bytes viele(300);
    for (std::size_t i = 0; i < viele.size(); ++i) viele[i] = static_cast<std::uint8_t>(i);
    canMaschine->enden.second->Write(viele);
    Laufen(1);
    const auto gelesen = kanal.getComInput();
    ASSERT_EQ(gelesen.size(), comm::BibliotheksLesepuffer);
    EXPECT_EQ(Bytes(gelesen.begin(), gelesen.end()), Bytes(viele.begin(), viele.begin() + 257));
    EXPECT_FALSE(kanal.EingangWartet());
    EXPECT_TRUE(kanal.getComInput().empty());
}

// Closing takes effect in two steps: setComOpen(false) leaves QtrvAktiv set, and the next cycle
// releases the library and clears the wish.
TEST_F(ChannelRoutesTest, ClosingWhileTheSecondLibraryIsActiveLeavesItsRouteInTheNextCycle) {
    QtrvStarten();
    // Opened on the component itself, because the channel's own open call acts on the library
    // route while that is active.
    bauteil.SetPortOpen(true);  // the serial port, under the library's route
    EXPECT_TRUE(kanal.getComOpen());
    kanal.setComOpen(false);
    EXPECT_EQ(p.verbindung.QtrvAktiv, kWahr);
    NaechsterZyklus();
    EXPECT_EQ(p.verbindung.QtrvAktiv, kFalsch);
    EXPECT_EQ(p.verbindung.QtrvGewuenscht, kFalsch);
    EXPECT_EQ(Aufrufe(qtrv.Log(), "QTRV_Dll_DeInit"), 1u);
    EXPECT_TRUE(kanal.getComOpen());  // the serial port reports again
}

class Stm32HeadRouteTest : public EngineTest {
protected:
    // Puts a simulated STM32 head on the line.
    Stm32HeadRouteTest() : EngineTest(sim::Family::Stm32Head) {}
};

// The STM32 head answers the hello with 50: the engine starts the second library and repeats the
// hello through it; configuration and status polls then go that way.
TEST_F(Stm32HeadRouteTest, TheHelloAnswer50MovesTheConnectionToTheSecondLibrary) {
    engine.VerbindungAufbauen();
    Laufen(3000);
    ASSERT_EQ(Maschine().Requests().size(), 1u);
    EXPECT_EQ(Maschine().Requests()[0].command, 230);
    ASSERT_TRUE(qtrvMaschine);
    std::vector<int> befehle;
    for (const auto& r : qtrvMaschine->maschine.Requests()) befehle.push_back(r.command);
    // Status polls go on for as long as the engine runs, so the number of requests is open and
    // only the first five are compared.
    ASSERT_GE(befehle.size(), 5u);
    EXPECT_EQ(std::vector<int>(befehle.begin(), befehle.begin() + 5),
              (std::vector<int>{230, 15, 16, 1, 1}));
    EXPECT_EQ(p.maschine.Steuerungsfamilie, 5);
    EXPECT_EQ(p.postfach.KommFehler, 0);
    EXPECT_EQ(fenster->Panel("Mode"), "(10,1)-QTRV");
}

}  // namespace
}  // namespace enginetest
