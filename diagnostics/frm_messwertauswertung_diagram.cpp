// The evaluation window's diagram view: its layout, entering it and going back to the tables,
// drawing with the legends, the zoom, ScrollDiag's page and window steps, and the pointer readout.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "diagnostics/frm_messwertauswertung.h"
#include "shell/number_text.h"

namespace diagnostics {

namespace {

constexpr int kDiagrammseite = static_cast<int>(kSeitenzeilen);
constexpr int kZoomFaktorAn = 10;
// A tenth of the page. With 500 rows a page, one zoom window covers 50 rows and the last window
// starts at row 450. The ten windows tile the page exactly only while the page is a multiple of
// ten.
constexpr int kZoomschritt = kDiagrammseite / kZoomFaktorAn;  // rows of a zoom window
constexpr int kLetztesZoomfenster = kDiagrammseite - kZoomschritt;
// The upper and lower ends of the plotted range in the diagram's own coordinates. The 480 units
// between them are the 0 to 100 % that Diagramm_MouseMove computes, so its 480.0 has to change
// together with these two.
constexpr double kZeigerOben = 10;
constexpr double kZeigerUnten = 490;
constexpr const char* kLegendenzeilen[] = {"Maxwert:", "Minwert:", "Anfangsoffset:"};
constexpr const char* kZeigerzeilen[] = {"y (0-100%)", "x", "offset(MW1)"};
constexpr const char* kZeigerkanaele[] = {"MW1(x)", "MW2(x)", "MW3(x)"};

// Non-negative numbers get a leading blank in the place of the sign: 7 gives " 7" and -7 gives
// "-7".
std::string DiagrammZahltext(std::int64_t zahl) {
    return (zahl < 0 ? "" : " ") + std::to_string(zahl);
}

// A record index the table shows, read as Val reads it.
std::int64_t DiagrammZellzahl(const std::string& text) {
    return static_cast<std::int64_t>(shell::Val(text));
}

// Sets a scroll bar's value where the range allows it; a value outside is passed over.
void WertWoMoeglich(ui::RangeControl& scroll, int wert) {
    if (wert >= scroll.Min() && wert <= scroll.Max()) scroll.SetValue(wert);
}

}  // namespace

// Works from the window's inner size, so it can run again after a resize. Positions of controls
// inside a frame (the colour line, legend and cursor tables, zoom options) count from that frame's
// corner, not from the window's.
void frmMesswertauswertung::DiagrammAuslegen() {
    const ui::Twips w = ScaleWidth();
    const ui::Twips h = ScaleHeight();
    Diagramm.Move(0.05 * w, 0.1 * h, 0.9 * w, 0.8 * h);
    Y_Skala.Move(0.03 * w, 0.1 * h, 0.02 * w, 0.8 * h);
    // Y_Max and Y_Min get the same top here. DiagrammZeichnen moves them to the two ends of the
    // scale.
    Y_Max.Move(w / 500, Y_Skala.Top(), Y_Skala.Left() - w / 500, 450);
    Y_Min.Move(w / 500, Y_Skala.Top(), Y_Skala.Left() - w / 500, 450);
    ScrollDiag.Move(Diagramm.Left(), Diagramm.Top() + Diagramm.Height(), Diagramm.Width(), 255);

    const ui::Twips rahmenBreite = 0.19 * w;
    const ui::Twips rahmenHoehe = 0.085 * h;
    // Places the frames above the diagram, so that their lower edge is 100 twips over it.
    const ui::Twips rahmenOben = Diagramm.Top() - 100 - rahmenHoehe;
    for (int k = 0; k < kKanaele; ++k) {
        FrameLegende[k].Move(Diagramm.Left() + k * (rahmenBreite + 400), rahmenOben, rahmenBreite,
                             rahmenHoehe);
        const ui::Twips linienEnde = 100 + 0.15 * rahmenBreite;
        Farbe[k].SetPoints(100, rahmenHoehe / 2, linienEnde, rahmenHoehe / 2);
        ui::FlexGrid& legende = TabLegende[k];
        const ui::Twips links = linienEnde + 150;
        legende.Move(links, 220, rahmenBreite - links - 50, rahmenHoehe - 280);
        legende.SetColWidth(0, 0.65 * legende.Width());
        legende.SetColWidth(1, 0.35 * legende.Width() - 30);
    }
    FrameCursorposition.Move(0.7 * w, rahmenOben, 0.25 * w, rahmenHoehe);
    // The 300 twips are three gaps of 100: left of the first table, between the two, and right of
    // the second.
    const ui::Twips tabelle = (FrameCursorposition.Width() - 300) / 2;
    for (int e = 0; e < 2; ++e) {
        Cursor[e].Move(100 + e * (tabelle + 100), 220, tabelle, rahmenHoehe - 280);
        Cursor[e].SetColWidth(0, 0.6 * tabelle);
        Cursor[e].SetColWidth(1, 0.4 * tabelle - 30);
    }
    FrameZoom.Move(0.6 * w, 0.918 * h, 0.15 * w, 0.07 * h);
    for (int e = 0; e < 2; ++e)
        Zoom[e].Move(150, 200 + e * 0.028 * h, FrameZoom.Width() - 250, 0.026 * h);
}

// The legends and FrameCursorposition are left out on purpose of this list: drawing shows them,
// and TabellenansichtZeigen hides them itself. A new control of the diagram view belongs here, or
// it stays on screen beside the tables.
void frmMesswertauswertung::DiagrammsteuerungZeigen(bool sichtbar) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Diagramm, &Y_Skala, &Y_Max, &Y_Min,
                                                              &ScrollDiag, &FrameDruck, &FrameZoom})
        c->SetVisible(sichtbar);
}

// A channel takes part only if it holds data and its box is ticked. Drawing, page steps and the
// pointer readout all ask this, so they agree on the set of channels.
bool frmMesswertauswertung::Gezeichnet(int kanal) const {
    return kanaele_.K(kanal).KanalBelegt && AuswahlDiagramm[kanal].Value() == 1;
}

void frmMesswertauswertung::CommandDiag_Click() {
    // Changing the bar's range and value would run ScrollDiag_Change and draw with half the
    // settings made. The lock makes that handler return at once; the single draw follows at the
    // end, after the lock is released.
    diagrammGesperrt_ = true;
    // The maximum starts at 0, so the first drawn channel with records sets it. A later channel
    // replaces it only when its count is larger than the maximum reached so far: after 2000, a
    // channel of 1500 changes nothing.
    ScrollDiag.SetMax(0);
    for (int i = 0; i < kKanaele; ++i) {
        KanalZeigen(i, false);
        if (!Gezeichnet(i)) continue;
        const Kanal& k = kanaele_.K(i);
        ScrollDiag.SetMin(0);
        ScrollDiag.SetValue(0);
        if (ScrollDiag.Max() < k.KanalAnzahl) {
            ScrollDiag.SetMax(static_cast<int>(k.KanalAnzahl + k.KanalAuswahlAnfang));
            WertWoMoeglich(ScrollDiag, ScrollTab[i].Value());
            diagrammSeite_ = ScrollTab[i].Value();
        }
        if (ScrollDiag.Min() < k.KanalAuswahlAnfang)
            ScrollDiag.SetMin(static_cast<int>(k.KanalAuswahlAnfang));
        ScrollDiag.SetSmallChange(kDiagrammseite);
        ScrollDiag.SetLargeChange(kDiagrammseite);
    }
    DiagrammsteuerungZeigen(true);
    CommandTab.SetVisible(true);
    CommandDiag.SetVisible(false);
    CommandReadTab.SetVisible(false);
    Zoom[0].SetValue(true);
    // Entering starts without zoom and at the page's first rows, whatever window the view was last
    // left in.
    ausschnitt_.ZoomFaktor = 0;
    ausschnitt_.ZoomVersatz = 0;
    DruckOption[0].SetValue(true);
    diagrammGesperrt_ = false;
    DiagrammZeichnen();
}

void frmMesswertauswertung::CommandTab_Click() { TabellenansichtZeigen(); }

// Undoes CommandDiag_Click. Only channels with data get their tables back, while the legends of
// all channels are hidden, whether drawn or not.
void frmMesswertauswertung::TabellenansichtZeigen() {
    for (int i = 0; i < kKanaele; ++i) {
        if (kanaele_.K(i).KanalBelegt) KanalZeigen(i, true);
        FrameLegende[i].SetVisible(false);
    }
    FrameCursorposition.SetVisible(false);
    DiagrammsteuerungZeigen(false);
    CommandTab.SetVisible(false);
    CommandDiag.SetVisible(true);
    CommandReadTab.SetVisible(true);
}

void frmMesswertauswertung::LegendeSchreiben(int kanal) {
    const Kanal& k = kanaele_.K(kanal);
    FrameLegende[kanal].SetVisible(true);
    FrameLegende[kanal].SetCaption(k.KanalName);
    ui::FlexGrid& legende = TabLegende[kanal];
    legende.SetTextMatrix(0, 1, DiagrammZahltext(k.KanalMaximum));
    legende.SetTextMatrix(1, 1, DiagrammZahltext(k.KanalMinimum));
    // The first record index of the page is taken from the channel's table, so the table must
    // already stand on the page being drawn. With zoom the window's offset is added: index 1000
    // and offset 150 give " 1150". Without zoom the table's text goes in unchanged.
    const std::string erster = MwTabelle[kanal].TextMatrix(0, 0);
    legende.SetTextMatrix(2, 1,
                          ausschnitt_.ZoomFaktor > 0
                              ? DiagrammZahltext(DiagrammZellzahl(erster) + ausschnitt_.ZoomVersatz)
                              : erster);
}

void frmMesswertauswertung::DiagrammZeichnen() {
    // Channels that are not drawn stay null at their own index, so the position in the array still
    // tells the channel number.
    std::array<const Kanal*, kKanaele> gezeichnet{};
    for (int i = 0; i < kKanaele; ++i) {
        if (!Gezeichnet(i)) continue;
        gezeichnet[static_cast<std::size_t>(i)] = &kanaele_.K(i);
        LegendeSchreiben(i);
    }
    // The qualified name is needed: inside the class the member DiagrammZeichnen hides the free
    // function of the same name. The title returned is kept, because printing adds the page number
    // to it and later restores it.
    diagrammTitel_ = diagnostics::DiagrammZeichnen(Diagramm, Y_Skala, gezeichnet, ausschnitt_);
    Y_Max.SetTop(Y_Skala.Top() + 0.01 * Y_Skala.Height());
    Y_Min.SetTop(Y_Skala.Top() + 0.96 * Y_Skala.Height());
    FrameCursorposition.SetVisible(true);
    SetCaption(diagrammTitel_);
}

// Index 0 switches zoom off, any other index to factor 10. The bar's steps change with it, from a
// whole page to one window. ZoomVersatz is not touched here; an unzoomed page step clears it.
void frmMesswertauswertung::Zoom_Click(int index) {
    ausschnitt_.ZoomFaktor = index == 0 ? 0 : kZoomFaktorAn;
    const int schritt = index == 0 ? kDiagrammseite : kZoomschritt;
    ScrollDiag.SetSmallChange(schritt);
    ScrollDiag.SetLargeChange(schritt);
    DiagrammZeichnen();
}

void frmMesswertauswertung::DiagrammWertSetzen(int wert) {
    // The earlier state is put back rather than false, so a call made while the lock is already
    // held does not release it.
    const bool gesperrt = diagrammGesperrt_;
    diagrammGesperrt_ = true;
    WertWoMoeglich(ScrollDiag, wert);
    diagrammGesperrt_ = gesperrt;
}

void frmMesswertauswertung::ScrollDiag_Change() {
    if (diagrammGesperrt_) return;
    // While printing steps the bar, CommandTab is hidden, and the focus stays where it is.
    if (CommandTab.Visible()) CommandTab.SetFocus();
    if (!ScrollDiag.Visible()) return;
    const int v = ScrollDiag.Value();
    // With zoom the bar's value only gives the direction; the view moves by one window. Take page
    // 1000 and offset 100: a value of 1120 is short of the next window and does nothing, 1150 sets
    // the offset to 150, and a value below 1100 sets it to 50.
    if (ausschnitt_.ZoomFaktor > 0) {
        const int a = ausschnitt_.ZoomVersatz;
        const std::int64_t seite = diagrammSeite_;
        if (v > seite + a) {
            if (a + kZoomschritt < kDiagrammseite) {
                if (v < seite + a + kZoomschritt) return;
                ausschnitt_.ZoomVersatz = a + kZoomschritt;
            } else {
                // The page's last window is showing, so the next one is the first window of the
                // following page. The offset is cleared before the page step because that step
                // draws.
                ausschnitt_.ZoomVersatz = 0;
                DiagrammSeitenschritt(static_cast<int>(seite + kDiagrammseite), true);
                return;
            }
        } else if (a == 0) {
            // The first window of the page is showing and the bar is at its lower end: there is no
            // page before it.
            if (v <= ScrollDiag.Min()) return;
            DiagrammSeitenschritt(static_cast<int>(seite - kDiagrammseite), true);
            // The last window of the page before, and the bar standing on it.
            ausschnitt_.ZoomVersatz = kLetztesZoomfenster;
            DiagrammWertSetzen(static_cast<int>(diagrammSeite_ + kLetztesZoomfenster));
        } else {
            ausschnitt_.ZoomVersatz = a - kZoomschritt;
        }
        DiagrammZeichnen();
        return;
    }
    DiagrammSeitenschritt(v, false);
}

// Moves by one page at most, however far the bar was dragged: from page 1000 with 500 rows, 5000
// becomes 1500 and 0 becomes 500. The tables of the drawn channels follow. With ausZoom the caller
// looks after the window offset; otherwise it returns to 0.
void frmMesswertauswertung::DiagrammSeitenschritt(int wert, bool ausZoom) {
    if (!ausZoom) ausschnitt_.ZoomVersatz = 0;
    std::int64_t v = wert;
    if (v > diagrammSeite_) {
        v = std::min<std::int64_t>(v, diagrammSeite_ + kDiagrammseite);
        diagrammSeite_ = v;
        for (int i = 0; i < kKanaele; ++i) {
            if (!Gezeichnet(i) || ScrollTab[i].Value() >= v) continue;
            // A channel with fewer records gets a longer range, so that its table can follow the
            // others onto the page.
            if (ScrollTab[i].Max() < v) ScrollTab[i].SetMax(static_cast<int>(v));
            WertWoMoeglich(ScrollTab[i], static_cast<int>(v));
        }
    } else {
        v = std::max<std::int64_t>(v, diagrammSeite_ - kDiagrammseite);
        diagrammSeite_ = v;
        for (int i = 0; i < kKanaele; ++i) {
            if (Gezeichnet(i) && ScrollTab[i].Value() > v)
                WertWoMoeglich(ScrollTab[i], static_cast<int>(v));
        }
    }
    // Comes after the tables have moved, since the legends read their start index from the tables'
    // first row.
    DiagrammZeichnen();
    const int schritt = ScrollDiag.LargeChange();
    // Near an end the bar is put right on it. With a maximum of 2300 and a step of 500, arriving
    // at 2000 sets 2300, because another full step would pass the end.
    if (ScrollDiag.Max() < v + schritt)
        ScrollDiag.SetValue(ScrollDiag.Max());
    else if (v - schritt < ScrollDiag.Min())
        ScrollDiag.SetValue(ScrollDiag.Min());
}

void frmMesswertauswertung::Diagramm_MouseMove(double x, double y) {
    // Above and below the plotted range the readout holds at its limits: y 10 or less shows 100, y
    // 250 shows 50, and y 490 or more shows 0.
    y = std::clamp(y, kZeigerOben, kZeigerUnten);
    ui::FlexGrid& lage = Cursor[0];
    lage.SetTextMatrix(0, 1,
                       DiagrammZahltext(static_cast<std::int64_t>(
                           std::floor((480.0 - (y - kZeigerOben)) * 100.0 / 480.0))));
    lage.SetTextMatrix(1, 1, DiagrammZahltext(static_cast<std::int64_t>(std::floor(x))));
    const int faktor = ausschnitt_.ZoomFaktor;
    // Without zoom one unit of x is one row. With zoom ten units are one row, and adding half the
    // factor rounds to the nearest: with offset 150, x 123 gives row 162 and x 126 gives row 163.
    const std::int64_t zeile =
        faktor > 0 ? static_cast<std::int64_t>(std::floor((x + faktor / 2.0) / faktor)) +
                         ausschnitt_.ZoomVersatz
                   : static_cast<std::int64_t>(std::floor(x));
    // The record index always comes from the first channel's table, even when that channel is not
    // drawn.
    lage.SetTextMatrix(2, 1,
                       DiagrammZahltext(DiagrammZellzahl(MwTabelle[0].TextMatrix(0, 0)) + zeile));
    for (int i = 0; i < kKanaele; ++i) {
        if (!Gezeichnet(i)) continue;
        // Past the page's last table row the row reads as empty.
        const bool aufSeite = zeile >= 0 && zeile < kDiagrammseite;
        Cursor[1].SetTextMatrix(
            i, 1, aufSeite ? MwTabelle[i].TextMatrix(static_cast<int>(zeile), 2) : "");
    }
}

void frmMesswertauswertung::DiagrammEntwerfen() {
    Diagramm.SetBackColor(ui::Rgb(255, 255, 255));
    Diagramm.SetAutoRedraw(true);
    Y_Skala.SetBackColor(ui::Rgb(255, 255, 255));
    Y_Skala.SetAutoRedraw(true);
    Y_Max.SetCaption("Max- Wert");
    Y_Min.SetCaption("Min- Wert");
    for (ui::Label* l : {&Y_Max, &Y_Min}) {
        l->SetFont({"Arial", 8, false});
        l->SetWordWrap(true);
    }
    for (int k = 0; k < kKanaele; ++k) {
        // The frame has to exist first, because the line and the legend table are then placed
        // inside it.
        ui::Frame& rahmen = FrameLegende.Add(k);
        ui::Line& farbe = Farbe.Add(k);
        farbe.SetContainer(&rahmen);
        farbe.SetBorderColor(kKanalfarben[static_cast<std::size_t>(k)].positiv);
        farbe.SetBorderWidth(3);
        ui::FlexGrid& legende = TabLegende.Add(k);
        legende.SetContainer(&rahmen);
        legende.SetRows(3);
        legende.SetCols(2);
        legende.SetFixedRows(0);
        legende.SetTopRow(0);
        legende.SetFixedCols(1);
        legende.SetColAlignment(1, 4);
        for (int z = 0; z < 3; ++z) legende.SetTextMatrix(z, 0, kLegendenzeilen[z]);
    }
    FrameCursorposition.SetCaption("Messwert an Cursorposition");
    for (int e = 0; e < 2; ++e) {
        ui::FlexGrid& tabelle = Cursor.Add(e);
        tabelle.SetRows(3);
        tabelle.SetCols(2);
        tabelle.SetFixedRows(0);
        tabelle.SetTopRow(0);
        tabelle.SetFixedCols(1);
        tabelle.SetColAlignment(1, 4);
        for (int z = 0; z < 3; ++z)
            tabelle.SetTextMatrix(z, 0, e == 0 ? kZeigerzeilen[z] : kZeigerkanaele[z]);
    }
    for (int z = 0; z < kKanaele; ++z) {
        const ui::Color farbe = kKanalfarben[static_cast<std::size_t>(z)].positiv;
        Cursor[1].SetRow(z);
        Cursor[1].SetCol(0);
        Cursor[1].SetCellBackColor(farbe);
        // Dark label cells (the blue one) carry white text, so it stays readable.
        const int helligkeit =
            (299 * ui::RedOf(farbe) + 587 * ui::GreenOf(farbe) + 114 * ui::BlueOf(farbe)) / 1000;
        Cursor[1].SetCellForeColor(helligkeit < 128 ? ui::Rgb(255, 255, 255) : ui::Rgb(0, 0, 0));
    }
    Zoom.Add(0).SetCaption("ausgeschaltet");
    Zoom.Add(1).SetCaption("      x10");
    Zoom.Wire([this](ui::OptionButton& o, int i) { o.OnClick = [this, i] { Zoom_Click(i); }; });
    // The view state starts empty; CommandDiag_Click sets the zoom part again at each entry.
    ausschnitt_ = {};
    diagrammSeite_ = 0;
    diagrammTitel_.clear();
}

}  // namespace diagnostics
