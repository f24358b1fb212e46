#pragma once
// What both library stand-ins share: telegram frames carried to and from a byte endpoint that
// is opened by the init routine for the COM port its name bytes give. Results follow the
// libraries' convention: 0 = success, anything else = failure.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>

#include "platform/byte_channel.h"

namespace platform::vendor {

// Supplies the endpoint behind a library for a COM port number; empty when the port cannot be
// had. Tests hand in the simulated machine's side of a channel pair; the real program opens the
// serial port (serial_route.h).
using EndpointFactory = std::function<std::shared_ptr<ByteEndpoint>(int comPort)>;

namespace transport_result {
inline constexpr std::int32_t kOk = 0;
inline constexpr std::int32_t kNotOpen = 1;          // no init, or a failed one
inline constexpr std::int32_t kNoByte = 1;           // read: nothing waiting
inline constexpr std::int32_t kBadPortName = 2;      // init: the name bytes name no COM port
inline constexpr std::int32_t kPortUnavailable = 3;  // init: the factory gave no endpoint
inline constexpr std::int32_t kBadLength = 4;        // write: the index lies outside the buffer
inline constexpr std::int32_t kNotReady = 6;         // init: the adapter is not ready yet
inline constexpr std::int32_t kPortLost = 7;         // read, count: the port went away
}  // namespace transport_result

class FrameTransport {
public:
    explicit FrameTransport(EndpointFactory factory) : factory_(std::move(factory)) {}

    // Opens the endpoint for the port the name bytes give; an open endpoint is closed first.
    std::int32_t Open(std::span<const std::uint8_t> portName);
    // The next `opens` calls of Open answer kNotReady and open nothing, as an adapter that is
    // still starting; the call after them opens as usual.
    void StartLate(int opens) { notReadyOpens_ = opens; }
    void Close();
    bool IsOpen() const { return endpoint_ != nullptr; }
    // The port behind the open endpoint went away: every byte it delivered has been read and
    // no more will come.
    bool PortLost() const { return endpoint_ && received_.empty() && endpoint_->HungUp(); }
    int ComPort() const { return comPort_; }

    // Sends bytes 0..highestIndex of `buffer` (the system passes the frame length - 1).
    std::int32_t Write(std::int32_t highestIndex, std::span<const std::uint8_t> buffer);
    std::int32_t ReadByte(std::uint8_t& byte);
    std::int32_t ByteCount(std::int32_t& count);

    // For the library's own telegrams (downloads): every byte received and not yet read, and
    // bytes sent as they stand. Nothing when no endpoint is open.
    Bytes TakeArrived();
    void SendRaw(const Bytes& bytes);

    // Bytes arriving from now on run `notice` once, from the loop. False when no endpoint is
    // open, bytes already wait, the port is lost or the endpoint cannot tell of arrivals.
    bool NotifyOnInput(std::function<void()> notice);

private:
    void Collect();

    EndpointFactory factory_;
    std::shared_ptr<ByteEndpoint> endpoint_;
    int comPort_ = 0;
    int notReadyOpens_ = 0;
    std::deque<std::uint8_t> received_;
    std::function<void()> notice_;
};

}  // namespace platform::vendor
