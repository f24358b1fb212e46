#pragma once
// A byte endpoint over an open serial port, for code written against ByteEndpoint (the library
// stand-ins in the real program). The port has no event of its own: given a scheduler, the
// endpoint watches the port's descriptor while a receive callback is set, and the callback runs
// when bytes arrive; without one the owner calls NotifyReadable() itself.
#include <functional>
#include <memory>

#include "platform/byte_channel.h"
#include "platform/scheduler.h"
#include "platform/serial_port.h"

namespace platform {

class SerialEndpoint final : public ByteEndpoint {
public:
    explicit SerialEndpoint(std::unique_ptr<SerialPort> port, Scheduler* scheduler = nullptr)
        : port_(std::move(port)), scheduler_(scheduler) {}
    ~SerialEndpoint() override { StopWatch(); }
    SerialEndpoint(const SerialEndpoint&) = delete;
    SerialEndpoint& operator=(const SerialEndpoint&) = delete;

    void Write(const Bytes& data) override { port_->Output(data); }
    Bytes ReadAll() override { return port_->Input(); }
    std::size_t Available() const override {
        return static_cast<std::size_t>(port_->InBufferCount());
    }
    std::size_t Pending() const override {
        return static_cast<std::size_t>(port_->OutBufferCount());
    }
    void DiscardInput() override { port_->SetInBufferCount(0); }
    void DiscardOutput() override { port_->SetOutBufferCount(0); }
    void SetOnReceive(std::function<void()> fn) override {
        onReceive_ = std::move(fn);
        if (!onReceive_) return StopWatch();
        if (!scheduler_ || hungUp_ || watch_ != 0 || port_->NativeHandle() < 0) return;
        watch_ = scheduler_->WatchReadable(port_->NativeHandle(), [this] { Readable(); });
    }
    // Only an armed watch tells: without a scheduler, with one that cannot watch (its
    // WatchReadable gave 0) or after a hang-up, nothing would run the callback.
    bool TellsOfInput() const override { return watch_ != 0; }

    int NativeHandle() const { return port_->NativeHandle(); }
    void NotifyReadable() {
        if (onReceive_ && Available() > 0) onReceive_();
    }
    SerialPort& Port() { return *port_; }

private:
    void Readable() {
        watch_ = 0;
        // Readable without a byte: the owner learns of the hang-up as of an arrival and finds
        // nothing to read.
        if (Available() == 0) {
            hungUp_ = true;
            if (onReceive_) onReceive_();
            return;
        }
        NotifyReadable();
    }
    void StopWatch() {
        if (watch_ != 0) scheduler_->Cancel(watch_);
        watch_ = 0;
    }

    std::unique_ptr<SerialPort> port_;
    Scheduler* scheduler_;
    std::function<void()> onReceive_;
    CallbackId watch_ = 0;  // the armed watch of the descriptor, 0: none
    // The descriptor turned readable without a byte: the far end hung up, and a watch would
    // fire again at once. No callbacks for arrivals from then on.
    bool hungUp_ = false;
};

}  // namespace platform
