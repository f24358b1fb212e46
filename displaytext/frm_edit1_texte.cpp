/*
 * Ties the shared grid window to the standard tables: the stored type entry and language select
 * the table, and that table's kind selects the lines policy.
 */
#include "displaytext/frm_edit1_texte.h"

#include "displaytext/frm_edit_texte.h"
#include "state/programm.h"

namespace displaytext {

frmEdit1Texte::frmEdit1Texte(ui::App& app, shell::Anwendung& anwendung)
    : Textrasterfenster(app, anwendung, "frmEdit1Texte") {}

std::optional<Tabellenwahl> frmEdit1Texte::Wahl() const {
    return StandardWahl(p_.auswahl.MaschinenTypAuswahl, p_.displaytext.SprachAuswahl1);
}

std::unique_ptr<Tabellenpolitik> frmEdit1Texte::PolitikFuer(const Tabellenwahl& wahl) const {
    return ZeilenpolitikFuer(wahl.art);
}

}  // namespace displaytext
