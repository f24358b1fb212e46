#pragma once
// DravlonEditTexte: the start window of the Dravlon display-text editor: model, language group
// and language; ok shows DravlonEdit1Texte modal. A connected type 30..35 (offline test mode or
// channel open) preselects its model; any other selects nothing.
#include <optional>

#include "displaytext/editor_start_window.h"
#include "displaytext/table_paths.h"

namespace displaytext {

// The table of a model entry 0..5 and the two language choices (at most one not -1).
std::optional<Tabellenwahl> DravlonWahl(int modell, int gruppeA, int gruppeB);

class DravlonEditTexte final : public Editorstartfenster {
public:
    DravlonEditTexte(ui::App& app, shell::Anwendung& anwendung);

    ui::Frame FrameSprachgruppe{*this, "FrameSprachgruppe"};
    ui::OptionButton Sprachgruppe_A{*this, "Sprachgruppe_A", &FrameSprachgruppe};
    ui::OptionButton Sprachgruppe_B{*this, "Sprachgruppe_B", &FrameSprachgruppe};

    void Maschinentyp_Click() override;
    void Sprache_Click() override;
    void ok_Click() override;
    void Sprachgruppe_Click(Sprachgruppe gruppe);

private:
    void Design() override;
    void AuswahlVorbereiten() override;
    ui::Twips ListenLinks(ui::Twips breite) const override { return breite / 3; }
    ui::Twips BildAbstand() const override { return 400; }
    double Breitenanteil() const override { return 0.7; }
    void WeitereAnordnen(ui::Twips breite, ui::Twips hoehe) override;
    void OkFreigeben();

    Sprachgruppe gruppe_ = Sprachgruppe::A;
};

}  // namespace displaytext
