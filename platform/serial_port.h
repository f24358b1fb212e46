#pragma once
// A serial port with the surface of the classic serial control: a port number, a settings
// string, an open state, input as raw bytes, output, and the input and output counts.
//
// Errors are numbers, never exceptions: every call that can fail returns its error number
// (0 = success) or, for reads, a neutral value (empty input, count 0), and stores the number in
// LastError(), where it stays until the next call that can fail. Callers that "ignore errors"
// just drop the result; callers that test for a number read it. Reading a plain property
// (CommPort, Settings, PortOpen …) never changes LastError().
//
// Port N opens the device that $ZORVIK_HOME/dosdevices/comN links to, else /dev/ttyS(N-1), in
// raw mode without handshake, non-blocking and exclusively (a second opener, in this process or
// another, gets 8005). Input and output buffers start empty on every open and are discarded on
// close. Output that the driver cannot take at once is kept and handed over on later calls; the
// output count includes it. The buffer sizes and thresholds are kept for the classic surface
// only: the driver's buffers are used, and no receive or send events are raised; a front end
// that wants to wake on input watches NativeHandle().
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_env.h"
#include "platform/serial_settings.h"

namespace platform {

namespace comm_error {
inline constexpr int kNone = 0;
inline constexpr int kDeviceUnavailable = 68;       // the port's device does not exist
inline constexpr int kInvalidPropertyValue = 380;   // bad settings string, negative length …
inline constexpr int kNotValidWhileOpen = 8000;     // port number or buffer size while open
inline constexpr int kInvalidPortNumber = 8002;     // port number outside 1..16
inline constexpr int kPortAlreadyOpen = 8005;       // open twice, or held by another opener
inline constexpr int kHardwareNotAvailable = 8010;  // no permission, or the device failed
inline constexpr int kCouldNotSetCommState = 8015;  // the driver refused the line settings
inline constexpr int kPortNotOpen = 8018;           // the operation needs an open port
inline constexpr int kReadError = 8020;
}  // namespace comm_error

enum class Handshaking { None, XonXoff, RtsCts, RtsCtsXonXoff };

class SerialPort {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 16;

    explicit SerialPort(HostEnv env);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    int LastError() const { return lastError_; }

    int CommPort() const { return port_; }
    int SetCommPort(int port);
    std::string Settings() const { return settings_.ToString(); }
    int SetSettings(std::string_view settings);  // applied at once when open
    Handshaking Handshake() const { return handshaking_; }
    int SetHandshaking(Handshaking handshaking);
    // Bytes per Input() call; 0 takes everything waiting.
    int InputLen() const { return inputLen_; }
    int SetInputLen(int bytes);
    int InBufferSize() const { return inBufferSize_; }
    int SetInBufferSize(int bytes);
    int OutBufferSize() const { return outBufferSize_; }
    int SetOutBufferSize(int bytes);
    int RThreshold() const { return rThreshold_; }
    int SetRThreshold(int bytes);
    int SThreshold() const { return sThreshold_; }
    int SetSThreshold(int bytes);

    bool PortOpen() const { return fd_ >= 0; }
    int SetPortOpen(bool open);

    Bytes Input();
    int Output(std::span<const std::uint8_t> data);
    int InBufferCount();
    int SetInBufferCount(int count);  // only 0: discards the input
    int OutBufferCount();
    int SetOutBufferCount(int count);  // only 0: discards pending output

    // The open descriptor (readable when input waits), -1 when closed.
    int NativeHandle() const { return fd_; }
    // The calls into the driver that the exchanges above made (reads, writes, counts, discards
    // and looks for a hang-up), and how many of them were writes: what an exchange costs the
    // system.
    std::uint64_t LineCalls() const { return lineCalls_; }
    std::uint64_t Writes() const { return writes_; }
    // The device that port number `port` names.
    std::filesystem::path DevicePath(int port) const;

private:
    int Fail(int error) { return lastError_ = error; }
    int Open();
    void Close();
    int ApplyLineSettings();
    // Whether the open line has hung up (a look of its own at the driver).
    bool LineHungUp();
    // Hands kept output to the driver as far as it takes it; false on a device error.
    bool FlushKeptOutput();

    HostEnv env_;
    int fd_ = -1;
    bool countsAfterHangUp_ = false;  // a pseudo-terminal's master: counts 0 when hung up
    std::uint64_t lineCalls_ = 0;
    std::uint64_t writes_ = 0;
    int lastError_ = comm_error::kNone;
    int port_ = 1;
    SerialSettings settings_;
    Handshaking handshaking_ = Handshaking::None;
    int inputLen_ = 0;
    int inBufferSize_ = 1024;
    int outBufferSize_ = 512;
    int rThreshold_ = 0;
    int sThreshold_ = 0;
    Bytes keptOutput_;
};

}  // namespace platform
