/*
 * Supplies the shared text grid window with the Dravlon case: the table is worked out from the
 * stored model and the two group positions, and the records policy follows from that table's kind.
 */
#include "displaytext/frm_dravlon_edit1_texte.h"

#include "displaytext/frm_dravlon_edit_texte.h"
#include "state/programm.h"

namespace displaytext {

DravlonEdit1Texte::DravlonEdit1Texte(ui::App& app, shell::Anwendung& anwendung)
    : Textrasterfenster(app, anwendung, "DravlonEdit1Texte") {}

void DravlonEdit1Texte::Design() {
    Textrasterfenster::Design();
    SetCaption("Display-Texte für Q-Kompakt Steuerung T13/T17/T21 editieren");
}

// Reads the shared choices on each call and is empty unless exactly one group position is set.
std::optional<Tabellenwahl> DravlonEdit1Texte::Wahl() const {
    return DravlonWahl(p_.auswahl.MaschinenTypAuswahl, p_.displaytext.SprachAuswahl1,
                       p_.displaytext.SprachAuswahl2);
}

std::unique_ptr<Tabellenpolitik> DravlonEdit1Texte::PolitikFuer(const Tabellenwahl& wahl) const {
    return SatzpolitikFuer(wahl.art);
}

}  // namespace displaytext
