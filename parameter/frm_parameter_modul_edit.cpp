// The value check of a typed entry and the rows that take the cursor.
#include "parameter/editor_grid.h"
#include "parameter/frm_parameter_modul.h"
#include "parameter/system_parameter_conversion.h"
#include "shell/application.h"
#include "shell/number_text.h"
#include "state/programm.h"

namespace parameter {

using shell::WertText;
using shell::RohbyteText;
using shell::TextAlsZahl;
using shell::Val;
using shell::Gerundet;
using shell::AufEineStelleGerundet;

using namespace state;

// A row of type 0 has no content and never takes the cursor, not even for the supervisor, who may
// otherwise enter rows the list marks as not editable.
bool frmparameter_modul::Waehlbar(int parameterZeile) const {
    const std::size_t z = static_cast<std::size_t>(parameterZeile);
    const std::size_t m = ModulTyp();
    if (listen_.ParameterTyp[z][m] == 0) return false;
    return listen_.ParameterEditierbar[z][m] != 0 || Gesetzt(p_.shell.SupervisorAktiv);
}

bool frmparameter_modul::Gesendet(int parameterZeile) const {
    const int typ = listen_.ParameterTyp[static_cast<std::size_t>(parameterZeile)][ModulTyp()];
    // A 16-bit row takes the next row too.
    return Beschreibbar(parameterZeile) && (typ < 3 || Beschreibbar(parameterZeile + 1));
}

void frmparameter_modul::RohSpalteSchreiben(int gridZeile) {
    // Grid row 0 is the heading, so parameter row r sits in grid row r + 1. The bounds check lets
    // callers pass a neighbouring row without testing it themselves.
    if (gridZeile < 1 || gridZeile >= Tabelle.Rows()) return;
    if (!Gesetzt(editierung_.ErweiterteAnsicht)) return;  // column 8 is empty
    Tabelle.SetTextMatrix(
        gridZeile, 8,
        RohbyteText(
            p_.abbilder.ParameterWerte[static_cast<std::size_t>(gridZeile - 1)][ModulTyp()]));
}

std::string& frmparameter_modul::Anzeigetext(int parameterZeile) {
    return listen_.ParameterAnzeige[static_cast<std::size_t>(parameterZeile)][ModulTyp()];
}

std::string frmparameter_modul::Beschreibung(int parameterZeile) const {
    return listen_.ParameterBeschreibung[static_cast<std::size_t>(parameterZeile)][ModulTyp()];
}

// Turns the typed text in ParameterAnzeige into a raw value, checks it and only then stores it in
// the image, so a refused entry leaves the image bytes as they were. Afterwards the shown text,
// the raw column and the checksum are brought into line with the new bytes.
void frmparameter_modul::Eingabe_Pruefen() {
    Editierzustand& e = editierung_;
    Parameterlisten& l = listen_;
    auto& werte = p_.abbilder.ParameterWerte;
    const std::size_t m = ModulTyp();
    const int r = e.ParameterZeile;
    const std::size_t z = static_cast<std::size_t>(r);
    // Kept so that both ways out, refusal and acceptance, can hand back the caller's state of the
    // flag.
    const VbBool vorher = e.TabelleNeuAufbau;
    e.TabelleNeuAufbau = kWahr;

    // The typed text counts with its longest leading number ("5.." is 5).
    const double v = Val(l.ParameterAnzeige[z][m]);
    const double faktor = TextAlsZahl(l.ParameterFaktor[z][m]);
    const int typ = l.ParameterTyp[z][m];
    const bool sonder = Sonderzeilen() && (r <= 2 || r == 27 || r == 28);

    bool gut = false;
    double roh = 0;
    if (!Gesendet(r)) {
        // No write sends this row: it takes no entry.
    } else if (sonder && r <= 2) {
        // The special rows check their unrounded raw value; only then is it rounded.
        const double p25 = werte[25][m];
        // Both are divisors below; a zero in either refuses the entry.
        if (p25 != 0 && faktor != 0) {
            roh = v * 1000 / p25;
            const auto quotient =
                static_cast<long long>(Gerundet(v * 1000)) / static_cast<long long>(p25);
            // The fill cuts the shown value off after one decimal, so the raw value is raised by
            // one to show the typed number again. With byte 25 = 75 and 1.0 typed, 13.33 becomes
            // 14.33 and is stored as 14, shown as 1.0; 13 would show 0.9.
            if (roh < SonderRohgrenzen(r).oben && quotient != 0) roh += 1;
            const Listengrenzen grenzen = SonderListengrenzen(r);
            gut = v / faktor >= grenzen.min && v / faktor <= grenzen.max && ImRahmen(r, roh);
        }
    } else if (sonder && r == 27) {
        // The raw value is a percentage of 36 or 24, chosen by row 15: 18 typed on the 36 scale
        // gives 50.
        roh = v * 100 / (werte[15][m] != 0 ? 36 : 24);
        gut = ImRahmen(r, roh);
    } else if (sonder && r == 28) {
        // Row 28 is a percentage of the value shown in row 27. With 18 shown there, 9 typed gives
        // 50; a zero there refuses the entry.
        const double v27 = TextAlsZahl(l.ParameterAnzeige[27][m]);
        if (v27 != 0) {
            roh = v * 100 / v27;
            gut = ImRahmen(r, roh);
        }
    } else if (faktor != 0) {
        roh = Gerundet(RohAusEingabe(r, v));
        // An 8-bit row takes no more than a byte, whatever its list allows.
        gut = ImRahmen(r, roh) && roh <= (typ >= 3 ? 65535 : 255) && roh >= 0;
    }
    if (!gut) {
        Ablehnen(vorher);
        return;
    }
    e.WertUngueltig = kFalsch;
    const int wert = static_cast<int>(Gerundet(roh));
    std::string anzeige;
    if (sonder) {
        werte[z][m] = static_cast<std::uint8_t>(wert);
        anzeige = WertText(AufEineStelleGerundet(v));
    } else if (typ < 3) {
        werte[z][m] = static_cast<std::uint8_t>(wert);
        // The text is rebuilt from the stored byte, so the user sees the value after rounding and
        // stepping, not what was typed.
        anzeige = WertText(AnzeigeWert(r));
        Angenommen(r);
    } else {
        // The low byte goes into the row itself, the high byte into the next one: 1000 is stored
        // as 232 and 3.
        werte[z + 1][m] = static_cast<std::uint8_t>(wert / 256);
        werte[z][m] = static_cast<std::uint8_t>(wert - 256 * (wert / 256));
        anzeige = WertText(AnzeigeWert(r));
    }
    l.ParameterAnzeige[z][m] = anzeige;
    Tabelle.SetTextMatrix(r + 1, 10, anzeige);
    RohSpalteSchreiben(r + 1);
    if (typ >= 3) RohSpalteSchreiben(r + 2);
    // Must follow the storing of the bytes, since the checksum is taken over the changed block.
    // Blocks without a checksum row return -1 and skip this.
    if (const int k = PruefsummenZeile(); k >= 0) {
        werte[static_cast<std::size_t>(k)][m] = BlockPruefsumme();
        RohSpalteSchreiben(k + 1);
    }
    if (sonder) {
        // The neighbours' shown values follow the special row: refill, keep the cursor.
        const int zeile = e.EditZeile, spalte = Tabelle.Col();
        TabelleFuellen();
        // The fill has cleared this flag and reset ParameterZeile, so both are set again before
        // the cursor moves back.
        e.TabelleNeuAufbau = kWahr;
        e.EditZeile = static_cast<std::int16_t>(zeile);
        e.ParameterZeile = static_cast<std::int16_t>(r);
        if (zeile >= 1 && zeile < Tabelle.Rows()) Tabelle.SetRow(zeile);
        Tabelle.SetCol(spalte);
    } else {
        Cursor(Tabelle, e).Setzen(e.EditZeile);
    }
    e.TabelleNeuAufbau = vorher;
}

bool frmparameter_modul::ImRahmen(int zeile, double roh) const {
    // Rows 0..2 are held to fixed raw limits here; their list limits are checked separately in
    // Eingabe_Pruefen. Rows 27 and 28 use the list's limits like ordinary rows.
    if (Sonderzeilen() && zeile <= 2)
        return roh >= SonderRohgrenzen(zeile).unten && roh <= SonderRohgrenzen(zeile).oben;
    const std::size_t z = static_cast<std::size_t>(zeile), m = ModulTyp();
    return roh >= listen_.ParameterMin[z][m] && roh <= listen_.ParameterMax[z][m];
}

std::optional<double> frmparameter_modul::Pruefwert(int zeile) const {
    const int typ = listen_.ParameterTyp[static_cast<std::size_t>(zeile)][ModulTyp()];
    const int letzte = typ >= 3 ? zeile + 1 : zeile;  // a 16-bit row takes the next row too
    if (typ == 0 || zeile == PruefsummenZeile() || letzte >= Speicheranzahl() || !Gesendet(zeile))
        return std::nullopt;
    return VorzeichenRohwert(zeile);
}

// Reverses AnzeigeWert; the factor must not be zero, which Eingabe_Pruefen tests first. A step of
// 1 or more snaps the value before the offset is added: 12 typed with factor 0.1 and step 50 gives
// 120, then 100. A step below 1, zero included, is never divided by.
double frmparameter_modul::RohAusEingabe(int zeile, double eingabe) const {
    const std::size_t z = static_cast<std::size_t>(zeile), m = ModulTyp();
    const double faktor = Faktor(zeile);
    const double schritt = listen_.ParameterSchritt[z][m];
    const double roh =
        schritt < 1 ? eingabe / faktor : schritt * Gerundet(eingabe / faktor / schritt);
    return roh + listen_.ParameterOffset[z][m];
}

void frmparameter_modul::Angenommen(int zeile) {
    if (ModulTyp() == 0) Kopf_Flagbits(zeile);
}

void frmparameter_modul::Kopf_Flagbits(int zeile) {
    KopfFlagbitsNachfuehren(p_, zeile);
    // Grid rows 31 and 32 are parameter rows 30 and 31.
    RohSpalteSchreiben(31);
    RohSpalteSchreiben(32);
}

}  // namespace parameter
