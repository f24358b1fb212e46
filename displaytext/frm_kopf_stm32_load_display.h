#pragma once
// M_KopfSTM32_LoadDisplay: loads into an STM32 head the display-text tables of one language or
// all 18 ("texte_2_16", 128 blocks, for the ZW Mediumrange models; "texte", 32 blocks, for the
// graphic-display models; each language closed by an end block) and, on the graphic-display
// models, one kind of graphic file, found in its folder by pattern; a 16x16 pair whose second
// icon is missing goes out with zeros in its place.
#include <optional>
#include <string>

#include "displaytext/loader_frame.h"
#include "platform/host_env.h"

namespace displaytext {

class M_KopfSTM32_LoadDisplay final : public Ladefenster {
public:
    M_KopfSTM32_LoadDisplay(ui::App& app, shell::Anwendung& anwendung);

    ui::Frame FrameSelect{*this, "FrameSelect"};
    ui::OptionButton SelectUniText{*this, "SelectUniText", &FrameSelect};
    ui::OptionButton SelectLanguageText{*this, "SelectLanguageText", &FrameSelect};
    ui::OptionButton SelectVollbild{*this, "SelectVollbild", &FrameSelect};
    ui::OptionButton SelectIcon16{*this, "SelectIcon16", &FrameSelect};
    ui::OptionButton SelectIcon32{*this, "SelectIcon32", &FrameSelect};
    ui::OptionButton SelectIcon48{*this, "SelectIcon48", &FrameSelect};
    ui::OptionButton SelectIcon64{*this, "SelectIcon64", &FrameSelect};

    // The chosen type has a graphic display (150/151, 160, 170/171).
    bool GrafikModell = false;

    void Option_Click();

protected:
    void Design() override;
    int ModelleFuellen() override;
    void Maschinentyp_Click() override;
    void Lauf() override;
    std::string Tabellenpfad(int sprachindex) const override;
    void WeitereAnordnen(ui::Twips breite, ui::Twips hoehe) override;
    void VorAuswahl() override;

private:
    int basis_ = 0;  // type of the model list's first entry
};

// The first file of `ordner` (a program path) whose name matches stem + "*" + extension, letters
// compared without case; of several, the first by name compared without case.
std::optional<std::string> ErsteDateiNachMuster(const platform::HostEnv& env,
                                                 const std::string& ordner,
                                                 const std::string& stamm,
                                                 const std::string& endung);

}  // namespace displaytext
