#pragma once
// The serial component behind the byte channel's serial route, as the channel uses it: the
// classic serial control's surface with error numbers (platform/serial_port.h). The real program
// puts the platform's serial port behind it; tests put a byte endpoint of the simulated machine.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/port_watch.h"
#include "platform/serial_port.h"

namespace ui {
class Loop;
}

namespace comm {

class SeriellesBauteil {
public:
    virtual ~SeriellesBauteil() = default;
    // Every call that can fail returns its error number (0 = none) and leaves it in LastError;
    // reads give an empty result or 0 then.
    virtual int LastError() const = 0;
    virtual int CommPort() const = 0;
    virtual int SetCommPort(int port) = 0;  // 8000 while open, 8002 outside 1..16
    virtual bool PortOpen() const = 0;
    virtual int SetPortOpen(bool offen) = 0;
    virtual std::vector<std::uint8_t> Input() = 0;
    virtual int Output(std::span<const std::uint8_t> bytes) = 0;
    virtual int InBufferCount() = 0;
    virtual int SetInBufferCount(int anzahl) = 0;
    virtual int OutBufferCount() = 0;
    virtual int SetOutBufferCount(int anzahl) = 0;
    // The channel's promise to the sleeping engine (Bytekanal::EingangMelden).
    virtual bool EingangMelden(std::function<void()> melden) = 0;
};

// The platform's serial port as the channel's serial component. Arriving input is noticed
// through the loop's watch of the port's descriptor.
//
// A count the port has just given (the watch's when it fired, or none left after a read that
// took everything or a discard) answers the next ask for the input count instead of the driver:
// the engine asks right after each of them, and each ask is a system call. Input only grows
// until the next read or discard, so the kept count is never more than waits; any other call
// of the port forgets it.
//
// While the watch waits, a count is none without asking the driver: the watch is armed only on
// a quiet line, as far as the loop has looked nothing came since, and when something comes the
// watch counts it and wakes the engine. The engine asks at the start of every cycle, also in
// the one that sends the next request, whose discard empties the input anyway.
class SerielleSchnittstelle final : public SeriellesBauteil {
public:
    SerielleSchnittstelle(platform::SerialPort& port, ui::Loop& loop);

    int LastError() const override { return port_.LastError(); }
    int CommPort() const override { return port_.CommPort(); }
    int SetCommPort(int port) override { return port_.SetCommPort(port); }
    bool PortOpen() const override { return port_.PortOpen(); }
    int SetPortOpen(bool offen) override;
    std::vector<std::uint8_t> Input() override;
    int Output(std::span<const std::uint8_t> bytes) override;
    int InBufferCount() override;
    int SetInBufferCount(int anzahl) override;
    int OutBufferCount() override;
    int SetOutBufferCount(int anzahl) override;
    bool EingangMelden(std::function<void()> melden) override;

private:
    // Keeps `anzahl` for the next count when the call that gave it succeeded.
    void AnzahlBehalten(int anzahl);

    platform::SerialPort& port_;
    std::optional<int> bekannteAnzahl_;
    // A count that fails when the descriptor turns readable: the far end has hung up, and no
    // promise is given until the port opens again (the engine's next count fails too).
    platform::PortWatch wache_;
};

}  // namespace comm
