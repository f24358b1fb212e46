/*
 * Records measured values as text lines in a file whose name is built from a base, the model and
 * the date. Oeffnen creates the file, IntervallZaehlen decides when lines are due and fixes their
 * time, and ZeileSchreiben appends them. The Messwertaufzeichnung passed in carries the switches
 * and paths shared with others, while the descriptor stays in the object. A failed open or write
 * blocks further opening until Zuruecksetzen.
 */
#include "tester/record_file.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "tester/recording_settings.h"

namespace tester {

using state::Gesetzt;

namespace {

constexpr const char* kStandardbasis = "MwDatei";
constexpr int kNamensversuche = 10000;

std::string Zweistellig(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// The plain number text: a blank before values >= 0.
std::string Zahl(std::int64_t n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// The cast keeps bytes above 127 from turning negative where char is signed, which would make them
// count as control characters.
std::string Unterstriche(std::string s, bool trenner) {
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || (trenner && (c == '/' || c == '\\'))) c = '_';
    }
    return s;
}

// Opens an empty regular file of this name for appending, or creates it; -1 when the name is
// taken (a non-empty file, a link, anything else).
int Anlegen(const std::string& pfad) {
    // O_EXCL makes creating and checking one step, so an existing file is never taken for a new
    // one. O_APPEND puts each write at the current end, also after a truncation.
    int fd =
        ::open(pfad.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
    fd = ::open(pfad.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // Checks the opened descriptor, not the path, so the answer holds for the very file that will
    // be written. Oeffnen reads errno after a -1, so nothing added here may change it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

Ortszeit LokaleZeit() {
    const std::time_t jetzt = std::time(nullptr);
    std::tm t{};
    localtime_r(&jetzt, &t);
    return {t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec};
}

// Keeps only what follows the last separator of either kind; a base ending in one leaves nothing
// and falls back to the default.
std::string DateinameBereinigt(const std::string& basis) {
    const std::size_t trenner = basis.find_last_of("\\/");
    std::string teil = trenner == std::string::npos ? basis : basis.substr(trenner + 1);
    teil = Unterstriche(teil, false);
    if (teil.empty() || teil == "." || teil == "..") return kStandardbasis;
    return teil;
}

std::string ModellnameBereinigt(const std::string& modell) { return Unterstriche(modell, true); }

std::string Dateiname(const std::string& basis, Dateinamenregel regel, const std::string& modell,
                      const Ortszeit& zeit) {
    const std::string teil = DateinameBereinigt(basis);
    if (regel == Dateinamenregel::NurBasis) return teil;
    // Day and month have no leading zeros: day 5, month 3, year 2000 becomes 532000.
    return teil + "_" + ModellnameBereinigt(modell) + "_" + std::to_string(zeit.tag) +
           std::to_string(zeit.monat) + std::to_string(zeit.jahr) + ".txt";
}

// The number goes before the extension: a.txt with 2 becomes a_2.txt. A leading dot does not count
// as an extension.
std::string NameMitNummer(const std::string& name, int n) {
    const std::size_t punkt = name.find_last_of('.');
    const std::string zusatz = "_" + std::to_string(n);
    if (punkt == std::string::npos || punkt == 0) return name + zusatz;
    return name.substr(0, punkt) + zusatz + name.substr(punkt);
}

Messwertdatei::~Messwertdatei() { Zu(); }

void Messwertdatei::Zu() {
    if (fd_ < 0) return;
    ::fsync(fd_);
    ::close(fd_);
    fd_ = -1;
}

// Someone else may end the recording by clearing the shared flag; the descriptor is then closed
// here, before the next open or write.
void Messwertdatei::FremdGeschlossen(const Messwertaufzeichnung& a) {
    if (fd_ >= 0 && !Gesetzt(a.MesswertDateiOffen)) Zu();
}

bool Messwertdatei::Oeffnen(Messwertaufzeichnung& a, const std::string& systemOrdner,
                            const std::string& hostOrdner, Dateinamenregel regel,
                            const std::string& modell) {
    FremdGeschlossen(a);
    // True also means there was nothing to do: recording off, file already open, or an earlier
    // failure. False comes only from the call that fails.
    if (!Gesetzt(a.MesswertAufzeichnungAktiv) || fd_ >= 0 || gescheitert_) return true;
    // The path stored back last time, by whichever tester, is not a new base: the name must not
    // grow.
    if (a.MesswertGespeicherterPfad.empty() || a.MesswertDateiname != a.MesswertGespeicherterPfad)
        a.MesswertBasis = a.MesswertDateiname;
    const std::string name = Dateiname(a.MesswertBasis, regel, modell, uhr_());
    std::error_code fehler;
    // The error is not looked at, because a folder that is still missing makes the open below
    // fail.
    std::filesystem::create_directories(hostOrdner, fehler);
    for (int n = 1; n <= kNamensversuche; ++n) {
        const std::string versuch = n == 1 ? name : NameMitNummer(name, n);
        const std::string pfad = (std::filesystem::path(hostOrdner) / versuch).string();
        const int fd = Anlegen(pfad);
        if (fd < 0) {
            // These errors concern this one name, so the next number is tried. Others, such as a
            // full disk, would hit every name and end the search.
            if (errno == EEXIST || errno == ELOOP || errno == ENOTDIR || errno == EISDIR ||
                errno == 0 || errno == EACCES) {
                continue;
            }
            break;
        }
        fd_ = fd;
        ganzeZeilen_ = 0;  // the file is new or was empty
        hostPfad_ = pfad;
        // The folder is prefixed without a separator, so systemOrdner must bring its own. The file
        // itself lies under hostOrdner.
        a.MesswertGespeicherterPfad = systemOrdner + versuch;
        a.MesswertDateiname = a.MesswertGespeicherterPfad;
        a.MesswertDateiOffen = state::kWahr;
        return true;
    }
    // No file: recording stops here, as after a failed write.
    gescheitert_ = true;
    a.MesswertDateiOffen = state::kFalsch;
    a.MesswertAufzeichnungAktiv = state::kFalsch;
    return false;
}

void Messwertdatei::IntervallZaehlen(Messwertaufzeichnung& a, std::int16_t sekunden2) {
    if (!Gesetzt(a.MesswertAufzeichnungAktiv)) {
        zeileFaellig_ = false;
        return;
    }
    const auto stempel = [this] {
        const Ortszeit t = uhr_();
        zeitStempel_ =
            Zweistellig(t.stunde) + ":" + Zweistellig(t.minute) + ":" + Zweistellig(t.sekunde);
    };
    // With raster 0 a line is due on every call. With raster 2 it is due on every second change of
    // sekunden2, and the flag lasts until the next call, so all values written in between share
    // one time.
    zeileFaellig_ = a.MesswertRaster == 0;
    if (zeileFaellig_) stempel();
    if (sekunden2 != a.MesswertSekundeAlt) {
        a.MesswertSekundeAlt = sekunden2;
        ++rasterZaehler_;
        if (rasterZaehler_ >= a.MesswertRaster) {
            rasterZaehler_ = 0;
            zeileFaellig_ = true;
            stempel();
        }
    }
}

bool Messwertdatei::ZeileSchreiben(Messwertaufzeichnung& a, std::int32_t kennung, int typ,
                                   std::uint32_t roh) {
    FremdGeschlossen(a);
    if (!zeileFaellig_ || fd_ < 0 || !Gesetzt(a.MesswertAufzeichnungAktiv)) return true;
    // Identifier 7, type 2 and raw value 30 give " 7, 2, 30," followed by the time.
    const std::string zeile =
        Zahl(kennung) + "," + Zahl(typ) + "," + Zahl(roh) + "," + zeitStempel_ + "\r\n";
    std::size_t geschrieben = 0;
    // A write may take only part of the line, so the rest is sent again from where it stopped.
    while (geschrieben < zeile.size()) {
        const ssize_t n =
            schreiber_ ? schreiber_(fd_, zeile.data() + geschrieben, zeile.size() - geschrieben)
                       : ::write(fd_, zeile.data() + geschrieben, zeile.size() - geschrieben);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes count as failure too, otherwise the loop would never end.
        if (n <= 0) break;
        geschrieben += static_cast<std::size_t>(n);
    }
    if (geschrieben == zeile.size()) {
        // Counts the bytes of complete lines, the length a failed write cuts the file back to.
        ganzeZeilen_ += static_cast<off_t>(zeile.size());
        return true;
    }
    // A full disk or a lost medium: the half line goes again, no further line goes into this
    // file, no other is opened in its place during this run, and recording stops.
    (void)::ftruncate(fd_, ganzeZeilen_);
    // Must follow the truncation, which needs the open descriptor.
    Zu();
    gescheitert_ = true;
    a.MesswertDateiOffen = state::kFalsch;
    a.MesswertAufzeichnungAktiv = state::kFalsch;
    return false;
}

void Messwertdatei::Schliessen(Messwertaufzeichnung& a) {
    // Noted before Zu clears the descriptor: the shared flag is reset only if this object had the
    // file open.
    const bool unsere = fd_ >= 0;
    Zu();
    if (unsere) a.MesswertDateiOffen = state::kFalsch;
}

// Allows opening again after a failure, but recording itself must be switched on anew in the
// shared settings.
void Messwertdatei::Zuruecksetzen() {
    gescheitert_ = false;
    zeileFaellig_ = false;
    rasterZaehler_ = 0;
}

}  // namespace tester
