// Values a value file brought outside their rows' limits: noted when the file is read, named
// then, marked in the grid, and asked about before a write sends them. A typed value never
// gets there (the value check refuses it), nor does the machine's own block, whose values may
// lie outside a list's limits and go back as they came.
#include <algorithm>

#include "parameter/editor_grid.h"
#include "parameter/file_findings.h"
#include "parameter/file_value_limits.h"
#include "parameter/parameter_editor.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr int kDateiwertSpalte = 10;

}  // namespace

std::string Parametereditor::Dateiwertschluessel() const {
    return Name() + "/" + std::to_string(ModulTyp());
}

void Parametereditor::DateiwerteNotieren() {
    std::map<int, double>& notiert = a_.Zustand<Dateiwertgrenzen>().zeilen[Dateiwertschluessel()];
    notiert.clear();
    for (int r = 0; r < Zeilengrenze(); ++r) {
        const std::optional<double> wert = Pruefwert(r);
        if (wert && !ImRahmen(r, *wert)) notiert[r] = *wert;
    }
}

std::vector<int> Parametereditor::DateiwerteAusserhalb() const {
    const auto& alle = a_.Zustand<Dateiwertgrenzen>().zeilen;
    const auto notiert = alle.find(Dateiwertschluessel());
    if (notiert == alle.end()) return {};
    std::vector<int> zeilen;
    for (const auto& [r, wert] : notiert->second) {
        const std::optional<double> jetzt = Pruefwert(r);
        if (jetzt && *jetzt == wert && !ImRahmen(r, *jetzt)) zeilen.push_back(r);
    }
    return zeilen;
}

void Parametereditor::DateiwerteVergessen() {
    a_.Zustand<Dateiwertgrenzen>().zeilen.erase(Dateiwertschluessel());
}

bool Parametereditor::DateiwerteMelden(std::uint64_t start) {
    if (Beendet(start)) return false;
    const std::vector<int> zeilen = DateiwerteAusserhalb();
    if (zeilen.empty()) return true;
    Status(Text(49, 6), kGelb);
    a_.Meldung().AufOkWarten(shell::Knopfart::Ok, shell::Farbart::Gelb, Dateiwertliste(zeilen),
                             [this, start] { return Beendet(start); });
    a_.Meldung().MeldungAusblenden();
    return !Beendet(start);
}

std::string Parametereditor::Dateiwertliste(const std::vector<int>& zeilen) const {
    std::vector<std::string> befunde;
    for (const int r : zeilen) {
        const int g = r + 1;
        if (g >= Tabelle.Rows()) continue;
        std::string befund =
            Tabelle.TextMatrix(g, 1) + ": " + Tabelle.TextMatrix(g, kDateiwertSpalte);
        if (const std::string einheit = Tabelle.TextMatrix(g, 9); !einheit.empty())
            befund += " " + einheit;
        befund += " (" + Text(35, 6) + " " + Tabelle.TextMatrix(g, 5) + ", " + Text(36, 6) + " " +
                  Tabelle.TextMatrix(g, 6) + ")";
        befunde.push_back(std::move(befund));
    }
    return Befundliste(Text(48, 6), befunde);
}

void Parametereditor::DateiwerteMarkieren() {
    markiert_.clear();
    for (const int r : DateiwerteAusserhalb()) {
        const int g = r + 1;
        if (g >= Tabelle.Rows()) continue;
        Tabelle.SetRow(g);
        Tabelle.SetCol(kDateiwertSpalte);
        markiert_[g] = Tabelle.CellBackColor();
        Tabelle.SetCellBackColor(kGelb);
    }
}

void Parametereditor::EingabePruefenUndMarkeNachfuehren() {
    const int r = editierung_.ParameterZeile;
    Eingabe_Pruefen();
    const auto mark = markiert_.find(r + 1);
    if (Gesetzt(editierung_.WertUngueltig) || mark == markiert_.end()) return;
    const std::vector<int> offen = DateiwerteAusserhalb();
    if (std::find(offen.begin(), offen.end(), r) != offen.end()) return;
    // The typed value stands for the file's: the cell gets its colour back, the cursor stays.
    const int zeile = Tabelle.Row(), spalte = Tabelle.Col();
    Cursor cursor(Tabelle, editierung_);
    Tabelle.SetRow(mark->first);
    Tabelle.SetCol(kDateiwertSpalte);
    Tabelle.SetCellBackColor(mark->second);
    Tabelle.SetRow(zeile);
    Tabelle.SetCol(spalte);
    markiert_.erase(mark);
}

}  // namespace parameter
