#include "diagnostics/busmon_archive.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace diagnostics {

int SnapshotEnde(std::int32_t busmonPointer) {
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
    fd_ = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    return fd_ >= 0;
}

bool Busmonarchiv::Anhaengen(std::span<const std::uint8_t> satz) {
    if (fd_ < 0) return false;
    ssize_t n;
    do {
        n = ::write(fd_, satz.data(), satz.size());
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(satz.size());
}

void Busmonarchiv::Schliessen() {
    if (fd_ < 0) return;
    ::fsync(fd_);
    ::close(fd_);
    fd_ = -1;
}

Archivinhalt::Archivinhalt(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    int folge = 0;
    for (std::size_t i = 1; i < bytes_.size(); ++i) {  // from position 2 on
        folge = bytes_[i] == kSatzKennung ? folge + 1 : 0;
        if (folge == kSatzKopfLaenge - 1) {
            datenAnfaenge_.push_back(static_cast<std::int64_t>(i) + 2);
            folge = 0;
        }
    }
}

std::uint8_t Archivinhalt::Byte(std::int64_t p) const {
    if (p < 1 || p > Laenge()) return 0;
    return bytes_[static_cast<std::size_t>(p - 1)];
}

std::optional<std::int64_t> Archivinhalt::SatzAnfang(int s) const {
    if (s < 1 || s > SatzAnzahl()) return std::nullopt;
    return datenAnfaenge_[static_cast<std::size_t>(s - 1)];
}

int Archivinhalt::SatzLaenge(int s) const {
    const auto anfang = SatzAnfang(s);
    if (!anfang) return 0;
    const std::int64_t ende =
        s < SatzAnzahl() ? *SatzAnfang(s + 1) - kSatzKopfLaenge : Laenge() + 1;
    std::int64_t n = ende - *anfang;
    if (n > kRingLaenge) n = kRingLaenge;
    return n < 0 ? 0 : static_cast<int>(n);
}

std::string Tausendergruppen(std::int64_t zahl) {
    if (zahl == 0) return "";
    std::string ziffern = std::to_string(zahl < 0 ? -zahl : zahl);
    std::string text;
    for (std::size_t i = 0; i < ziffern.size(); ++i) {
        if (i > 0 && (ziffern.size() - i) % 3 == 0) text += ',';
        text += ziffern[i];
    }
    return zahl < 0 ? "-" + text : text;
}

std::string ArchivZeittext(std::int64_t datenLaenge) {
    return Tausendergruppen(((datenLaenge + 2) / 12) * 10);
}

}  // namespace diagnostics
