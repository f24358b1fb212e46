#pragma once
// The bus monitor's archive "BusSpy.txt": binary records of a flag byte (0x00, 0x3F after a
// ring overrun), five 0xAA bytes and the raw ring bytes new since the snapshot before. Readers
// find records by five 0xAA bytes in a row alone; the byte before them is the flag.
//
// The file is an append log like the testers' record file: each record goes out in one write,
// and the file is synced and closed when the capture ends, so a crash keeps every record
// written. A Start empties it. A record that cannot be written whole is taken back; the window
// says so and captures on without records.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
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
    // Appends one record in one write; false on an error, with the file cut back to its whole
    // records.
    bool Anhaengen(std::span<const std::uint8_t> satz);
    // Syncs and closes; nothing when closed.
    void Schliessen();
    bool Offen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    off_t ganzeSaetze_ = 0;  // bytes of the whole records written
};

// How an archive file was found when a viewer opened it.
enum class Archivzugang {
    Offen,     // a regular file, open for reading
    Fehlt,     // no such file
    Unlesbar,  // there, but not a file that can be read: it is kept and reported
};

// A file read at positions on demand, never whole: a capture grows about 1 KB a second, so an
// archive of days is far larger than a viewer should hold.
class Bytedatei {
public:
    Bytedatei() = default;
    ~Bytedatei();
    Bytedatei(Bytedatei&& andere) noexcept;
    Bytedatei& operator=(Bytedatei&& andere) noexcept;
    Bytedatei(const Bytedatei&) = delete;
    Bytedatei& operator=(const Bytedatei&) = delete;

    Archivzugang Oeffnen(const std::filesystem::path& datei);
    void Schliessen();
    std::int64_t Laenge() const { return laenge_; }
    // The bytes at 1-based positions von .. von + anzahl - 1; 0 outside the file and where a
    // read fails.
    std::vector<std::uint8_t> Lesen(std::int64_t von, int anzahl) const;
    // Hands the whole file to `block` in 64 KiB pieces, in order; false on a read error.
    bool Durchlaufen(const std::function<void(std::span<const std::uint8_t>)>& block) const;

private:
    int fd_ = -1;
    std::int64_t laenge_ = 0;
};

// A read archive: the positions (1-based, as the viewer counts) of its records, found in one
// pass over the file; the bytes of a record are read when it is shown.
class Archivinhalt {
public:
    // Opens the file and finds its records; anything but Offen leaves the archive empty.
    Archivzugang Oeffnen(const std::filesystem::path& datei);

    std::int64_t Laenge() const { return datei_.Laenge(); }
    // The byte at 1-based position p; 0 outside the file.
    std::uint8_t Byte(std::int64_t p) const { return datei_.Lesen(p, 1)[0]; }
    // The data bytes of record s (SatzLaenge of them).
    std::vector<std::uint8_t> Satz(int s) const;
    // Headers counted from position 2 on; a completed header starts the count again.
    int SatzAnzahl() const { return static_cast<int>(datenAnfaenge_.size()); }
    // The first data position of record s (1-based); none outside 1..SatzAnzahl.
    std::optional<std::int64_t> SatzAnfang(int s) const;
    // Data bytes of record s: up to the next header, at most a ring; the last record ends where
    // fewer than six bytes (no whole telegram) are left to the file's end.
    int SatzLaenge(int s) const;
    // DatenLaenge: the file's length less six bytes per record.
    std::int64_t DatenLaenge() const { return Laenge() - kSatzKopfLaenge * SatzAnzahl(); }

private:
    Bytedatei datei_;
    std::vector<std::int64_t> datenAnfaenge_;
};

// "Bus-Spy Time [s]": ((DatenLaenge + 2) div 12) * 10, thousands grouped by ",", "" for 0.
std::string ArchivZeittext(std::int64_t datenLaenge);
// A count by the pattern "##,###".
std::string Tausendergruppen(std::int64_t zahl);

}  // namespace diagnostics
