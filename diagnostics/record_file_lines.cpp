#include "diagnostics/record_file_lines.h"

#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace diagnostics {

namespace {

constexpr std::size_t kBlockgroesse = 64 * 1024;
// A record line is some thirty bytes; anything far longer is no record and is skipped whole.
constexpr std::size_t kLaengsteMesswertzeile = 1024;
// The plain path takes numbers of up to nine digits; longer ones go the checked way.
constexpr std::ptrdiff_t kSchlichteZiffern = 9;

// A decimal number with blanks around it; nothing for anything else.
std::optional<std::int64_t> MesswertZahl(std::string_view feld) {
    while (!feld.empty() && feld.front() == ' ') feld.remove_prefix(1);
    while (!feld.empty() && feld.back() == ' ') feld.remove_suffix(1);
    if (!feld.empty() && feld.front() == '+') feld.remove_prefix(1);
    if (feld.empty()) return std::nullopt;
    std::int64_t wert = 0;
    const auto [ende, fehler] = std::from_chars(feld.data(), feld.data() + feld.size(), wert);
    if (fehler != std::errc{} || ende != feld.data() + feld.size()) return std::nullopt;
    if (wert < INT32_MIN || wert > INT32_MAX) return std::nullopt;
    return wert;
}

void VorzeichenregelAnwenden(Messwertsatz& satz) {
    if (satz.typ == 2 && satz.betrag > 32767) {
        satz.negativ = true;
        satz.betrag = 65536 - satz.betrag;
    } else if (satz.typ == 1 && satz.betrag > 127) {
        satz.negativ = true;
        satz.betrag = 256 - satz.betrag;
    }
}

std::string_view MesswertFeld(std::string_view& rest, bool& da) {
    if (!da) return {};
    const std::size_t komma = rest.find(',');
    std::string_view feld = rest.substr(0, komma);
    if (komma == std::string_view::npos) {
        rest = {};
        da = false;
    } else {
        rest.remove_prefix(komma + 1);
    }
    return feld;
}

// The line as the testers write it: three fields of plain digits, each ended by a comma. False
// for anything else (blanks, signs, long numbers), which the general path then reads.
bool MesswertzeileSchlicht(std::string_view zeile, std::int64_t (&zahlen)[3],
                           std::string_view& rest) {
    const char* p = zeile.data();
    const char* const ende = p + zeile.size();
    for (std::int64_t& zahl : zahlen) {
        const char* const anfang = p;
        zahl = 0;
        while (p < ende && static_cast<unsigned char>(*p - '0') <= 9) {
            if (p - anfang == kSchlichteZiffern) return false;
            zahl = zahl * 10 + (*p++ - '0');
        }
        if (p == anfang || p == ende || *p != ',') return false;
        ++p;
    }
    rest = std::string_view(p, static_cast<std::size_t>(ende - p));
    return true;
}

}  // namespace

std::optional<Messwertsatz> MesswertsatzLesen(std::string_view zeile) {
    std::int64_t zahlen[3];
    std::string_view rest;
    if (MesswertzeileSchlicht(zeile, zahlen, rest)) {
        Messwertsatz satz;
        satz.code = static_cast<std::int32_t>(zahlen[0]);
        satz.typ = static_cast<std::int32_t>(zahlen[1]);
        satz.betrag = zahlen[2];
        VorzeichenregelAnwenden(satz);
        satz.zeit = rest.substr(0, rest.find(','));
        return satz;
    }
    bool da = true;
    const std::string_view f0 = MesswertFeld(zeile, da);
    const std::string_view f1 = MesswertFeld(zeile, da);
    const std::string_view f2 = MesswertFeld(zeile, da);
    if (!da) return std::nullopt;  // fewer than four fields
    const std::string_view f3 = MesswertFeld(zeile, da);
    const auto code = MesswertZahl(f0);
    const auto typ = MesswertZahl(f1);
    const auto roh = MesswertZahl(f2);
    if (!code || !typ || !roh) return std::nullopt;
    Messwertsatz satz;
    satz.code = static_cast<std::int32_t>(*code);
    satz.typ = static_cast<std::int32_t>(*typ);
    satz.betrag = *roh;
    VorzeichenregelAnwenden(satz);
    satz.zeit = f3;
    return satz;
}

std::optional<std::int32_t> MesswertcodeLesen(std::string_view zeile) {
    // The whole check keeps a damaged line out of every count alike.
    const auto satz = MesswertsatzLesen(zeile);
    if (!satz) return std::nullopt;
    return satz->code;
}

std::string Werttext(const Messwertsatz& satz) {
    const std::string zahl = std::to_string(satz.betrag < 0 ? -satz.betrag : satz.betrag);
    return (satz.negativ ? "- " : " ") + zahl;
}

Messwertzeilenleser::~Messwertzeilenleser() { Schliessen(); }

bool Messwertzeilenleser::Oeffnen(const std::string& hostPfad) {
    Schliessen();
    // A regular file only: a FIFO would wait for a writer for ever and a device such as
    // /dev/zero never ends. Opening without waiting lets the check see a FIFO at all.
    const int fd = ::open(hostPfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    datei_ = ::fdopen(fd, "rb");
    if (datei_ == nullptr) {
        ::close(fd);
        return false;
    }
    puffer_.resize(kBlockgroesse);
    Suchen(0);
    return true;
}

void Messwertzeilenleser::Schliessen() {
    if (datei_ != nullptr) std::fclose(datei_);
    datei_ = nullptr;
    lesestelle_ = fuellung_ = 0;
    position_ = pufferAnfang_ = 0;
}

void Messwertzeilenleser::Suchen(std::uint64_t position) {
    position_ = position;
    // Within the block held, no read is needed (page moves stay close to each other).
    if (position >= pufferAnfang_ && position <= pufferAnfang_ + fuellung_ && fuellung_ > 0) {
        lesestelle_ = static_cast<std::size_t>(position - pufferAnfang_);
        return;
    }
    if (datei_ != nullptr) fseeko(datei_, static_cast<off_t>(position), SEEK_SET);
    pufferAnfang_ = position;
    lesestelle_ = fuellung_ = 0;
}

bool Messwertzeilenleser::Nachfuellen() {
    if (datei_ == nullptr) return false;
    pufferAnfang_ += fuellung_;
    lesestelle_ = 0;
    fuellung_ = std::fread(puffer_.data(), 1, puffer_.size(), datei_);
    return fuellung_ > 0;
}

bool Messwertzeilenleser::NaechsteZeile(std::string_view& zeile) {
    zeile_.clear();
    bool inZeile = false;
    bool zuLang = false;  // the line under way is past the bound: skipped, never held
    for (;;) {
        if (lesestelle_ >= fuellung_ && !Nachfuellen()) {
            position_ = pufferAnfang_ + fuellung_;
            if (!inZeile || zuLang) return false;
            zeile = zeile_;
            return true;
        }
        const char* anfang = puffer_.data() + lesestelle_;
        const char* ende = puffer_.data() + fuellung_;
        if (!inZeile) {
            while (anfang < ende && (*anfang == '\r' || *anfang == '\n')) ++anfang;
            lesestelle_ = static_cast<std::size_t>(anfang - puffer_.data());
            if (anfang == ende) continue;
            inZeile = true;
        }
        // The first CR or LF: LF by memchr, then a CR before it.
        const auto* lf = static_cast<const char*>(
            std::memchr(anfang, '\n', static_cast<std::size_t>(ende - anfang)));
        const char* bis = lf != nullptr ? lf : ende;
        const auto* cr = static_cast<const char*>(
            std::memchr(anfang, '\r', static_cast<std::size_t>(bis - anfang)));
        const char* p = cr != nullptr ? cr : bis;
        const auto stueck = static_cast<std::size_t>(p - anfang);
        zuLang = zuLang || zeile_.size() + stueck > kLaengsteMesswertzeile;
        if (zuLang) zeile_.clear();
        if (p == ende) {  // the line goes on in the next block
            if (!zuLang) zeile_.append(anfang, p);
            lesestelle_ = fuellung_;
            continue;
        }
        lesestelle_ = static_cast<std::size_t>(p - puffer_.data()) + 1;  // its ending byte
        position_ = pufferAnfang_ + lesestelle_;
        if (zuLang) {
            zuLang = false;
            inZeile = false;
            continue;
        }
        if (zeile_.empty()) {
            zeile = std::string_view(anfang, static_cast<std::size_t>(p - anfang));
        } else {
            zeile_.append(anfang, p);
            zeile = zeile_;
        }
        return true;
    }
}

}  // namespace diagnostics
