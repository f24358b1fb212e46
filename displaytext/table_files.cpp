/*
 * Moves display text tables between files on the host, plain byte vectors and the character array
 * in memory. A loader goes from TabelleLesen to BloeckeLesen; an editor goes from
 * EditortabelleLesen through InTabelle, and back through AusTabelle to TabelleSchreiben. Both
 * conversions place characters through Offset, so a change there alters reading and writing alike.
 * Nothing is kept between calls: what the array cannot hold survives a save only through the bytes
 * passed as `basis`.
 */
#include "displaytext/table_files.h"

#include <algorithm>

#include "platform/host_files.h"
#include "platform/host_path.h"

namespace displaytext {

namespace {

constexpr std::uint8_t kLeer = 32;

std::size_t Offset(const Tabellenform& form, int meldung, int zeile, int zeichen) {
    return static_cast<std::size_t>((meldung * form.zeilenProMeldung + zeile) * form.satzlaenge +
                                    zeichen);
}

// Tests the characters only, not a closing byte behind them. The caller must pass a record that
// lies wholly inside the file.
bool SatzLeer(const Bytes& datei, std::size_t anfang, int zeichen) {
    for (int k = 0; k < zeichen; ++k) {
        const std::uint8_t b = datei[anfang + static_cast<std::size_t>(k)];
        if (b != 0x00 && b != 0xFF) return false;
    }
    return true;
}

}  // namespace

std::optional<Bytes> TabelleLesen(const platform::HostEnv& env, const std::string& pfad,
                                  std::size_t hoechstens) {
    const auto host = platform::HostPath(env, pfad);
    if (!platform::IsFile(host)) return std::nullopt;
    auto gelesen = platform::ReadFileStart(host, hoechstens);
    // A failed read returns before the empty test, so it never leads to the deletion below.
    if (!gelesen.ok()) return std::nullopt;
    if (gelesen.value.empty()) {
        (void)platform::RemoveFile(host);
        return std::nullopt;
    }
    return std::move(gelesen.value);
}

Editortabelle EditortabelleLesen(const platform::HostEnv& env, const std::string& pfad) {
    // One byte above the limit is requested, so a file of exactly the limit still loads and a
    // longer one shows itself without being read whole.
    std::optional<Bytes> gelesen = TabelleLesen(env, pfad, kEditorHoechstgroesse + 1);
    if (!gelesen) return {};
    if (gelesen->size() > kEditorHoechstgroesse) return {Tabellenlage::ZuGross, {}};
    return {Tabellenlage::Da, std::move(*gelesen)};
}

std::vector<Bytes> BloeckeLesen(const Bytes& datei, std::size_t anzahl) {
    std::vector<Bytes> bloecke;
    // 150 bytes with `anzahl` 4 give blocks of 64, 64 and 22; the fourth would start at 192,
    // behind the end.
    for (std::size_t b = 0; b < anzahl && b * kBlockgroesse < datei.size(); ++b) {
        const auto anfang = datei.begin() + static_cast<std::ptrdiff_t>(b * kBlockgroesse);
        const std::size_t n = std::min(kBlockgroesse, datei.size() - b * kBlockgroesse);
        bloecke.emplace_back(anfang, anfang + static_cast<std::ptrdiff_t>(n));
    }
    return bloecke;
}

Satzzaehlung InTabelle(const Tabellenform& form, const Bytes& datei, state::Anzeigetabelle& t) {
    for (auto& zeichen : t)
        for (auto& zeile : zeichen) zeile.fill(kLeer);
    Satzzaehlung z;
    if (form.dravlon) {
        const auto R = static_cast<std::size_t>(form.satzlaenge);
        // The division drops a partial last record: 40 bytes at 17 per record count as 2.
        z.satzAnzahl = static_cast<int>(datei.size() / R);
        z.meldungAnzahl = z.satzAnzahl;
        for (int r = 0; r < z.satzAnzahl; ++r) {
            if (SatzLeer(datei, static_cast<std::size_t>(r) * R, form.zeichen)) {
                z.meldungAnzahl = r;
                break;
            }
        }
        z.meldungAnzahl = std::min(z.meldungAnzahl, kMeldungenImSpeicher);
    }
    // Records behind the first empty one are loaded too, although meldungAnzahl leaves them out,
    // so AusTabelle can write them back unchanged.
    const int meldungen =
        form.dravlon ? std::min(z.satzAnzahl, kMeldungenImSpeicher) : form.meldungen;
    for (int m = 0; m < meldungen; ++m)
        for (int j = 0; j < form.zeilenProMeldung; ++j)
            for (int k = 0; k < form.zeichen; ++k) {
                const std::size_t o = Offset(form, m, j, k);
                if (o < datei.size())
                    t[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)]
                     [static_cast<std::size_t>(m)] = datei[o];
            }
    return z;
}

Bytes AusTabelle(const Tabellenform& form, const state::Anzeigetabelle& t, const Bytes& basis,
                 bool genau) {
    Bytes datei = basis;
    int meldungen = form.meldungen;
    if (form.dravlon) {
        const auto R = static_cast<std::size_t>(form.satzlaenge);
        const std::size_t saetze = datei.size() / R;
        // Bounded by the whole records present, so the writes below stay inside the unchanged
        // length.
        meldungen = static_cast<int>(std::min<std::size_t>(saetze, kMeldungenImSpeicher));
        std::fill(datei.begin() + static_cast<std::ptrdiff_t>(saetze * R), datei.end(), 0x00);
    } else if (genau || datei.size() < form.laenge) {
        datei.resize(form.laenge, 0x00);
    }
    // Only records longer than their text have a closing byte; with 16 of 16 it would overwrite
    // the next record's first character.
    const bool abschluss = form.satzlaenge > form.zeichen;
    for (int m = 0; m < meldungen; ++m)
        for (int j = 0; j < form.zeilenProMeldung; ++j) {
            for (int k = 0; k < form.zeichen; ++k)
                datei[Offset(form, m, j, k)] =
                    t[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)]
                     [static_cast<std::size_t>(m)];
            if (abschluss) datei[Offset(form, m, j, form.zeichen)] = 0x00;
        }
    if (form.art == Tabellenart::Standardkopf)
        std::fill(datei.begin() + static_cast<std::ptrdiff_t>(kStandardkopfFuellerAb),
                  datei.begin() + static_cast<std::ptrdiff_t>(form.laenge), 0x00);
    return datei;
}

platform::FileError TabelleSchreiben(const platform::HostEnv& env, const std::string& pfad,
                                     const Bytes& inhalt) {
    return platform::WriteFileAtomic(platform::HostPath(env, pfad), inhalt);
}

}  // namespace displaytext
