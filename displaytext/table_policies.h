#pragma once
// The two table policies of the editors' grid window: how grid rows map to the table, how the
// grids look, where the cursor goes after a key, and whether rows are coloured by placeholders.
//
// Zeilenpolitik: the Standardkopf, Textdisplay and Grafikdisplay tables, one row per display
// line (one or two per message), placeholders coloured, a left row coloured again.
// Satzpolitik: the Dravlon tables, one row per record up to the first empty one, every cell
// yellow, no recolouring.
#include <memory>

#include "displaytext/table_files.h"
#include "displaytext/table_kinds.h"
#include "ui/types.h"

namespace displaytext {

// Where the grids stand and how wide their columns are (twips).
struct Rastermass {
    ui::Twips spalte0;      // the message label
    ui::Twips spalte1;      // the line number; 0 hides it
    ui::Twips neuZeichen;   // a character column of the edited grid
    ui::Twips quellZeichen; // a character column of the reference grid
    ui::Twips neuLinks, neuBreite, quellLinks, quellBreite;
};
inline constexpr ui::Twips kRasterOben = 400;
inline constexpr ui::Twips kRasterHoehe = 8000;

class Tabellenpolitik {
public:
    explicit Tabellenpolitik(Tabellenart art) : form_(FormVon(art)) {}
    virtual ~Tabellenpolitik() = default;

    const Tabellenform& Form() const { return form_; }
    int ZeilenProMeldung() const { return form_.zeilenProMeldung; }
    int Zeichen() const { return form_.zeichen; }
    // Called after the edited table was read.
    void Geladen(const Satzzaehlung& z) { zaehlung_ = z; }
    const Satzzaehlung& Zaehlung() const { return zaehlung_; }

    // Grid rows without the header row.
    virtual int Zeilen() const = 0;
    // The message of a grid row (1-based) and its line.
    int MeldungVon(int zeile) const { return (zeile - 1) / ZeilenProMeldung(); }
    int ZeileVon(int zeile) const { return (zeile - 1) % ZeilenProMeldung(); }
    // Colours by placeholders, and colours a row again once the cursor leaves it.
    virtual bool Platzhalter() const = 0;
    // Shows the line number in column 1.
    virtual bool Zeilennummer() const = 0;
    virtual Rastermass Mass() const = 0;

protected:
    const Tabellenform& form_;
    Satzzaehlung zaehlung_;
};

std::unique_ptr<Tabellenpolitik> ZeilenpolitikFuer(Tabellenart art);
std::unique_ptr<Tabellenpolitik> SatzpolitikFuer(Tabellenart art);

}  // namespace displaytext
