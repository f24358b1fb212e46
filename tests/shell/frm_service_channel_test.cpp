// The byte channel of the main window: the serial port by default, the second library or the
// CAN library while its route is active.
#include "tests/platform/pty_pair.h"
#include "tests/shell/shell_fixture.h"

namespace {

class ComChannelTest : public ShellTest {};

TEST_F(ComChannelTest, SerialRouteCarriesBytesAndKeepsItsErrors) {
    PtyPair leitung;
    leitung.LinkAsComPort(home.path(), 4);
    shell::frmService& f = Haupt();

    // A port without a device: the call does not fail, its error number stays readable.
    f.MSComm1.SetCommPort(9);
    f.setComOpen(true);
    EXPECT_FALSE(f.getComOpen());
    EXPECT_NE(f.ComFehler(), 0);
    EXPECT_EQ(f.getComInBufferCount(), 0);
    EXPECT_TRUE(f.getComInput().empty());

    f.MSComm1.SetCommPort(4);
    f.setComOpen(true);
    ASSERT_TRUE(f.getComOpen());
    f.setComOpen(true);
    EXPECT_EQ(f.ComFehler(), platform::comm_error::kPortAlreadyOpen);
    const std::vector<std::uint8_t> telegramm{0xAA, 0x03, 0x01, 0x51, 0x99};
    f.setComOutput(3, telegramm);  // bytes 0..3
    EXPECT_EQ(leitung.Read(4), (std::vector<std::uint8_t>{0xAA, 0x03, 0x01, 0x51}));
    leitung.Write({0xAA, 0x04, 0x01, 0x00, 0x50});
    ASSERT_TRUE(
        PtyPair::WaitFor(f.MSComm1.NativeHandle(), [&] { return f.getComInBufferCount() == 5; }));
    EXPECT_EQ(f.getComInput(), (std::vector<std::uint8_t>{0xAA, 0x04, 0x01, 0x00, 0x50}));
    f.setComOpen(false);
    EXPECT_FALSE(f.getComOpen());
}

TEST_F(ComChannelTest, LibraryRoutesTakeTheChannelSecondLibraryFirst) {
    shell::frmService& f = Haupt();
    state::Verbindungszustand& v = P().verbindung;
    v.CanAktiv = state::kWahr;
    v.CanPortOffen = state::kWahr;
    EXPECT_TRUE(f.getComOpen());
    bibliotheken.eingang = {0xAA, 0x04, 0x01, 0x01, 0x4F};
    EXPECT_EQ(f.getComInBufferCount(), 5);
    EXPECT_EQ(f.getComOutBufferCount(), 0);
    EXPECT_EQ(f.getComInput(), (std::vector<std::uint8_t>{0xAA, 0x04, 0x01, 0x01, 0x4F}));
    f.setComOutput(2, std::vector<std::uint8_t>{1, 2, 3, 4});
    EXPECT_EQ(bibliotheken.aufrufe.back(), "DLNEX_ConvWriteData");
    EXPECT_EQ(bibliotheken.gesendet, (std::vector<std::uint8_t>{1, 2, 3}));

    v.QtrvAktiv = state::kWahr;  // both active: the second library wins
    v.QtrvPortOffen = state::kFalsch;
    EXPECT_FALSE(f.getComOpen());
    f.setComOpen(true);
    EXPECT_EQ(v.QtrvPortOffen, state::kWahr);
    EXPECT_EQ(v.CanPortOffen, state::kWahr);
    f.setComOutput(0, std::vector<std::uint8_t>{9});
    EXPECT_EQ(bibliotheken.aufrufe.back(), "QTRV_Dll_ConvWriteData");
    // A library read takes at most 257 bytes.
    bibliotheken.eingang.assign(300, 0x55);
    EXPECT_EQ(f.getComInput().size(), 257u);
    EXPECT_FALSE(f.MSComm1.PortOpen());  // the serial port was never touched
}

}  // namespace
