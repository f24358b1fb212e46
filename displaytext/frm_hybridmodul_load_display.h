#pragma once
// M_Hybridmodul_LoadDisplay: loads into the hybrid module's graphic display either display-text
// tables (one language or all 18, 32 blocks each, no end block; always an indexed head) or one
// kind of graphic file (uni-text, pictures, 16x16 or 32x32 icons) by exact name from the display
// folder; a 16x16 pair whose second icon is missing is not sent.
#include "displaytext/loader_frame.h"

namespace displaytext {

class M_Hybridmodul_LoadDisplay final : public Ladefenster {
public:
    M_Hybridmodul_LoadDisplay(ui::App& app, shell::Anwendung& anwendung);

    ui::Frame FrameSelect{*this, "FrameSelect"};
    ui::OptionButton SelectUniText{*this, "SelectUniText", &FrameSelect};
    ui::OptionButton SelectLanguageText{*this, "SelectLanguageText", &FrameSelect};
    ui::OptionButton SelectVollbild{*this, "SelectVollbild", &FrameSelect};
    ui::OptionButton SelectIcon16{*this, "SelectIcon16", &FrameSelect};
    ui::OptionButton SelectIcon32{*this, "SelectIcon32", &FrameSelect};

    void Option_Click();

protected:
    void Design() override;
    int ModelleFuellen() override;
    void Maschinentyp_Click() override;
    void Lauf() override;
    std::string Tabellenpfad(int sprachindex) const override;
    void WeitereAnordnen(ui::Twips breite, ui::Twips hoehe) override;
    void VorAuswahl() override;
};

}  // namespace displaytext
