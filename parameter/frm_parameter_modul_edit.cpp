// Editing in the table: the cursor, the keys, the value check and the tooltips.
#include <cmath>
#include <cstdlib>

#include "parameter/frm_parameter_modul.h"
#include "parameter/number_text.h"
#include "parameter/system_parameter_conversion.h"
#include "shell/application.h"
#include "state/programm.h"

namespace parameter {

using namespace state;

namespace {

constexpr int kTasteEnter = 13;
constexpr int kTasteEscape = 27;
constexpr int kTasteRueck = 8;
constexpr int kTasteEntf = 46;
constexpr int kTasteKomma = 188;
constexpr int kTastePunkt = 190;
constexpr int kTasteF12 = 123;

// Moves the grid's cursor without the row-change handler taking it as a person's move.
class Cursor {
public:
    Cursor(ui::FlexGrid& t, Editierzustand& e) : t_(t), e_(e), vorher_(e.TabelleNeuAufbau) {
        e_.TabelleNeuAufbau = kWahr;
    }
    ~Cursor() { e_.TabelleNeuAufbau = vorher_; }
    void Setzen(int zeile) {
        if (zeile >= 1 && zeile < t_.Rows()) t_.SetRow(zeile);
        t_.SetCol(10);
    }

private:
    ui::FlexGrid& t_;
    Editierzustand& e_;
    VbBool vorher_;
};

}  // namespace

bool frmparameter_modul::Waehlbar(int parameterZeile) const {
    const std::size_t z = static_cast<std::size_t>(parameterZeile);
    const std::size_t m = ModulTyp();
    if (p_.listen.ParameterTyp[z][m] == 0) return false;
    return p_.listen.ParameterEditierbar[z][m] != 0 || Gesetzt(p_.shell.SupervisorAktiv);
}

void frmparameter_modul::RohSpalteSchreiben(int gridZeile) {
    if (gridZeile < 1 || gridZeile >= Tabelle.Rows()) return;
    if (!Gesetzt(p_.editierung.ErweiterteAnsicht)) return;  // column 8 is empty
    Tabelle.SetTextMatrix(
        gridZeile, 8,
        RohbyteText(
            p_.abbilder.ParameterWerte[static_cast<std::size_t>(gridZeile - 1)][ModulTyp()]));
}

void frmparameter_modul::Tabelle_RowColChange() {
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
        e.ZeileEditiert = kWahr;
        Cursor(Tabelle, e).Setzen(e.ParameterZeile + 1);
        return;
    }
    const int grenze = CursorGrenze();
    int zeile = e.EditZeile;
    if (zeile <= 0 || zeile > grenze) zeile = 1;
    const int vorher = e.ParameterZeile + 1;
    while (!Waehlbar(zeile - 1) && zeile != vorher) {
        if (zeile > vorher) {
            zeile = zeile >= grenze ? vorher : zeile + 1;
        } else {
            zeile = zeile <= 1 ? vorher : zeile - 1;
        }
    }
    e.EditZeile = static_cast<std::int16_t>(zeile);
    e.ParameterZeile = static_cast<std::int16_t>(zeile - 1);
    Cursor(Tabelle, e).Setzen(zeile);
    e.ZeileEditiert = kWahr;
}

void frmparameter_modul::Tabelle_KeyDown(int& keyCode, int shift) {
    Editierzustand& e = p_.editierung;
    Tabelle.SetToolTipText("");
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
        if (zeile >= 1 && zeile <= 31) Tabelle.SetRow(zeile + 1);
        return;
    }
    const std::size_t z = static_cast<std::size_t>(e.ParameterZeile);
    std::string& anzeige = p_.listen.ParameterAnzeige[z][ModulTyp()];
    if (!Gesetzt(e.EditierungOffen)) {
        e.ZeileEditiert = kWahr;
        e.EditierungOffen = kWahr;
        e.WertGeaendert = kWahr;
        if (Gesetzt(e.WertUngueltig)) {
            e.WertUngueltig = kFalsch;
        } else {
            GesicherterText = anzeige;
        }
        anzeige.clear();
        Status("", kGrau);
    }
    if (shift == 0) {
        if (keyCode >= '0' && keyCode <= '9') {
            anzeige += static_cast<char>(keyCode);
        } else if (keyCode == kTasteKomma || keyCode == kTastePunkt) {
            anzeige += '.';
        } else if (keyCode == kTasteRueck || keyCode == kTasteEntf) {
            if (!anzeige.empty()) anzeige.pop_back();
        } else if (keyCode == kTasteEscape) {
            anzeige.clear();
        }
    }
    if (anzeige.empty()) {
        // The entry is withdrawn.
        e.EditierungOffen = kFalsch;
        e.WertGeaendert = kFalsch;
        anzeige = GesicherterText;
    }
    Tabelle.SetTextMatrix(e.ParameterZeile + 1, 10, anzeige);
}

void frmparameter_modul::Eingabe_Pruefen() {
    Editierzustand& e = p_.editierung;
    Parameterlisten& l = p_.listen;
    auto& werte = p_.abbilder.ParameterWerte;
    const std::size_t m = ModulTyp();
    const int r = e.ParameterZeile;
    const std::size_t z = static_cast<std::size_t>(r);
    const VbBool vorher = e.TabelleNeuAufbau;
    e.TabelleNeuAufbau = kWahr;

    const double v = TextAlsZahl(l.ParameterAnzeige[z][m]);
    const double faktor = TextAlsZahl(l.ParameterFaktor[z][m]);
    const double mn = l.ParameterMin[z][m];
    const double mx = l.ParameterMax[z][m];
    const int typ = l.ParameterTyp[z][m];
    const bool sonder = Sonderzeilen() && (r <= 2 || r == 27 || r == 28);

    bool gut = false;
    double roh = 0;
    const bool frei = Beschreibbar(r) && (typ < 3 || Beschreibbar(r + 1));
    if (!frei) {
        // No write sends this row: it takes no entry.
    } else if (sonder && r <= 2) {
        const double p25 = werte[25][m];
        if (p25 != 0 && faktor != 0) {
            const double oben = r == 2 ? 40 : 200, unten = r == 2 ? 6 : 5;
            roh = v * 1000 / p25;
            if (roh < oben && std::llround(v * 1000) / static_cast<long long>(p25) != 0) roh += 1;
            roh = Gerundet(roh);
            gut = v / faktor >= mn && v / faktor <= mx && roh >= unten && roh <= oben;
        }
    } else if (sonder && r == 27) {
        roh = Gerundet(v * 100 / (werte[15][m] != 0 ? 36 : 24));
        gut = roh >= mn && roh <= mx;
    } else if (sonder && r == 28) {
        const double v27 = TextAlsZahl(l.ParameterAnzeige[27][m]);
        if (v27 != 0) {
            roh = Gerundet(v * 100 / v27);
            gut = roh >= mn && roh <= mx;
        }
    } else if (faktor != 0) {
        roh = Gerundet(RohAusEingabe(r, v));
        // An 8-bit row takes no more than a byte, whatever its list allows.
        gut = roh >= mn && roh <= mx && roh <= (typ >= 3 ? 65535 : 255) && roh >= 0;
    }
    if (!gut) {
        e.WertUngueltig = kWahr;
        Status(Text(19, 6), kHellrot);
        e.TabelleNeuAufbau = vorher;
        return;
    }
    e.WertUngueltig = kFalsch;
    const int wert = static_cast<int>(roh);
    std::string anzeige;
    if (sonder) {
        werte[z][m] = static_cast<std::uint8_t>(wert);
        anzeige = WertText(AufEineStelleGerundet(v));
    } else if (typ < 3) {
        werte[z][m] = static_cast<std::uint8_t>(wert);
        anzeige = WertText(AnzeigeWert(r));
        Angenommen(r);
    } else {
        werte[z + 1][m] = static_cast<std::uint8_t>(wert / 256);
        werte[z][m] = static_cast<std::uint8_t>(wert - 256 * (wert / 256));
        anzeige = WertText(AnzeigeWert(r));
    }
    l.ParameterAnzeige[z][m] = anzeige;
    Tabelle.SetTextMatrix(r + 1, 10, anzeige);
    RohSpalteSchreiben(r + 1);
    if (typ >= 3) RohSpalteSchreiben(r + 2);
    if (const int k = PruefsummenZeile(); k >= 0) {
        werte[static_cast<std::size_t>(k)][m] = BlockPruefsumme();
        RohSpalteSchreiben(k + 1);
    }
    if (sonder) {
        // The neighbours' shown values follow the special row: refill, keep the cursor.
        const int zeile = e.EditZeile, spalte = Tabelle.Col();
        TabelleFuellen();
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

double frmparameter_modul::RohAusEingabe(int zeile, double eingabe) const {
    const std::size_t z = static_cast<std::size_t>(zeile), m = ModulTyp();
    const double faktor = Faktor(zeile);
    const double schritt = p_.listen.ParameterSchritt[z][m];
    const double roh =
        schritt < 1 ? eingabe / faktor : schritt * Gerundet(eingabe / faktor / schritt);
    return roh + p_.listen.ParameterOffset[z][m];
}

void frmparameter_modul::Angenommen(int zeile) {
    if (ModulTyp() == 0) Kopf_Flagbits(zeile);
}

void frmparameter_modul::Kopf_Flagbits(int zeile) {
    KopfFlagbitsNachfuehren(p_, zeile);
    RohSpalteSchreiben(31);
    RohSpalteSchreiben(32);
}

void frmparameter_modul::Tabelle_MouseDown(int /*button*/, int /*shift*/, ui::Twips /*x*/,
                                           ui::Twips y) {
    const int zeile = Tabelle.MouseRow();
    std::string tipp;
    if (zeile >= 1 && zeile <= 31) {
        tipp = p_.listen.ParameterBeschreibung[static_cast<std::size_t>(zeile - 1)][ModulTyp()];
        for (char& c : tipp)
            if (c == '@') c = '\n';
    }
    Tabelle.SetToolTipText(tipp);
    if (!Gesetzt(p_.editierung.WertUngueltig)) Status("", kGrau);
    letzteMausY_ = y;
}

void frmparameter_modul::Tabelle_MouseMove(int /*button*/, int /*shift*/, ui::Twips /*x*/,
                                           ui::Twips y) {
    if (std::abs(y - letzteMausY_) > 80) {
        letzteMausY_ = y;
        Tabelle.SetToolTipText("");
    }
}

}  // namespace parameter
