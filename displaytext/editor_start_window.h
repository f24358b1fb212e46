#pragma once
// Editorstartfenster: what the editors' two start windows (frmEditTexte, DravlonEditTexte)
// share: the type and language lists with their labels, the flag, the machine picture and
// logo, ok and Abbruch, the activation that resets the choices, and closing, which hides the
// window. The family window fills the lists and shows its grid window.
#include <string>

#include "ui/controls.h"

namespace state {
struct Programm;
}

namespace shell {
class Anwendung;
}

namespace displaytext {

class Editorstartfenster : public ui::Form {
public:
    ui::Label LabelMaschinentyp{*this, "LabelMaschinentyp"};
    ui::Label LabelSprache{*this, "LabelSprache"};
    ui::ComboBox ListeMaschinentyp{*this, "ListeMaschinentyp"};
    ui::ComboBox ListeSprache{*this, "ListeSprache"};
    ui::Image ImageFlagge{*this, "ImageFlagge"};
    ui::PictureBox DisplayMaschine{*this, "DisplayMaschine"};
    ui::PictureBox DisplayLogo{*this, "DisplayLogo"};
    ui::ControlArray<ui::PictureBox> PictureMaschine{*this, "PictureMaschine"};
    ui::ControlArray<ui::PictureBox> PictureLogo{*this, "PictureLogo"};
    ui::CommandButton ok{*this, "ok"};
    ui::CommandButton Abbruch{*this, "Abbruch"};

    void Abbruch_Click();
    bool Aktiviert = false;

protected:
    static constexpr ui::Twips kListenBreite = 4500;

    Editorstartfenster(ui::App& app, shell::Anwendung& anwendung, const char* name);

    virtual void Maschinentyp_Click() = 0;
    virtual void Sprache_Click() = 0;
    virtual void ok_Click() = 0;
    // Lists, choices and preselection of the family.
    virtual void AuswahlVorbereiten() = 0;
    // The lists' left edge in an inner width.
    virtual ui::Twips ListenLinks(ui::Twips breite) const = 0;
    virtual ui::Twips BildAbstand() const = 0;
    virtual double Breitenanteil() const = 0;
    virtual void WeitereAnordnen(ui::Twips /*breite*/, ui::Twips /*hoehe*/) {}

    void Design() override;
    void OnActivate() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

    void FensterAnordnen();
    // ok, flag and picture as every activation starts; the channel closed clears the picture.
    void Grundzustand();
    // A machine is there to preselect: the offline test mode, or the channel open.
    bool MaschineDa() const;
    void MaschineZeigen(const std::string& bild);
    void FlaggeZeigen(int sprachindex);

    shell::Anwendung& a_;
    state::Programm& p_;
};

}  // namespace displaytext
