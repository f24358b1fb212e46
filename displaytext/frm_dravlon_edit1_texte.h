#pragma once
// DravlonEdit1Texte: the grid window of the Dravlon display-text editor (model entry 0..5 of
// DravlonEditTexte, group A position SprachAuswahl1 or group B position SprachAuswahl2), on
// the records policy. Its captions are fixed; the language file sets none of them.
#include "displaytext/text_grid_window.h"

namespace displaytext {

class DravlonEdit1Texte final : public Textrasterfenster {
public:
    DravlonEdit1Texte(ui::App& app, shell::Anwendung& anwendung);

private:
    void Design() override;
    std::optional<Tabellenwahl> Wahl() const override;
    std::unique_ptr<Tabellenpolitik> PolitikFuer(const Tabellenwahl& wahl) const override;
};

}  // namespace displaytext
