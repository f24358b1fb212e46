/*
 * Puts several channel endpoints behind the single serial component interface and answers for
 * whichever port number is currently selected. Wiring calls fill the port map and the held set
 * first; afterwards each operation looks up the selected port, forwards to its component if there
 * is one, and otherwise answers with an error code of its own. Results pass through one stored
 * error number, which LastError reports. Successful opens and writes, and closes of an open port,
 * are added to the log as they happen.
 */
#pragma once
// A serial component with sixteen ports, as a test wires them: a port leads to an in-process
// channel (a simulated machine on its far end), is held by another program (every open gives
// 8005), or has no device at all (opening gives 68). It keeps one log of what happened on the
// ports, in order: "open 3", "close 3", and each frame written as "3: AA 02 01 AB".
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comm/serial_component.h"
#include "platform/byte_channel.h"
#include "platform/serial_port.h"
#include "tests/support/engine_harness.h"

namespace testsupport {

class Portfeld final : public comm::SeriellesBauteil {
public:
    // Port `port` leads to `ende`, the tool's end of a channel.
    void Anschliessen(int port, std::shared_ptr<platform::ByteEndpoint> ende) {
        // The map owns the component, so wiring the same number again destroys the earlier one and
        // leaves no entry in the log.
        auto bauteil = std::make_unique<enginetest::EndpunktBauteil>(std::move(ende));
        bauteil->port = port;
        ports_[port] = std::move(bauteil);
    }
    // Port `port` is held open by another program.
    void Belegen(int port) { belegt_.insert(port); }

    int LastError() const override { return fehler_; }
    int CommPort() const override { return port_; }
    // The open check comes first, so the selection can't move away from an open port and a later
    // "close" is logged under the number that was opened. A refused call leaves port_ as it was.
    int SetCommPort(int port) override {
        if (PortOpen()) return Fehler(platform::comm_error::kNotValidWhileOpen);
        if (port < platform::SerialPort::kFirstPort || port > platform::SerialPort::kLastPort)
            return Fehler(platform::comm_error::kInvalidPortNumber);
        port_ = port;
        return Fehler(0);
    }
    bool PortOpen() const override { return Aktuell() && Aktuell()->PortOpen(); }
    int SetPortOpen(bool an) override {
        if (enginetest::EndpunktBauteil* b = Aktuell()) {
            // Read before the call, since afterwards the port no longer shows whether there was
            // anything to close; closing a closed port therefore logs nothing.
            const bool warOffen = b->PortOpen();
            const int fehler = Fehler(b->SetPortOpen(an));
            if (an && fehler == 0) Notieren("open");
            if (!an && warOffen) Notieren("close");
            return fehler;
        }
        // Without a channel, closing succeeds silently. The held set is consulted only here, so a
        // port both wired and held behaves as wired.
        if (!an) return Fehler(0);
        return Fehler(belegt_.contains(port_) ? platform::comm_error::kPortAlreadyOpen
                                              : platform::comm_error::kDeviceUnavailable);
    }
    std::vector<std::uint8_t> Input() override {
        if (enginetest::EndpunktBauteil* b = Aktuell()) {
            std::vector<std::uint8_t> bytes = b->Input();
            Fehler(b->LastError());
            return bytes;
        }
        // The comma operator stores the error first and then yields the empty result.
        return Fehler(platform::comm_error::kPortNotOpen), std::vector<std::uint8_t>{};
    }
    int Output(std::span<const std::uint8_t> bytes) override {
        if (enginetest::EndpunktBauteil* b = Aktuell()) {
            const int fehler = Fehler(b->Output(bytes));
            if (fehler == 0) Notieren(Hexzeile(bytes));
            return fehler;
        }
        return Fehler(platform::comm_error::kPortNotOpen);
    }
    int InBufferCount() override { return Zaehlen(&comm::SeriellesBauteil::InBufferCount); }
    int SetInBufferCount(int anzahl) override {
        if (enginetest::EndpunktBauteil* b = Aktuell()) return Fehler(b->SetInBufferCount(anzahl));
        return Fehler(platform::comm_error::kPortNotOpen);
    }
    int OutBufferCount() override { return Zaehlen(&comm::SeriellesBauteil::OutBufferCount); }
    int SetOutBufferCount(int anzahl) override {
        if (enginetest::EndpunktBauteil* b = Aktuell()) return Fehler(b->SetOutBufferCount(anzahl));
        return Fehler(platform::comm_error::kPortNotOpen);
    }

    // Returns false when the selected port has no channel, and leaves the stored error untouched
    // in either case.
    bool EingangMelden(std::function<void()> melden) override {
        enginetest::EndpunktBauteil* b = Aktuell();
        return b != nullptr && b->EingangMelden(std::move(melden));
    }

    std::vector<std::string> protokoll;

private:
    // Null when nothing is wired to the selected port; callers must test it. The map keeps
    // ownership.
    enginetest::EndpunktBauteil* Aktuell() const {
        const auto it = ports_.find(port_);
        return it == ports_.end() ? nullptr : it->second.get();
    }
    // The member pointer names the base class's method, but the call is still virtual and reaches
    // the component's own counter.
    int Zaehlen(int (comm::SeriellesBauteil::*zaehler)()) {
        if (enginetest::EndpunktBauteil* b = Aktuell()) {
            const int anzahl = (b->*zaehler)();
            Fehler(b->LastError());
            return anzahl;
        }
        return Fehler(platform::comm_error::kPortNotOpen), 0;
    }
    int Fehler(int nummer) { return fehler_ = nummer; }
    void Notieren(const std::string& was) {
        if (was == "open" || was == "close") {
            protokoll.push_back(was + " " + std::to_string(port_));
        } else {
            protokoll.push_back(std::to_string(port_) + ": " + was);
        }
    }
    // High nibble first, with a space before each byte but the first: 0xAA, 0x02 becomes "AA 02".
    // No bytes give an empty text.
    static std::string Hexzeile(std::span<const std::uint8_t> bytes) {
        static const char* ziffern = "0123456789ABCDEF";
        std::string text;
        for (std::uint8_t b : bytes) {
            if (!text.empty()) text += ' ';
            text += ziffern[b >> 4];
            text += ziffern[b & 0xF];
        }
        return text;
    }

    std::map<int, std::unique_ptr<enginetest::EndpunktBauteil>> ports_;
    std::set<int> belegt_;
    int port_ = 1;
    int fehler_ = 0;
};

}  // namespace testsupport
