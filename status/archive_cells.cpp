/*
 * Builds archive grid cells as a source plus indices, and turns them into text later against the
 * loaded tables. Number and time formatting share one helper, so both keep the blank in the sign
 * place.
 */
#include "status/archive_cells.h"

#include <utility>

namespace status {

Zelltext Leer() { return {}; }

Zelltext Fest(std::string text) { return {Zelltext::Quelle::Fest, 0, 0, std::move(text)}; }

Zelltext AusTexte(int index, int gruppe, std::string zusatz) {
    return {Zelltext::Quelle::Texte, index, gruppe, std::move(zusatz)};
}

Zelltext AusFehlertexte(int eintrag, int spalte) {
    return {Zelltext::Quelle::Fehlertexte, eintrag, spalte, {}};
}

namespace {

// The first row's length stands for every row, as the inner arrays are equally long. In Texte
// (150, 20) is the last entry; (151, 1) or a negative index gives an empty string, and Aufloesen
// still appends the addition.
template <class Tabelle>
std::string Eintrag(const Tabelle& tabelle, int index, int spalte) {
    if (index < 0 || spalte < 0 || static_cast<std::size_t>(index) >= tabelle.size() ||
        static_cast<std::size_t>(spalte) >= tabelle[0].size())
        return {};
    return tabelle[static_cast<std::size_t>(index)][static_cast<std::size_t>(spalte)];
}

}  // namespace

std::string Aufloesen(const Zelltext& zelle, const state::Texttabelle& texte) {
    switch (zelle.quelle) {
        case Zelltext::Quelle::Texte:
            return Eintrag(texte.Texte, zelle.index, zelle.gruppe) + zelle.zusatz;
        case Zelltext::Quelle::Fehlertexte:
            return Eintrag(texte.Fehlertexte, zelle.index, zelle.gruppe) + zelle.zusatz;
        case Zelltext::Quelle::Fest: break;
    }
    return zelle.zusatz;
}

// 5 becomes " 5" and -5 stays "-5", so both take two places.
std::string ZahlText(long zahl) {
    return zahl < 0 ? std::to_string(zahl) : " " + std::to_string(zahl);
}

std::string Zeitstempel(int stunden, int minuten) {
    return ZahlText(stunden) + "h : " + ZahlText(minuten) + "m";
}

}  // namespace status
