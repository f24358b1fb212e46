/*
 * Carries bytes between a library's callers and the endpoint the factory supplies. Open must
 * succeed before bytes move; Close drops the endpoint, the waiting notice and unread bytes
 * together. Arrivals pass through one queue, received_, which single-byte reads, the byte count
 * and TakeArrived share, so a byte taken by one is gone for the others.
 */
#include "platform/vendor/frame_transport.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/vendor/port_name.h"

namespace platform::vendor {

std::int32_t FrameTransport::Open(std::span<const std::uint8_t> portName) {
    // Closing first means that a failed open leaves no earlier endpoint in use.
    Close();
    if (notReadyOpens_ > 0) {
        --notReadyOpens_;
        return transport_result::kNotReady;
    }
    const auto port = ComPortFromName(portName);
    if (!port) return transport_result::kBadPortName;
    endpoint_ = factory_ ? factory_(*port) : nullptr;
    if (!endpoint_) return transport_result::kPortUnavailable;
    comPort_ = *port;
    // Bytes that waited before the opening must not pass for answers to the first telegram.
    endpoint_->DiscardInput();
    return transport_result::kOk;
}

void FrameTransport::Close() {
    // The callback holds `this`, and the shared endpoint may outlive this object, so it is cleared
    // before the pointer is let go.
    if (endpoint_) endpoint_->SetOnReceive({});
    notice_ = {};
    endpoint_.reset();
    comPort_ = 0;
    received_.clear();
}

std::int32_t FrameTransport::Write(std::int32_t highestIndex,
                                   std::span<const std::uint8_t> buffer) {
    if (!endpoint_) return transport_result::kNotOpen;
    if (highestIndex < 0 || static_cast<std::size_t>(highestIndex) >= buffer.size()) {
        return transport_result::kBadLength;
    }
    // The index is inclusive: 4 sends five bytes.
    endpoint_->Write(Bytes(buffer.begin(), buffer.begin() + highestIndex + 1));
    return transport_result::kOk;
}

void FrameTransport::Collect() {
    if (endpoint_->Available() == 0) return;
    const Bytes arrived = endpoint_->ReadAll();
    received_.insert(received_.end(), arrived.begin(), arrived.end());
}

Bytes FrameTransport::TakeArrived() {
    if (!endpoint_) return {};
    Collect();
    Bytes taken(received_.begin(), received_.end());
    received_.clear();
    return taken;
}

bool FrameTransport::NotifyOnInput(std::function<void()> notice) {
    if (!endpoint_ || !received_.empty() || endpoint_->Available() > 0 || PortLost()) return false;
    notice_ = std::move(notice);
    endpoint_->SetOnReceive([this] {
        // Emptying notice_ before the call makes it run once and lets the notice arm a new one
        // from inside.
        if (std::function<void()> n = std::exchange(notice_, {})) n();
    });
    if (endpoint_->TellsOfInput()) return true;
    // No watch could be armed: a promise would leave the caller asleep with nobody to wake it.
    endpoint_->SetOnReceive({});
    notice_ = {};
    return false;
}

void FrameTransport::SendRaw(const Bytes& bytes) {
    if (endpoint_) endpoint_->Write(bytes);
}

std::int32_t FrameTransport::ReadByte(std::uint8_t& byte) {
    if (!endpoint_) return transport_result::kNotOpen;
    if (received_.empty()) Collect();
    // True only once received_ is empty, so bytes delivered before a hang-up are still read out
    // first.
    if (PortLost()) return transport_result::kPortLost;
    if (received_.empty()) return transport_result::kNoByte;
    byte = received_.front();
    received_.pop_front();
    return transport_result::kOk;
}

std::int32_t FrameTransport::ByteCount(std::int32_t& count) {
    count = 0;
    if (!endpoint_) return transport_result::kNotOpen;
    Collect();
    if (PortLost()) return transport_result::kPortLost;
    count = static_cast<std::int32_t>(
        std::min<std::size_t>(received_.size(), std::numeric_limits<std::int32_t>::max()));
    return transport_result::kOk;
}

}  // namespace platform::vendor
