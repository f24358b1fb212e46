/*
 * Turns a text table into rows by walking its fields one at a time. TabelleLesen counts the column
 * position, passes a field with that column's rule to BatteriefeldNehmen, which checks it and
 * fills the row under construction, and closes the record when the field state reports a line end.
 * One Dateizustand carries the fields in turn, so its contents must be used before the next read.
 * The first broken rule ends the loop; the verdict goes into the result and into ListeOk.
 */
#include "addons/battery_table_reader.h"

#include <cmath>

#include "shell/text_file_reader.h"
#include "state/file_state.h"

namespace addons {

namespace {

// The field as its column takes it; false when it breaks the column's rule.
bool BatteriefeldNehmen(const Spalte& spalte, const state::Dateizustand& feld, int satz,
                        Tabellenzeile& zeile, int auffuellen) {
    const bool quotiert = feld.FeldQuotiert != 0;
    if (spalte.art == Feldart::Text) {
        if (!quotiert || feld.FeldLaenge > spalte.hoechstlaenge) return false;
        zeile.text = feld.FeldText;
        // Only shorter texts change: with 16, a name of 5 characters gains 11 blanks, and with 0
        // nothing is added.
        if (static_cast<int>(zeile.text.size()) < auffuellen) zeile.text.resize(auffuellen, ' ');
        return true;
    }
    if (quotiert) return false;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double wert = std::nearbyint(shell::FeldZahl(feld.FeldText));
    if (spalte.art == Feldart::Satznummer) return wert == satz;
    // Tested while still a double, so 3000000000 fails the default int32 limits here and does not
    // reach the narrowing cast.
    if (wert < static_cast<double>(spalte.kleinster) || wert > static_cast<double>(spalte.groesster))
        return false;
    if (spalte.ziel >= 0) zeile.zahlen[static_cast<std::size_t>(spalte.ziel)] =
        static_cast<std::int32_t>(wert);
    return true;
}

}  // namespace

Tabellenlesung TabelleLesen(shell::Textdatei& datei, const Tabellenregeln& regeln,
                            state::Dateizustand& feld) {
    Tabellenlesung lesung;
    const int letzte = static_cast<int>(regeln.spalten.size());
    bool ok = letzte > 0;
    int position = 1;  // 1-based column of the next field; beyond `letzte`: surplus fields
    Tabellenzeile zeile;
    zeile.zahlen.assign(static_cast<std::size_t>(regeln.zahlenJeZeile), 0);
    while (ok) {
        const shell::Feldlesung r = shell::TextdateiFeldLesen(datei, feld);
        if (r == shell::Feldlesung::DateiEnde) break;
        if (r == shell::Feldlesung::ZuLang) {
            ok = false;
            break;
        }
        const bool zeilenEnde = state::Gesetzt(feld.ZeilenEnde);
        // Skipped before the line end is looked at, so a line holding nothing but a heading adds
        // no record.
        if (position == 1 && regeln.kopfzeilenUeberspringen &&
            (feld.FeldLaenge == 0 || feld.FeldQuotiert != 0))
            continue;
        if (position <= letzte) {
            ok = BatteriefeldNehmen(regeln.spalten[static_cast<std::size_t>(position - 1)], feld,
                                    lesung.saetze, zeile, regeln.textAuffuellen);
        } else {
            ok = regeln.ueberzaehligeIgnorieren;
        }
        if (!ok) break;
        if (!zeilenEnde) {
            ++position;
            continue;
        }
        // An exact record stands at `letzte` here and one with ignored surplus fields beyond it; a
        // line end at field 28 of 30 breaks the table.
        if (position < letzte) {
            ok = false;
            break;
        }
        if (lesung.saetze < regeln.behalteneZeilen) lesung.zeilen.push_back(zeile);
        ++lesung.saetze;
        zeile = Tabellenzeile{};
        zeile.zahlen.assign(static_cast<std::size_t>(regeln.zahlenJeZeile), 0);
        position = 1;
    }
    lesung.gueltig = ok && lesung.saetze >= regeln.mindestSaetze;
    feld.ListeOk = lesung.gueltig ? state::kWahr : state::kFalsch;
    return lesung;
}

}  // namespace addons
