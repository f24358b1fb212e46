#pragma once
// Byte layout of request and answer telegrams. Pure framing: no state, no I/O.
//
// Normal request:  AA  L  command  data (L-1 bytes)  checksum          (L + 3 bytes)
// Answer:          AA  A  echo  status  data ...      checksum          (A + 3 bytes)
// 7-bit request:   55  L7  n  payload with bit 7 cleared  n bit bytes  checksum & 0x7F
//                  (L7 = L + n, n = (L - 1) / 7 + 1; L7 + 4 bytes)
// The checksum byte is Checksumme over the sum of every byte before it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace comm {

// The engine's send and receive buffers (positions 0..255).
using Puffer = std::array<std::uint8_t, 256>;

inline constexpr std::uint8_t StartByte = 0xAA;
inline constexpr std::uint8_t StartByteSiebenBit = 0x55;
// L so that the checksum at L + 2 still lies in the buffer.
inline constexpr int MaxTelegrammLaenge = 253;
// L whose 7-bit frame (up to position L + n + 3) still lies in the buffer.
inline constexpr int MaxTelegrammLaengeSiebenBit = 220;

// Completes a request whose command and data already stand at positions 2 .. laenge + 1:
// start byte, L and the checksum at laenge + 2. Returns the checksum byte, or nothing (and
// leaves `sende` alone) when laenge is not 1 .. MaxTelegrammLaenge.
std::optional<std::uint8_t> AnfrageAbschliessen(Puffer& sende, int laenge);

// Builds a whole normal request from the command byte and its data. Returns L (= 1 + data
// length), or nothing (and leaves `sende` alone) when the data do not fit.
std::optional<std::uint8_t> AnfrageAufbauen(Puffer& sende, std::uint8_t kommando,
                                            std::span<const std::uint8_t> daten);

// A request in the 7-bit framing together with the normal request it was made from, which the
// answer checks need.
struct SiebenBitAnfrage {
    Puffer Rahmen{};
    std::uint8_t Laenge = 0;  // L7
    Puffer NormalKopie{};

    // The bytes that go on the line.
    std::span<const std::uint8_t> Bytes() const {
        return {Rahmen.data(), static_cast<std::size_t>(Laenge) + 4};
    }
};

// Frames a finished normal request (L read from its position 1) in 7 bits. Positions of the
// buffer beyond the new frame keep what the normal request had there. Returns nothing when L is
// 0 or the 7-bit frame would not fit the buffer (L above MaxTelegrammLaengeSiebenBit).
std::optional<SiebenBitAnfrage> SiebenBitRahmen(const Puffer& normal);

// An answer of expected length A is complete once A + 3 bytes are there; more are ignored.
bool AntwortVollstaendig(std::size_t empfangeneBytes, std::uint8_t antwortLaenge);

// Checksum computed over positions 0 .. A + 1 of an answer; nothing when fewer than A + 3 bytes
// are given. The answer's own length byte is summed but never compared with A.
std::optional<std::uint8_t> AntwortPruefsumme(std::span<const std::uint8_t> antwort,
                                              std::uint8_t antwortLaenge);

// True when position A + 2 of the answer holds the checksum of positions 0 .. A + 1.
bool AntwortPruefsummeOk(std::span<const std::uint8_t> antwort, std::uint8_t antwortLaenge);

}  // namespace comm
