// The single-controller editor's value check and the rows that take the cursor.
#include <cmath>

#include "parameter/editor_grid.h"
#include "parameter/single_editor.h"
#include "shell/application.h"
#include "shell/number_text.h"
#include "state/programm.h"

namespace parameter {

using shell::WertText;
using shell::TextAlsZahl;
using shell::Val;
using shell::Gerundet;

using namespace state;

bool Einzeleditor::Waehlbar(int zeile) const {
    const std::size_t z = static_cast<std::size_t>(zeile);
    if (listen_.SingleParamTyp[z] == 0) return false;
    return listen_.SingleParamEditierbar[z] != 0 || Gesetzt(p_.shell.SupervisorAktiv);
}

std::string& Einzeleditor::Anzeigetext(int zeile) {
    return listen_.SingleParamAnzeige[static_cast<std::size_t>(zeile)];
}

std::string Einzeleditor::Beschreibung(int zeile) const {
    return listen_.SingleParamBeschreibung[static_cast<std::size_t>(zeile)];
}

// r = the typed number / factor (in steps), plus the offset; signed rows take a negative r as
// its two's complement. Refused: limits, a read-only row, a row the write never sends, a value
// that does not fit its row, any failed arithmetic (factor 0, word 30 of 0).
void Einzeleditor::Eingabe_Pruefen() {
    Editierzustand& e = editierung_;
    Parameterlisten& l = listen_;
    const int r = e.ParameterZeile;
    const std::size_t z = static_cast<std::size_t>(r);
    const VbBool vorher = e.TabelleNeuAufbau;
    e.TabelleNeuAufbau = kWahr;

    const std::string eingabe = l.SingleParamAnzeige[z];
    // The typed text counts with its longest leading number ("5.." is 5, "-" and "." are 0).
    const double v = Val(eingabe);
    const double faktor = TextAlsZahl(l.SingleParamFaktor[z]);
    const double schritt = l.SingleParamSchritt[z];
    const int typ = l.SingleParamTyp[z];
    const int breite = Breite(typ);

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
    gut = gut && ImRahmen(r, roh) && gespeichert >= 0 &&
          gespeichert < std::ldexp(1.0, Skaliert(r) ? 16 : breite);
    if (!gut) {
        Ablehnen(vorher);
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

bool Einzeleditor::ImRahmen(int zeile, double roh) const {
    return roh >= Untergrenze(zeile) &&
           roh <= listen_.SingleParamMax[static_cast<std::size_t>(zeile)];
}

std::optional<double> Einzeleditor::Pruefwert(int zeile) const {
    const int typ = listen_.SingleParamTyp[static_cast<std::size_t>(zeile)];
    const int erstes = Woerter() ? 2 * zeile : zeile;
    const int bytes = Woerter() ? 2 : Breite(typ) / 8;
    if (typ == 0 || zeile == Pruefsummenzeile() || !Schreibbar(zeile) ||
        erstes + bytes > static_cast<int>(Dateilaenge()))
        return std::nullopt;
    if (Skaliert(zeile)) return Anzeigewert(zeile);
    return VorzeichenRohwert(zeile);
}

}  // namespace parameter
