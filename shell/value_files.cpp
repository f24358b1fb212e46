/*
 * Builds the bytes of a value file from the program's images, and reads and writes such files.
 * WertdateiInhalt picks the source by the control family and answers nullopt where a range or type
 * does not fit. WertdateiLesen checks the length it got, and WertdateiSchreiben checks the target
 * before it touches the disk.
 */
#include "shell/value_files.h"

#include "shell/application.h"
#include "state/programm.h"

namespace shell {

namespace {

constexpr int kZeilen = 266;         // rows of ParameterWerte
constexpr int kKompaktBytes = 1001;  // bytes of KompaktWerte

// Rows 0..bis of a module type's block; none when the range does not fit the image.
std::optional<platform::Bytes> Zeilen(const state::Programm& p, int modulTyp, int bis) {
    // `bis` is the last row and is included, so 31 gives 32 bytes.
    if (bis < 0 || bis >= kZeilen || modulTyp < 0 || modulTyp > 21) return std::nullopt;
    platform::Bytes b;
    for (int r = 0; r <= bis; ++r) {
        b.push_back(p.abbilder.ParameterWerte[static_cast<std::size_t>(r)]
                                             [static_cast<std::size_t>(modulTyp)]);
    }
    return b;
}

// KompaktWerte 0..anzahl-1.
std::optional<platform::Bytes> Kompakt(const state::Programm& p, int anzahl) {
    // `anzahl` is a count, not a last index: 1001 takes the whole image, and 0 gives empty
    // content, which is not nullopt.
    if (anzahl < 0 || anzahl > kKompaktBytes) return std::nullopt;
    return platform::Bytes(p.abbilder.KompaktWerte.begin(),
                           p.abbilder.KompaktWerte.begin() + anzahl);
}

}  // namespace

std::optional<platform::Bytes> WertdateiInhalt(const state::Programm& p, int n) {
    const int modulTyp = p.auswahl.ModulTyp;
    switch (p.maschine.Steuerungsfamilie) {
        case 0: return Zeilen(p, modulTyp, 31);
        case 1: {
            const int worte = p.abbilder.HybridParameterAnzahl;
            if (worte < 0 || worte > static_cast<int>(p.abbilder.HybridWerte.size())) {
                return std::nullopt;
            }
            platform::Bytes b;
            for (int i = 0; i < worte; ++i) {
                const auto wort =
                    static_cast<std::uint32_t>(p.abbilder.HybridWerte[static_cast<std::size_t>(i)]);
                // Low byte first, and only the low 16 bits are kept: 0x1234 becomes 34 12, and -2
                // becomes FE FF.
                b.push_back(static_cast<std::uint8_t>(wort & 0xFF));
                b.push_back(static_cast<std::uint8_t>((wort >> 8) & 0xFF));
            }
            return b;
        }
        case 2: return Kompakt(p, p.auswahl.CrcAnzahl);
        case 3:
            // `n` is the last row for Zeilen but a count for Kompakt: 10 gives 11 bytes here and
            // 10 on the next line.
            if (p.maschine.Maschinentyp == 35 && modulTyp == 2) return Zeilen(p, 2, n);
            return Kompakt(p, n);
        case 4:
        case 5: return Zeilen(p, modulTyp, n);
        case 6:
            if (modulTyp != 1) return std::nullopt;
            // In this family `n` is a last index again, hence the added one: 10 gives 11 bytes.
            return Kompakt(p, n + 1);
        default: return std::nullopt;
    }
}

Wertdateilesung WertdateiLesen(const Anwendung& a, std::string_view systemPfad, std::size_t n) {
    const std::string host = a.HostPfad(systemPfad);
    if (!platform::IsFile(host)) return {Wertdateistand::Fehlt, {}};
    auto gelesen = platform::ReadFileBytes(host);
    if (!gelesen.ok()) return {Wertdateistand::Fehlt, {}};
    // A longer file is accepted and cut to its first `n` bytes. One that exists but cannot be read
    // has already been reported as Fehlt.
    if (gelesen.value.size() < n) return {Wertdateistand::ZuKurz, {}};
    gelesen.value.resize(n);
    return {Wertdateistand::Gelesen, std::move(gelesen.value)};
}

std::string Installationswurzel(const Anwendung& a) {
    return a.HostPfad(a.P().pfade.LaufwerkPfad + a.P().pfade.BasisOrdner);
}

platform::FileError WertdateiSchreiben(const Anwendung& a, std::string_view systemPfad,
                                       const platform::Bytes& inhalt) {
    const std::filesystem::path wurzel = Installationswurzel(a);
    const std::filesystem::path ziel = a.HostPfad(systemPfad);
    // Checked before any folder is made, so a refused path leaves nothing behind. The root itself
    // is refused too.
    if (!platform::LiesWithin(wurzel, ziel) ||
        ziel.lexically_normal() == wurzel.lexically_normal()) {
        return {platform::file_error::kPathFileAccess};
    }
    if (auto e = platform::MakeFoldersBelow(wurzel, ziel.parent_path()); !e.ok()) return e;
    return platform::WriteFileAtomic(ziel, inhalt);
}

}  // namespace shell
