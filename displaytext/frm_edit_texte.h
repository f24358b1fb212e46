#pragma once
// frmEditTexte: the start window of the display-text editor: machine type and display language;
// ok shows frmEdit1Texte modal, the last type entry opens the Dravlon editor's start window.
// Preselection (offline test mode or channel open): types 0..3 entries 0..3, 100..115 entry 4,
// 150/151 entry 5, 160 entry 6, 170/171 entry 7; other types select nothing.
#include <optional>

#include "displaytext/editor_start_window.h"
#include "displaytext/table_paths.h"

namespace displaytext {

inline constexpr int kDravlonEintrag = 8;

// The table of a type entry 0..7 and a Sprachindex; nothing for entry 8 or an unset choice.
std::optional<Tabellenwahl> StandardWahl(int eintrag, int sprachindex);
// The entry a connected machine type preselects, -1 none.
int VorwahlFuerTyp(int maschinentyp);

class frmEditTexte final : public Editorstartfenster {
public:
    frmEditTexte(ui::App& app, shell::Anwendung& anwendung);

    void Maschinentyp_Click() override;
    void Sprache_Click() override;
    void ok_Click() override;

private:
    void Design() override;
    void AuswahlVorbereiten() override;
    ui::Twips ListenLinks(ui::Twips breite) const override;
    ui::Twips BildAbstand() const override { return 100; }
    double Breitenanteil() const override { return 0.6; }
    void OkFreigeben();
};

}  // namespace displaytext
