/*
 * Turns the raw bytes of a compact controller's error archive into display rows in two steps.
 * KompaktEintraege cuts the bytes into records and puts them in display order; KompaktArchivZeile
 * then makes the texts of one record, using the columns that DravlonSpalten or Stm32KompaktSpalten
 * picks for the machine type. The functions keep no state between calls.
 */
#include "status/compact_archive_decoding.h"

namespace status {

namespace {

KompaktEintrag Eintrag(std::span<const std::uint8_t> daten, std::size_t von) {
    // A record that would run past the end of the data becomes an empty one, so a short answer
    // gives blank rows.
    if (von + 5 > daten.size()) return {};
    // Hours come low byte first: 44 and 1 give 1 * 256 + 44 = 300.
    return {daten[von], daten[von + 1], daten[von + 2], daten[von + 4] * 256 + daten[von + 3]};
}

}  // namespace

std::optional<std::vector<KompaktEintrag>> KompaktEintraege(std::span<const std::uint8_t> daten,
                                                            bool lang) {
    std::vector<KompaktEintrag> eintraege;
    if (lang) {
        for (std::size_t k = 1; k <= kLangarchivEintraege; ++k)
            eintraege.push_back(Eintrag(daten, 5 * k - 5));
        return eintraege;
    }
    const int zeiger = daten.empty() ? 0 : daten[0];
    if (zeiger >= kKurzarchivEintraege) return std::nullopt;
    const int neuester = zeiger == 0 ? kKurzarchivEintraege : zeiger;
    for (int i = 0; i < kKurzarchivEintraege; ++i) {
        // Steps backwards round the ring; adding the ring size keeps the left side of % from going
        // negative. With index 2 the order is 2, 1, 6, 5, 4, 3.
        const int k = (neuester - 1 - i + kKurzarchivEintraege) % kKurzarchivEintraege + 1;
        eintraege.push_back(Eintrag(daten, static_cast<std::size_t>(5 * k - 4)));
    }
    return eintraege;
}

std::optional<KompaktSpalten> DravlonSpalten(int maschinentyp) {
    if (maschinentyp >= 30 && maschinentyp <= 34) return KompaktSpalten{24, 25};
    if (maschinentyp == 35) return KompaktSpalten{30, 31};
    return std::nullopt;
}

std::optional<KompaktSpalten> Stm32KompaktSpalten(int maschinentyp) {
    if (maschinentyp == 40) return KompaktSpalten{50, 51};
    return std::nullopt;
}

KompaktZeile KompaktArchivZeile(const KompaktEintrag& eintrag,
                                const std::optional<KompaktSpalten>& spalten) {
    if (eintrag.code == 0) return {};
    KompaktZeile zeile;
    zeile.zeitstempel = ZahlText(eintrag.stunden) + "h : " + ZahlText(eintrag.minuten) +
                        "m :" + ZahlText(eintrag.sekunden) + "s";
    zeile.code = ZahlText(eintrag.code);
    if (spalten && eintrag.code < 100) {
        zeile.bezeichnung = AusFehlertexte(eintrag.code, spalten->bezeichnung);
        zeile.fehlertext = AusFehlertexte(eintrag.code, spalten->text);
    }
    return zeile;
}

}  // namespace status
