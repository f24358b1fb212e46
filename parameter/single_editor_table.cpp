// The single-controller editor's table: the list, the grid and its fill from the image.
#include <algorithm>
#include <vector>

#include "parameter/editor_grid.h"
#include "parameter/single_editor.h"
#include "platform/vendor/dlnex_library.h"
#include "shell/application.h"
#include "shell/library_path.h"
#include "shell/message_box.h"
#include "shell/number_text.h"
#include "state/programm.h"

namespace parameter {

using shell::ZahlText;
using shell::WertText;
using shell::RegionalText;
using shell::RohbyteText;
using shell::RohwortText;
using shell::TextAlsZahl;
using shell::FaktorNormalisiert;

using namespace state;

// Reads the parameter list and then builds the header and grid in either case; a failed read adds
// a message but does not end the preparation.
void Einzeleditor::Tabelle_Vorbereiten() {
    // Each read starts from a good list, whatever the language parser left behind.
    p_.datei.ListeOk = kWahr;
    const Leseergebnis liste = ListeLesen(a_, Dateien().liste, Listenauftrag());
    ListenZeilen = liste.listenZeilen;
    if (liste.ok) {
        a_.Umgebung().RahmenVerbergen();
        ListeGelesen();
    } else {
        a_.Meldung().AufOkWarten(shell::Knopfart::Keine, shell::Farbart::Hellrot, Text(15, 6));
        a_.Meldung().MeldungAusblenden();
    }
    KopfUndKnoepfe();
    Tabellenkopf();
}

// Clears the library's parameter list before adding this one, so descriptions of an earlier
// controller do not remain beside it. Does nothing unless CAN is active.
void Einzeleditor::CanListeUebergeben(const std::string& systemPfad) {
    if (!Gesetzt(p_.verbindung.CanAktiv)) return;
    (void)a_.Dlnex().DLNEX_ConvClearParameterList();
    // A path that cannot be converted becomes an empty byte list, and the call below is still made
    // with it.
    const std::vector<std::uint8_t> pfad =
        shell::BibliotheksPfad(systemPfad).value_or(std::vector<std::uint8_t>{});
    (void)a_.Dlnex().DLNEX_ConvAddParameterDescription(pfad, 0);
}

// Sets up the grid's shape and fills it. Grid row 0 is the header, so parameter row r sits in grid
// row r + 1 throughout the editor.
void Einzeleditor::Tabellenkopf() {
    Editierzustand& e = editierung_;
    e.TabelleNeuAufbau = kWahr;
    Tabelle.SetRedraw(false);
    Tabelle.SetFocusRect(2);
    Tabelle.SetRows(Gitterzeilen());
    Tabelle.SetCols(kSpalten);
    Tabelle.Move(120, 400, 14300, Tabelle.Height());
    Tabelle.SetScrollBars(kNurSenkrechteLeiste);
    // Measured on row 1, the first row below the header, so the row count must be set before this;
    // the height for 33 rows follows from it.
    ZeilenHoehe = static_cast<std::int16_t>(Tabelle.RowHeight(1));
    Tabelle.SetHeight(ZeilenHoehe * 33 + Gitterrand());
    Tabelle.SetAllowUserResizing(1);
    SpaltenkopfSetzen(Tabelle, Gesetzt(e.ErweiterteAnsicht),
                      [this](int index) { return Text(index, 6); });
    Tabelle.SetFixedCols(10);
    Tabelle.SetFixedRows(1);
    // Redraw is off at this point, so a fill that is broken off leaves it off; the two lines after
    // this call switch drawing back on and clear the rebuild flag in that case too.
    TabelleFuellen();
    Tabelle.SetRedraw(true);
    e.TabelleNeuAufbau = kFalsch;
}

// Fills the grid from the lists and the image, one pass over the rows, and refreshes the display
// texts that Eingabe_Pruefen later parses. TabelleNeuAufbau stays set while cells change and is
// cleared on both ways out.
void Einzeleditor::TabelleFuellen() {
    Editierzustand& e = editierung_;
    Parameterlisten& l = listen_;
    const bool supervisor = Gesetzt(p_.shell.SupervisorAktiv);
    const bool f12 = Gesetzt(e.ErweiterteAnsicht);

    e.TabelleNeuAufbau = kWahr;
    const bool warAn = Tabelle.Redraw();
    Tabelle.SetRedraw(false);
    SichtbareZeilen = 0;
    e.ParameterZeile = 0;
    // Lets waiting events run first, so a close or an Abbruch already queued is seen by the next
    // check before any row is touched.
    Application().MessageLoop().DoEvents();
    if (Schliessen || Abgebrochen) {
        Status("", kGrau);
        if (warAn) Tabelle.SetRedraw(true);
        e.TabelleNeuAufbau = kFalsch;
        return;
    }

    const int crc = Pruefsummenzeile();
    // Two less than the grid's rows: one for the header and one because r counts from 0. With 34
    // grid rows the last r is 32, shown in grid row 33.
    const int letzte = std::min(LetzteZeile(), Tabelle.Rows() - 2);
    for (int r = 0; r <= letzte; ++r) {
        const std::size_t z = static_cast<std::size_t>(r);
        const int g = r + 1;
        const int typ = l.SingleParamTyp[z];
        const bool inhalt = typ != 0;
        // The normalised text goes back into the list, so the input check and Anzeigewert parse
        // the same factor that column 4 shows.
        l.SingleParamFaktor[z] = FaktorNormalisiert(l.SingleParamFaktor[z]);
        const double faktor = TextAlsZahl(l.SingleParamFaktor[z]);
        const double offset = l.SingleParamOffset[z];
        // Columns that belong to the extended view are blanked here, so the calls below need not
        // test for it.
        auto setzen = [&](int c, std::string text) {
            if (!f12 && NurF12(c)) text.clear();
            Tabelle.SetTextMatrix(g, c, std::move(text));
        };
        // A supervisor sees the list index. Others see a running number: the counter advances only
        // for rows that WertzelleGestalten reports as visible, so hidden rows leave no gap.
        setzen(0, ZahlText(supervisor ? r : SichtbareZeilen + 1));
        setzen(1, inhalt ? l.SingleParamName[z] : "");
        const char* wort = Typwort(typ, Mit32Bit());
        setzen(2, !inhalt ? "" : wort ? wort : std::to_string(typ));
        setzen(3, !inhalt    ? ""
                  : r == crc ? "Checksumme über CRC Parameter"
                             : l.SingleParamBeschreibung[z]);
        setzen(4, inhalt ? l.SingleParamFaktor[z] : "");
        std::string minText, maxText;
        // Limits of a scaled row are shown as listed, since its input is checked against them
        // directly in display units. Other rows keep raw limits, which are converted with offset
        // and factor.
        if (inhalt && Skaliert(r)) {
            minText = ZahlText(l.SingleParamMin[z]);
            maxText = ZahlText(l.SingleParamMax[z]);
        } else if (inhalt) {
            // The minimum as the value check reads it: signed for the signed types.
            minText =
                RegionalText((Untergrenze(r) - offset) * faktor, Application().DecimalSeparator());
            maxText = ZahlText((l.SingleParamMax[z] - offset) * faktor);
        }
        setzen(5, minText);
        setzen(6, maxText);
        setzen(7, inhalt ? Zugriffswort(l.SingleParamZugriff[z]) : "");
        // The checksum is recomputed into the image before column 8 is written, so the raw column
        // shows the value that fits the current parameters.
        if (r == crc) ByteSetzen(crc, CrcParameter());
        setzen(8, Woerter() ? RohwortText(p_.abbilder.HybridWerte[z]) : RohbyteText(Byte(r)));
        setzen(9, inhalt ? Einheit(r) : "");

        // A supervisor may also edit the row after one of a type above 2, which in the byte image
        // holds that value's next byte. Whatever the reason for editing, the row must lie in a
        // piece that the write sends.
        const bool gruen = ((inhalt && supervisor) || l.SingleParamEditierbar[z] == 1 ||
                            (r > 0 && l.SingleParamTyp[z - 1] > 2 && supervisor)) &&
                           Schreibbar(r);
        if (WertzelleGestalten(Tabelle, g, gruen, inhalt, supervisor)) ++SichtbareZeilen;
        if (!inhalt) continue;
        std::string& anzeige = l.SingleParamAnzeige[z];
        // A scaled row with factor 0 has no value; its earlier display text then stays and is
        // shown again.
        if (const std::optional<double> wert = Anzeigewert(r)) anzeige = WertText(*wert);
        Tabelle.SetTextMatrix(g, 10, anzeige);
    }
    if (!f12)
        for (int c : {2, 4, 7, 8}) Tabelle.SetColWidth(c, 0);

    FuellungAbschliessen(ListenZeilen, Gitterrand());
    e.ZeileEditiert = kWahr;
    // Switched on whatever the state was at entry, unlike the early return above, which restores
    // it only if it was on.
    Tabelle.SetRedraw(true);
    e.TabelleNeuAufbau = kFalsch;
    Tabelle.SetColSel(0);
}

}  // namespace parameter
