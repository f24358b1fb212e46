/*
 * Gives the parameter editors one common look for their table, buttons and window. The functions
 * keep no state of their own: each works on the controls or the text passed in, so an editor can
 * call them again whenever the view or the size changes. Heads and column widths depend on the F12
 * view, while the window height depends on how many rows ended up visible, so the value cells have
 * to be styled and counted before the height is set.
 */
#include "parameter/editor_grid.h"

#include <algorithm>

namespace parameter {

bool NurF12(int spalte) { return spalte == 2 || spalte == 4 || spalte == 7 || spalte == 8; }

// Types 5 and 6 without mit32 give nullptr just like an unknown type, so test the result before
// making a string of it.
const char* Typwort(int typ, bool mit32) {
    switch (typ) {
        case 1: return "uchar";
        case 2: return "char";
        case 3: return "uint";
        case 4: return "int";
        case 5: return mit32 ? "uint32" : nullptr;
        case 6: return mit32 ? "int32" : nullptr;
        default: return nullptr;
    }
}

const char* Zugriffswort(int zugriff) {
    switch (zugriff) {
        case 1: return "R/W";
        case 2: return "R/S";
        case 3: return "RO";
        default: return "";
    }
}

void SpaltenkopfSetzen(ui::FlexGrid& tabelle, bool f12,
                       const std::function<std::string(int)>& kopf) {
    for (int c = 0; c < kSpalten; ++c) {
        tabelle.SetFixedAlignment(c, ui::grid_align::kCenterCenter);
        // The view change keeps the total width: columns 2, 4, 7 and 8 need 700 + 600 + 650 + 1300
        // = 3250, exactly what column 3 gives up going from 8150 to 4900. A new width in one place
        // has to be balanced in the other.
        if (f12 || !NurF12(c)) {
            tabelle.SetColWidth(
                c, c == 3 && f12 ? kBeschreibungF12 : kSpaltenbreite[static_cast<std::size_t>(c)]);
            tabelle.SetTextMatrix(0, c, kopf(30 + c));
        } else {
            tabelle.SetColWidth(c, 0);
            tabelle.SetTextMatrix(0, c, "");
        }
    }
}

void EditorAnordnen(ui::Twips breite, ui::Twips hoehe, ui::Label& status, ui::Label& info,
                    const Editorknoepfe& k) {
    constexpr ui::Twips kStatusHoehe = 300;
    status.Move(0, hoehe - kStatusHoehe - 20, breite * 0.7, kStatusHoehe);
    info.Move(breite * 0.7, hoehe - kStatusHoehe - 20, breite * 0.3, kStatusHoehe);
    info.SetCaption("");
    info.SetBackColor(ui::Rgb(192, 192, 192));
    constexpr ui::Twips kKnopfBreite = 1800, kKnopfHoehe = 750;
    const ui::Twips oben = (hoehe - kKnopfHoehe - kStatusHoehe) * 0.98;
    const ui::Twips frei = breite - kKnopfBreite;
    // Each share applies to the width left over beside one button, so even 0.99 keeps the last
    // button inside the window.
    const std::pair<ui::CommandButton*, double> knoepfe[] = {
        {&k.ReadMaschine, 0.01},  {&k.ReadDatei, 0.16},  {&k.ReadStandard, 0.31},
        {&k.WriteMaschine, 0.46}, {&k.WriteDatei, 0.61}, {&k.Abbruch, 0.99}};
    for (const auto& [knopf, anteil] : knoepfe)
        knopf->Move(frei * anteil, oben, kKnopfBreite, kKnopfHoehe);
}

void HoeheNachZeilen(ui::Form& fenster, ui::FlexGrid& tabelle, int sichtbare, ui::Twips zeilenHoehe,
                     ui::Twips rand, double skalierungY) {
    if (fenster.State() == ui::WindowState::Minimized) return;
    // Example: 20 visible rows leave 13 missing; at a row height of 250 the grid shrinks by 3250,
    // from 8250 to 5000.
    const int fehlend = 33 - std::min(sichtbare, 33);
    const ui::Twips weniger = static_cast<ui::Twips>(fehlend) * zeilenHoehe;
    if (fehlend == 0)
        tabelle.SetHeight(zeilenHoehe * 33 + rand);
    else
        tabelle.SetHeight(kTabellenhoehe - weniger);
    // A maximized window keeps its size and place; only its grid has been adapted by now.
    if (fenster.State() != ui::WindowState::Normal) return;
    const ui::App& app = fenster.Application();
    const ui::Twips hoehe = (app.ScreenHeight() * 0.92 - weniger) / skalierungY;
    fenster.Move(fenster.Left(), (app.ScreenHeight() - hoehe) / 2, fenster.Width(), hoehe);
}

bool WertzelleGestalten(ui::FlexGrid& tabelle, int zeile, bool gruen, bool inhalt,
                        bool supervisor) {
    // Cell formatting acts on the current cell, so the cursor has to be moved here first, and it
    // stays on this row afterwards.
    tabelle.SetRow(zeile);
    tabelle.SetCol(10);
    tabelle.SetCellBackColor(gruen ? ui::Rgb(128, 255, 128) : ui::Rgb(255, 144, 128));
    const bool sichtbar = inhalt || supervisor;
    tabelle.SetRowHeight(zeile, sichtbar ? -1 : 0);
    tabelle.SetCellAlignment(ui::grid_align::kCenterCenter);
    tabelle.SetCellFontSize(10);
    tabelle.SetCellFontBold(true);
    return sichtbar;
}

void TasteAnwenden(int taste, std::string& text) {
    constexpr int kRueck = 8, kEscape = 27, kEntf = 46, kKomma = 188, kPunkt = 190;
    if (taste >= '0' && taste <= '9') {
        text += static_cast<char>(taste);
    } else if (taste == kKomma || taste == kPunkt) {
        text += '.';
    } else if (taste == kRueck || taste == kEntf) {
        // pop_back on an empty string is undefined behaviour, hence the test.
        if (!text.empty()) text.pop_back();
    } else if (taste == kEscape) {
        text.clear();
    }
}

}  // namespace parameter
