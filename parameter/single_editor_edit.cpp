// Editing in the single-controller editor's table: the cursor, the keys (with a leading minus),
// the value check and the tooltips.
#include <cmath>
#include <cstdlib>

#include "parameter/editor_grid.h"
#include "parameter/number_text.h"
#include "parameter/single_editor.h"
#include "shell/application.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

bool Einzeleditor::Waehlbar(int zeile) const {
    const std::size_t z = static_cast<std::size_t>(zeile);
    if (p_.listen.SingleParamTyp[z] == 0) return false;
    return p_.listen.SingleParamEditierbar[z] != 0 || Gesetzt(p_.shell.SupervisorAktiv);
}

void Einzeleditor::Tabelle_RowColChange() {
    Editierzustand& e = p_.editierung;
    if (Gesetzt(e.TabelleNeuAufbau)) return;
    if (Gesetzt(e.ZeileEditiert)) {
        e.ZeileEditiert = kFalsch;
        e.EditZeile = static_cast<std::int16_t>(Tabelle.Row());
        e.EditierungOffen = kFalsch;
        if (Gesetzt(e.WertGeaendert)) {
            e.WertGeaendert = kFalsch;
            Eingabe_Pruefen();
        }
    }
    if (Gesetzt(e.WertUngueltig)) {
        // A refused value holds the row.
        e.EditZeileAlt = e.EditZeile;
        e.ZeileEditiert = kWahr;
        Cursor(Tabelle, e).Setzen(e.ParameterZeile + 1);
        return;
    }
    int zeile = e.EditZeile;
    if (zeile <= 0 || zeile > ListenZeilen)
        zeile = e.EditZeileAlt >= 1 && e.EditZeileAlt <= ListenZeilen ? e.EditZeileAlt : 1;
    const int vorher = e.ParameterZeile + 1;
    while (!Waehlbar(zeile - 1) && zeile != vorher) {
        if (zeile > vorher) {
            zeile = zeile >= ListenZeilen ? vorher : zeile + 1;
        } else {
            zeile = zeile <= 1 ? vorher : zeile - 1;
        }
    }
    e.EditZeile = static_cast<std::int16_t>(zeile);
    e.EditZeileAlt = e.EditZeile;
    e.ParameterZeile = static_cast<std::int16_t>(zeile - 1);
    Cursor(Tabelle, e).Setzen(zeile);
    e.ZeileEditiert = kWahr;
}

void Einzeleditor::Tabelle_KeyDown(int& keyCode, int shift) {
    Editierzustand& e = p_.editierung;
    Tabelle.SetToolTipText("");
    if (HinweisOffen) return;
    if (keyCode == kTasteF12) {
        if (SichtbareZeilen == 0) return;
        e.ZeileEditiert = kFalsch;
        e.ErweiterteAnsicht = Gesetzt(e.ErweiterteAnsicht) ? kFalsch : kWahr;
        Tabellenkopf();
        Info.SetCaption(Text(Gesetzt(e.ErweiterteAnsicht) ? 28 : 27, 6));
        return;
    }
    if (keyCode == kTasteEnter) {
        const int zeile = Tabelle.Row();
        if (zeile >= 1 && zeile < ListenZeilen) Tabelle.SetRow(zeile + 1);
        return;
    }
    std::string& anzeige = p_.listen.SingleParamAnzeige[static_cast<std::size_t>(e.ParameterZeile)];
    bool minus = false;
    if (!Gesetzt(e.EditierungOffen)) {
        e.ZeileEditiert = kWahr;
        e.EditierungOffen = kWahr;
        e.WertGeaendert = kWahr;
        if (Gesetzt(e.WertUngueltig)) {
            // The key only clears the refusal; the sign of the entry stays.
            e.WertUngueltig = kFalsch;
        } else {
            GesicherterText = anzeige;
            minus = Minustaste(keyCode);
            e.EingabeNegativ = minus ? kWahr : kFalsch;
        }
        anzeige.clear();
        Status("", kGrau);
    }
    if (minus)
        anzeige = "-";
    else if (shift == 0)
        TasteAnwenden(keyCode, anzeige);
    if (anzeige.empty()) {
        // The entry is withdrawn.
        e.EditierungOffen = kFalsch;
        e.WertGeaendert = kFalsch;
        anzeige = GesicherterText;
    }
    Tabelle.SetTextMatrix(e.ParameterZeile + 1, 10, anzeige);
}

// r = the typed number / factor (in steps), plus the offset; signed rows take a negative r as
// its two's complement. Refused: limits, a read-only row, a row the write never sends, a value
// that does not fit its row, any failed arithmetic (factor 0, word 30 of 0).
void Einzeleditor::Eingabe_Pruefen() {
    Editierzustand& e = p_.editierung;
    Parameterlisten& l = p_.listen;
    const int r = e.ParameterZeile;
    const std::size_t z = static_cast<std::size_t>(r);
    const VbBool vorher = e.TabelleNeuAufbau;
    e.TabelleNeuAufbau = kWahr;

    const std::string eingabe = l.SingleParamAnzeige[z];
    const double v = TextAlsZahl(eingabe == "-" || eingabe == "." ? "0" : eingabe);
    const double faktor = TextAlsZahl(l.SingleParamFaktor[z]);
    const double schritt = l.SingleParamSchritt[z];
    const int typ = l.SingleParamTyp[z];
    const int breite = Breite(typ);
    double mn = l.SingleParamMin[z];
    if (typ == 2 && mn >= 128) mn -= 256;
    if (typ == 4 && mn > 32767) mn -= 65536;

    bool gut = faktor != 0 && std::isfinite(v) && l.SingleParamZugriff[z] != 3 && Schreibbar(r);
    double roh = 0;
    double gespeichert = 0;
    if (gut && Skaliert(r)) {
        const double wort30 = p_.abbilder.HybridWerte[30];
        roh = v;
        gut = wort30 != 0;
        if (gut) gespeichert = Gerundet(v * faktor / wort30);
    } else if (gut) {
        roh = schritt < 1 ? v / faktor : schritt * Gerundet(v / faktor / schritt);
        roh = Gerundet(roh + l.SingleParamOffset[z]);
        gespeichert = roh < 0 ? std::ldexp(1.0, breite) + roh : roh;
    }
    gut = gut && roh >= mn && roh <= l.SingleParamMax[z] && gespeichert >= 0 &&
          gespeichert < std::ldexp(1.0, Skaliert(r) ? 16 : breite);
    if (!gut) {
        e.WertUngueltig = kWahr;
        Status(Text(19, 6), kHellrot);
        e.TabelleNeuAufbau = vorher;
        return;
    }
    e.WertUngueltig = kFalsch;
    RohwertSetzen(r, static_cast<std::uint32_t>(gespeichert));
    std::string anzeige = eingabe;
    if (!Skaliert(r)) anzeige = WertText(Anzeigewert(r).value_or(0));
    if (!anzeige.empty() && anzeige.front() == '.') anzeige.insert(0, "0");
    l.SingleParamAnzeige[z] = anzeige;
    Tabelle.SetTextMatrix(r + 1, 10, anzeige);
    const int crc = Pruefsummenzeile();
    const int bytes = Woerter() ? 1 : breite / 8;
    for (int b = 0; b < bytes; ++b) RohSpalteSchreiben(r + b);
    if (crc >= 0) {
        ByteSetzen(crc, CrcParameter());
        RohSpalteSchreiben(crc);
    }
    Cursor(Tabelle, e).Setzen(e.EditZeile);
    e.TabelleNeuAufbau = vorher;
}

void Einzeleditor::Tabelle_MouseDown(int /*button*/, int /*shift*/, ui::Twips /*x*/, ui::Twips y) {
    if (HinweisOffen) return;
    const int zeile = Tabelle.MouseRow();
    std::string tipp;
    if (zeile >= 1 && zeile < ListenZeilen) {
        tipp = p_.listen.SingleParamBeschreibung[static_cast<std::size_t>(zeile - 1)];
    }
    Tabelle.SetToolTipText(tipp);
    if (!Gesetzt(p_.editierung.WertUngueltig)) Status("", kGrau);
    letzteMausY_ = y;
}

void Einzeleditor::Tabelle_MouseMove(int /*button*/, int /*shift*/, ui::Twips /*x*/, ui::Twips y) {
    if (std::abs(y - letzteMausY_) > 80) {
        letzteMausY_ = y;
        Tabelle.SetToolTipText("");
    }
}

bool Einzeleditor::EntryOffenUebernehmen() {
    Editierzustand& e = p_.editierung;
    if (Gesetzt(e.WertGeaendert)) {
        e.ZeileEditiert = kFalsch;
        e.EditierungOffen = kFalsch;
        e.WertGeaendert = kFalsch;
        Eingabe_Pruefen();
    }
    return !Gesetzt(e.WertUngueltig);
}

}  // namespace parameter
