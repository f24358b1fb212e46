/*
 * Reads a record file into Auswertekanaele and shows each occupied channel as a table page with
 * statistics, a scroll bar and a typed selection. Design builds the controls per channel, the
 * first activation stops recording, lays out and hides them, and a posted call then starts the
 * file choice. The channel data, current page and selection live in kanaele_; the handlers ask it
 * to move or select and then copy its page into the grids through SeiteZeigen. seitenGesperrt_ has
 * to be set while code changes the scroll bars, and scrollWert_ must match their value afterwards,
 * because paging works from the difference.
 */
#include "diagnostics/frm_messwertauswertung.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "shell/application.h"
#include "shell/number_text.h"
#include "state/programm.h"
#include "tester/recording_settings.h"

namespace diagnostics {

using namespace state;

namespace {

constexpr const char* kAuswertungFenstertitel = "Auswertung Messwertaufzeichnung";
constexpr int kSeitenschritt = static_cast<int>(kSeitenzeilen);
constexpr int kZeileAnfang = 4;  // statistics rows of the selection's offsets
constexpr int kZeileEnde = 5;
// The position in this list is the row number in the statistics table: rows 0 to 3 are results,
// rows 4 and 5 the two offsets, matching kZeileAnfang and kZeileEnde.
constexpr const char* kStatistikzeilen[] = {
    "Anzahl Datens\xC3\xA4tze:", "Mittelwert:",       "Maxwert:", "Minwert:",
    "Auswahl Anfangsoffset:",    "Auswahl Endoffset:"};
constexpr const char* kSpaltenkoepfe[] = {"Offset", "Time", "Value"};
// Together they take 0.89 of the width, leaving 0.11 beside the columns.
constexpr double kTabellenspalten[] = {0.15, 0.37, 0.37};  // of the table's width

// Counts, extremes, offsets and the mean (already on two decimals) as the number text writes
// them: " 100000", " 4.25", " .5"; never an exponent in the range a channel reaches.
std::string AuswertungZahl(double zahl) { return shell::ZahlText(zahl); }

// An offset typed into the statistics table; digits typed on and on stay a huge number.
std::int64_t AuswertungZelle(const std::string& text) {
    // The clamp comes before the cast because converting a double outside the 64-bit range is
    // undefined. 1e15 lies well inside that range, yet far above an offset that could pass
    // AuswahlPruefen.
    constexpr double kGrenze = 1e15;
    return static_cast<std::int64_t>(std::clamp(shell::Val(text), -kGrenze, kGrenze));
}

}  // namespace

// Wires the single controls; the arrays follow in Design, once their members exist. The references
// require `anwendung` to outlive the window.
frmMesswertauswertung::frmMesswertauswertung(ui::App& app, shell::Anwendung& anwendung)
    : Form(app, "frmMesswertauswertung"),
      a_(anwendung),
      aufzeichnung_(anwendung.Zustand<tester::Messwertaufzeichnung>()) {
    CommandReadTab.OnClick = [this] { CommandReadTab_Click(); };
    CommandDiag.OnClick = [this] { CommandDiag_Click(); };
    CommandTab.OnClick = [this] { CommandTab_Click(); };
    ScrollDiag.OnChange = [this] { ScrollDiag_Change(); };
    Diagramm.OnMouseMove = [this](int, int, double x, double y) { Diagramm_MouseMove(x, y); };
    CommandDrucken.OnClick = [this] { CommandDrucken_Click(); };
    Druckseiten.OnChange = [this] { Druckseiten_Change(); };
}

void frmMesswertauswertung::Design() {
    SetCaption(kAuswertungFenstertitel);
    for (int i = 0; i < kKanaele; ++i) {
        ui::Frame& frame = FrameMw.Add(i);
        ui::Label& name = LabelMw.Add(i);
        name.SetContainer(&frame);
        name.SetFont({"Arial", 8, true});
        name.SetAlignment(ui::Align::Center);
        for (int s = 0; s < 3; ++s) {
            // The headings of all channels share one array, three per channel: channel 1 owns
            // indices 3 to 5. Auslegen uses the same formula.
            ui::Label& kopf = Labelcol.Add(3 * i + s);
            kopf.SetContainer(&frame);
            kopf.SetCaption(kSpaltenkoepfe[s]);
            kopf.SetAlignment(ui::Align::Center);
            // The offset column is less than half as wide as the others, hence the tiny wrapped
            // heading.
            kopf.SetFont({"Arial", s == 0 ? 4.0 : 10.0, false});
            kopf.SetWordWrap(s == 0);
        }
        ui::FlexGrid& tabelle = MwTabelle.Add(i);
        tabelle.SetCols(3);
        tabelle.SetRows(kSeitenschritt);
        tabelle.SetFixedRows(0);
        tabelle.SetTopRow(0);  // without fixed rows the page starts at row 0
        tabelle.SetFixedCols(1);
        for (int s = 0; s < 3; ++s) tabelle.SetColAlignment(s, 4);
        ui::FlexGrid& statistik = AuswerteTabelle.Add(i);
        statistik.SetCols(2);
        statistik.SetRows(6);
        // The four result rows are fixed, which leaves the two offset rows as the ones to select
        // and type into.
        statistik.SetFixedRows(4);
        statistik.SetFixedCols(1);
        statistik.SetColAlignment(0, 1);
        statistik.SetColAlignment(1, 4);
        // Its two columns fill the whole width, border included, and its six rows are all it
        // has: a scroll bar would only cover the last row.
        statistik.SetScrollBars(0);
        for (int z = 0; z < 6; ++z) statistik.SetTextMatrix(z, 0, kStatistikzeilen[z]);
        Adressauswahl.Add(i).SetCaption("go");
        ui::VScrollBar& scroll = ScrollTab.Add(i);
        // An arrow click and a click in the trough both move by one page of records.
        scroll.SetSmallChange(kSeitenschritt);
        scroll.SetLargeChange(kSeitenschritt);
        AuswahlDiagramm.Add(i).SetCaption("Anzeige Diagramm");
    }
    AuswerteTabelle.Wire([this](ui::FlexGrid& g, int i) {
        g.OnClick = [this, i] { AuswerteTabelle_Click(i); };
        g.OnKeyPress = [this, i](int& taste) { AuswerteTabelle_KeyPress(i, taste); };
    });
    Adressauswahl.Wire(
        [this](ui::CommandButton& b, int i) { b.OnClick = [this, i] { Adressauswahl_Click(i); }; });
    ScrollTab.Wire(
        [this](ui::VScrollBar& s, int i) { s.OnChange = [this, i] { ScrollTab_Change(i); }; });
    CommandReadTab.SetCaption("Messwertabelle lesen");
    CommandDiag.SetCaption("Anzeige Diagramm");
    CommandTab.SetCaption("AnzeigeTabelle");
    DiagrammEntwerfen();
    DruckEntwerfen();
    // The window may be loaded again after an unload, so the first-activation work and the
    // selection state start afresh.
    aktiviert_ = false;
    auswahlAngewandt_ = false;
}

// Sizes the window to nine tenths of the screen, then places all parts as fractions of its client
// area. The channels start at 0.1, 0.4 and 0.7 of the width, each 0.2 wide. Within a channel the
// order matters: the frame, statistics, button, scroll bar and check box each take their place
// from a control already moved.
void frmMesswertauswertung::Auslegen() {
    const ui::App& app = Application();
    Move(app.ScreenWidth() * 0.05, app.ScreenHeight() * 0.05, app.ScreenWidth() * 0.9,
         app.ScreenHeight() * 0.9);
    const ui::Twips w = ScaleWidth();
    const ui::Twips h = ScaleHeight();
    for (int i = 0; i < kKanaele; ++i) {
        ui::FlexGrid& tabelle = MwTabelle[i];
        const ui::Twips breite = 0.2 * w;
        tabelle.Move((0.1 + 0.3 * i) * w, 0.1 * h, breite, 0.6 * h);
        ui::Twips spalte = 0;
        for (int s = 0; s < 3; ++s) {
            tabelle.SetColWidth(s, kTabellenspalten[s] * breite);
            const ui::Twips rahmenhoehe = 0.06 * h;
            Labelcol[3 * i + s].Move(spalte, 0.6 * rahmenhoehe, kTabellenspalten[s] * breite,
                                     0.3 * rahmenhoehe);
            spalte += kTabellenspalten[s] * breite;
        }
        const ui::Twips rahmenhoehe = 0.06 * h;
        FrameMw[i].Move(tabelle.Left(), tabelle.Top() - 100 - rahmenhoehe, breite, rahmenhoehe);
        LabelMw[i].Move(0.05 * breite, 0.15 * rahmenhoehe, 0.9 * breite, 0.4 * rahmenhoehe);
        ui::FlexGrid& statistik = AuswerteTabelle[i];
        statistik.Move(tabelle.Left(), tabelle.Top() + tabelle.Height() + 200, breite, 0.11 * h);
        statistik.SetColWidth(0, 0.6 * breite);
        statistik.SetColWidth(1, 0.4 * breite);
        const ui::Twips unten = statistik.Top() + statistik.Height();
        Adressauswahl[i].Move(statistik.Left() + breite + 50, unten - 350, 600, 350);
        // Short enough that the check box below it stays clear of the buttons at the bottom.
        ScrollTab[i].Move(statistik.Left() + (breite - 500) / 2, unten + 100, 500, 0.05 * h);
        AuswahlDiagramm[i].Move(statistik.Left(), ScrollTab[i].Top() + ScrollTab[i].Height() + 50,
                                breite, 250);
    }
    CommandReadTab.Move(0.1 * w, 0.93 * h, 0.1 * w, 0.03 * h);
    CommandDiag.Move(0.8 * w, 0.93 * h, 0.1 * w, 0.03 * h);
    // Same rectangle as CommandDiag, so the two buttons must not be visible together.
    CommandTab.Move(0.8 * w, 0.93 * h, 0.1 * w, 0.03 * h);
    DiagrammAuslegen();
    DruckAuslegen();
}

void frmMesswertauswertung::OnActivate() {
    if (aktiviert_) {
        Programm& p = a_.P();
        // Later activations only use up this flag; the data and view on screen stay as they are.
        if (Gesetzt(p.meldung.AktivierungUnterdruecken))
            p.meldung.AktivierungUnterdruecken = kFalsch;
        return;
    }
    // Set before the work below, so an activation raised meanwhile takes the short way out above.
    aktiviert_ = true;
    // A recording tester closes its file at its next line; other files of the tool stay open.
    aufzeichnung_.MesswertDateiOffen = kFalsch;
    // Clearing the open flag alone would not do: a tester still armed would open a new file at its
    // next wrap.
    aufzeichnung_.MesswertAufzeichnungAktiv = kFalsch;
    Auslegen();
    // There is no data yet, so the channel controls stay hidden until a read fills them.
    for (int i = 0; i < kKanaele; ++i) {
        KanalZeigen(i, false);
        Adressauswahl[i].SetVisible(false);
        FrameLegende[i].SetVisible(false);
    }
    DiagrammsteuerungZeigen(false);
    FrameCursorposition.SetVisible(false);
    CommandTab.SetVisible(false);
    // The choice opens once the window stands, so it can still be closed before choosing.
    Application().MessageLoop().Post([this] {
        // The window may have been closed between posting and running; OnUnload clears aktiviert_,
        // and the choice then stays away.
        if (aktiviert_ && Loaded()) CommandReadTab_Click();
    });
}

void frmMesswertauswertung::OnUnload(bool& /*cancel*/) {
    // The record file stays open behind the pages while the window is loaded, and is released
    // here.
    kanaele_.Schliessen();
    aktiviert_ = false;
}

void frmMesswertauswertung::KanalZeigen(int kanal, bool sichtbar) {
    MwTabelle[kanal].SetVisible(sichtbar);
    FrameMw[kanal].SetVisible(sichtbar);
    AuswerteTabelle[kanal].SetVisible(sichtbar);
    ScrollTab[kanal].SetVisible(sichtbar);
    AuswahlDiagramm[kanal].SetVisible(sichtbar);
}

// Lets the user choose a file and replaces the shown data with it. The button is off for the
// duration, so a second read cannot be started from it, and each way out has to switch it on
// again.
void frmMesswertauswertung::CommandReadTab_Click() {
    CommandReadTab.SetEnabled(false);
    CommonDialog1.SetInitDir("c:\\quorvell");
    CommonDialog1.SetFilter("*.txt|*.txt");
    // A cancelled choice is recognised by the empty name below, so the name from an earlier read
    // must be removed first.
    CommonDialog1.SetFileName("");
    CommonDialog1.SetFlags(0x80004);  // Explorer style, read-only box hidden
    CommonDialog1.ShowOpen();
    const std::string datei = CommonDialog1.FileName();
    if (datei.empty()) {
        CommandReadTab.SetEnabled(true);
        return;
    }
    // Every read closes the tool's other files: a tester recording again since the last read
    // closes its file at its next line, so the file read is complete.
    aufzeichnung_.MesswertDateiOffen = kFalsch;
    // On failure the method returns before a table or scroll bar has been touched.
    if (!kanaele_.Lesen(a_.HostPfad(datei), CommonDialog1.FileTitle())) {
        CommandReadTab.SetEnabled(true);
        return;
    }
    // Setting range and value can raise ScrollTab_Change, which would page through the file just
    // read.
    seitenGesperrt_ = true;
    for (int i = 0; i < kKanaele; ++i) {
        const Kanal& k = kanaele_.K(i);
        AuswahlDiagramm[i].SetValue(0);
        // The typed offsets are reset below, so a button offered for the old ones must go.
        Adressauswahl[i].SetVisible(false);
        FrameLegende[i].SetVisible(false);
        KanalZeigen(i, k.KanalBelegt);
        if (!k.KanalBelegt) continue;
        LabelMw[i].SetCaption(k.KanalName);
        ScrollTab[i].SetMin(0);
        // The range ends at the record count, not at the last page's start. With 1200 records the
        // pages begin at 0, 500 and 1000, and the stop at 1200 has no page of its own.
        ScrollTab[i].SetMax(static_cast<int>(k.KanalAnzahl));
        ScrollTab[i].SetValue(0);
        scrollWert_[i] = 0;
        // StatistikSchreiben leaves these cells alone while no selection exists, so the offsets
        // typed for the previous file have to be overwritten here.
        AuswerteTabelle[i].SetTextMatrix(kZeileAnfang, 1, AuswertungZahl(0));
        AuswerteTabelle[i].SetTextMatrix(kZeileEnde, 1, AuswertungZahl(0));
        SeiteZeigen(i);
    }
    seitenGesperrt_ = false;
    // A file read from the diagram view (its button is back after a print) is shown as tables,
    // under the window's own caption, not over the old diagram.
    TabellenansichtZeigen();
    SetCaption(kAuswertungFenstertitel);
    CommandReadTab.SetEnabled(true);
}

// Copies the channel's current page into its table. All rows are written each time, so nothing of
// the page shown before remains, and the statistics are refreshed along with it.
void frmMesswertauswertung::SeiteZeigen(int kanal) {
    const Kanal& k = kanaele_.K(kanal);
    for (int z = 0; z < kSeitenschritt; ++z) {
        const Tabellenzeile& zeile = k.Seite[static_cast<std::size_t>(z)];
        MwTabelle[kanal].SetTextMatrix(z, 0, zeile.index);
        MwTabelle[kanal].SetTextMatrix(z, 1, zeile.zeit);
        MwTabelle[kanal].SetTextMatrix(z, 2, zeile.wert);
    }
    StatistikSchreiben(kanal);
}

void frmMesswertauswertung::StatistikSchreiben(int kanal) {
    const Kanal& k = kanaele_.K(kanal);
    ui::FlexGrid& s = AuswerteTabelle[kanal];
    s.SetTextMatrix(0, 1, AuswertungZahl(static_cast<double>(k.KanalAnzahl)));
    s.SetTextMatrix(1, 1, AuswertungZahl(kanaele_.Mittelwert(kanal)));
    s.SetTextMatrix(2, 1, AuswertungZahl(static_cast<double>(k.KanalMaximum)));
    s.SetTextMatrix(3, 1, AuswertungZahl(static_cast<double>(k.KanalMinimum)));
    // An end of 0 stands for no selection, as a valid end lies above its start. The cells then
    // keep what the user is typing while pages are turned.
    if (k.KanalAuswahlEnde != 0) {
        s.SetTextMatrix(kZeileAnfang, 1, AuswertungZahl(static_cast<double>(k.KanalAuswahlAnfang)));
        s.SetTextMatrix(kZeileEnde, 1, AuswertungZahl(static_cast<double>(k.KanalAuswahlEnde)));
    }
}

// Compares the new value with the remembered one to get the direction; which page is current is
// known to kanaele_, not to the scroll bar.
void frmMesswertauswertung::ScrollTab_Change(int kanal) {
    if (seitenGesperrt_) return;
    // Takes the focus off the scroll bar, provided the button is there to receive it.
    if (CommandDiag.Visible()) CommandDiag.SetFocus();
    ui::VScrollBar& scroll = ScrollTab[kanal];
    const std::int64_t wert = scroll.Value();
    if (wert > scrollWert_[kanal]) {
        scrollWert_[kanal] = wert;
        // The end stop is remembered but loads nothing. With 1200 records, going from 1000 to 1200
        // keeps the last page; the step back to 700 then shows the page from 500.
        if (wert >= scroll.Max()) return;
        if (kanaele_.SeiteVor(kanal)) SeiteZeigen(kanal);
        return;
    }
    // Less than one page above zero, or at the lower end, there is no earlier page to fetch. In
    // the example above, 700 to 200 shows the first page and 200 to 0 ends here.
    if (scrollWert_[kanal] <= scroll.Min() || scrollWert_[kanal] < kSeitenschritt) return;
    scrollWert_[kanal] = wert;
    if (kanaele_.SeiteZurueck(kanal)) SeiteZeigen(kanal);
}

void frmMesswertauswertung::AuswerteTabelle_Click(int kanal) {
    ui::FlexGrid& s = AuswerteTabelle[kanal];
    if (s.Row() != kZeileAnfang && s.Row() != kZeileEnde) return;
    // A click clears the offset for fresh typing; this is also how a mistyped digit is corrected,
    // since KeyPress takes digits only.
    s.SetText("0");
    AuswahlPruefen(kanal);
}

void frmMesswertauswertung::AuswerteTabelle_KeyPress(int kanal, int& taste) {
    ui::FlexGrid& s = AuswerteTabelle[kanal];
    if (taste < '0' || taste > '9' || (s.Row() != kZeileAnfang && s.Row() != kZeileEnde)) return;
    // A lone "0" is replaced instead of extended: after a click, the keys 5 and 0 give "5" and
    // then "50".
    const std::string alt = s.Text() == "0" ? "" : s.Text();
    s.SetText(alt + static_cast<char>(taste));
    AuswahlPruefen(kanal);
}

// Runs after each digit and click, and offers "go" while the typed pair is usable. With 1200
// records, 100 to 1199 is valid; an end of 1200 or a start equal to the end is not.
void frmMesswertauswertung::AuswahlPruefen(int kanal) {
    const std::int64_t anfang = AuswertungZelle(AuswerteTabelle[kanal].TextMatrix(kZeileAnfang, 1));
    const std::int64_t ende = AuswertungZelle(AuswerteTabelle[kanal].TextMatrix(kZeileEnde, 1));
    const bool gueltig = ende < kanaele_.K(kanal).KanalAnzahl && anfang < ende;
    Adressauswahl[kanal].SetVisible(gueltig);
    // Once a selection has been applied, an unusable entry also blocks the diagram;
    // Adressauswahl_Click releases it again.
    if (!gueltig && auswahlAngewandt_) CommandDiag.SetEnabled(false);
}

// Applies the typed range to the channel and limits its scroll bar to it. The offsets are read
// from the cells again, so they are the ones AuswahlPruefen last accepted.
void frmMesswertauswertung::Adressauswahl_Click(int kanal) {
    Adressauswahl[kanal].SetVisible(false);
    const std::int64_t anfang = AuswertungZelle(AuswerteTabelle[kanal].TextMatrix(kZeileAnfang, 1));
    const std::int64_t ende = AuswertungZelle(AuswerteTabelle[kanal].TextMatrix(kZeileEnde, 1));
    // As in reading a file, the new range must not count as a page move by the user.
    seitenGesperrt_ = true;
    if (kanaele_.Auswaehlen(kanal, anfang, ende)) {
        ScrollTab[kanal].SetMin(static_cast<int>(anfang));
        ScrollTab[kanal].SetMax(static_cast<int>(ende));
        ScrollTab[kanal].SetValue(static_cast<int>(anfang));
        // Has to equal the bar's new value; a leftover from the previous range would give the next
        // move the wrong direction.
        scrollWert_[kanal] = anfang;
        SeiteZeigen(kanal);
    }
    seitenGesperrt_ = false;
    CommandDiag.SetEnabled(true);
    auswahlAngewandt_ = true;
}

}  // namespace diagnostics
