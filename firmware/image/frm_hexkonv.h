#pragma once
// The Intel-HEX converter: up to five Intel-HEX builds of one target kind, each turned into its
// download image beside its source. The kind comes from the menu entry that showed the window
// (the converter flags); an entry of another kind that shows the open window closes its list
// and lays it out for the new kind, as its Load does.
#include <string>
#include <vector>

#include "firmware/image/firmware_image.h"
#include "firmware/source_selection.h"
#include "ui/controls.h"

namespace shell {
class Anwendung;
}

namespace firmware {

class frmHexkonv final : public ui::Form {
public:
    frmHexkonv(ui::App& app, shell::Anwendung& anwendung);

    ui::Label Label1{*this, "Label1"};
    ui::CommandButton Command1{*this, "Command1"};
    ui::CommandButton Command2{*this, "Command2"};
    ui::CommandButton Command3{*this, "Command3"};
    ui::CommandButton Command5{*this, "Command5"};
    ui::FlexGrid MSFlexGrid1{*this, "MSFlexGrid1"};
    ui::CommonDialog CommonDialog1{*this, "CommonDialog1"};
    ui::Frame FrameKonvtyp{*this, "FrameKonvtyp"};
    ui::ControlArray<ui::OptionButton> KonvTyp{*this, "KonvTyp", &FrameKonvtyp};

    // The source files of the current run.
    int KonvDateiAnzahl = 0;
    std::vector<std::string> KonvDateiName;
    std::vector<std::string> KonvBasisName;
    bool FensterAktiviert = false;

    void KonverterLaden();
    void KonverterFensterInit();
    void QuelldateienOeffnen();
    void KonvertiereKopfCpuPic();
    void KonvertiereServicemodulCan();
    void KonvertiereCleanmodul();
    void KonvertiereZapi();
    void KonvertiereKopfCpuStm32();
    void QuelldateienSchliessen();
    void KonverterBeenden();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click() { QuelldateienSchliessen(); }
    void Command5_Click() { KonverterBeenden(); }

    // The window is reached by a menu entry: a loaded window laid out for another kind closes
    // its list and is laid out again.
    void MenueAufruf();

    static constexpr int kDateizeilen = 5;

protected:
    void Design() override;
    void OnLoad() override { KonverterLaden(); }
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    enum class Art { Keine, KopfCpuPic, KopfCpuStm32, Cleanmodul, Servicemodul, Zapi };
    Art AktuelleArt() const;
    void Konvertieren(Abbildart art, Stm32Option option);
    void ZeilenLeeren(int bis);

    shell::Anwendung& a_;
    Art eingerichtet_ = Art::Keine;
    Quellauswahl quellen_;
};

}  // namespace firmware
