#include "shell/language_table.h"

namespace shell {

const std::array<Sprachzeile, kSprachenAnzahl>& Sprachtabelle() {
    using enum Codepage;
    static constexpr std::array<Sprachzeile, kSprachenAnzahl> kTabelle{{
        {0, "deutsch\\", "dsch", "flagge_deutschland.jpg", Windows1252},
        {1, "englisch\\", "eng", "flagge_grossbritannien.jpg", Windows1252},
        {2, "franzoesisch\\", "franz", "flagge_frankreich.jpg", Windows1252},
        {3, "spanisch\\", "span", "flagge_spanien.jpg", Windows1252},
        {4, "italienisch\\", "ita", "flagge_italien.jpg", Windows1252},
        {5, "portugiesisch\\", "port", "flagge_portugal.jpg", Windows1252},
        {6, "niederlaendisch\\", "nied", "flagge_niederlande.jpg", Windows1252},
        {7, "norwegisch\\", "norw", "flagge_norwegen.jpg", Windows1252},
        {8, "schwedisch\\", "schw", "flagge_schweden.jpg", Windows1252},
        {9, "daenisch\\", "dan", "flagge_daenemark.jpg", Windows1252},
        {10, "finnisch\\", "fin", "flagge_finnland.jpg", Windows1252},
        {11, "polnisch\\", "poln", "flagge_polen.jpg", Windows1250},
        {12, "ungarisch\\", "ung", "flagge_ungarn.jpg", Windows1250},
        {13, "rumaenisch\\", "rum", "flagge_rumaenien.jpg", Windows1250},
        {14, "tschechisch\\", "tsch", "flagge_tschechien.jpg", Windows1250},
        {15, "tuerkisch\\", "tuerk", "flagge_tuerkei.jpg", Windows1254},
        {16, "griechisch\\", "greek", "flagge_griechenland.jpg", Windows1253},
        {17, "russisch\\", "rus", "flagge_russland.jpg", Windows1251},
    }};
    return kTabelle;
}

const Sprachzeile* SprachzeileVon(int index) {
    if (index < 0 || index >= kSprachenAnzahl) return nullptr;
    return &Sprachtabelle()[static_cast<std::size_t>(index)];
}

Codepage CodepageVonOrdner(std::string_view ordner) {
    for (const Sprachzeile& zeile : Sprachtabelle()) {
        if (zeile.ordner == ordner) return zeile.codepage;
    }
    return Codepage::Windows1252;
}

std::string FormularDateiName(const Sprachzeile& zeile) {
    return "formular." + std::string(zeile.kuerzel);
}

}  // namespace shell
