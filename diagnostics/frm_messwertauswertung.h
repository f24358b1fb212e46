#pragma once
// The evaluation window "Auswertung Messwertaufzeichnung": reads one measured-value record file
// back into up to three channels (Auswertekanaele) and shows each as a table page of 500 records
// with its statistics, pages through them with the channel's scroll bar and applies a selection
// typed into the statistics table's last two rows ("go").
//
// Its first activation after loading switches recording off and clears MesswertDateiOffen, so a
// recording tester closes its file at its next line or wrap; no other file of the tool (a bus
// monitor's archive) is touched. Then it lays itself out and, once shown, runs the read. A
// cancelled choice or a file that cannot be opened changes nothing. Later activations only clear
// the shell's re-activation flag. Closing the window closes its record file.
#include <cstdint>

#include "diagnostics/evaluation_channels.h"
#include "ui/controls.h"

namespace shell {
class Anwendung;
}

namespace tester {
struct Messwertaufzeichnung;
}

namespace diagnostics {

class frmMesswertauswertung final : public ui::Form {
public:
    frmMesswertauswertung(ui::App& app, shell::Anwendung& anwendung);

    ui::ControlArray<ui::Frame> FrameMw{*this, "FrameMw"};
    ui::ControlArray<ui::Label> LabelMw{*this, "LabelMw"};
    ui::ControlArray<ui::Label> Labelcol{*this, "Labelcol"};
    ui::ControlArray<ui::FlexGrid> MwTabelle{*this, "MwTabelle"};
    ui::ControlArray<ui::FlexGrid> AuswerteTabelle{*this, "AuswerteTabelle"};
    ui::ControlArray<ui::CommandButton> Adressauswahl{*this, "Adressauswahl"};
    ui::ControlArray<ui::VScrollBar> ScrollTab{*this, "ScrollTab"};
    ui::ControlArray<ui::CheckBox> AuswahlDiagramm{*this, "AuswahlDiagramm"};
    ui::CommandButton CommandReadTab{*this, "CommandReadTab"};
    ui::CommandButton CommandDiag{*this, "CommandDiag"};
    ui::CommandButton CommandTab{*this, "CommandTab"};
    ui::CommonDialog CommonDialog1{*this, "CommonDialog1"};

    void CommandReadTab_Click();
    void ScrollTab_Change(int kanal);
    void AuswerteTabelle_Click(int kanal);
    void AuswerteTabelle_KeyPress(int kanal, int& taste);
    void Adressauswahl_Click(int kanal);

    const Auswertekanaele& Kanaele() const { return kanaele_; }

protected:
    void Design() override;
    void OnActivate() override;
    void OnUnload(bool& cancel) override;

private:
    void Auslegen();
    void KanalZeigen(int kanal, bool sichtbar);
    void SeiteZeigen(int kanal);
    void StatistikSchreiben(int kanal);
    void AuswahlPruefen(int kanal);

    shell::Anwendung& a_;
    tester::Messwertaufzeichnung& aufzeichnung_;
    Auswertekanaele kanaele_;
    std::int64_t scrollWert_[kKanaele] = {};
    bool aktiviert_ = false;
    bool auswahlAngewandt_ = false;
    bool seitenGesperrt_ = false;  // the code sets the scroll bars: no page move
};

}  // namespace diagnostics
