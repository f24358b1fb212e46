/*
 * Closes request frames, repacks them for seven-bit transfer and checks answers. L counts the
 * bytes from position 2 up to the checksum, which stands at L + 2 and covers everything before it.
 * The seven-bit frame is made from a finished normal one, and answers are measured by the same
 * layout as normal requests.
 */
#include "comm/telegram.h"

#include <algorithm>

#include "comm/checksum.h"

namespace comm {

namespace {

constexpr std::uint8_t Bit7 = 0x80;
constexpr int BitsProBitByte = 7;

std::span<const std::uint8_t> Bereich(const Puffer& puffer, std::size_t anzahl) {
    return {puffer.data(), anzahl};
}

}  // namespace

// The payload must already stand from position 2 on, since the checksum covers it. With L = 4 it
// is taken over positions 0..5 and stored at 6; a length out of range leaves the buffer untouched.
std::optional<std::uint8_t> AnfrageAbschliessen(Puffer& sende, int laenge) {
    if (laenge < 1 || laenge > MaxTelegrammLaenge) return std::nullopt;
    sende[0] = StartByte;
    sende[1] = static_cast<std::uint8_t>(laenge);
    const auto pruefsumme = PruefsummeUeber(Bereich(sende, static_cast<std::size_t>(laenge) + 2));
    sende[static_cast<std::size_t>(laenge) + 2] = pruefsumme;
    return pruefsumme;
}

std::optional<std::uint8_t> AnfrageAufbauen(Puffer& sende, std::uint8_t kommando,
                                            std::span<const std::uint8_t> daten) {
    // Checked before the narrowing to int, which also guarantees that the closing call below
    // succeeds.
    if (daten.size() + 1 > static_cast<std::size_t>(MaxTelegrammLaenge)) return std::nullopt;
    const int laenge = static_cast<int>(daten.size()) + 1;
    sende[2] = kommando;
    std::ranges::copy(daten, sende.begin() + 3);
    AnfrageAbschliessen(sende, laenge);
    return static_cast<std::uint8_t>(laenge);
}

std::optional<SiebenBitAnfrage> SiebenBitRahmen(const Puffer& normal) {
    const int laenge = normal[1];
    if (laenge < 1 || laenge > MaxTelegrammLaengeSiebenBit) return std::nullopt;
    // Rounds up: 7 payload bytes need one bit byte, 8 need two.
    const int bitBytes = (laenge - 1) / BitsProBitByte + 1;

    SiebenBitAnfrage ergebnis;
    ergebnis.NormalKopie = normal;
    Puffer& rahmen = ergebnis.Rahmen;
    rahmen = normal;

    // Payload moves up by one; going backwards keeps each byte intact until it has moved.
    for (int i = laenge + 1; i >= 2; --i) rahmen[i + 1] = rahmen[i];

    // Bit 7 of payload byte 7*j + k becomes bit k of bit byte j.
    std::array<std::uint8_t, (MaxTelegrammLaengeSiebenBit - 1) / BitsProBitByte + 1> bits{};
    // For i = 9 a byte 0x85 becomes 0x05 and sets bit 2 of bits[1].
    for (int i = 0; i < laenge; ++i) {
        std::uint8_t& b = rahmen[3 + i];
        if (b & Bit7) {
            b = static_cast<std::uint8_t>(b - Bit7);
            bits[i / BitsProBitByte] |= static_cast<std::uint8_t>(1u << (i % BitsProBitByte));
        }
    }
    std::copy_n(bits.begin(), bitBytes, rahmen.begin() + laenge + 3);

    rahmen[0] = StartByteSiebenBit;
    rahmen[1] = static_cast<std::uint8_t>(laenge + bitBytes);
    rahmen[2] = static_cast<std::uint8_t>(bitBytes);
    // With 8 payload bytes and 2 bit bytes, the payload fills 3..10, the bit bytes 11 and 12, and
    // the checksum goes to 13.
    const std::size_t pruefPosition = static_cast<std::size_t>(laenge + bitBytes + 3);
    // Taken over the repacked bytes, then stripped of bit 7 so that it fits seven bits too.
    rahmen[pruefPosition] =
        static_cast<std::uint8_t>(PruefsummeUeber(Bereich(rahmen, pruefPosition)) & ~Bit7);
    ergebnis.Laenge = rahmen[1];
    return ergebnis;
}

bool AntwortVollstaendig(std::size_t empfangeneBytes, std::uint8_t antwortLaenge) {
    // The 3 are start byte, length and checksum; surplus bytes do not make an answer incomplete.
    return empfangeneBytes >= static_cast<std::size_t>(antwortLaenge) + 3;
}

std::optional<std::uint8_t> AntwortPruefsumme(std::span<const std::uint8_t> antwort,
                                              std::uint8_t antwortLaenge) {
    if (!AntwortVollstaendig(antwort.size(), antwortLaenge)) return std::nullopt;
    return PruefsummeUeber(antwort.first(static_cast<std::size_t>(antwortLaenge) + 2));
}

bool AntwortPruefsummeOk(std::span<const std::uint8_t> antwort, std::uint8_t antwortLaenge) {
    const auto pruefsumme = AntwortPruefsumme(antwort, antwortLaenge);
    // The index is within the answer, because a checksum is returned only for a complete one.
    return pruefsumme && *pruefsumme == antwort[static_cast<std::size_t>(antwortLaenge) + 2];
}

}  // namespace comm
