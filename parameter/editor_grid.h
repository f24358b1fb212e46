#pragma once
// What every parameter editor's table shares: the eleven columns with their widths and heads,
// the type and access words, the six buttons' layout, the keys that build an entry, the window
// height that follows the visible rows, and a cursor move the row-change handler ignores.
#include <array>
#include <functional>
#include <string>

#include "parameter/edit_state.h"
#include "ui/controls.h"

namespace parameter {

inline constexpr int kSpalten = 11;
inline constexpr std::array<ui::Twips, kSpalten> kSpaltenbreite{600, 2100, 700,  8150, 600, 700,
                                                                700, 650,  1300, 700,  1250};
inline constexpr ui::Twips kBeschreibungF12 = 4900;  // column 3 in the F12 view
inline constexpr ui::Twips kTabellenhoehe = 8250;    // the grid with 33 rows
// The editors' grids scroll up and down only: their columns are laid out to the grid's width.
inline constexpr int kNurSenkrechteLeiste = 2;

// Columns shown in the F12 view only.
bool NurF12(int spalte);
// "uchar", "char", "uint", "int" for 1..4, and with `mit32` "uint32", "int32" for 5 and 6;
// nullptr for any other type.
const char* Typwort(int typ, bool mit32 = false);
// "R/W", "R/S", "RO" for 1..3, else "".
const char* Zugriffswort(int zugriff);

// The heads of the eleven columns and their widths for the view; `kopf(c)` gives a head text.
void SpaltenkopfSetzen(ui::FlexGrid& tabelle, bool f12,
                       const std::function<std::string(int)>& kopf);

// The six buttons and the status line at the bottom of an editor of inner size breite x hoehe.
struct Editorknoepfe {
    ui::CommandButton& ReadMaschine;
    ui::CommandButton& ReadDatei;
    ui::CommandButton& ReadStandard;
    ui::CommandButton& WriteMaschine;
    ui::CommandButton& WriteDatei;
    ui::CommandButton& Abbruch;
};
void EditorAnordnen(ui::Twips breite, ui::Twips hoehe, ui::Label& status, ui::Label& info,
                    const Editorknoepfe& k);

// Shrinks grid and window when fewer than 33 rows are visible (nothing while minimized); with
// more the grid is 33 rows high plus `rand`. The window's height is 92 % of the screen less the
// missing rows, divided by `skalierungY`, centred vertically.
void HoeheNachZeilen(ui::Form& fenster, ui::FlexGrid& tabelle, int sichtbare, ui::Twips zeilenHoehe,
                     ui::Twips rand, double skalierungY);

// The value cell of grid row `zeile`, with the grid's cursor on it: light green when the row
// may be edited, else light red; centred, 10 point, bold. A row without a parameter is hidden
// (height 0) outside supervisor mode; true when the row is shown.
bool WertzelleGestalten(ui::FlexGrid& tabelle, int zeile, bool gruen, bool inhalt, bool supervisor);

// A key of an entry without Shift on the entry text: digits, "." for comma and period,
// Backspace and Delete take the last character, Escape empties; other keys change nothing.
void TasteAnwenden(int taste, std::string& text);
inline constexpr bool Minustaste(int taste) { return taste == 189 || taste == 109; }
inline constexpr int kTasteEnter = 13;
inline constexpr int kTasteF12 = 123;

// Moves the grid's cursor without the row-change handler taking it as a person's move.
class Cursor {
public:
    Cursor(ui::FlexGrid& t, Editierzustand& e) : t_(t), e_(e), vorher_(e.TabelleNeuAufbau) {
        e_.TabelleNeuAufbau = state::kWahr;
    }
    ~Cursor() { e_.TabelleNeuAufbau = vorher_; }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    void Setzen(int zeile) {
        if (zeile >= 1 && zeile < t_.Rows()) t_.SetRow(zeile);
        t_.SetCol(10);
    }

private:
    ui::FlexGrid& t_;
    Editierzustand& e_;
    state::VbBool vorher_;
};

}  // namespace parameter
