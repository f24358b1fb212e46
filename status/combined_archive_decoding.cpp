/*
 * Cuts the raw archive block into records and turns each record into one row of display cells.
 * KombiEintraege does the cutting; HybridmodulZeile and Stm32KopfZeile each decode a single
 * record, starting from Grundzeile and then looking up names and error texts by row and column.
 * Nothing is kept between calls: what the STM32 decoding needs besides the record comes in through
 * Stm32KopfArt. A module kind or code without an entry leaves its cells empty instead of failing.
 */
#include "status/combined_archive_decoding.h"

namespace status {

std::array<KombiEintrag, kKombiEintraege> KombiEintraege(std::span<const std::uint8_t> block) {
    std::array<KombiEintrag, kKombiEintraege> eintraege{};
    // Only whole records are taken: a block of 20 bytes yields three, and the other twelve keep
    // code 0, which decodes to an empty row.
    for (std::size_t r = 0; r < eintraege.size() && 6 * r + 6 <= block.size(); ++r) {
        const std::size_t b = 6 * r;
        // The hours are stored low byte first: 2 at offset 4 and 1 at offset 5 give 1 * 256 + 2 =
        // 258.
        eintraege[r] = {block[b], block[b + 1], block[b + 2], block[b + 3],
                        block[b + 5] * 256 + block[b + 4]};
    }
    return eintraege;
}

namespace {

// The cells that need no table, so they are filled even for a module kind the decoders do not
// know.
KombiZeile Grundzeile(const KombiEintrag& eintrag) {
    KombiZeile zeile;
    zeile.zeitstempel = Zeitstempel(eintrag.stunden, eintrag.minuten);
    zeile.code = ZahlText(eintrag.code);
    return zeile;
}

// Maps a module kind to the index of its name in Texte and to the two error text columns holding
// its designation and its error text.
struct HybridModul {
    int modulart;
    int namensindex;
    int bezeichnungsspalte;
    int textspalte;
};

constexpr std::array<HybridModul, 5> kHybridModule{{
    {0, 2, 2, 3},
    {1, 10, 30, 31},
    {3, 14, 32, 33},
    {5, 15, 34, 35},
    {13, 7, 16, 17},
}};

}  // namespace

KombiZeile HybridmodulZeile(const KombiEintrag& eintrag) {
    if (eintrag.code == 0) return {};
    KombiZeile zeile = Grundzeile(eintrag);
    zeile.zusatzwert = ZahlText(eintrag.zusatzwert) + "s";
    for (const HybridModul& m : kHybridModule) {
        // A kind missing from the table, such as 2, matches no entry, and the row then shows only
        // time, code and extra value.
        if (m.modulart != eintrag.modulart) continue;
        zeile.modul = AusTexte(m.namensindex, 2);
        // Code 111 stands for the last text of the module; other codes from 100 have none.
        const int eintragsnummer = eintrag.code == 111 ? 99 : eintrag.code;
        // Code 111 reads table row 99. Code 105 gets the module name but neither designation nor
        // error text.
        if (eintragsnummer < 100) {
            zeile.bezeichnung = AusFehlertexte(eintragsnummer, m.bezeichnungsspalte);
            zeile.fehlertext = AusFehlertexte(eintragsnummer, m.textspalte);
        }
    }
    return zeile;
}

namespace {

// Modules 1 and 2 have the same names under each head kind. The last switch serves head kind 3, as
// Stm32KopfZeile lets only 1 to 3 through.
Zelltext Stm32Modulname(int kopf, int modul) {
    if (modul == 1) return AusTexte(1, 2);
    if (modul == 2) return AusTexte(7, 2);
    if (kopf == 1) {
        switch (modul) {
            case 3: return AusTexte(2, 2, "-1");
            case 4: return AusTexte(2, 2, "-2");
            case 5: return AusTexte(3, 2, "-1");
            case 6: return AusTexte(3, 2, "-2");
            case 7: return AusTexte(4, 2, "-1");
            case 8: return AusTexte(4, 2, "-2");
            case 10: return AusTexte(5, 2);
            case 11: return AusTexte(8, 2);
            case 12: return AusTexte(6, 2);
            default: return Leer();
        }
    }
    if (kopf == 2) {
        switch (modul) {
            case 3: return AusTexte(42, 2);
            case 4: return AusTexte(17, 2);
            case 5: return AusTexte(18, 2);
            case 6: return AusTexte(4, 2, "-2");
            case 7: return AusTexte(6, 2);
            default: return Leer();
        }
    }
    switch (modul) {
        case 3: return AusTexte(16, 2);
        case 4: return AusTexte(17, 2);
        case 5: return AusTexte(18, 2);
        default: return Leer();
    }
}

Zelltext Nummer(const char* praefix, int zahl) { return Fest(praefix + ZahlText(zahl)); }

// Here c is the code after Stm32KopfZeile has taken off the 100 of module 1. Adding 100 restores
// the stored number: 105 arrives as 5 and is shown as 105 behind "K1/". The limit of 150 matches
// the one in TextNachschlagen.
Zelltext Stm32Bezeichnung(const Stm32KopfArt& art, int modul, int c) {
    if (c > 150) return Leer();
    if (art.kopfUntertyp == 1) {
        switch (modul) {
            case 1: return Nummer("K1/", c + 100);
            case 3: return Nummer("F1/", c);
            case 4: return Nummer("F2/", c);
            case 5: return Nummer("C1/", c);
            case 6: return Nummer("C2/", c);
            case 7: return Nummer("H1/", c);
            case 8: return Nummer("H2/", c);
            case 10: return Nummer("Z1/", c);
            case 11: return Nummer("S1/", c);
            case 12: return Nummer("L1/", c);
            default: return Leer();
        }
    }
    if (art.kopfUntertyp == 2) {
        switch (modul) {
            case 1:
                if (art.typGruppeT24KL) return AusFehlertexte(c, 50);
                // Up to 99 the designation comes from the table; above that it is a number, so a
                // stored 230 arrives as 130 and is shown as 230.
                return c <= 99 ? AusFehlertexte(c, 2) : Nummer("S/", c + 100);
            case 2: return Nummer("SM/", c);
            case 3: return Nummer("F/", c);
            case 4: return Nummer("C/", c);
            case 5: return Nummer("H/", c);
            case 6: return Nummer("X/", c);
            case 7: return Nummer("L/", c);
            default: return Leer();
        }
    }
    switch (modul) {
        case 1: return c <= 99 ? AusFehlertexte(c, 2) : Nummer("S/", c + 100);
        case 2: return AusFehlertexte(c, 16);
        case 3: return AusFehlertexte(c, 36);
        case 4: return AusFehlertexte(c, 40);
        case 5: return AusFehlertexte(c, 42);
        default: return Leer();
    }
}

// Column of Fehlertexte; 0 where the head kind knows no texts for the module.
int Stm32Textspalte(const Stm32KopfArt& art, int modul) {
    if (art.kopfUntertyp == 1) {
        switch (modul) {
            case 1: return 49;
            case 2: return 16;
            case 3:
            // Modules 3 and 4 share a column, and the drive variant decides which: 6 for variant
            // 3, otherwise 4.
            case 4: return art.antriebsvariante == 3 ? 6 : 4;
            case 5:
            case 6: return 10;
            case 7:
            case 8: return 12;
            case 10: return 14;
            case 11: return 18;
            case 12: return 44;
            default: return 0;
        }
    }
    if (art.kopfUntertyp == 2) {
        switch (modul) {
            case 1: return art.typGruppeT24KL ? 51 : 3;
            case 2: return 17;
            case 3: return 39;
            case 4: return 41;
            case 5: return 43;
            case 6: return 12;
            case 7: return 45;
            default: return 0;
        }
    }
    switch (modul) {
        case 1: return 3;
        case 2: return 17;
        case 3: return 37;
        case 4: return 41;
        case 5: return 43;
        default: return 0;
    }
}

// Codes below 100 have a text for each module, codes from 151 none. Between them it depends: code
// 120 of module 6 under head kind 2 gets no text, though Stm32Bezeichnung still numbers it.
bool TextNachschlagen(const Stm32KopfArt& art, int modul, int c) {
    if (c < 100) return true;
    if (c >= 151) return false;
    return modul == 1 || art.kopfUntertyp == 3 ||
           (art.kopfUntertyp == 2 && modul >= 3 && modul <= 5);
}

}  // namespace

KombiZeile Stm32KopfZeile(const KombiEintrag& eintrag, const Stm32KopfArt& art) {
    if (eintrag.code == 0) return {};
    KombiZeile zeile = Grundzeile(eintrag);
    // An unknown head kind still shows time and code; the lookups below would treat it as kind 3.
    if (art.kopfUntertyp < 1 || art.kopfUntertyp > 3) return zeile;
    // For module 1 a stored 105 becomes c = 5, while 99 stays 99. The code cell keeps the stored
    // value, because Grundzeile has already filled it.
    const int modul = eintrag.modulart;
    // The head's own codes from 100 are its codes counted from 100.
    const int c =
        modul == 1 && eintrag.code > 99 && !art.offline ? eintrag.code - 100 : eintrag.code;
    zeile.modul = Stm32Modulname(art.kopfUntertyp, modul);
    // Head kind 1 leaves the extra value cell empty. The others show seconds for module 1 and a
    // temperature for the remaining modules.
    if (art.kopfUntertyp != 1)
        zeile.zusatzwert = modul == 1 ? "BS:" + ZahlText(eintrag.zusatzwert) + "s"
                                      : "T-MFM:" + ZahlText(eintrag.zusatzwert) + "\u00b0C";
    zeile.bezeichnung = Stm32Bezeichnung(art, modul, c);
    const int spalte = Stm32Textspalte(art, modul);
    if (spalte != 0 && TextNachschlagen(art, modul, c))
        zeile.fehlertext = AusFehlertexte(c, spalte);
    return zeile;
}

}  // namespace status
