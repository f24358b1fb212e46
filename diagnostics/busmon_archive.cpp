/*
 * Writes the bus monitor's ring snapshots to an append log and reads them back record by record.
 * While capturing, SnapshotEnde turns the write index into a boundary, Archivsatz cuts the bytes
 * new since the previous boundary out of the ring, and Busmonarchiv appends them. For viewing,
 * Archivinhalt scans the file once through Bytedatei, keeps just the start positions and fetches a
 * record's bytes on demand. Positions on the reading side are 1-based; Lesen converts them to file
 * offsets.
 */
#include "diagnostics/busmon_archive.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace diagnostics {

int SnapshotEnde(std::int32_t busmonPointer) {
    // Index 13 lies in the unfinished third telegram, so the boundary is 13 / 6 * 6 - 1 = 11.
    // Indexes 0..5 give -1, which wraps to 719. A pointer of -1 becomes 65535, modulo 720 is 15,
    // and gives 11 too.
    const int zeiger = static_cast<int>(static_cast<std::uint16_t>(busmonPointer) % kRingLaenge);
    const int ende = (zeiger / kTelegrammLaenge) * kTelegrammLaenge - 1;
    return ende < 0 ? kRingLaenge - 1 : ende;
}

std::vector<std::uint8_t> Archivsatz(std::span<const std::uint8_t, kRingLaenge> roh,
                                     int archivEnde, int snapshotEnde, bool ueberlauf) {
    std::vector<std::uint8_t> satz{ueberlauf ? kSatzUeberlauf : kSatzNormal};
    satz.insert(satz.end(), kSatzKopfLaenge - 1, kSatzKennung);
    auto bereich = [&](int von, int bis) {
        for (int i = von; i <= bis; ++i) satz.push_back(roh[static_cast<std::size_t>(i)]);
    };
    // A = 11, E = 23 takes 12..23; A = 713, E = 5 takes 714..719 and 0..5. A = E needs no test of
    // its own: starting at A + 1 and ending at E covers the whole ring.
    const bool ganz = archivEnde >= kKeinArchivEnde || ueberlauf;
    if (!ganz && archivEnde < snapshotEnde) {
        bereich(archivEnde + 1, snapshotEnde);
    } else {
        bereich((ganz ? snapshotEnde : archivEnde) + 1, kRingLaenge - 1);
        bereich(0, snapshotEnde);
    }
    return satz;
}

Busmonarchiv::~Busmonarchiv() { Schliessen(); }

bool Busmonarchiv::Neu(const std::filesystem::path& datei) {
    Schliessen();
    std::error_code fehler;
    std::filesystem::create_directories(datei.parent_path(), fehler);
    // O_APPEND matters after Anhaengen has cut the file: the next write lands at the shortened
    // end, not at the old offset, which would leave a gap of zero bytes.
    fd_ = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    ganzeSaetze_ = 0;
    return fd_ >= 0;
}

bool Busmonarchiv::Anhaengen(std::span<const std::uint8_t> satz) {
    if (fd_ < 0) return false;
    ssize_t n;
    do {
        n = ::write(fd_, satz.data(), satz.size());
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(satz.size())) {
        // Grows only after a full write, so it is the length the file can be cut back to.
        ganzeSaetze_ += static_cast<off_t>(satz.size());
        return true;
    }
    // A full disk in the middle of a record: the part written goes again, so the file ends
    // with a whole record.
    if (n > 0) (void)::ftruncate(fd_, ganzeSaetze_);
    return false;
}

void Busmonarchiv::Schliessen() {
    if (fd_ < 0) return;
    ::fsync(fd_);
    ::close(fd_);
    // Makes a second call, such as the destructor's, do nothing instead of closing a number that
    // may be in use again.
    fd_ = -1;
}

Bytedatei::~Bytedatei() { Schliessen(); }

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
Bytedatei::Bytedatei(Bytedatei&& andere) noexcept
    : fd_(std::exchange(andere.fd_, -1)), laenge_(std::exchange(andere.laenge_, 0)) {}

Bytedatei& Bytedatei::operator=(Bytedatei&& andere) noexcept {
    if (this != &andere) {
        Schliessen();
        fd_ = std::exchange(andere.fd_, -1);
        laenge_ = std::exchange(andere.laenge_, 0);
    }
    return *this;
}

Archivzugang Bytedatei::Oeffnen(const std::filesystem::path& datei) {
    Schliessen();
    // Without waiting: a FIFO in the file's place must not hang the viewer.
    const int fd = ::open(datei.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Archivzugang::Fehlt : Archivzugang::Unlesbar;
    struct stat st {};
    // Tests the opened descriptor, not the path, so the file tested is the file read. A directory
    // can also be opened read-only and is refused here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Archivzugang::Unlesbar;
    }
    fd_ = fd;
    laenge_ = st.st_size;
    return Archivzugang::Offen;
}

void Bytedatei::Schliessen() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    laenge_ = 0;
}

std::vector<std::uint8_t> Bytedatei::Lesen(std::int64_t von, int anzahl) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(anzahl, 0)), 0);
    // Only the part inside the file is read; the other bytes keep their zeros. With von = -1 and
    // anzahl = 4 in a longer file, positions 1 and 2 go into bytes[2] and bytes[3].
    const std::int64_t anfang = std::max<std::int64_t>(von, 1);
    const std::int64_t ende = std::min<std::int64_t>(von + anzahl, laenge_ + 1);
    if (fd_ < 0 || anfang >= ende) return bytes;
    std::size_t gelesen = 0;
    const auto soll = static_cast<std::size_t>(ende - anfang);
    std::uint8_t* ziel = bytes.data() + (anfang - von);
    while (gelesen < soll) {
        const ssize_t n = ::pread(fd_, ziel + gelesen, soll - gelesen,
                                  static_cast<off_t>(anfang - 1 + static_cast<std::int64_t>(gelesen)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        gelesen += static_cast<std::size_t>(n);
    }
    return bytes;
}

bool Bytedatei::Durchlaufen(
    const std::function<void(std::span<const std::uint8_t>)>& block) const {
    if (fd_ < 0) return false;
    std::vector<std::uint8_t> puffer(64 * 1024);
    off_t stelle = 0;
    for (;;) {
        const ssize_t n = ::pread(fd_, puffer.data(), puffer.size(), stelle);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // The buffer is filled again on the next turn, so the callback must not keep the span.
        block(std::span<const std::uint8_t>(puffer.data(), static_cast<std::size_t>(n)));
        stelle += n;
    }
}

Archivzugang Archivinhalt::Oeffnen(const std::filesystem::path& datei) {
    datenAnfaenge_.clear();
    const Archivzugang zugang = datei_.Oeffnen(datei);
    if (zugang != Archivzugang::Offen) return zugang;
    // Both counters live outside the callback, so a header split across two blocks is still found.
    int folge = 0;
    std::int64_t position = 0;  // 1-based position of the byte before the block
    const bool gelesen = datei_.Durchlaufen([&](std::span<const std::uint8_t> block) {
        for (const std::uint8_t b : block) {
            ++position;
            if (position == 1) continue;  // headers are counted from position 2 on
            folge = b == kSatzKennung ? folge + 1 : 0;
            if (folge == kSatzKopfLaenge - 1) {
                datenAnfaenge_.push_back(position + 1);
                folge = 0;
            }
        }
    });
    if (!gelesen) {
        datenAnfaenge_.clear();
        datei_.Schliessen();
        return Archivzugang::Unlesbar;
    }
    return Archivzugang::Offen;
}

std::optional<std::int64_t> Archivinhalt::SatzAnfang(int s) const {
    if (s < 1 || s > SatzAnzahl()) return std::nullopt;
    return datenAnfaenge_[static_cast<std::size_t>(s - 1)];
}

int Archivinhalt::SatzLaenge(int s) const {
    const auto anfang = SatzAnfang(s);
    if (!anfang) return 0;
    // The end is the next record's flag byte, exclusive: starts 7 and 733 give 727 - 7 = 720.
    const std::int64_t ende =
        s < SatzAnzahl() ? *SatzAnfang(s + 1) - kSatzKopfLaenge : Laenge() + 1;
    std::int64_t n = ende - *anfang;
    // A telegram cut off by the file's end is no telegram.
    const std::int64_t bisZumEnde = Laenge() + 1 - *anfang;
    n = std::min(n, bisZumEnde / kTelegrammLaenge * kTelegrammLaenge);
    if (n > kRingLaenge) n = kRingLaenge;
    // Ten 0xAA bytes in a row count as two headers, with starts such as 7 and 12; the first record
    // then gets 6 - 7 = -1, made 0.
    return n < 0 ? 0 : static_cast<int>(n);
}

std::vector<std::uint8_t> Archivinhalt::Satz(int s) const {
    const auto anfang = SatzAnfang(s);
    if (!anfang) return {};
    return datei_.Lesen(*anfang, SatzLaenge(s));
}

std::string Tausendergruppen(std::int64_t zahl) {
    if (zahl == 0) return "";
    std::string ziffern = std::to_string(zahl < 0 ? -zahl : zahl);
    std::string text;
    // 1234567 gets a comma where 6 and 3 digits are left, giving "1,234,567". The sign is added
    // afterwards so that it does not count as a digit.
    for (std::size_t i = 0; i < ziffern.size(); ++i) {
        if (i > 0 && (ziffern.size() - i) % 3 == 0) text += ',';
        text += ziffern[i];
    }
    return zahl < 0 ? "-" + text : text;
}

std::string ArchivZeittext(std::int64_t datenLaenge) {
    // 1440 data bytes give 1442 / 12 = 120, times 10, shown as "1,200".
    return Tausendergruppen(((datenLaenge + 2) / 12) * 10);
}

}  // namespace diagnostics
