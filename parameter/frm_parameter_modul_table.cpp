// The editor's table: set-up, column heads and the fill from the list and the value image.
#include <algorithm>
#include <array>

#include "parameter/editor_grid.h"
#include "parameter/frm_parameter_modul.h"
#include "shell/application.h"
#include "shell/number_text.h"
#include "state/programm.h"

namespace parameter {

using shell::ZahlText;
using shell::WertText;
using shell::RegionalText;
using shell::RohbyteText;
using shell::TextAlsZahl;
using shell::FaktorNormalisiert;
using shell::Gerundet;
using shell::AufEineStelleGerundet;
using shell::Abgeschnitten;

using namespace state;

void frmparameter_modul::ZeichnenAus() { Tabelle.SetRedraw(false); }

void frmparameter_modul::ZeichnenEin() {
    // Tested before the switch, so turning on a grid that already draws is not counted.
    if (!Tabelle.Redraw()) ++Neuzeichnungen;
    Tabelle.SetRedraw(true);
}

void frmparameter_modul::Tabelle_Vorbereiten() {
    KopfUndKnoepfe();
    Editierzustand& e = editierung_;
    e.TabelleNeuAufbau = kWahr;
    ZeichnenAus();
    Tabelle.SetFocusRect(2);
    // One heading row plus parameter rows 0..LetzteZeile: 32 gives 34 grid rows.
    Tabelle.SetRows(LetzteZeile + 2);
    Tabelle.SetCols(kSpalten);
    for (int c : {2, 4, 7, 8}) Tabelle.SetColWidth(c, 0);
    Tabelle.Move(120, 400, 14300, kTabellenhoehe);
    Tabelle.SetScrollBars(kNurSenkrechteLeiste);
    // The fill uses this height for its closing layout, so it must be measured before Tabellenkopf
    // starts the fill.
    ZeilenHoehe = static_cast<std::int16_t>(Tabelle.RowHeight(1));
    Tabelle.SetAllowUserResizing(1);
    Tabellenkopf();
}

void frmparameter_modul::Tabellenkopf() {
    Editierzustand& e = editierung_;
    e.TabelleNeuAufbau = kWahr;
    ZeichnenAus();
    SpaltenkopfSetzen(Tabelle, Gesetzt(e.ErweiterteAnsicht),
                      [this](int index) { return Text(index, 6); });
    // Fixes columns 0..9, which leaves the value column 10 as the one for entries.
    Tabelle.SetFixedCols(10);
    Tabelle.SetFixedRows(1);
    TabelleFuellen();
    // Needed even after a normal fill: when the fill stops early on closing or cancelling, it
    // leaves the drawing off because it found it off.
    ZeichnenEin();
    e.TabelleNeuAufbau = kFalsch;
}

bool frmparameter_modul::Sonderzeilen() const {
    // The variant is looked up at address 1 and only module type 1 qualifies; type 9 is shown with
    // the ordinary scaling.
    return p_.module.ModulVarianteNachAdresse[1] == 2 && ModulTyp() == 1;
}

int frmparameter_modul::PruefsummenZeile() const {
    const std::uint8_t m = ModulTyp();
    // The result -1 matches no row in the fill; code that uses it as an index must test it first,
    // as Eingabe_Pruefen does.
    return m == 0 || m == 20 || m == 100 ? -1 : 32;
}

std::uint8_t frmparameter_modul::BlockPruefsumme() const { return CrcParameter(ModulTyp()); }

// Compares the list limits, times the factor, with the raw limits times byte 25 / 1000, and takes
// the narrower. With byte 25 = 100, factor 0.1 and row 0, the raw limits 5..200 mean 0.5..20.0, so
// list limits 2..300 become 5..200.
frmparameter_modul::Listengrenzen frmparameter_modul::SonderListengrenzen(int zeile) const {
    const std::size_t z = static_cast<std::size_t>(zeile), m = ModulTyp();
    Listengrenzen g{listen_.ParameterMin[z][m], listen_.ParameterMax[z][m]};
    const double faktor = Faktor(zeile);
    // Without a factor nothing can be converted back, so the list's limits stand.
    if (faktor == 0) return g;
    const double p25 = p_.abbilder.ParameterWerte[25][m];
    const auto [unten, oben] = SonderRohgrenzen(zeile);
    if (g.min * faktor <= p25 * unten / 1000) {
        g.min = static_cast<std::int32_t>(Gerundet(p25 * unten / 1000 / faktor));
        // Keeps a rounded minimum from falling below the factor: byte 25 = 50 with factor 1 gives
        // 0.25, rounded to 0, and this raises it to 1.
        if (faktor > g.min) g.min = static_cast<std::int32_t>(Gerundet(faktor));
    }
    if (g.max * faktor >= p25 * oben / 1000)
        g.max = static_cast<std::int32_t>(Gerundet(p25 * oben / 1000 / faktor));
    return g;
}

double frmparameter_modul::AnzeigeWert(int zeile) const {
    const auto& werte = p_.abbilder.ParameterWerte;
    const std::size_t z = static_cast<std::size_t>(zeile), m = ModulTyp();
    const int typ = listen_.ParameterTyp[z][m];
    double roh = werte[z][m];
    // Types 3 and up take their high byte from the next row: 232 and 3 make 1000, shown as 100
    // with offset 0 and factor 0.1. The size test keeps the last row from reading past the image.
    if (typ >= 3 && z + 1 < werte.size()) roh += 256.0 * werte[z + 1][m];
    return (roh - listen_.ParameterOffset[z][m]) * Faktor(zeile);
}

double frmparameter_modul::VorzeichenRohwert(int zeile) const {
    const auto& werte = p_.abbilder.ParameterWerte;
    const std::size_t z = static_cast<std::size_t>(zeile), m = ModulTyp();
    const int typ = listen_.ParameterTyp[z][m];
    double x = werte[z][m];
    if (typ >= 3 && z + 1 < werte.size()) {
        x += 256.0 * werte[z + 1][m];
        // Two's complement: a word of 65535 becomes -1, and for type 2 below, a byte of 200
        // becomes -56.
        if (typ == 4 && x >= 32768) x -= 65536;
    } else if (typ == 2 && x >= 128) {
        x -= 256;
    }
    return x;
}

double frmparameter_modul::GrenzeAnzeige(int zeile, double roh) const {
    // Same formula as AnzeigeWert, so that shown limits and shown value can be compared.
    return (roh - listen_.ParameterOffset[static_cast<std::size_t>(zeile)][ModulTyp()]) *
           Faktor(zeile);
}

std::string frmparameter_modul::RohText(int zeile) const {
    return RohbyteText(p_.abbilder.ParameterWerte[static_cast<std::size_t>(zeile)][ModulTyp()]);
}

double frmparameter_modul::Faktor(int zeile) const {
    return TextAlsZahl(listen_.ParameterFaktor[static_cast<std::size_t>(zeile)][ModulTyp()]);
}

std::string frmparameter_modul::Regional(double wert) const {
    return RegionalText(wert, Application().DecimalSeparator());
}

// Fills the grid in one pass over the rows in ascending order. The order matters: row 28 is scaled
// by the value that row 27 has just produced. The pass also writes to its sources, normalising the
// factor texts in the list and renewing the checksum byte in the image.
void frmparameter_modul::TabelleFuellen() {
    Editierzustand& e = editierung_;
    Parameterlisten& l = listen_;
    auto& werte = p_.abbilder.ParameterWerte;
    const std::size_t m = ModulTyp();
    const bool supervisor = Gesetzt(p_.shell.SupervisorAktiv);
    const bool f12 = Gesetzt(e.ErweiterteAnsicht);

    e.TabelleNeuAufbau = kWahr;
    // Remembers whether the caller had already stopped the drawing; an early exit then leaves it
    // to that caller to switch it on again.
    const bool warAn = Tabelle.Redraw();
    ZeichnenAus();
    SichtbareZeilen = 0;
    e.ParameterZeile = 0;
    Application().MessageLoop().DoEvents();
    // Pending events have just run and may have closed or cancelled the editor, so this is tested
    // before any row is written.
    if (Schliessen || Abgebrochen) {
        Status("", kGrau);
        if (warAn) ZeichnenEin();
        e.TabelleNeuAufbau = kFalsch;
        return;
    }

    const bool sonder = SonderAnzeige();
    const double p25 = werte[25][m];
    // Ten times the 36 or 24 used by the value check, because the results below are rounded as
    // tenths and then divided by 10.
    const double k27 = werte[15][m] != 0 ? 360 : 240;
    const int pruefZeile = PruefsummenZeile();
    double v27 = 0;
    // Row r is written to grid row r + 1, so the last usable r is two below the row count.
    const int letzte = std::min<int>(LetzteZeile, Tabelle.Rows() - 2);
    for (int r = 0; r <= letzte; ++r) {
        const std::size_t z = static_cast<std::size_t>(r);
        const int g = r + 1;
        const int typ = l.ParameterTyp[z][m];
        const bool inhalt = typ != 0;
        // Written back to the list, so Faktor() reads the normalised text from here on.
        l.ParameterFaktor[z][m] = FaktorNormalisiert(l.ParameterFaktor[z][m]);
        const double faktor = TextAlsZahl(l.ParameterFaktor[z][m]);
        const double offset = l.ParameterOffset[z][m];
        auto setzen = [&](int c, std::string text) {
            if (!f12 && NurF12(c)) text.clear();
            Tabelle.SetTextMatrix(g, c, std::move(text));
        };

        // The supervisor sees the real parameter number, others a running number over the visible
        // rows. The count is raised only further down, hence the + 1.
        setzen(0, ZahlText(supervisor ? r : SichtbareZeilen + 1));
        setzen(1, inhalt ? l.ParameterName[z][m] : "");
        const char* wort = Typwort(typ);
        setzen(2, !inhalt ? "" : wort ? wort : std::to_string(typ));
        std::string beschreibung = inhalt ? l.ParameterBeschreibung[z][m] : "";
        if (inhalt && r == 32 && pruefZeile == 32) beschreibung = "Checksumme über Parameter 0-31";
        setzen(3, beschreibung);
        setzen(4, inhalt ? l.ParameterFaktor[z][m] : "");

        // Limits; the asynchronous drive scales rows 0, 1, 2, 27 and 28 by other rows.
        std::string minText, maxText;
        const bool sonderzeile = sonder && inhalt && (r <= 2 || r == 27 || r == 28);
        if (sonderzeile && r <= 2) {
            const Listengrenzen grenzen = SonderListengrenzen(r);
            minText = Regional((grenzen.min - offset) * faktor);
            maxText = Regional((grenzen.max - offset) * faktor);
        } else if (sonderzeile && r == 27) {
            // A list limit of 10 on the 24 scale gives 24 tenths, shown as 2.4.
            minText = ZahlText(Gerundet(l.ParameterMin[z][m] * k27 / 100) / 10);
            maxText = ZahlText(Gerundet(l.ParameterMax[z][m] * k27 / 100) / 10);
        } else if (sonderzeile && r == 28) {
            minText = ZahlText(AufEineStelleGerundet(l.ParameterMin[z][m] * v27 / 100));
            maxText = ZahlText(AufEineStelleGerundet(l.ParameterMax[z][m] * v27 / 100));
        } else if (inhalt) {
            minText = Regional(GrenzeAnzeige(r, l.ParameterMin[z][m]));
            maxText = Regional(GrenzeAnzeige(r, l.ParameterMax[z][m]));
        }
        setzen(5, minText);
        setzen(6, maxText);
        setzen(7, inhalt ? Zugriffswort(l.ParameterZugriff[z][m]) : "");
        // Must come before the raw column and the value cell, which both read this byte.
        if (r == pruefZeile) werte[z][m] = BlockPruefsumme();
        setzen(8, RohText(r));
        setzen(9, inhalt ? l.ParameterEinheit[z][m] : "");

        // The value cell.
        const bool gruen = ((inhalt && supervisor) || l.ParameterEditierbar[z][m] == 1 ||
                            (r > 0 && l.ParameterTyp[z - 1][m] > 2 && supervisor)) &&
                           Beschreibbar(r);
        // Besides editable rows, the supervisor's green covers the row after a 16-bit parameter,
        // which holds its high byte; a row that no write sends is never green.
        if (WertzelleGestalten(Tabelle, g, gruen, inhalt, supervisor)) ++SichtbareZeilen;
        if (!inhalt) continue;
        std::string& anzeige = l.ParameterAnzeige[z][m];
        const double wert = werte[z][m];
        if (sonderzeile && r <= 2) {
            // Cut off, not rounded; the value check allows for this by raising its raw value. Raw
            // 14 with byte 25 = 75 gives 10.5, cut to 10 and shown as 1.0.
            anzeige = WertText(Abgeschnitten(wert * p25 / 100) / 10);
        } else if (sonderzeile && r == 27) {
            anzeige = WertText(Gerundet(wert * k27 / 100) / 10);
            // Read back from the text, so row 28 builds on the rounded value the user sees, just
            // as the value check does.
            v27 = TextAlsZahl(anzeige);
        } else if (sonderzeile && r == 28) {
            anzeige = WertText(Abgeschnitten(wert * v27 / 10) / 10);
        } else if (typ <= 4) {
            // Rows of a type above 4 keep the text they already have.
            anzeige = WertText(AnzeigeWert(r));
        }
        Tabelle.SetTextMatrix(g, 10, anzeige);
    }
    if (!f12)
        for (int c : {2, 4, 7, 8}) Tabelle.SetColWidth(c, 0);

    // The cursor on the first row the user may edit.
    FuellungAbschliessen(32, kTabellenhoehe - 33 * ZeilenHoehe);
    e.ZeileEditiert = kWahr;
    ZeichnenEin();
    e.TabelleNeuAufbau = kFalsch;
    Tabelle.SetColSel(0);
}

}  // namespace parameter
