#pragma once
// The evaluation window "Auswertung Messwertaufzeichnung": reads one measured-value record file
// back into up to three channels (Auswertekanaele) and shows each as a table page of 500 records
// with its statistics, pages through them with the channel's scroll bar and applies a selection
// typed into the statistics table's last two rows ("go").
//
// The diagram view (CommandDiag, back with CommandTab) draws the ticked channels' table pages
// (diagnostics/evaluation_diagram.h) with a legend per channel; ScrollDiag moves the view page by
// page and the channels' table pages with it, or with zoom ("x10") through 50-row windows of a
// page. The pointer readout follows MouseMove over the diagram; a row past the page's last table
// row reads as an empty row. Printing (CommandDrucken) prints the whole window with its caption,
// the page number in it, one print request per page through Druckform; the clipboard is never
// used.
//
// Its first activation after loading switches recording off and clears MesswertDateiOffen, so a
// recording tester closes its file at its next line or wrap; no other file of the tool (a bus
// monitor's archive) is touched. Then it lays itself out and, once shown, runs the read. A
// cancelled choice or a file that cannot be opened changes nothing. Later activations only clear
// the shell's re-activation flag. Closing the window closes its record file.
#include <cstdint>
#include <string>

#include "diagnostics/evaluation_channels.h"
#include "diagnostics/evaluation_diagram.h"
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

    // The diagram view.
    ui::PictureBox Diagramm{*this, "Diagramm"};
    ui::PictureBox Y_Skala{*this, "Y_Skala"};
    ui::Label Y_Max{*this, "Y_Max"};
    ui::Label Y_Min{*this, "Y_Min"};
    ui::HScrollBar ScrollDiag{*this, "ScrollDiag"};
    ui::ControlArray<ui::Frame> FrameLegende{*this, "FrameLegende"};
    ui::ControlArray<ui::Line> Farbe{*this, "Farbe"};
    ui::ControlArray<ui::FlexGrid> TabLegende{*this, "TabLegende"};
    ui::Frame FrameCursorposition{*this, "FrameCursorposition"};
    ui::ControlArray<ui::FlexGrid> Cursor{*this, "Cursor", &FrameCursorposition};
    ui::Frame FrameZoom{*this, "FrameZoom"};
    ui::ControlArray<ui::OptionButton> Zoom{*this, "Zoom", &FrameZoom};
    // Printing.
    ui::Frame FrameDruck{*this, "FrameDruck"};
    ui::CommandButton CommandDrucken{*this, "CommandDrucken", &FrameDruck};
    ui::ControlArray<ui::OptionButton> DruckOption{*this, "DruckOption", &FrameDruck};
    ui::TextBox Druckseiten{*this, "Druckseiten", &FrameDruck};

    void CommandReadTab_Click();
    void ScrollTab_Change(int kanal);
    void AuswerteTabelle_Click(int kanal);
    void AuswerteTabelle_KeyPress(int kanal, int& taste);
    void Adressauswahl_Click(int kanal);
    void CommandDiag_Click();
    void CommandTab_Click();
    // The tables of the channels read, their statistics and buttons; the diagram hidden.
    void TabellenansichtZeigen();
    void Zoom_Click(int index);
    void ScrollDiag_Change();
    void Diagramm_MouseMove(double x, double y);
    void Druckseiten_Change();
    void CommandDrucken_Click();

    const Auswertekanaele& Kanaele() const { return kanaele_; }
    const Diagrammausschnitt& Ausschnitt() const { return ausschnitt_; }
    std::int64_t DiagrammSeite() const { return diagrammSeite_; }
    const std::string& DiagrammTitel() const { return diagrammTitel_; }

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
    void DiagrammEntwerfen();
    void DruckEntwerfen();
    void DiagrammAuslegen();
    void DruckAuslegen();
    void DiagrammsteuerungZeigen(bool sichtbar);
    bool Gezeichnet(int kanal) const;
    void DiagrammZeichnen();
    void LegendeSchreiben(int kanal);
    // The page step of ScrollDiag to `wert`; `ausZoom`: a zoom window stepped over a page's end.
    void DiagrammSeitenschritt(int wert, bool ausZoom);
    void DiagrammWertSetzen(int wert);  // without handling the change
    ui::PrintResult DruckseiteAusgeben(int seite);

    shell::Anwendung& a_;
    tester::Messwertaufzeichnung& aufzeichnung_;
    Auswertekanaele kanaele_;
    std::int64_t scrollWert_[kKanaele] = {};
    bool aktiviert_ = false;
    bool auswahlAngewandt_ = false;
    bool seitenGesperrt_ = false;  // the code sets the scroll bars: no page move
    Diagrammausschnitt ausschnitt_;
    std::int64_t diagrammSeite_ = 0;
    std::string diagrammTitel_;
    bool diagrammGesperrt_ = false;  // the view is entered or the code sets ScrollDiag
    int druckSeite_ = 0;
};

}  // namespace diagnostics
