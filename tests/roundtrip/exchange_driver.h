#pragma once
// Stands in for the engine cycle in the round-trip tests, which the real cycle will replace: one
// exchange is what a cycle does with one request, without poll tick, watchdog timer, retries,
// busy limit or error counting.
//
// For the code in Kommando it builds the request (the single-controller column for 250 and 251,
// which go out by their timed rule in either set), puts it on the line (in the 7-bit framing
// while SiebenBitModus is set), lets the loop run until
// A + 3 bytes have arrived or the answer time-out has passed, checks start byte, checksum and
// command echo over the first A + 3 bytes, and hands a good answer to AntwortAuswerten.
#include <cstdint>
#include <functional>
#include <vector>

#include "comm/answer_services.h"
#include "platform/byte_channel.h"

namespace ui {
class Loop;
}

namespace roundtrip {

using Bytes = std::vector<std::uint8_t>;

struct Schritt {
    std::uint8_t code = 0;    // the mailbox code that went out
    std::uint8_t a = 0;       // the answer length A the tool expected
    Bytes anfrage;            // the request as it went on the line (in its framing)
    Bytes antwort;            // what had arrived when the answer was taken or the time ran out
    std::uint8_t fehler = 0;  // KommFehler after the answer was checked and handled
};

class Austauschtreiber {
public:
    static constexpr std::int64_t AntwortTimeoutMs = 2000;

    Austauschtreiber(ui::Loop& loop, platform::ByteEndpoint& leitung,
                     comm::Kommunikationsumgebung& umgebung);

    // One exchange for the code in Kommando. False when nothing went out: a code without a wire
    // byte in the set (error 107 in the standard set, dropped in the other), or a request that
    // the limits or the 7-bit framing refuse.
    bool Austausch();

    // Exchanges while the mailbox holds a code, until `fertig` holds, an error is pending,
    // NichtErlaubt is set, or `maxSchritte` telegrams went out.
    void Ablauf(const std::function<bool()>& fertig = {}, int maxSchritte = 30);

    const std::vector<Schritt>& Schritte() const { return schritte_; }

private:
    // Start byte, checksum and echo as the engine checks them; sets KommFehler, 0 when good.
    std::uint8_t AntwortPruefen(const Bytes& antwort, const Bytes& anfrage,
                                std::uint8_t antwortLaenge) const;

    ui::Loop& loop_;
    platform::ByteEndpoint& leitung_;
    comm::Kommunikationsumgebung& u_;
    std::vector<Schritt> schritte_;
};

}  // namespace roundtrip
