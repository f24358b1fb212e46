/*
 * Builds the records that steer the shared STM32 window flow and does the bit arithmetic for its
 * equipment rows. The builders set what differs from the defaults of Stm32Variante or from another
 * record; the accessors at the end build a record on first use and hand out the same constant
 * object from then on. Vorwahl turns head bytes into an item and BitsSetzen turns an item into
 * head bytes, both from the row's `setzt` patterns, so reading and writing stay in step.
 */
#include "addons/stm32_addon_variants.h"

namespace addons {

namespace {

constexpr std::uint8_t kByte5 = 0;
constexpr std::uint8_t kByte6 = 1;
constexpr std::uint8_t kByte7 = 2;

// A two-item row whose item 1 is one bit.
Ausruestungszeile Bitzeile(int beschriftung, int aus, int ein, const char* bild,
                           std::uint8_t byte, std::uint8_t bit) {
    // Item 0 has no bits of its own, so choosing it clears the bit and a cleared bit preselects
    // it.
    return {beschriftung, {aus, ein}, bild, {byte, bit}, {{}, {{byte, bit}}}};
}

const char* PowerListe(int typ) {
    switch (typ) {
        case 101:
        case 105:
        case 109: return "MFM_Parameter_Power_Diesel";
        case 112:
        case 113:
        case 114: return "MFM_Parameter_Power_LPG";
        default: return "MFM_Parameter_Power";
    }
}
// A null name makes the window skip the entry; this can happen in offline test mode, where types
// other than 150 and 151 are let through.
const char* T350KFahrliste(int typ) {
    return typ == 151 ? "DualPMFahrmodulParameter" : typ == 150 ? "fahrmodulparameter" : nullptr;
}

Stm32Variante ZwMediumBauen() {
    Stm32Variante v;
    v.typen = {{100, 116}};
    v.zeileBleibtBeiUngueltig = true;
    v.tabelleWenn = Tabellenbedingung::Batteriemodell;
    // Row 100 is recognised by 0x04 alone but written as 0x44. Row 102 is a two-bit field whose
    // items 0 to 3 stand for 0x00, 0x03, 0x01 and 0x02, so the item number is not the stored
    // value.
    v.zeilen = {
        {100, {105, 106}, "addon_sbesen", {kByte5, 0x04}, {{}, {{kByte5, 0x44}}}},
        {101, {108, 109}, "addon_ksb", {kByte5, 0x08},
         {{}, {{kByte5, 0x08}, {kByte5, 0x80, true}, {kByte6, 0x40}}}},
        {102, {110, 111, 112, 113}, "addon_rundum", {kByte7, 0x03},
         {{}, {{kByte7, 0x03}}, {{kByte7, 0x01}}, {{kByte7, 0x02}}}},
    };
    // Module 3 is listed under both head kinds; KopfUntertyp lets just one of them through. The
    // empty name is not used, because PowerListe supplies one for every type.
    v.index = {
        {2, 1, "Modul_STM32\\", "Systemparameter_KopfCpuSTM32_MFM_Bat"},
        {2, 3, "Mfm\\", "MFM_Parameter_Fahr"},
        {2, 4, "Mfm\\", "MFM_Parameter_Clean_Bat"},
        {2, 5, "Mfm\\", "MFM_Parameter_Hub_Bat"},
        {2, 6, "module\\", "hubmodulparameter"},
        {2, 7, "module\\", "LademodulDAV_Parameter"},
        {3, 1, "Modul_STM32\\", "Systemparameter_KopfCpuSTM32_MFM"},
        {3, 3, "Mfm\\", "", PowerListe},
        {3, 4, "Mfm\\", "MFM_Parameter_Hub"},
        {3, 5, "Mfm\\", "MFM_Parameter_Hub"},
    };
    return v;
}

Stm32Variante T350KBauen() {
    Stm32Variante v;
    v.bilderGestreckt = true;
    v.schrumpft = false;
    v.typen = {{150, 151}};
    v.nurErsteAktivierung = true;
    v.angebotSpalte = 28;
    v.lademodul = 12;
    v.ladeblockNurGueltig = true;
    v.freigabeAbGueltig = true;
    v.batteriebildNachTyp = true;
    v.revisionsabhaengig = true;
    v.zeilen = {Bitzeile(121, 125, 126, "addon_sbesen", kByte6, 0x01),
                Bitzeile(122, 128, 129, "addon_chemie", kByte6, 0x02),
                Bitzeile(123, 130, 131, "addon_rundum", kByte6, 0x04)};
    v.index = {
        {0, 1, "Modul_STM32\\", "Systemparameter_KopfCpuSTM32_T350K"},
        {0, 3, "module\\", "", T350KFahrliste},
        {0, 5, "module\\", "cleanmodulparameter"},
        {0, 7, "module\\", "hubmodulparameter"},
        {0, 8, "module\\", "hubmodulparameter"},
        {0, 12, "module\\", "LademodulDAV_Parameter"},
    };
    return v;
}

Stm32Variante T24KLBauen() {
    Stm32Variante v;
    v.bilderGestreckt = true;
    v.schrumpft = false;
    v.typen = {{160, 160}};
    v.nurErsteAktivierung = true;
    v.angebotSpalte = 30;
    v.ladeblockNurGueltig = true;
    v.freigabeAbGueltig = true;
    v.batteriebildNachTyp = true;
    v.kopf = Kopfschreiben::WennAngehakt;
    v.zeilen = {Bitzeile(122, 128, 129, "addon_chemie", kByte6, 0x02)};
    v.indexLoeschen = false;
    v.index = {
        {0, 1, "Modul_STM32\\", "Systemparameter_KopfCpuSTM32_T24KL"},
        {0, 3, "Mfm\\", "MFM_Parameter_Fahr"},
        {0, 4, "Mfm\\", "MFM_Parameter_Clean_Bat"},
        {0, 5, "Mfm\\", "MFM_Parameter_Hub_Bat"},
        {0, 7, "module\\", "LademodulDAV_Parameter"},
    };
    return v;
}

Stm32Variante T470KBauen() {
    Stm32Variante v;
    v.bilderGestreckt = true;
    v.typen = {{170, 171}};
    v.nurErsteAktivierung = true;
    v.mindestSaetze = 1;
    v.tabelleWenn = Tabellenbedingung::Kopf;
    v.angebotSpalte = 32;
    // Not consulted here: the table condition asks for the head module, and the battery goes out
    // as a type word.
    v.lademodul = 0;
    v.batteriebildNachTyp = true;
    v.schreiben = Batterieschreiben::Typwort;
    v.kopf = Kopfschreiben::Nie;
    v.typwortAdresse = 29;
    v.wahlVerlangtHaken = true;
    v.indexLoeschen = false;
    v.index = {{0, 1, "Modul_STM32\\", "Systemparameter_KopfCpuSTM32_T470K"}};
    return v;
}

Stm32Variante Stm32KompaktBauen() {
    // What is not set again below carries over, among it the type word, no head write and an empty
    // row list.
    Stm32Variante v = T470KBauen();
    v.typen = {{40, 40}};
    v.tabelle = Batterietabelle::Stm32Kompakt;
    v.tabelleWenn = Tabellenbedingung::Stm32Kompakt;
    v.angebotSpalte = 3;
    v.typwortAdresse = 95;
    v.kompakt = true;
    v.index = {};
    return v;
}

std::uint8_t MusterBits(const std::vector<Bitmuster>& muster, std::uint8_t byte, bool batterie) {
    std::uint8_t b = 0;
    for (const Bitmuster& m : muster)
        if (m.byte == byte && (!m.nurBatteriemodell || batterie)) b |= m.bits;
    return b;
}

}  // namespace

// Compares just the recognition bits and takes the first item that fits: for row 102 with 0x02 in
// the last byte the items yield 0, 3, 1, 2, so item 3 is returned. A pattern no item yields gives
// -1.
int Vorwahl(const Ausruestungszeile& zeile, std::span<const std::uint8_t, 3> kopf) {
    const Bitmuster& e = zeile.erkennung;
    const std::uint8_t ist = kopf[e.byte] & e.bits;
    for (std::size_t k = 0; k < zeile.setzt.size(); ++k)
        if ((MusterBits(zeile.setzt[k], e.byte, true) & e.bits) == ist) return static_cast<int>(k);
    return -1;
}

void BitsSetzen(const Ausruestungszeile& zeile, int eintrag, bool batteriemodell,
                std::span<std::uint8_t, 3> kopf) {
    for (std::uint8_t b = 0; b < kopf.size(); ++b) {
        std::uint8_t alle = 0;
        for (const auto& muster : zeile.setzt) alle |= MusterBits(muster, b, true);
        // Battery-only bits are cleared on every model and set again just where they apply. Row
        // 101, item 1, first byte 0x8C: the row owns 0x88, which leaves 0x04; adding 0x08 gives
        // 0x0C, or 0x8C on a battery model.
        kopf[b] &= static_cast<std::uint8_t>(~alle);
        if (eintrag > 0 && eintrag < static_cast<int>(zeile.setzt.size()))
            kopf[b] |= MusterBits(zeile.setzt[static_cast<std::size_t>(eintrag)], b, batteriemodell);
    }
}

const Stm32Variante& VarianteZwMedium() {
    static const Stm32Variante v = ZwMediumBauen();
    return v;
}
const Stm32Variante& VarianteT350K() {
    static const Stm32Variante v = T350KBauen();
    return v;
}
const Stm32Variante& VarianteT24KL() {
    static const Stm32Variante v = T24KLBauen();
    return v;
}
const Stm32Variante& VarianteT470K() {
    static const Stm32Variante v = T470KBauen();
    return v;
}
const Stm32Variante& VarianteStm32Kompakt() {
    static const Stm32Variante v = Stm32KompaktBauen();
    return v;
}

}  // namespace addons
