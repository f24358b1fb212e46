/*
 * Builds the content of a value file from the parameter image, reads such files and writes them
 * below the installation root. WertdateiInhalt picks the source by Steuerungsfamilie, and
 * WertdateischreiberVon bundles it with WertdateiSchreiben as two callbacks. Paths come in as
 * system paths and pass through HostPfad before any file access. Failures come back as values: no
 * content, a Wertdateistand or a FileError.
 */
#include "parameter/value_files.h"

#include "shell/application.h"
#include "state/programm.h"

namespace parameter {

namespace {

constexpr int kWertdateiZeilen = 266;         // rows of ParameterWerte
constexpr int kWertdateiKompaktBytes = 1001;  // bytes of KompaktWerte

// Rows 0..bis of a module type's block; none when the range does not fit the image.
std::optional<platform::Bytes> WertdateiZeilen(const state::Programm& p, int modulTyp, int bis) {
    // The upper bound is inclusive: 31 gives 32 bytes, and 265 is the highest row allowed.
    if (bis < 0 || bis >= kWertdateiZeilen || modulTyp < 0 || modulTyp > 21) return std::nullopt;
    platform::Bytes b;
    for (int r = 0; r <= bis; ++r) {
        b.push_back(p.abbilder.ParameterWerte[static_cast<std::size_t>(r)]
                                             [static_cast<std::size_t>(modulTyp)]);
    }
    return b;
}

// KompaktWerte 0..anzahl-1.
std::optional<platform::Bytes> WertdateiKompakt(const state::Programm& p, int anzahl) {
    // Here the number is a count, so 1001 is still allowed and 0 gives empty content.
    if (anzahl < 0 || anzahl > kWertdateiKompaktBytes) return std::nullopt;
    return platform::Bytes(p.abbilder.KompaktWerte.begin(),
                           p.abbilder.KompaktWerte.begin() + anzahl);
}

}  // namespace

std::optional<platform::Bytes> WertdateiInhalt(const state::Programm& p, int n) {
    const int modulTyp = p.auswahl.ModulTyp;
    switch (p.maschine.Steuerungsfamilie) {
        case 0: return WertdateiZeilen(p, modulTyp, 31);
        case 1: {
            const int worte = p.abbilder.HybridParameterAnzahl;
            if (worte < 0 || worte > static_cast<int>(p.abbilder.HybridWerte.size())) {
                return std::nullopt;
            }
            platform::Bytes b;
            for (int i = 0; i < worte; ++i) {
                const auto wort =
                    static_cast<std::uint32_t>(p.abbilder.HybridWerte[static_cast<std::size_t>(i)]);
                // Each value goes out as two bytes, low byte first: 0x1234 becomes 0x34, 0x12.
                // Bits above the lower 16 are dropped.
                b.push_back(static_cast<std::uint8_t>(wort & 0xFF));
                b.push_back(static_cast<std::uint8_t>((wort >> 8) & 0xFF));
            }
            return b;
        }
        // This family ignores n and takes its count from the selection.
        case 2: return WertdateiKompakt(p, p.auswahl.CrcAnzahl);
        case 3:
            // The charger's module takes rows 0..n, so n + 1 bytes, while the other modules of
            // this family take n bytes.
            if (p.maschine.Maschinentyp == 35 && modulTyp == 2) return WertdateiZeilen(p, 2, n);
            return WertdateiKompakt(p, n);
        case 4:
        case 5: return WertdateiZeilen(p, modulTyp, n);
        case 6:
            if (modulTyp != 1) return std::nullopt;
            // In this family n is the last index, so 1000 is the largest value that still gives
            // content.
            return WertdateiKompakt(p, n + 1);
        default: return std::nullopt;
    }
}

Wertdateilesung WertdateiLesen(const shell::Anwendung& a, std::string_view systemPfad,
                               std::size_t n) {
    const std::string host = a.HostPfad(systemPfad);
    if (!platform::IsFile(host)) return {Wertdateistand::Fehlt, {}};
    auto gelesen = platform::ReadFileBytes(host);
    if (!gelesen.ok()) return {Wertdateistand::Fehlt, {}};
    const std::size_t groesse = gelesen.value.size();
    // A short file yields no bytes but reports its size. A longer one is cut to its first n bytes,
    // and the size reported is still that of the whole file.
    if (groesse < n) return {Wertdateistand::ZuKurz, {}, groesse};
    gelesen.value.resize(n);
    return {Wertdateistand::Gelesen, std::move(gelesen.value), groesse};
}

std::string Installationswurzel(const shell::Anwendung& a) {
    return a.HostPfad(a.P().pfade.LaufwerkPfad + a.P().pfade.BasisOrdner);
}

platform::FileError WertdateiSchreiben(const shell::Anwendung& a, std::string_view systemPfad,
                                       const platform::Bytes& inhalt) {
    const std::filesystem::path wurzel = Installationswurzel(a);
    const std::filesystem::path ziel = a.HostPfad(systemPfad);
    // The target has to lie below the root; the second comparison also turns down the root folder
    // itself.
    if (!platform::LiesWithin(wurzel, ziel) ||
        ziel.lexically_normal() == wurzel.lexically_normal()) {
        return {platform::file_error::kPathFileAccess};
    }
    // The parent folders must exist before the file is written, so a failure here ends the call
    // with nothing written.
    if (auto e = platform::MakeFoldersBelow(wurzel, ziel.parent_path()); !e.ok()) return e;
    return platform::WriteFileAtomic(ziel, inhalt);
}

shell::Wertdateischreiber WertdateischreiberVon(const shell::Anwendung& a) {
    // The callbacks keep this pointer, so the application must outlive the returned writer. They
    // read P() when called and so use the state of that moment.
    const shell::Anwendung* anwendung = &a;
    return {
        [anwendung](int parameteranzahl) {
            return WertdateiInhalt(anwendung->P(), parameteranzahl);
        },
        [anwendung](std::string_view systemPfad, const platform::Bytes& inhalt) {
            return WertdateiSchreiben(*anwendung, systemPfad, inhalt);
        },
    };
}

}  // namespace parameter
