#pragma once
// The 64-byte image of an RFID key tag as the STM32 head reads and writes it: bytes 0..15 the
// tag header (UID, its two check bytes, the internal, lock and one-time bytes), 16..38 the
// record, 39 its check byte, 40..63 a second copy of 16..39. The labels the editor shows, the
// captions of the user levels, tag languages and rights bits, and the check byte (CRC_A of
// ISO/IEC 14443-3 over the record and the seven UID bytes, its low byte).
//
// The check byte ties a record to the UID of its tag: a record written with a foreign header
// is invalid on the tag. All functions here are pure.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace diagnostics {

inline constexpr int TagLaenge = 64;
inline constexpr int TagDatenAnfang = 16;     // DATA0: user level and language
inline constexpr int TagDatenEnde = 38;       // DATA22, the last byte of the record
inline constexpr int TagCrcByte = 39;         // the record's check byte
inline constexpr int TagSpiegelAbstand = 24;  // byte k + 24 mirrors byte k (16 .. 39)
inline constexpr int TagCrcPufferLaenge = 30;

// The addresses of the image in the head (module 1): read at one, written at the other.
inline constexpr std::int32_t TagLeseAdresse = 400;
inline constexpr std::int32_t TagSchreibAdresse = 402;

using Tagabbild = std::array<std::uint8_t, TagLaenge>;
using CrcPuffer = std::array<std::uint8_t, TagCrcPufferLaenge>;

// The record's bytes 16..38, then UID0..UID6 (bytes 0, 1, 2, 4, 5, 6, 7; no BCC).
CrcPuffer CrcPufferFuellen(const Tagabbild& tag);
// The check byte of the record: low byte of CRC_A over CrcPufferFuellen(tag).
std::uint8_t TagCrcBerechnen(const Tagabbild& tag);

// Column 1 of the editor: "UID0" .. "OTP3", "DATA0" .. "DATA22", "CRC" for byte 0..63.
std::string TagByteName(int byte);
// Column "Config-Tag": bytes 16..28 labelled, else "".
std::string KonfigTagName(int byte);
// Column "User-Tag": bytes 16..26 labelled, else "".
std::string BenutzerTagName(int byte);

// Byte 16: bits 0..2 the user level (1..5 captioned), bits 3..7 the language (0..19 captioned).
inline constexpr int TagStufen = 5;
inline constexpr int TagSprachen = 20;
inline constexpr int TagRechteBits = 8;
// The option index 0..4 of the level in byte 16; none for levels 0, 6 and 7.
std::optional<int> TagStufe(std::uint8_t byte16);
// The option index 0..19 of the language in byte 16; none for 20..31.
std::optional<int> TagSprache(std::uint8_t byte16);
// Byte 16 with the level option k (0..4) or the language option k (0..19) set, the rest kept.
std::uint8_t MitTagStufe(std::uint8_t byte16, int k);
std::uint8_t MitTagSprache(std::uint8_t byte16, int k);

const std::array<const char*, TagStufen>& TagStufenNamen();
const std::array<const char*, TagSprachen>& TagSprachenNamen();

// The four rights bytes with named bits: the frame's caption, the byte and its bit captions.
struct Rechtebyte {
    const char* rahmen;
    int byte;
    std::array<const char*, TagRechteBits> bits;
};
enum class Rechte { T350_1, T350_2, ZwMedium1, ZwMedium2 };
inline constexpr int RechtebyteAnzahl = 4;
const Rechtebyte& RechtebyteVon(Rechte r);

}  // namespace diagnostics
