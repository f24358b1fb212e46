/*
 * Routes a caption record by its group and index to the place that takes its text. The group is
 * checked first, then a registered branch gets the record, and only without one is the group's
 * table searched for a row covering the index. A matching row sends the text to its window targets
 * and its writer; group 12 has a second destination, the error texts. The check functions follow
 * the same routing without changing anything.
 */
#include "shell/caption_tables.h"

#include "shell/caption_branches.h"
#include "shell/caption_table_types.h"
#include "shell/error_text_ranges.h"
#include "state/programm.h"

namespace shell {

using namespace state;

namespace beschriftung {

// Both ends of a row's range belong to it. The first match wins, so if rows overlapped, the
// earlier one would hide the later.
const Zeile* Suchen(const Tabelle& tabelle, int index) {
    for (const Zeile& zeile : tabelle) {
        if (index >= zeile.von && index <= zeile.bis) return &zeile;
    }
    return nullptr;
}

void Anwenden(Programm& p, const Zeile& zeile, int index, const std::string& text) {
    const int versatz = index - zeile.von;
    // Each target is copied, since the shift must not alter the shared table. Record 103 in a row
    // from 100 has offset 3, so a target with index 0 becomes element 3.
    for (Beschriftungsziel ziel : zeile.ziele) {
        if (versatz != 0) ziel.index += versatz;
        p.beschriftungen.Setzen(ziel, text);
    }
    if (zeile.schreiber) zeile.schreiber(p, index, text);
}

std::vector<Beschriftungsziel> CaptionIn(std::initializer_list<const char*> fenster,
                                         const char* steuerelement, int index) {
    std::vector<Beschriftungsziel> ziele;
    for (const char* f : fenster) ziele.push_back(Caption(f, steuerelement, index));
    return ziele;
}

std::vector<Beschriftungsziel> TitelVon(std::initializer_list<const char*> fenster) {
    std::vector<Beschriftungsziel> ziele;
    for (const char* f : fenster) ziele.push_back(Fenstertitel(f));
    return ziele;
}

}  // namespace beschriftung

namespace {

// Group 11 has no case here although HatBeschriftungstabelle accepts it. A new case also needs its
// number inside the range of that function, or its records are rejected before they get here.
const beschriftung::Tabelle* TabelleVon(int gruppe) {
    using namespace beschriftung;
    switch (gruppe) {
        case 1: return &TabelleGruppe1();
        case 3: return &TabelleGruppe3();
        case 4: return &TabelleGruppe4();
        case 5: return &TabelleGruppe5();
        case 6: return &TabelleGruppe6();
        case 7: return &TabelleGruppe7();
        case 8: return &TabelleGruppe8();
        case 9: return &TabelleGruppe9();
        case 10: return &TabelleGruppe10();
        case 12: return &TabelleGruppe12();
        case 13: return &TabelleGruppe13();
        case 14: return &TabelleGruppe14();
        case 15: return &TabelleGruppe15();
        case 16: return &TabelleGruppe16();
        case 17: return &TabelleGruppe17();
        default: return nullptr;
    }
}

constexpr int kFehlertextGruppe = 12;

}  // namespace

bool HatBeschriftungstabelle(int gruppe) { return gruppe == 1 || (gruppe >= 3 && gruppe <= 17); }

bool UnbekannterIndexIstFehler(int gruppe) { return gruppe == 1 || (gruppe >= 3 && gruppe <= 9); }

Beschriftungsergebnis BeschriftungAnwenden(Programm& p, const Beschriftungszweige& zweige,
                                           int gruppe, int index, const std::string& text) {
    if (!HatBeschriftungstabelle(gruppe)) return Beschriftungsergebnis::Fehler;
    // Index 50, which neither table names, is an error in group 5 but is merely ignored in group
    // 13.
    const auto unbekannt = UnbekannterIndexIstFehler(gruppe) ? Beschriftungsergebnis::Fehler
                                                             : Beschriftungsergebnis::Ignoriert;
    // The branch's answer is final: an index it ignores is not looked up in the shell's table
    // afterwards. Both of its functions must be set, as calling an empty std::function throws.
    if (const Beschriftungszweig* zweig = zweige.Zweig(gruppe)) {
        return zweig->anwenden(p, index, text);
    }

    const beschriftung::Tabelle* tabelle = TabelleVon(gruppe);
    if (tabelle == nullptr) return unbekannt;  // group 11 without the tester folder's branch
    if (const beschriftung::Zeile* zeile = beschriftung::Suchen(*tabelle, index)) {
        beschriftung::Anwenden(p, *zeile, index, text);
        return Beschriftungsergebnis::Angewendet;
    }
    // Reached only when no row of group 12 covers the index, so titles, buttons and column heads
    // take precedence over the error text ranges.
    if (gruppe == kFehlertextGruppe) {
        if (const auto platz = FehlertextPlatz(index)) {
            p.texte.Fehlertexte[static_cast<std::size_t>(platz->eintrag)]
                               [static_cast<std::size_t>(platz->spalte)] = text;
            return Beschriftungsergebnis::Angewendet;
        }
    }
    return unbekannt;
}

bool IndexBekannt(const Beschriftungszweige& zweige, int gruppe, int index) {
    if (!HatBeschriftungstabelle(gruppe)) return false;
    if (const Beschriftungszweig* zweig = zweige.Zweig(gruppe)) return zweig->bekannt(index);
    // The error texts have no rows, so the table search alone would report their indexes as
    // unknown.
    if (gruppe == kFehlertextGruppe && FehlertextPlatz(index)) return true;
    const beschriftung::Tabelle* tabelle = TabelleVon(gruppe);
    return tabelle != nullptr && beschriftung::Suchen(*tabelle, index) != nullptr;
}

std::string HauptfensterTitel(const std::string& text, const std::string& versionsText) {
    // Nothing separates the number from the suffix: text "X" and suffix "a" give "X    Version:
    // V8.2a".
    return text + "    Version: " + "V8.2" + versionsText;
}

}  // namespace shell
