/*
 * Answers which folder, file code, flag picture, code page and locale belong to a language, from
 * one constant table. An index leads to a row, whose code then gives the file name; a folder leads
 * straight to a code page. The table has static storage, so references and row pointers stay valid
 * until the program ends.
 */
#include "shell/language_table.h"

namespace shell {

// A row's position must equal its index field, because SprachzeileVon picks by position and does
// not compare the field. Polish, for example, is 11 in both.
const std::array<Sprachzeile, kSprachenAnzahl>& Sprachtabelle() {
    using enum Codepage;
    static constexpr std::array<Sprachzeile, kSprachenAnzahl> kTabelle{{
        {0, "deutsch\\", "dsch", "flagge_deutschland.jpg", Windows1252, "de"},
        {1, "englisch\\", "eng", "flagge_grossbritannien.jpg", Windows1252, "en"},
        {2, "franzoesisch\\", "franz", "flagge_frankreich.jpg", Windows1252, "fr"},
        {3, "spanisch\\", "span", "flagge_spanien.jpg", Windows1252, "es"},
        {4, "italienisch\\", "ita", "flagge_italien.jpg", Windows1252, "it"},
        {5, "portugiesisch\\", "port", "flagge_portugal.jpg", Windows1252, "pt"},
        {6, "niederlaendisch\\", "nied", "flagge_niederlande.jpg", Windows1252, "nl"},
        {7, "norwegisch\\", "norw", "flagge_norwegen.jpg", Windows1252, "nb"},
        {8, "schwedisch\\", "schw", "flagge_schweden.jpg", Windows1252, "sv"},
        {9, "daenisch\\", "dan", "flagge_daenemark.jpg", Windows1252, "da"},
        {10, "finnisch\\", "fin", "flagge_finnland.jpg", Windows1252, "fi"},
        {11, "polnisch\\", "poln", "flagge_polen.jpg", Windows1250, "pl"},
        {12, "ungarisch\\", "ung", "flagge_ungarn.jpg", Windows1250, "hu"},
        {13, "rumaenisch\\", "rum", "flagge_rumaenien.jpg", Windows1250, "ro"},
        {14, "tschechisch\\", "tsch", "flagge_tschechien.jpg", Windows1250, "cs"},
        {15, "tuerkisch\\", "tuerk", "flagge_tuerkei.jpg", Windows1254, "tr"},
        {16, "griechisch\\", "greek", "flagge_griechenland.jpg", Windows1253, "el"},
        {17, "russisch\\", "rus", "flagge_russland.jpg", Windows1251, "ru"},
    }};
    return kTabelle;
}

const Sprachzeile* SprachzeileVon(int index) {
    // The check comes before the cast: -1 as std::size_t would be a huge subscript.
    if (index < 0 || index >= kSprachenAnzahl) return nullptr;
    return &Sprachtabelle()[static_cast<std::size_t>(index)];
}

Codepage CodepageVonOrdner(std::string_view ordner) {
    // The backslash counts: "polnisch\" gives Windows1250, while "polnisch" falls through to
    // Windows1252.
    for (const Sprachzeile& zeile : Sprachtabelle()) {
        if (zeile.ordner == ordner) return zeile.codepage;
    }
    return Codepage::Windows1252;
}

std::string FormularDateiName(const Sprachzeile& zeile) {
    return "formular." + std::string(zeile.kuerzel);
}

}  // namespace shell
