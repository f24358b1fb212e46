#pragma once
// The display languages: their order (the Sprachindex the editors' lists and the loaders use),
// file codes, names in the text table and flag pictures; and the two language groups of the
// Dravlon machines, 15 positions each, with the file names of their tables.
#include <array>
#include <string>

namespace state {
struct Programm;
}

namespace displaytext {

struct Anzeigesprache {
    const char* code;  // the file extension ("eng", "dsch" …)
    int textIndex;     // name: Texte(textIndex, 2)
    const char* flagge;  // picture in the folder "Grafik\\language\\"
};

// Sprachindex 0..17 in the fixed order; index 18 is "slo", which only Dravlon group B has.
inline constexpr int kSprachenAnzahl = 18;
inline constexpr int kSloIndex = 18;
const Anzeigesprache& SpracheVon(int sprachindex);
inline constexpr int kSprachindexEnglisch = 0;
inline constexpr int kSprachindexDeutsch = 1;

enum class Sprachgruppe { A, B };
inline constexpr int kGruppenPositionen = 15;

struct Gruppenplatz {
    const char* datei;  // file name without extension, such as "13_B_SLO"
    int sprachindex;    // the language of this position (kSloIndex for "slo")
};
const Gruppenplatz& GruppenplatzVon(Sprachgruppe gruppe, int position);
// "sprachgruppe_A\" or "sprachgruppe_B\".
const char* GruppenOrdner(Sprachgruppe gruppe);

// The language's name text, as the loaders list it.
std::string SprachName(const state::Programm& p, int sprachindex);
// An editor's language list entry: name + "   (*." + code + ")".
std::string ListenEintrag(const state::Programm& p, int sprachindex);
// The flag picture's program path (LaufwerkPfad + BasisOrdner + "Grafik\language\" + flag).
std::string FlaggenPfad(const state::Programm& p, int sprachindex);

}  // namespace displaytext
