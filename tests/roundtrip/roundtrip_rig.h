#pragma once
// The tool's protocol vocabulary and a simulated machine on the two ends of one line (38,400
// baud, on the virtual clock), with the exchange driver standing in for the engine cycle.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sim/family.h"
#include "sim/machine.h"
#include "tests/comm/comm_fixture.h"
#include "tests/roundtrip/exchange_driver.h"
#include "tests/support/simulated_machine.h"
#include "tests/support/virtual_loop.h"

namespace roundtrip {

using state::Gesetzt;
using state::kFalsch;
using state::kWahr;

class Pruefstand : public VirtualLoop {
public:
    explicit Pruefstand(sim::Family familie, std::optional<int> typ = std::nullopt)
        : leitung_(loop, platform::LineModel{.enabled = true}, familie, typ) {
        f.routinen.beiHybridVerbinden = [this] {
            // The link reset of the download end: record what the answer had done by then.
            linkResets.push_back(f.p.postfach.BlockQuittiert);
        };
    }

    // The single-controller command set in force, as after a single controller's connect.
    void Einzelsatz() { f.p.verbindung.SinglesteuerungModus = kWahr; }

    // Posts `code` with the mailbox's request fields as they stand and runs the exchanges.
    void Senden(std::uint8_t code, const std::function<bool()>& fertig = {}) {
        f.p.postfach.Kommando = code;
        treiber.Ablauf(fertig);
    }

    // Mailbox codes of the telegrams that went out, and what the machine heard, in order.
    std::vector<std::uint8_t> GesendeteCodes() const {
        std::vector<std::uint8_t> codes;
        for (const Schritt& s : treiber.Schritte()) codes.push_back(s.code);
        return codes;
    }
    std::vector<std::uint8_t> GehoerteBytes() const {
        std::vector<std::uint8_t> befehle;
        for (const sim::Request& r : maschine.Requests()) befehle.push_back(r.command);
        return befehle;
    }

private:
    testsupport::Simulierte leitung_;

public:
    sim::Machine& maschine = leitung_.maschine;
    commtest::Umfeld f;
    Austauschtreiber treiber{loop, *leitung_.WerkzeugEnde(), f.u};
    std::vector<state::VbBool> linkResets;  // BlockQuittiert at each call of the link reset hook
};

}  // namespace roundtrip
