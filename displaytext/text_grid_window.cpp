/*
 * Loads the edited table and its reference into two shared arrays, shows them in two grids, and
 * writes the edited array back to a file. Activation drives the loading through TabelleLesen,
 * which asks the derived window for the choice and its policy, then builds, fills and colours the
 * grids. A key changes the array and the cell together, so saving reads only the array and never
 * the grid. A filled datei_ is the sign that both tables were loaded; typing and saving do nothing
 * without it. The flags faerben_, tippen_ and gleichlauf_ keep cursor and scroll events caused by
 * the code from being taken for the user's.
 */
#include "displaytext/text_grid_window.h"

#include <algorithm>
#include <initializer_list>

#include "displaytext/cell_characters.h"
#include "displaytext/key_map.h"
#include "displaytext/placeholders.h"
#include "platform/host_path.h"
#include "shell/application.h"
#include "state/programm.h"
#include "ui/request.h"

namespace displaytext {

namespace {

constexpr ui::Color kGruen = ui::Rgb(0, 255, 0);
constexpr ui::Color kRot = ui::Rgb(255, 0, 0);
constexpr ui::Color kGelb = ui::Rgb(255, 255, 0);
constexpr ui::Color kBlau = ui::Rgb(0, 0, 255);
constexpr ui::Color kHellgrau = ui::Rgb(192, 192, 192);
constexpr ui::Color kHellrot = ui::Rgb(255, 144, 128);
// Columns 0 and 1 hold the message label and the line number, so character k of a line stands in
// column k + 2.
constexpr int kErsteZeichenspalte = 2;
constexpr int kHilfekontext = 110;

ui::Color FarbeVon(Zellfarbe f) {
    switch (f) {
        case Zellfarbe::Platzhalter: return kGruen;
        case Zellfarbe::Fehler: return kRot;
        case Zellfarbe::Text: break;
    }
    return kGelb;
}

// "M00 1", "M0 10", "M 100".
std::string Meldungsname(int nummer) {
    const char* vorsatz = nummer < 10 ? "M00" : nummer < 100 ? "M0" : "M";
    return std::string(vorsatz) + " " + std::to_string(nummer);
}

// Colours cells first..last of one row at once.
void Bereich(ui::FlexGrid& g, int zeile, int erste, int letzte, ui::Color farbe) {
    // Row and column set the start of the selection, which SetColSel then widens. The caller must
    // have set the fill style to 1, so that the colour goes to the whole selection, and faerben_,
    // so that Zeilenwechsel ignores the cursor moves.
    g.SetRow(zeile);
    g.SetCol(erste);
    g.SetColSel(letzte);
    g.SetCellBackColor(farbe);
}

}  // namespace

// Wires the events to the methods. Keys reach TasteGedrueckt by two ways that must not overlap:
// Backspace and Delete at key down, printable characters at key press.
Textrasterfenster::Textrasterfenster(ui::App& app, shell::Anwendung& anwendung, const char* name)
    : Form(app, name), a_(anwendung), p_(anwendung.P()) {
    speichern.OnClick = [this] { speichern_Click(); };
    speichern_unter.OnClick = [this] { speichern_unter_Click(); };
    Abbruch.OnClick = [this] { Abbruch_Click(); };
    msflexNeuTexte.OnKeyDown = [this](int& taste, int umschalt) {
        if ((taste == ui::vk::kBack || taste == ui::vk::kDelete) && umschalt == kOhneUmschalt) {
            TasteGedrueckt(taste, umschalt);
            taste = 0;
        }
    };
    // A typed character goes through the German key that produces it; others change nothing.
    msflexNeuTexte.OnKeyPress = [this](int& zeichen) {
        // Control characters end here. Backspace is character 8 and was already handled at key
        // down; taking it again would blank a second cell.
        if (zeichen < ' ') return;
        if (const auto t = TasteVonZeichen(static_cast<char32_t>(zeichen)))
            TasteGedrueckt(t->taste, t->umschalt);
        // Cleared also when no key was found, so that the grid itself does nothing with the
        // character.
        zeichen = 0;
    };
    msflexNeuTexte.OnRowColChange = [this] { Zeilenwechsel(); };
    msflexNeuTexte.OnScroll = [this] { Gleichlauf(msflexNeuTexte, msflexQuellTexte); };
    msflexQuellTexte.OnScroll = [this] { Gleichlauf(msflexQuellTexte, msflexNeuTexte); };
}

std::string Textrasterfenster::Text(int index, int gruppe) const {
    return p_.texte.Texte[static_cast<std::size_t>(index)][static_cast<std::size_t>(gruppe)];
}

// Sets the starting look. The captions are defaults that the language data and EigeneBeschriftung
// may replace at each activation, and RasterAufbauen later sets the grids' columns and places from
// the policy.
void Textrasterfenster::Design() {
    SetCaption("ausgewählte Displaytabelle editieren");
    LabelDatei1.SetCaption("zu editierende Datei");
    LabelDatei2.SetCaption("Originaldatei *.dsch (nicht editierbar)");
    speichern.SetCaption("speichern");
    speichern_unter.SetCaption("speichern unter");
    Abbruch.SetCaption("Abbruch");
    for (ui::Label* l : {&LabelDatei1, &LabelDatei2}) {
        l->SetAutoSize(true);
        l->SetFont({"Arial", 9.75, true});
    }
    LabelDatei1.Move(2000, 100);
    LabelDatei2.Move(7500, 100);
    for (ui::Label* m : {&Meldung1, &Meldung2}) {
        m->SetBackColor(kRot);
        m->SetFont({"Arial", 10, true});
        m->SetAlignment(ui::Align::Center);
        m->SetWordWrap(true);
        m->SetVisible(false);
    }
    // Under the grids, above the buttons also in a window of a small screen.
    Meldung1.Move(2000, kRasterOben + kRasterHoehe + 50, 3375, 500);
    Meldung2.Move(8300, kRasterOben + kRasterHoehe + 50, 3375, 500);
    Statuszeile.SetBackColor(kHellgrau);
    Statuszeile.SetAlignment(ui::Align::Center);
    Statuszeile.SetBorderStyle(ui::Border::FixedSingle);
    for (ui::CommandButton* b : {&speichern, &speichern_unter, &Abbruch})
        b->SetFont({"Arial", 9.75, true});
    for (ui::FlexGrid* g : {&msflexNeuTexte, &msflexQuellTexte}) {
        g->SetCols(kErsteZeichenspalte + 16);
        g->SetFixedCols(kErsteZeichenspalte);
    }
    msflexNeuTexte.SetFocusRect(2);
    msflexNeuTexte.Move(120, kRasterOben, 6050, kRasterHoehe);
    msflexQuellTexte.Move(6500, kRasterOben, 5550, kRasterHoehe);
    Aktiviert = false;
}

void Textrasterfenster::OnLoad() {
    SetRedraw(false);
    // The share of the screen is divided by the scale factor: at a factor of 1.25 the window takes
    // 0.8 / 1.25 = 0.64 of the screen width. A third of the free height is left above it.
    const ui::Twips breite = Application().ScreenWidth() * 0.8 / p_.shell.SkalierungX;
    const ui::Twips hoehe = Application().ScreenHeight() * 0.92 / p_.shell.SkalierungY;
    Move((Application().ScreenWidth() - breite) / 2, (Application().ScreenHeight() - hoehe) / 3,
         breite, hoehe);
    FensterAnordnen();
    SetRedraw(true);
}

void Textrasterfenster::OnResize() { FensterAnordnen(); }

void Textrasterfenster::FensterAnordnen() {
    // A minimized window has no useful inner size, so the buttons keep their places until it is
    // restored.
    if (State() == ui::WindowState::Minimized) return;
    const ui::Twips breite = ScaleWidth();
    const ui::Twips hoehe = ScaleHeight();
    // Wide enough for "speichern unter" in the buttons' bold font.
    constexpr ui::Twips kKnopfB = 1800, kKnopfH = 500, kStatusH = 300;
    // The buttons stay below the message labels, which end at 8950. At an inner height of 10000
    // the share gives 8740, so the minimum of 9050 counts; at 12000 the share gives 10640.
    const ui::Twips oben = std::max<ui::Twips>((hoehe - kKnopfH - kStatusH) * 0.95,
                                               kRasterOben + kRasterHoehe + 650);
    speichern.Move((breite - kKnopfB) * 0.1, oben, kKnopfB, kKnopfH);
    speichern_unter.Move((breite - kKnopfB) * 0.4, oben, kKnopfB, kKnopfH);
    Abbruch.Move((breite - kKnopfB) * 0.9, oben, kKnopfB, kKnopfH);
    Statuszeile.Move(0, hoehe - kStatusH - 20, breite, kStatusH);
}

void Textrasterfenster::OnActivate() {
    // The request to skip an activation is used up once, and only after a first activation. The
    // first one loads the table even when the flag is set, and leaves the flag standing.
    if (Aktiviert && state::Gesetzt(p_.meldung.AktivierungUnterdruecken)) {
        p_.meldung.AktivierungUnterdruecken = state::kFalsch;
        return;
    }
    Aktiviert = true;
    a_.Umgebung().HilfeDateiSetzen(p_.sprache.HilfeSprachPfad + "SERVICEHELP.HLP");
    SetHelpContextID(kHilfekontext);
    a_.Umgebung().SpracheLaden();
    p_.beschriftungen.AnwendenAuf(*this);
    // Runs after the language captions, so what the derived window sets here wins.
    EigeneBeschriftung();
    SetRedraw(false);
    for (ui::FlexGrid* g : {&msflexNeuTexte, &msflexQuellTexte}) g->SetRedraw(false);
    Meldung1.SetVisible(false);
    Meldung2.SetVisible(false);
    // Only Abbruch is enabled before loading. TabelleLesen enables saving as its last step, so
    // each early return from it leaves saving disabled.
    Knoepfe(false);
    Abbruch.SetEnabled(true);
    TabelleLesen();
    for (ui::FlexGrid* g : {&msflexNeuTexte, &msflexQuellTexte}) {
        g->SetRedraw(true);
        ++Neuzeichnungen;
    }
    SetRedraw(true);
    StatusLeeren();
}

void Textrasterfenster::Knoepfe(bool an) {
    speichern.SetEnabled(an);
    speichern_unter.SetEnabled(an);
    Abbruch.SetEnabled(an);
}

void Textrasterfenster::StatusLeeren() {
    Statuszeile.SetCaption("");
    Statuszeile.SetBackColor(kHellgrau);
}

// Hides both grids even if just one table could not be loaded. Both callers come here before
// datei_ is set, which also blocks typing and saving.
void Textrasterfenster::Fehlt(ui::Label& meldung, Tabellenlage lage) {
    meldung.SetCaption(lage == Tabellenlage::ZuGross ? Text(6, 9) : Text(3, 9));
    meldung.SetVisible(true);
    msflexNeuTexte.SetVisible(false);
    msflexQuellTexte.SetVisible(false);
    Abbruch.SetEnabled(true);
}

// Reads the chosen table anew from its file, so edits not saved are replaced, and a name taken by
// "speichern unter" gives way to the path of Wahl().
void Textrasterfenster::TabelleLesen() {
    politik_.reset();
    datei_.clear();
    bearbeiteteZeile_ = 0;
    const std::optional<Tabellenwahl> wahl = Wahl();
    if (!wahl) {
        Fehlt(Meldung1, Tabellenlage::Fehlt);
        return;
    }
    politik_ = PolitikFuer(*wahl);
    const Tabellenform& form = politik_->Form();
    // Set as soon as there is a choice, so it also holds when the file then turns out to be
    // missing.
    p_.auswahl.ModellOrdner = ModellOrdnerVon(*wahl);
    // Blanks first, so nothing of a table loaded earlier reaches a save.
    InTabelle(form, {}, p_.displaytext.EditTabelle);
    InTabelle(form, {}, p_.displaytext.QuellTabelle);
    const std::string pfad = TabellenPfad(p_, *wahl);
    Editortabelle neu = EditortabelleLesen(a_.Env(), pfad);
    if (neu.lage != Tabellenlage::Da) {
        Fehlt(Meldung1, neu.lage);
        return;
    }
    // Must come before the grids are built: the record policy knows its row count only from this.
    politik_->Geladen(InTabelle(form, neu.inhalt, p_.displaytext.EditTabelle));
    const Editortabelle quelle =
        EditortabelleLesen(a_.Env(), TabellenPfad(p_, Referenz(p_, *wahl)));
    if (quelle.lage != Tabellenlage::Da) {
        Fehlt(Meldung2, quelle.lage);
        return;
    }
    // The record count of the reference is not used. Both grids get the rows of the edited table,
    // so equal row numbers show the same message.
    InTabelle(form, quelle.inhalt, p_.displaytext.QuellTabelle);
    inhalt_ = std::move(neu.inhalt);
    // Set only now that both tables are there, as this is what allows typing and saving.
    datei_ = pfad;
    const Rastermass mass = politik_->Mass();
    msflexNeuTexte.SetVisible(true);
    msflexQuellTexte.SetVisible(true);
    RasterAufbauen(msflexNeuTexte, mass.neuZeichen, mass.neuLinks, mass.neuBreite);
    RasterAufbauen(msflexQuellTexte, mass.quellZeichen, mass.quellLinks, mass.quellBreite);
    Fuellen(msflexNeuTexte, p_.displaytext.EditTabelle, true);
    Fuellen(msflexQuellTexte, p_.displaytext.QuellTabelle, false);
    Faerben(msflexQuellTexte, p_.displaytext.QuellTabelle);
    Faerben(msflexNeuTexte, p_.displaytext.EditTabelle);
    Knoepfe(true);
}

// Builds an empty grid for the current policy: sizes, headings, labels and the cursor in the first
// character cell. It needs politik_, and for record tables the count from Geladen.
void Textrasterfenster::RasterAufbauen(ui::FlexGrid& g, ui::Twips zeichenbreite, ui::Twips links,
                                       ui::Twips breite) {
    const Tabellenpolitik& pol = *politik_;
    const Rastermass mass = pol.Mass();
    const int zeilen = pol.Zeilen();
    const int letzte = kErsteZeichenspalte + pol.Zeichen() - 1;
    faerben_ = true;
    g.Clear();
    // Fixed rows must stay fewer than the rows. They go to 0 before the row count changes and back
    // to 1 only if there is a data row, since an empty table leaves just the heading.
    g.SetFixedRows(0);
    g.SetRows(zeilen + 1);
    if (zeilen > 0) g.SetFixedRows(1);
    // With 20 characters letzte is 21, which makes 22 columns, headed 1 to 20 from column 2 on.
    g.SetCols(letzte + 1);
    g.SetFixedCols(kErsteZeichenspalte);
    g.SetColWidth(0, mass.spalte0);
    g.SetColWidth(1, mass.spalte1);
    for (int c = kErsteZeichenspalte; c <= letzte; ++c) {
        g.SetColWidth(c, zeichenbreite);
        g.SetColAlignment(c, ui::grid_align::kCenterCenter);
        g.SetTextMatrix(0, c, " " + std::to_string(c - 1));
    }
    g.SetTextMatrix(0, 0, Text(1, 9));
    if (pol.Zeilennummer()) g.SetTextMatrix(0, 1, Text(2, 9));
    g.SetFillStyle(1);
    g.SetRow(0);
    g.SetCol(kErsteZeichenspalte);
    g.SetColSel(letzte);
    g.SetCellFontName("Arial");
    g.SetCellFontSize(6);
    for (int r = 1; r <= zeilen; ++r) {
        if (pol.ZeileVon(r) == 0) g.SetTextMatrix(r, 0, Meldungsname(pol.MeldungVon(r) + 1));
        if (pol.Zeilennummer()) g.SetTextMatrix(r, 1, " " + std::to_string(pol.ZeileVon(r) + 1));
    }
    g.Move(links, kRasterOben, breite, kRasterHoehe);
    if (zeilen > 0) {
        g.SetTopRow(1);
        g.SetRow(1);
        g.SetCol(kErsteZeichenspalte);
    }
    g.SetFillStyle(0);
    faerben_ = false;
}

// Copies the array, indexed by character, line and message, into the cells, then sets bold or blue
// over the whole block at once.
void Textrasterfenster::Fuellen(ui::FlexGrid& g, const state::Anzeigetabelle& t, bool neu) {
    const Tabellenpolitik& pol = *politik_;
    const int zeilen = pol.Zeilen();
    if (zeilen == 0) return;
    const int letzte = kErsteZeichenspalte + pol.Zeichen() - 1;
    for (int r = 1; r <= zeilen; ++r) {
        const auto m = static_cast<std::size_t>(pol.MeldungVon(r));
        const auto j = static_cast<std::size_t>(pol.ZeileVon(r));
        for (int k = 0; k < pol.Zeichen(); ++k) {
            const std::uint8_t b = t[static_cast<std::size_t>(k)][j][m];
            // A zero byte gives an empty cell and does not go through ZellText.
            g.SetTextMatrix(r, kErsteZeichenspalte + k, b == 0 ? std::string() : ZellText(b));
        }
    }
    faerben_ = true;
    g.SetFillStyle(1);
    g.SetRow(1);
    g.SetCol(kErsteZeichenspalte);
    g.SetRowSel(zeilen);
    g.SetColSel(letzte);
    if (neu) g.SetCellFontBold(true);
    else g.SetCellForeColor(kBlau);
    g.SetRow(1);
    g.SetFillStyle(0);
    faerben_ = false;
}

// Colours one row by its placeholders. The whole line is judged together, as the colour of a
// character can depend on its neighbours. The caller sets the fill style and faerben_ and restores
// the cursor.
void Textrasterfenster::RasterzeileFaerben(ui::FlexGrid& g, const state::Anzeigetabelle& t,
                                           int zeile) {
    const Tabellenpolitik& pol = *politik_;
    const auto m = static_cast<std::size_t>(pol.MeldungVon(zeile));
    const auto j = static_cast<std::size_t>(pol.ZeileVon(zeile));
    std::array<std::uint8_t, kZeilenZeichen> zeichen{};
    for (std::size_t k = 0; k < zeichen.size(); ++k) zeichen[k] = t[k][j][m];
    // The namespace is needed: the member ZeileFaerben(int) hides the free function of that name.
    const Zeilenfarben farben = displaytext::ZeileFaerben(zeichen);
    // Runs of one colour at once.
    int anfang = 0;
    // k runs one past the last character so that the final run is coloured too; the range test
    // comes first to keep farben[k] in bounds. If characters 0 and 1 share a colour and 2 differs,
    // k = 2 colours columns 2 to 3 and the next run starts at 2.
    for (int k = 1; k <= kZeilenZeichen; ++k) {
        if (k < kZeilenZeichen && farben[static_cast<std::size_t>(k)] ==
                                      farben[static_cast<std::size_t>(anfang)])
            continue;
        Bereich(g, zeile, kErsteZeichenspalte + anfang, kErsteZeichenspalte + k - 1,
                FarbeVon(farben[static_cast<std::size_t>(anfang)]));
        anfang = k;
    }
}

void Textrasterfenster::Faerben(ui::FlexGrid& g, const state::Anzeigetabelle& t) {
    const Tabellenpolitik& pol = *politik_;
    const int zeilen = pol.Zeilen();
    if (zeilen == 0) return;
    faerben_ = true;
    // Colouring moves the cursor, so its place is kept here and restored at the end.
    const int zeile = g.Row(), spalte = g.Col();
    g.SetFillStyle(1);
    if (pol.Platzhalter()) {
        for (int r = 1; r <= zeilen; ++r) RasterzeileFaerben(g, t, r);
    } else {
        g.SetRow(1);
        g.SetCol(kErsteZeichenspalte);
        g.SetRowSel(zeilen);
        g.SetColSel(kErsteZeichenspalte + pol.Zeichen() - 1);
        g.SetCellBackColor(kGelb);
    }
    g.SetFillStyle(0);
    g.SetRow(zeile);
    g.SetCol(spalte);
    faerben_ = false;
}

// Recolours one row of the edited grid after typing. Cursor, redraw state and faerben_ return to
// what they were, so it can be called in the middle of other work.
void Textrasterfenster::ZeileFaerben(int zeile) {
    ui::FlexGrid& g = msflexNeuTexte;
    const bool vorher = faerben_;
    faerben_ = true;
    const int r = g.Row(), c = g.Col();
    const bool neuZeichnen = g.Redraw();
    g.SetRedraw(false);
    g.SetFillStyle(1);
    RasterzeileFaerben(g, p_.displaytext.EditTabelle, zeile);
    g.SetFillStyle(0);
    g.SetRow(r);
    g.SetCol(c);
    g.SetRedraw(neuZeichnen);
    // Row 0 is the heading, so 0 means that no row waits to be recoloured.
    bearbeiteteZeile_ = 0;
    faerben_ = vorher;
}

// Puts one character into the array and the current cell, then moves the cursor. A key that the
// German map does not know changes nothing.
void Textrasterfenster::TasteGedrueckt(int taste, int umschalt) {
    if (!politik_ || datei_.empty() || politik_->Zeilen() == 0) return;
    ui::FlexGrid& g = msflexNeuTexte;
    StatusLeeren();
    const int vorher = g.Row();
    const int spalte = g.Col();
    const int k = spalte - kErsteZeichenspalte;
    if (vorher < 1 || k < 0 || k >= politik_->Zeichen()) return;
    const int letzte = kErsteZeichenspalte + politik_->Zeichen() - 1;
    // Backspace and Delete blank a cell unshifted only; shifted they change nothing.
    const bool loeschen =
        (taste == ui::vk::kBack || taste == ui::vk::kDelete) && umschalt == kOhneUmschalt;
    const std::optional<std::uint8_t> zeichen =
        loeschen ? std::optional<std::uint8_t>(' ') : ZeichenVonTaste(taste, umschalt);
    if (!zeichen) return;
    // While set, the cursor moves below do not make Zeilenwechsel recolour the row; this method
    // does it itself once the move is complete.
    tippen_ = true;
    bearbeiteteZeile_ = vorher;
    p_.displaytext.EditTabelle[static_cast<std::size_t>(k)]
                              [static_cast<std::size_t>(politik_->ZeileVon(vorher))]
                              [static_cast<std::size_t>(politik_->MeldungVon(vorher))] = *zeichen;
    // Both calls act on the current cell, so they must come before the cursor moves.
    g.SetText(ZellText(*zeichen));
    g.SetCellBackColor(kGelb);
    // Backspace steps left, or from the first character to the end of the row above; Delete stays.
    // Other keys step right: with 16 characters, column 17 of row 3 leads to column 2 of row 4. At
    // the first or last cell of the table the cursor stays.
    if (taste == ui::vk::kBack) {
        if (spalte > kErsteZeichenspalte) {
            g.SetCol(spalte - 1);
        } else if (vorher > 1) {
            g.SetRow(vorher - 1);
            g.SetCol(letzte);
        }
    } else if (taste != ui::vk::kDelete) {
        if (spalte < letzte) {
            g.SetCol(spalte + 1);
        } else if (vorher < politik_->Zeilen()) {
            g.SetRow(vorher + 1);
            g.SetCol(kErsteZeichenspalte);
        }
    }
    // If the cursor is still in the row, bearbeiteteZeile_ stays set and Zeilenwechsel recolours
    // the row when the user leaves it.
    if (g.Row() != vorher && politik_->Platzhalter()) ZeileFaerben(vorher);
    if (!politik_->Platzhalter()) bearbeiteteZeile_ = 0;
    tippen_ = false;
}

// Follows cursor moves in the edited grid: clears the status line, recolours a typed row that was
// left, and brings the reference to the same top row.
void Textrasterfenster::Zeilenwechsel() {
    if (faerben_) return;
    StatusLeeren();
    ui::FlexGrid& g = msflexNeuTexte;
    if (!tippen_ && politik_ && politik_->Platzhalter() && bearbeiteteZeile_ != 0 &&
        bearbeiteteZeile_ != g.Row()) {
        ZeileFaerben(bearbeiteteZeile_);
    }
    Gleichlauf(msflexNeuTexte, msflexQuellTexte);
}

void Textrasterfenster::Gleichlauf(ui::FlexGrid& von, ui::FlexGrid& nach) {
    // While the grids are being rebuilt their row counts can differ, so a top row that the other
    // grid lacks is not passed on. gleichlauf_ stops the other grid's scroll event from coming
    // back here.
    if (gleichlauf_ || von.TopRow() >= nach.Rows()) return;
    gleichlauf_ = true;
    nach.SetTopRow(von.TopRow());
    gleichlauf_ = false;
}

// Builds the file's bytes from the array and the last known content, then writes them. The result
// goes to the status line as well as to the caller.
bool Textrasterfenster::Schreiben(const std::string& pfad, bool genau) {
    const Bytes neu = AusTabelle(politik_->Form(), p_.displaytext.EditTabelle, inhalt_, genau);
    const auto ziel = platform::HostPath(a_.Env(), pfad);
    const std::optional<Tabellenwahl> wahl = Wahl();
    // The reference table is written only when it is the edited table itself.
    const bool fremdeReferenz =
        wahl && ziel == platform::HostPath(a_.Env(), TabellenPfad(p_, Referenz(p_, *wahl))) &&
        ziel != platform::HostPath(a_.Env(), datei_);
    if (fremdeReferenz || !TabelleSchreiben(a_.Env(), pfad, neu).ok()) {
        Statuszeile.SetCaption(Text(5, 9));
        Statuszeile.SetBackColor(kHellrot);
        return false;
    }
    // Taken over only after a successful write, so the next save starts from what the file holds.
    inhalt_ = neu;
    Statuszeile.SetCaption(Text(16, 10));
    return true;
}

void Textrasterfenster::speichern_Click() {
    if (!politik_ || datei_.empty()) return;
    StatusLeeren();
    // Disabled during the write and enabled again whether or not it worked, so the user can retry.
    Knoepfe(false);
    (void)Schreiben(datei_, false);
    Knoepfe(true);
}

void Textrasterfenster::speichern_unter_Click() {
    if (!politik_ || datei_.empty()) return;
    StatusLeeren();
    Knoepfe(false);
    // Emptied first, because with CancelError off a cancelled dialog raises no error and shows
    // only as an empty name.
    CommonDialog1.SetFileName("");
    CommonDialog1.SetFilter("");
    CommonDialog1.SetDefaultExt("");
    CommonDialog1.SetCancelError(false);
    CommonDialog1.SetInitDir(p_.pfade.LaufwerkPfad + p_.pfade.BasisOrdner);
    CommonDialog1.SetFlags(ui::dialog_flag::kOverwritePrompt | ui::dialog_flag::kHideReadOnly);
    CommonDialog1.ShowSave();
    const std::string name = CommonDialog1.FileName();
    // The new name counts only after the write worked; otherwise "speichern" goes on writing to
    // the former file.
    if (!name.empty() && Schreiben(name, true)) datei_ = name;
    Knoepfe(true);
}

void Textrasterfenster::Abbruch_Click() {
    // Set before Unload, which normally just hides the window through OnQueryUnload.
    p_.displaytext.EditorAbbruch = state::kWahr;
    (void)Unload(ui::UnloadMode::FormCode);
}

void Textrasterfenster::OnQueryUnload(bool& cancel, ui::UnloadMode /*mode*/) {
    // Makes the next activation load the table again, even if a request to skip it is pending.
    Aktiviert = false;
    if (!state::Gesetzt(p_.meldung.AlleFormsEntladen)) {
        // Closing is turned into hiding, so the window object lives on until AlleFormsEntladen is
        // set.
        cancel = true;
        Hide();
    }
}

}  // namespace displaytext
