/*
 * Turns the battery table into a choice list and turns a choice back into a table row. The table
 * is read and checked first, then the offered rows are filtered into BatterieIndex, and selections
 * and pictures go through that index. Table and index live in the shared program state, so filling
 * must come before preselecting or asking for the chosen battery.
 */
#include "addons/battery_addon_window.h"

#include <algorithm>
#include <cctype>

#include "addons/battery_tables.h"
#include "shell/application.h"
#include "state/programm.h"

namespace addons {

namespace {

// Pictures of known makers and categories; any other battery shows "Batt_Typ_<row>".
struct Batteriebildregel {
    const char* hersteller;  // in capitals
    int kategorie;
    const char* bild;
    bool nurKompakt;  // a maker alias only the compact table uses
};

// The first matching rule wins. Makers are compared in capitals and in full, so each spelling
// needs its own line.
constexpr Batteriebildregel kBatteriebilder[] = {
    {"EXIDE", 0, "exide_nass", false},
    {"EXIDE", 1, "exide_gel", false},
    {"HOPPECKE", 2, "hoppecke_vlies", false},
    {"TROJAN", 0, "trojan_nass", false},
    {"TROJANTMX", 0, "trojan_nass", false},
    {"27TMX-TROJ.", 0, "trojan_nass", true},
    {"DISCOVER", 2, "discover_vlies", false},
    {"EV27AA-DISC.", 2, "discover_vlies", true},
};

// Removes blanks at both ends only, so " Exide " becomes "EXIDE". Text made of blanks alone gives
// an empty string.
std::string GrossOhneRaender(const std::string& text) {
    const auto anfang = text.find_first_not_of(' ');
    if (anfang == std::string::npos) return "";
    std::string t = text.substr(anfang, text.find_last_not_of(' ') - anfang + 1);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

}  // namespace

std::string Batterieanbausatzfenster::Batterietext(const state::Programm& p, int zeile) {
    const state::Anbausatzzustand& t = p.anbausaetze;
    const auto r = static_cast<std::size_t>(zeile);
    // The number with the leading blank of a number-to-text conversion, then at least 4 wide.
    std::string text = " " + std::to_string(t.BatterieKapazitaet[r]);
    // Capacity 80 gives " 80 " and 210 gives " 210", so the columns line up; 1000 gives five
    // characters and moves the rest by one.
    if (text.size() < 4) text.resize(4, ' ');
    text += "Ah  ";
    std::string hersteller = t.BatterieHersteller[r];
    if (hersteller.size() < 12) hersteller.resize(12, ' ');
    // A maker of 12 characters or more still keeps a blank before the category.
    if (hersteller.back() != ' ') hersteller += ' ';
    text += hersteller;
    // Categories above 5 share the text at index 5.
    text += p.texte.BatterieKategorieText[std::min<std::size_t>(t.BatterieKategorie[r], 5)];
    return text;
}

std::string Batterieanbausatzfenster::Batteriebild(int zeile) const {
    const state::Anbausatzzustand& t = P().anbausaetze;
    const auto r = static_cast<std::size_t>(zeile);
    const std::string hersteller = GrossOhneRaender(t.BatterieHersteller[r]);
    for (const Batteriebildregel& regel : kBatteriebilder)
        if (hersteller == regel.hersteller && t.BatterieKategorie[r] == regel.kategorie &&
            (!regel.nurKompakt || KompaktHersteller()))
            return regel.bild;
    // The number is the table row, not the position in the filtered list.
    return "Batt_Typ_" + std::to_string(zeile);
}

bool Batterieanbausatzfenster::TabelleLesen() {
    if (!BatterieListeLesen(A())) return false;
    // The family's correction runs before the range check, so the check sees the corrected values.
    // Rows not offered may hold anything.
    if (!NachTabelle()) return false;
    const state::Anbausatzzustand& t = P().anbausaetze;
    for (int r = 0; r < t.BatterieZeilen; ++r) {
        if (!Angeboten(r)) continue;
        for (int v = 0; v < Wertanzahl(); ++v) {
            const std::int32_t w = t.BatterieParameter[static_cast<std::size_t>(r)]
                                                      [static_cast<std::size_t>(v)];
            if (w < 0 || w > Hoechstwert()) return false;
        }
    }
    return true;
}

void Batterieanbausatzfenster::BatteriezeileFuellen(int zeile, int beschriftung) {
    state::Anbausatzzustand& t = P().anbausaetze;
    batteriezeile_ = zeile;
    t.BatterieAnzahl = 0;
    std::vector<std::string> texte;
    for (int r = 0; r < t.BatterieZeilen; ++r) {
        if (!Angeboten(r) || t.BatterieAnzahl >= t.BatterieIndex.size()) continue;
        // Index and text are added together and must stay parallel. If rows 0, 2 and 5 are
        // offered, entry 1 stands for table row 2. Offered rows beyond the size of BatterieIndex
        // are left out.
        t.BatterieIndex[t.BatterieAnzahl++] = static_cast<std::uint8_t>(r);
        texte.push_back(Batterietext(P(), r));
    }
    ZeileFuellen(zeile, beschriftung, texte, "addon_batterie");
}

int Batterieanbausatzfenster::GewaehlteBatterie(int zeile) {
    const int eintrag = ComboAddon[zeile].ListIndex();
    if (eintrag < 0 || eintrag >= P().anbausaetze.BatterieAnzahl) return -1;
    return P().anbausaetze.BatterieIndex[static_cast<std::size_t>(eintrag)];
}

void Batterieanbausatzfenster::BatterieVorwaehlen(int zeile,
                                                  const std::function<bool(int)>& passt) {
    const state::Anbausatzzustand& t = P().anbausaetze;
    int gewaehlt = -1;
    // Runs on after a match, so the last of several fitting batteries is selected.
    for (int k = 0; k < t.BatterieAnzahl; ++k)
        if (passt(t.BatterieIndex[static_cast<std::size_t>(k)])) gewaehlt = k;
    if (gewaehlt >= 0) Waehlen(zeile, gewaehlt);
}

void Batterieanbausatzfenster::BatteriebildZeigen(int zeile) {
    const int r = GewaehlteBatterie(zeile);
    // Without a choice the row keeps its present picture.
    if (r < 0) return;
    ZeilenbildLaden(zeile, P().pfade.BatterieGrafikPfad, Batteriebild(r));
}

}  // namespace addons
