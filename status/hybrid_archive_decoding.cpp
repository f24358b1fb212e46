/*
 * Turns the hybrid head's raw archive bytes into four display rows. HybridEintraege, or
 * HybridSimulation in its place, yields the entries in storage order; HybridZeilen asks
 * HybridAeltester where the ring starts, walks on from there and fills the rows bottom up. No
 * state is kept here; the simulation counter belongs to the caller.
 */
#include "status/hybrid_archive_decoding.h"

namespace status {

namespace {

constexpr int kBezeichnungsspalte = 20;
constexpr int kTextspalte = 21;
constexpr int kErsterSammelcode = 60;  // from here on every code shares the last text

bool Frueher(const HybridEintrag& a, const HybridEintrag& b) {
    if (a.stunden != b.stunden) return a.stunden < b.stunden;
    if (a.minuten != b.minuten) return a.minuten < b.minuten;
    return a.sekunden < b.sekunden;
}

}  // namespace

HybridArchiv HybridEintraege(std::span<const std::uint8_t> daten) {
    HybridArchiv archiv{};
    if (daten.size() < static_cast<std::size_t>(kHybridArchivLaenge)) return archiv;
    for (std::size_t j = 0; j < archiv.size(); ++j) {
        const std::size_t s = 8 + 4 * j;
        // For j = 1 the code is byte 2 and the stamp bytes 12 to 15: raw seconds 90 become 45,
        // hour bytes 44 and 1 become 300.
        archiv[j] = {daten[2 * j], daten[s] / 2, daten[s + 1], daten[s + 3] * 256 + daten[s + 2]};
    }
    return archiv;
}

HybridArchiv HybridSimulation(int& zaehler) {
    HybridArchiv archiv{};
    for (int k = 0; k < kHybridEintraege; ++k)
        archiv[static_cast<std::size_t>(3 - k)] = {++zaehler, 30 - k, 20 - k, 10 - k};
    return archiv;
}

int HybridAeltester(const HybridArchiv& archiv) {
    for (std::size_t k = 0; k + 1 < archiv.size(); ++k) {
        // Hours 9, 10, 7, 8 drop at index 2, so entry 2 is the oldest. Empty entries compare with
        // a zero stamp.
        if (Frueher(archiv[k + 1], archiv[k])) return static_cast<int>(k + 1);
    }
    return 0;
}

std::array<HybridZeile, kHybridEintraege> HybridZeilen(const HybridArchiv& archiv) {
    std::array<HybridZeile, kHybridEintraege> zeilen{};
    const int aeltester = HybridAeltester(archiv);
    for (int i = 0; i < kHybridEintraege; ++i) {
        // Row 4 shows the oldest, row 1 the newest.
        const HybridEintrag& e = archiv[static_cast<std::size_t>((aeltester + i) % 4)];
        HybridZeile& z = zeilen[static_cast<std::size_t>(3 - i)];
        if (e.code == 0) continue;
        z.zeitstempel =
            ZahlText(e.stunden) + "h : " + ZahlText(e.minuten) + "m " + ZahlText(e.sekunden) + "s";
        z.code = ZahlText(e.code);
        // Codes count from 1, table rows from 0: code 59 reads row 58, and 60 or above reads row
        // 59.
        if (e.code < kErsterSammelcode) {
            z.bezeichnung = AusFehlertexte(e.code - 1, kBezeichnungsspalte);
            z.fehlertext = AusFehlertexte(e.code - 1, kTextspalte);
        } else {
            z.fehlertext = AusFehlertexte(kErsterSammelcode - 1, kTextspalte);
        }
    }
    return zeilen;
}

}  // namespace status
