#pragma once
// frmEdit1Texte: the grid window of the display-text editor for the Standardkopf, Textdisplay
// and Grafikdisplay tables (type entries 0..7 of frmEditTexte, language SprachAuswahl1), on the
// lines-with-placeholders policy.
#include "displaytext/text_grid_window.h"

namespace displaytext {

class frmEdit1Texte final : public Textrasterfenster {
public:
    frmEdit1Texte(ui::App& app, shell::Anwendung& anwendung);

private:
    std::optional<Tabellenwahl> Wahl() const override;
    std::unique_ptr<Tabellenpolitik> PolitikFuer(const Tabellenwahl& wahl) const override;
};

}  // namespace displaytext
