#pragma once
// The communication test for compact and hybrid controllers, "Kommunikationstest für Geräte mit
// Kompakt-/Hybridsteuerungen". No menu opens it: it is registered by name for the tests only.
//
// Each activation resets the engine (comm::EngineHartZuruecksetzen), says hello (230) and
// identifies the single controller (250), then shows its address, type, variant and version.
// "Single" reads or writes 1..14 bytes at an 8-bit address of KopfAdresse: bytes 0 and 1 in the
// two data fields, bytes 2..13 in the block fields; a failed request resets the engine again.
// "zyklisch" repeats "Single" and counts the cycles until it is clicked again. Every wait is
// comm::KommandoAbwarten and ends when the window closes. Closing leaves the single-controller
// command set, puts a link that was online at the opening online again
// (comm::VerbindungFortsetzen) and runs the poll tick again at 500 ms, so status polls and other
// windows' requests go out afterwards.
//
// "Start Firmwareupdate" loads the hybrid controller's boot loader ("bootloader_II.hex"), a
// firmware file and, with "Meldungstexte auch übertragen", a text file chosen in the window's own
// open dialog, through KompaktTestLader (kompakt_test_download.h). The files are only read: a
// missing or empty one shows (22, 7) while the window hides, and the download is aborted.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/host_files.h"
#include "ui/common_dialog.h"
#include "ui/controls.h"

namespace shell {
class Anwendung;
}

namespace diagnostics {

class KompaktTest final : public ui::Form {
public:
    static constexpr int kBlockpaare = 6;  // block fields for bytes 2..13

    KompaktTest(ui::App& app, shell::Anwendung& anwendung);

    ui::Label LabelModulAdresse{*this, "LabelModulAdresse"};
    ui::TextBox TextModulAdresse{*this, "TextModulAdresse"};
    ui::Label LabelAdresse{*this, "LabelAdresse"};
    ui::TextBox TextAdresse{*this, "TextAdresse"};
    ui::Label LabelAnzahl{*this, "LabelAnzahl"};
    ui::TextBox TextAnzahl{*this, "TextAnzahl"};
    ui::OptionButton OptionLesen{*this, "OptionLesen"};
    ui::OptionButton OptionSchreiben{*this, "OptionSchreiben"};
    ui::Label LabelDatenLow{*this, "LabelDatenLow"};
    ui::TextBox TextDatenLow{*this, "TextDatenLow"};
    ui::Label LabelDatenHigh{*this, "LabelDatenHigh"};
    ui::TextBox TextDatenHigh{*this, "TextDatenHigh"};
    ui::Frame FrameBlock{*this, "FrameBlock"};
    ui::ControlArray<ui::TextBox> TextDatenLowBlock{*this, "TextDatenLowBlock"};
    ui::ControlArray<ui::TextBox> TextDatenHighBlock{*this, "TextDatenHighBlock"};
    ui::Label LabelModultyp{*this, "LabelModultyp"};
    ui::Label Modultyp{*this, "Modultyp"};
    ui::Label LabelModulvariante{*this, "LabelModulvariante"};
    ui::Label Modulvariante{*this, "Modulvariante"};
    ui::Label LabelModulversion{*this, "LabelModulversion"};
    ui::Label Modulversion{*this, "Modulversion"};
    ui::CommandButton CommandSingle{*this, "CommandSingle"};
    ui::CommandButton CommandZyklus{*this, "CommandZyklus"};
    ui::Label LabelZyklusCounter{*this, "LabelZyklusCounter"};
    ui::CommandButton CommandDownload{*this, "CommandDownload"};
    ui::CheckBox OptionTexte{*this, "OptionTexte"};
    ui::CommandButton CommandAbbruchDownload{*this, "CommandAbbruchDownload"};
    ui::Label LabelStatus{*this, "LabelStatus"};
    ui::CommonDialog CommonDialog1{*this, "CommonDialog1"};

    void CommandSingle_Click();
    void CommandZyklus_Click();
    void CommandDownload_Click();

    std::int32_t Zyklen() const { return zyklen_; }

protected:
    void Design() override;
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void EngineZuruecksetzen();
    void Adressieren();
    void Freigaberegel();
    void AnzahlGeaendert();
    void LesenGewaehlt();
    void SchreibenGewaehlt();
    void Schreiben();
    void Lesen();
    void ZyklusSteuerungFreigeben(bool an);
    // A download file: the bytes, or nothing after a cancelled dialog or a missing or empty file
    // (then the message is shown).
    std::optional<platform::Bytes> DownloaddateiLesen(const std::string& pfad);
    std::optional<platform::Bytes> DownloaddateiWaehlen();
    bool Herunterladen();

    shell::Anwendung& a_;
    bool offen_ = false;
    bool warOnline_ = false;  // Online when this opening began
    bool laeuft_ = false;   // the activation of this opening is still on the stack
    bool zyklisch_ = false;
    bool laedt_ = false;  // a download runs
    bool gesperrt_ = false;  // the window sets its own fields
    std::int32_t zyklen_ = 0;
};

}  // namespace diagnostics
