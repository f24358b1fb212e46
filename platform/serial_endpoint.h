#pragma once
// A byte endpoint over an open serial port, for code written against ByteEndpoint (the library
// stand-ins in the real program). The port has no event of its own: the owner watches
// NativeHandle() and calls NotifyReadable() when it turns readable, which runs the receive
// callback if bytes are waiting.
#include <functional>
#include <memory>

#include "platform/byte_channel.h"
#include "platform/serial_port.h"

namespace platform {

class SerialEndpoint final : public ByteEndpoint {
public:
    explicit SerialEndpoint(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}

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
    void SetOnReceive(std::function<void()> fn) override { onReceive_ = std::move(fn); }

    int NativeHandle() const { return port_->NativeHandle(); }
    void NotifyReadable() {
        if (onReceive_ && Available() > 0) onReceive_();
    }
    SerialPort& Port() { return *port_; }

private:
    std::unique_ptr<SerialPort> port_;
    std::function<void()> onReceive_;
};

}  // namespace platform
