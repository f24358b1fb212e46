// Printing the evaluation's diagram views: the advisory box, then one printed picture of the
// whole window per view, its caption carrying the page number, stepping ScrollDiag forward by
// its large change between the pages (the next page, or with zoom the next 50-row window).
#include <cstdlib>

#include "diagnostics/frm_druckform.h"
#include "diagnostics/frm_messwertauswertung.h"
#include "diagnostics/print_report.h"
#include "shell/application.h"
#include "shell/message_box.h"
#include "shell/number_text.h"

namespace diagnostics {

namespace {

// An upper limit for "alles". The print loop stops earlier when the bar has no further step.
constexpr int kAlleSeitenHoechstens = 100;
constexpr const char* kDruckhinweis =
    "Ausgedruckt wird auf dem Standarddrucker, ohne Drucker als nummerierte PDF-Dateien in "
    "C:\\Quorvell\\; Windows erzeugt einen bekannten Fehler, wenn ein Drucker aus diesem "
    "Programm heraus eingerichtet wird.\r\n"
    "Deshalb empfielt sich ein Ausdruck \xC3\xBC"
    "ber PDF-Mailer und manueller "
    "Druckerkonfiguration.\r\n"
    "\r\n"
    "Standarddrucker: <PDFmailer>\r\n"
    "Seite einrichten: Seitengr\xC3\xB6\xC3\x9F"
    "e: <B4>; Ausrichtung: <Querformat>\r\n"
    "Ausgabe: <Das erstellte Dokument im Dateisystem speichern>; Format: <PDF>\r\n"
    "Speicher:Dateiname: <messwertprint>; Ziel-Ordner: <c:\\quorvell>; Datei existiert schon: "
    "<Automatischer Z\xC3\xA4hler>";

// The number of a typed text as Val reads it; 0 for none.
double DruckZahl(const std::string& text) { return shell::Val(text); }

}  // namespace

void frmMesswertauswertung::DruckAuslegen() {
    const ui::Twips w = ScaleWidth();
    const ui::Twips h = ScaleHeight();
    FrameDruck.Move(0.3 * w, 0.925 * h, 0.29 * w, 0.07 * h);
    // The three options share the frame's height in quarter steps. Druckseiten uses the third
    // option's row, since it holds the number for "Anzahl Seiten:".
    const ui::Twips zeile = FrameDruck.Height() / 4;
    CommandDrucken.Move(100, 180, 0.5 * FrameDruck.Width() - 150, FrameDruck.Height() - 260);
    const ui::Twips links = CommandDrucken.Left() + CommandDrucken.Width() + 100;
    const ui::Twips breite = 0.3 * FrameDruck.Width();
    for (int i = 0; i < 3; ++i) DruckOption[i].Move(links, 150 + i * zeile, breite, zeile);
    Druckseiten.Move(links + breite + 50, 150 + 2 * zeile,
                     FrameDruck.Width() - links - breite - 150, zeile);
}

void frmMesswertauswertung::DruckEntwerfen() {
    CommandDrucken.SetCaption("Ausgabe auf Standarddrucker");
    DruckOption.Add(0).SetCaption("aktuelle Seite");
    DruckOption.Add(1).SetCaption("alles");
    DruckOption.Add(2).SetCaption("Anzahl Seiten:");
    Druckseiten.SetText("");
    druckSeite_ = 0;
}

void frmMesswertauswertung::Druckseiten_Change() {
    // Text that yields no number, or 0, is cleared while typing: "abc" and "0" vanish, "12" stays.
    if (DruckZahl(Druckseiten.Text()) == 0) Druckseiten.SetText("");
}

ui::PrintResult frmMesswertauswertung::DruckseiteAusgeben(int seite) {
    // Built from the stored title each time, so page numbers do not pile up in the caption. Page 1
    // reads "Seite:  1", with the blank in the sign's place.
    SetCaption(diagrammTitel_ + "    Seite: " + (seite < 0 ? "" : " ") + std::to_string(seite));
    SetFocus();
    return a_.Fenster<Druckform>().Ausdrucken(*this);
}

void frmMesswertauswertung::CommandDrucken_Click() {
    a_.Meldung().AufOkWarten(state::Knopfart::Keine, state::Farbart::Hellrot, kDruckhinweis);
    // The pages show the whole window, so these controls are taken off it before the first page
    // and come back after the last.
    CommandReadTab.SetVisible(false);
    CommandTab.SetVisible(false);
    FrameDruck.SetVisible(false);

    // Counts the pages still to print. It is a double because a typed number may have a fraction:
    // 2.5 runs through 2.5, 1.5 and 0.5 and prints three pages. An empty field gives 0 and prints
    // none.
    double seiten = 0;
    if (DruckOption[0].Value()) {
        seiten = 1;
    } else if (DruckOption[2].Value()) {
        seiten = DruckZahl(Druckseiten.Text());
    } else if (DruckOption[1].Value()) {
        // From the first view; each step back redraws.
        while (ScrollDiag.Value() >= ScrollDiag.LargeChange() &&
               ScrollDiag.Value() - ScrollDiag.LargeChange() >= ScrollDiag.Min())
            ScrollDiag.SetValue(ScrollDiag.Value() - ScrollDiag.LargeChange());
        seiten = kAlleSeitenHoechstens;
    }
    druckSeite_ = 0;
    Druckbericht bericht;
    while (seiten > 0) {
        bericht.Seite(DruckseiteAusgeben(++druckSeite_));
        seiten -= 1;
        if (seiten <= 0) break;
        // A step that would reach the maximum or pass it ends the run. With maximum 2000 and step
        // 500, the page at 1500 is the last. Setting the value redraws the diagram before the next
        // page goes out.
        const int weiter = ScrollDiag.Value() + ScrollDiag.LargeChange();
        if (weiter >= ScrollDiag.Max()) break;
        ScrollDiag.SetValue(weiter);
    }
    SetCaption(diagrammTitel_);
    FrameDruck.SetVisible(true);
    FrameZoom.SetVisible(true);
    CommandReadTab.SetVisible(true);
    CommandTab.SetVisible(true);
    // The results collected page by page are reported once, after the window has its caption and
    // buttons back.
    bericht.Melden(a_);
}

}  // namespace diagnostics
