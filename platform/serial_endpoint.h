#pragma once
// A byte endpoint over an open serial port, for code written against ByteEndpoint (the library
// stand-ins in the real program). The port has no event of its own: given a scheduler, the
// endpoint watches the port's descriptor while a receive callback is set, and the callback runs
// when bytes arrive; without one the owner calls NotifyReadable() itself.
#include <functional>
#include <memory>

#include "platform/byte_channel.h"
#include "platform/port_watch.h"
#include "platform/scheduler.h"
#include "platform/serial_port.h"

namespace platform {

class SerialEndpoint final : public ByteEndpoint {
public:
    explicit SerialEndpoint(std::unique_ptr<SerialPort> port, Scheduler* scheduler = nullptr)
        : port_(std::move(port)), watch_(scheduler, [this] {
              const std::size_t waiting = Available();
              return failed_ ? -1 : static_cast<int>(waiting);
          }) {}

    void Write(const Bytes& data) override { Note(port_->Output(data)); }
    Bytes ReadAll() override {
        Bytes data = port_->Input();
        Note(port_->LastError());
        return data;
    }
    std::size_t Available() const override {
        const int waiting = port_->InBufferCount();
        Note(port_->LastError());
        return static_cast<std::size_t>(waiting);
    }
    std::size_t Pending() const override {
        return static_cast<std::size_t>(port_->OutBufferCount());
    }
    void DiscardInput() override { port_->SetInBufferCount(0); }
    void DiscardOutput() override { port_->SetOutBufferCount(0); }
    void SetOnReceive(std::function<void()> fn) override {
        onReceive_ = std::move(fn);
        if (!onReceive_) return watch_.Cancel();
        // A hang-up is told as an arrival: the owner finds the port failed.
        if (!watch_.Armed())
            watch_.Arm(port_->NativeHandle(), [this] {
                if (onReceive_) onReceive_();
            });
    }
    // Only an armed watch tells: without a scheduler, with one that cannot watch or after a
    // hang-up, nothing would run the callback.
    bool TellsOfInput() const override { return watch_.Armed(); }
    // A count, read or write that failed (the device went away, the line hung up).
    bool HungUp() const override { return failed_; }

    int NativeHandle() const { return port_->NativeHandle(); }
    void NotifyReadable() {
        if (onReceive_ && Available() > 0) onReceive_();
    }
    SerialPort& Port() { return *port_; }

private:
    // The endpoint lives as long as one open of the port, so a failure stays.
    void Note(int error) const {
        if (error != comm_error::kNone) failed_ = true;
    }

    std::unique_ptr<SerialPort> port_;
    std::function<void()> onReceive_;
    mutable bool failed_ = false;
    PortWatch watch_;  // after the port: it goes first
};

}  // namespace platform
