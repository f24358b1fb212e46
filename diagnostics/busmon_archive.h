#pragma once
// The bus monitor's archive "BusSpy.txt": binary records of a flag byte (0x00, 0x3F after a
// ring overrun), five 0xAA bytes and the raw ring bytes new since the snapshot before. Readers
// find records by five 0xAA bytes in a row alone; the byte before them is the flag.
//
// The file is an append log like the testers' record file: each record goes out in one write,
// and the file is synced and closed when the capture ends, so a crash keeps every record
// written. A Start empties it. Write errors are ignored: the capture runs without records.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "diagnostics/busmon_vocabulary.h"

namespace diagnostics {

inline constexpr std::uint8_t kSatzNormal = 0x00;
inline constexpr std::uint8_t kSatzUeberlauf = 0x3F;
inline constexpr std::uint8_t kSatzKennung = 0xAA;
inline constexpr int kSatzKopfLaenge = 6;
inline constexpr int kKeinArchivEnde = 1000;  // ArchivEnde before the first record

// The boundary of a snapshot: the ring index of the last byte of its newest whole telegram.
// The write index is taken as unsigned 16-bit and modulo the ring, so a head that reports one
// outside the ring still gives a boundary inside it (5, 11, ..., 719).
int SnapshotEnde(std::int32_t busmonPointer);

// The record of a snapshot: E = its boundary, A = ArchivEnde before it. The whole ring (E + 1
// .. 719, 0 .. E) for the first record (A above 999), an overrun, or A = E; else A + 1 .. E
// when A < E, else A + 1 .. 719 and 0 .. E.
std::vector<std::uint8_t> Archivsatz(std::span<const std::uint8_t, kRingLaenge> roh,
                                     int archivEnde, int snapshotEnde, bool ueberlauf);

// The open archive of a capture.
class Busmonarchiv {
public:
    Busmonarchiv() = default;
    ~Busmonarchiv();
    Busmonarchiv(const Busmonarchiv&) = delete;
    Busmonarchiv& operator=(const Busmonarchiv&) = delete;

    // Creates the folder when missing and the file anew (empty). False when it cannot be
    // opened: the capture then runs without records.
    bool Neu(const std::filesystem::path& datei);
    // Appends one record in one write; false (and nothing else) on an error.
    bool Anhaengen(std::span<const std::uint8_t> satz);
    // Syncs and closes; nothing when closed.
    void Schliessen();
    bool Offen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A read archive: the bytes, and the positions (1-based, as the viewer counts) of its records.
class Archivinhalt {
public:
    explicit Archivinhalt(std::vector<std::uint8_t> bytes);

    std::int64_t Laenge() const { return static_cast<std::int64_t>(bytes_.size()); }
    // The byte at 1-based position p; 0 outside the file.
    std::uint8_t Byte(std::int64_t p) const;
    // Headers counted from position 2 on; a completed header starts the count again.
    int SatzAnzahl() const { return static_cast<int>(datenAnfaenge_.size()); }
    // The first data position of record s (1-based); none outside 1..SatzAnzahl.
    std::optional<std::int64_t> SatzAnfang(int s) const;
    // Data bytes of record s: up to the next header or the file's end, at most a ring.
    int SatzLaenge(int s) const;
    // DatenLaenge: the file's length less six bytes per record.
    std::int64_t DatenLaenge() const { return Laenge() - kSatzKopfLaenge * SatzAnzahl(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::int64_t> datenAnfaenge_;
};

// "Bus-Spy Time [s]": ((DatenLaenge + 2) div 12) * 10, thousands grouped by ",", "" for 0.
std::string ArchivZeittext(std::int64_t datenLaenge);
// A count by the pattern "##,###".
std::string Tausendergruppen(std::int64_t zahl);

}  // namespace diagnostics
