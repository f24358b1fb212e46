/*
 * Maps a Sprachindex to its file code, name and flag, and a position in a Dravlon group to a file
 * name and Sprachindex. The text and path helpers all go through SpracheVon, so they share its
 * range check.
 */
#include "displaytext/display_languages.h"

#include "state/programm.h"

namespace displaytext {

namespace {

// The position is the Sprachindex, so entries must not be reordered. The text indexes do not
// follow it: English has 21, German 20.
constexpr std::array<Anzeigesprache, kSprachenAnzahl + 1> kAnzeigesprachen{{
    {"eng", 21, "flagge_grossbritannien.jpg"},
    {"dsch", 20, "flagge_deutschland.jpg"},
    {"franz", 22, "flagge_frankreich.jpg"},
    {"span", 23, "flagge_spanien.jpg"},
    {"ita", 24, "flagge_italien.jpg"},
    {"port", 25, "flagge_portugal.jpg"},
    {"nied", 26, "flagge_niederlande.jpg"},
    {"norw", 27, "flagge_norwegen.jpg"},
    {"schw", 28, "flagge_schweden.jpg"},
    {"dan", 29, "flagge_daenemark.jpg"},
    {"fin", 30, "flagge_finnland.jpg"},
    {"poln", 31, "flagge_polen.jpg"},
    {"ung", 32, "flagge_ungarn.jpg"},
    {"rum", 33, "flagge_rumaenien.jpg"},
    {"tsch", 34, "flagge_tschechien.jpg"},
    {"tuerk", 35, "flagge_tuerkei.jpg"},
    {"greek", 36, "flagge_griechenland.jpg"},
    {"rus", 37, "flagge_russland.jpg"},
    {"slo", 38, "flagge_slowenien.jpg"},
}};

// The number in a file name is the group position, not the Sprachindex: "05_A_RU" stands at
// position 5 and refers to 17, "rus".
constexpr std::array<Gruppenplatz, kGruppenPositionen> kGruppeA{{
    {"00_A_GB", 0}, {"01_A_D", 1}, {"02_A_F", 2}, {"03_A_E", 3}, {"04_A_I", 4},
    {"05_A_RU", 17}, {"06_A_NL", 6}, {"07_A_P", 5}, {"08_A_S", 8}, {"09_A_TR", 15},
    {"10_A_N", 7}, {"11_A_PL", 11}, {"12_A_H", 12}, {"13_A_RO", 13}, {"14_A_CZ", 14},
}};

constexpr std::array<Gruppenplatz, kGruppenPositionen> kGruppeB{{
    {"00_B_GB", 0}, {"01_B_D", 1}, {"02_B_F", 2}, {"03_B_E", 3}, {"04_B_I", 4},
    {"05_B_RU", 17}, {"06_B_NL", 6}, {"07_B_P", 5}, {"08_B_S", 8}, {"09_B_TR", 15},
    {"10_B_GR", 16}, {"11_B_PL", 11}, {"12_B_DK", 9}, {"13_B_SLO", kSloIndex}, {"14_B_FIN", 10},
}};

}  // namespace

const Anzeigesprache& SpracheVon(int sprachindex) {
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and
    // throws as well.
    return kAnzeigesprachen.at(static_cast<std::size_t>(sprachindex));
}

const Gruppenplatz& GruppenplatzVon(Sprachgruppe gruppe, int position) {
    const auto& tabelle = gruppe == Sprachgruppe::A ? kGruppeA : kGruppeB;
    return tabelle.at(static_cast<std::size_t>(position));
}

const char* GruppenOrdner(Sprachgruppe gruppe) {
    return gruppe == Sprachgruppe::A ? "sprachgruppe_A\\" : "sprachgruppe_B\\";
}

std::string SprachName(const state::Programm& p, int sprachindex) {
    return p.texte.Texte[static_cast<std::size_t>(SpracheVon(sprachindex).textIndex)][2];
}

std::string ListenEintrag(const state::Programm& p, int sprachindex) {
    // German, index 1, ends in "   (*.dsch)".
    return SprachName(p, sprachindex) + "   (*." + SpracheVon(sprachindex).code + ")";
}

std::string FlaggenPfad(const state::Programm& p, int sprachindex) {
    // The parts are joined without separators, so both path fields must bring their own trailing
    // backslash.
    return p.pfade.LaufwerkPfad + p.pfade.BasisOrdner + "Grafik\\language\\" +
           SpracheVon(sprachindex).flagge;
}

}  // namespace displaytext
