/*
 * Drives SerialPort over a pseudo-terminal instead of real hardware. PtyPair links its slave side
 * as a COM port below the temporary home, SerialPort finds it there through HostEnv, and the test
 * plays the device on the master side. Setters and Output return a comm_error number; Input and
 * the buffer counts return data, so their failures are read from LastError afterwards. Bytes need
 * a moment to cross the line, which is why tests wait for a count before they read.
 */
#include "platform/serial_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <numeric>
#include <termios.h>
#include <unistd.h>

#include "tests/platform/pty_pair.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace ce = platform::comm_error;
using platform::SerialPort;
using Bytes = std::vector<std::uint8_t>;

// Members are built top to bottom and destroyed in reverse: env needs home, port needs env, and
// port goes away before the pseudo-terminal it may still have open.
class SerialPortTest : public ::testing::Test {
protected:
    static constexpr int kPort = 3;

    SerialPortTest() { pty.LinkAsComPort(home.path(), kPort); }

    // Prepared as the tool prepares its port at start-up, then opened.
    void OpenLikeTheTool(SerialPort& p) {
        // The port number has to be set before opening, since an open port refuses to change it.
        // The input length of 0 makes Input() return everything that is waiting.
        ASSERT_EQ(p.SetCommPort(kPort), ce::kNone);
        ASSERT_EQ(p.SetSettings("38400,N,8,1"), ce::kNone);
        ASSERT_EQ(p.SetHandshaking(platform::Handshaking::None), ce::kNone);
        ASSERT_EQ(p.SetInputLen(0), ce::kNone);
        ASSERT_EQ(p.SetPortOpen(true), ce::kNone);
    }

    // Waits (real time, bounded) until the port reports `count` waiting bytes.
    bool WaitForInput(SerialPort& p, int count) {
        // Polling the port's own handle lets the wait wake up when bytes arrive; it gives up with
        // false after about a second.
        return PtyPair::WaitFor(p.NativeHandle(), [&] { return p.InBufferCount() >= count; });
    }

    TempFolder home;
    platform::HostEnv env{home.path()};
    PtyPair pty;
    SerialPort port{env};
};

Bytes AllByteValues() {
    Bytes bytes(256);
    // The last of the 256 elements gets 255, so each value of a byte occurs exactly once.
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

TEST_F(SerialPortTest, CarriesEveryByteValueBothWaysUnchanged) {
    OpenLikeTheTool(port);
    const Bytes all = AllByteValues();  // CR, LF, XON/XOFF, ^C, 0x00 and 0xFF included

    pty.Write(all);
    // Input() hands over what has arrived so far, so reading before all 256 bytes are counted
    // could return a part.
    ASSERT_TRUE(WaitForInput(port, 256));
    EXPECT_EQ(port.Input(), all);
    EXPECT_EQ(port.LastError(), ce::kNone);

    ASSERT_EQ(port.Output(all), ce::kNone);
    EXPECT_EQ(pty.Read(256), all);
}

TEST_F(SerialPortTest, OpensInRawModeAt38400With8N1AndNoHandshake) {
    OpenLikeTheTool(port);
    termios tio{};
    ASSERT_EQ(::tcgetattr(port.NativeHandle(), &tio), 0);
    EXPECT_EQ(::cfgetispeed(&tio), B38400);
    EXPECT_EQ(::cfgetospeed(&tio), B38400);
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // None of these flags set means no parity, one stop bit and no RTS/CTS flow control.
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // Each of these flags would damage binary data: IXON swallows 0x11 and 0x13, ICRNL turns CR
    // into LF, and ISTRIP clears the top bit.
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
    // ICANON would hold input back until a line end, ECHO would send it back to the device, and
    // ISIG would turn byte 0x03 into a signal.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(port.Settings(), "38400,N,8,1");
}

TEST_F(SerialPortTest, InputLengthCountsAndFlushingTheInput) {
    OpenLikeTheTool(port);
    pty.Write({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_TRUE(WaitForInput(port, 10));
    // With a length of 4, Input() takes the oldest four of the ten bytes and leaves six waiting.
    ASSERT_EQ(port.SetInputLen(4), ce::kNone);
    EXPECT_EQ(port.Input(), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(port.InBufferCount(), 6);

    EXPECT_EQ(port.SetInBufferCount(0), ce::kNone);
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_TRUE(port.Input().empty());
    // Zero, meaning discard, is accepted as a count; 5 is refused.
    EXPECT_EQ(port.SetInBufferCount(5), ce::kInvalidPropertyValue);
}

TEST_F(SerialPortTest, OutputTheDriverCannotTakeIsCountedAndCanBeDiscarded) {
    OpenLikeTheTool(port);
    // Nobody reads the far side, so the driver fills up and the rest is kept.
    ASSERT_EQ(port.Output(Bytes(1 << 20, 0x55)), ce::kNone);
    // Output() reported success although part of the 1 MiB is still held on this side; the count
    // is how a caller learns of it.
    EXPECT_GT(port.OutBufferCount(), 0);

    ASSERT_EQ(port.SetOutBufferCount(0), ce::kNone);
    EXPECT_EQ(port.OutBufferCount(), 0);
    // What the driver had already accepted still arrives, but less than the full 1048576 bytes.
    // Draining it also empties the line, so the next read starts with the new telegram.
    EXPECT_LT(pty.Drain().size(), std::size_t{1} << 20);

    // Nothing of the discarded output follows a later telegram.
    ASSERT_EQ(port.Output(Bytes{0xAA, 0x02, 0x01}), ce::kNone);
    EXPECT_EQ(pty.Read(3), (Bytes{0xAA, 0x02, 0x01}));
    EXPECT_TRUE(pty.Drain().empty());
}

TEST_F(SerialPortTest, ThePortIsExclusive) {
    OpenLikeTheTool(port);
    // Opening twice is an error for the same object too, yet it leaves the port open.
    EXPECT_EQ(port.SetPortOpen(true), ce::kPortAlreadyOpen);
    EXPECT_TRUE(port.PortOpen());

    SerialPort other{env};
    ASSERT_EQ(other.SetCommPort(kPort), ce::kNone);
    EXPECT_EQ(other.SetPortOpen(true), ce::kPortAlreadyOpen);
    EXPECT_EQ(other.LastError(), ce::kPortAlreadyOpen);
    EXPECT_FALSE(other.PortOpen());

    ASSERT_EQ(port.SetPortOpen(false), ce::kNone);
    EXPECT_EQ(other.SetPortOpen(true), ce::kNone);  // released on close
}

TEST_F(SerialPortTest, OperationsOnAClosedPortFailWith8018) {
    EXPECT_TRUE(port.Input().empty());
    EXPECT_EQ(port.LastError(), ce::kPortNotOpen);
    EXPECT_EQ(port.SetInputLen(0), ce::kNone);  // a success clears the number
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.LastError(), ce::kPortNotOpen);
    EXPECT_EQ(port.OutBufferCount(), 0);
    EXPECT_EQ(port.LastError(), ce::kPortNotOpen);
    EXPECT_EQ(port.Output(Bytes{1}), ce::kPortNotOpen);
    EXPECT_EQ(port.SetInBufferCount(0), ce::kPortNotOpen);
    EXPECT_EQ(port.SetOutBufferCount(0), ce::kPortNotOpen);
    EXPECT_EQ(port.LastError(), ce::kPortNotOpen);
    // 1 is the port number of an object on which none was set.
    EXPECT_EQ(port.CommPort(), 1);  // reading a property leaves the number alone
    EXPECT_EQ(port.LastError(), ce::kPortNotOpen);
}

TEST_F(SerialPortTest, RefusedPropertyValuesLeaveThePortAsItWas) {
    // Port numbers run from 1 to 16, so 0 and 17 are the nearest values outside.
    EXPECT_EQ(port.SetCommPort(0), ce::kInvalidPortNumber);
    EXPECT_EQ(port.SetCommPort(17), ce::kInvalidPortNumber);
    EXPECT_EQ(port.LastError(), ce::kInvalidPortNumber);
    EXPECT_EQ(port.SetCommPort(16), ce::kNone);
    EXPECT_EQ(port.CommPort(), 16);

    ASSERT_EQ(port.SetSettings("38400,n,8,1"), ce::kNone);
    // The list covers an unknown parity, nine data bits, an unsupported rate, too few and too many
    // fields, a fraction and an empty field.
    for (const char* bad : {"38400,X,8,1", "38400,N,9,1", "12345,N,8,1", "38400,N,8",
                            "38400,N,8,1,1", "abc", "", "38400,N,8,1.5", "38400,,8,1"}) {
        EXPECT_EQ(port.SetSettings(bad), ce::kInvalidPropertyValue) << bad;
    }
    // The lower-case n was accepted and is reported as N, and none of the refused strings replaced
    // it.
    EXPECT_EQ(port.Settings(), "38400,N,8,1");
    EXPECT_EQ(port.SetInputLen(-1), ce::kInvalidPropertyValue);

    // Back to the one port number that the fixture has linked to a device.
    ASSERT_EQ(port.SetCommPort(kPort), ce::kNone);
    ASSERT_EQ(port.SetPortOpen(true), ce::kNone);
    EXPECT_EQ(port.SetCommPort(4), ce::kNotValidWhileOpen);
    EXPECT_EQ(port.SetOutBufferSize(1024), ce::kNotValidWhileOpen);
    EXPECT_EQ(port.CommPort(), kPort);
}

TEST_F(SerialPortTest, AVanishedDeviceReportsErrorsInsteadOfData) {
    OpenLikeTheTool(port);
    pty.CloseMaster();
    EXPECT_EQ(port.Output(Bytes{0xAA, 0x01}), ce::kHardwareNotAvailable);
    EXPECT_TRUE(port.Input().empty());
    EXPECT_EQ(port.LastError(), ce::kReadError);
    EXPECT_EQ(port.OutBufferCount(), 0);  // nothing is kept for a device that is gone
}

TEST_F(SerialPortTest, AHungUpLineFailsTheInputCount) {
    OpenLikeTheTool(port);
    pty.Write({0xAA});
    // Seeing the byte first proves that the count worked before the hang-up; afterwards the count
    // is 0 and LastError holds the reason.
    ASSERT_TRUE(PtyPair::WaitFor(port.NativeHandle(), [&] { return port.InBufferCount() == 1; }));
    EXPECT_EQ(port.LastError(), ce::kNone);
    pty.CloseMaster();
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.LastError(), ce::kReadError) << "a hang-up is no quiet line";
}

// A line whose hang-up leaves its count answering: the master side of a pseudo-terminal (a port
// linked to /dev/ptmx) counts 0 after its far end closed, and only poll tells the hang-up from a
// quiet line. A terminal device's own hang-up fails the count itself (the case above).
TEST_F(SerialPortTest, AHangUpThatLeavesTheCountAnsweringFailsItToo) {
    // Opening /dev/ptmx creates a new pseudo-terminal and returns its master, so here the port
    // holds the master side and the test opens the slave.
    std::filesystem::create_symlink("/dev/ptmx", home.path() / "dosdevices" / "com5");
    ASSERT_EQ(port.SetCommPort(5), ce::kNone);
    ASSERT_EQ(port.SetPortOpen(true), ce::kNone);
    const int leitung = port.NativeHandle();
    // The slave can be opened only after grantpt and unlockpt.
    ASSERT_EQ(::grantpt(leitung), 0);
    ASSERT_EQ(::unlockpt(leitung), 0);
    // O_NOCTTY keeps the slave from becoming the controlling terminal of the test process.
    const int ferneSeite = ::open(::ptsname(leitung), O_RDWR | O_NOCTTY);
    ASSERT_GE(ferneSeite, 0);
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.LastError(), ce::kNone) << "an open far end is a quiet line";
    ::close(ferneSeite);
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.LastError(), ce::kReadError) << "a hang-up is no quiet line";
}

TEST_F(SerialPortTest, APortWithoutDeviceCannotBeOpened) {
    // The link exists but its target does not, as with an adapter that has been pulled out.
    std::filesystem::create_symlink(home.path() / "unplugged", home.path() / "dosdevices" / "com4");
    ASSERT_EQ(port.SetCommPort(4), ce::kNone);
    EXPECT_EQ(port.SetPortOpen(true), ce::kDeviceUnavailable);
    EXPECT_FALSE(port.PortOpen());
    // Host ports count from 0, so COM5 maps to ttyS4.
    EXPECT_EQ(port.DevicePath(5), std::filesystem::path("/dev/ttyS4"));  // no link: the host's port
}

}  // namespace
