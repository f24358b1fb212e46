#pragma once
// frmLoadTexte: loads display-text tables into the standard head (types 0..3). The head's
// software version sorts it: a two-slot head takes up to two languages, one per slot, through two
// lists; an indexed head takes one language or all 18, with the restore box.
#include "displaytext/loader_frame.h"

namespace displaytext {

class frmLoadTexte final : public Ladefenster {
public:
    frmLoadTexte(ui::App& app, shell::Anwendung& anwendung);

    ui::Label LabelSprache2{*this, "LabelSprache2"};
    ui::ComboBox Sprache2{*this, "Sprache2"};
    ui::Image ImageFlagge2{*this, "ImageFlagge2"};

    void Sprache2_Click();

protected:
    void Design() override;
    int ModelleFuellen() override;
    void Maschinentyp_Click() override;
    bool AlleSprachenEintrag() const override { return !ZweiSlots(); }
    void WeitereListenFuellen() override;
    void Lauf() override;
    std::string Tabellenpfad(int sprachindex) const override;
    std::uint8_t Textkommando() const override;
    ui::ComboBox* ZweiteListe() override { return ZweiSlots() ? &Sprache2 : nullptr; }
    bool ZweiSlots() const override;
    void WeitereAnordnen(ui::Twips breite, ui::Twips hoehe) override;
};

}  // namespace displaytext
