#pragma once
// The single-controller test "Entwicklungsbegleitende Test T13/T17/T21": reads two bytes at an
// 8-bit address of the head (once, cyclically, with an optional random pause of 1 to 10 s),
// writes up to 64 bytes there, switches the parameter mode, and runs the communication
// endurance test that reads the 238-byte parameter block from 16 in four reads over and over.
//
// Every request goes to KopfAdresse and is waited for with comm::KommandoAbwarten, which the
// closing of the window ends too. While one tool runs the groups of the others are disabled, so
// no request replaces another in the mailbox; Stop while read 2 of the endurance test waits for
// its answer gives them back only once that read has ended. A write sends the low and high
// byte and zeros after them; a count below 1 or above 64, a byte or an address outside 0..255
// is refused, and so is a read address outside 0..255: nothing is sent. The endurance test sets
// EntwicklerTestLaeuft (no window is unloaded on a lost connection) and Beschaeftigt; it clears
// Beschaeftigt when it ends, however it ends, and the unloading clears both. The random pause
// draws from the App's generator (App::Rnd).
#include <cstdint>

#include "ui/controls.h"

namespace shell {
class Anwendung;
}

namespace diagnostics {

class DravlonEntwicklerTest final : public ui::Form {
public:
    DravlonEntwicklerTest(ui::App& app, shell::Anwendung& anwendung);

    ui::Frame FrameLesen{*this, "FrameLesen"};
    ui::Label LabelAbsAdr{*this, "LabelAbsAdr", &FrameLesen};
    ui::TextBox AbsAdr{*this, "AbsAdr", &FrameLesen};
    ui::Label LabelDatenLow{*this, "LabelDatenLow", &FrameLesen};
    ui::TextBox DatenLow{*this, "DatenLow", &FrameLesen};
    ui::TextBox DatenLowHex{*this, "DatenLowHex", &FrameLesen};
    ui::Label LabelDatenHigh{*this, "LabelDatenHigh", &FrameLesen};
    ui::TextBox DatenHigh{*this, "DatenHigh", &FrameLesen};
    ui::TextBox DatenHighHex{*this, "DatenHighHex", &FrameLesen};
    ui::CheckBox ZyklusOn{*this, "ZyklusOn", &FrameLesen};
    ui::CheckBox RandomZyklus{*this, "RandomZyklus", &FrameLesen};
    ui::Label RandomZyklusZahl{*this, "RandomZyklusZahl", &FrameLesen};
    ui::Label LabelSekunde{*this, "LabelSekunde", &FrameLesen};
    ui::Label LabelAnzReadZyklen{*this, "LabelAnzReadZyklen", &FrameLesen};
    ui::Label AnzReadZyklen{*this, "AnzReadZyklen", &FrameLesen};
    ui::CommandButton ReadStart{*this, "ReadStart", &FrameLesen};
    ui::CommandButton ReadStop{*this, "ReadStop", &FrameLesen};

    ui::Frame FrameSchreiben{*this, "FrameSchreiben"};
    ui::Label LabelAbsWriteAdr{*this, "LabelAbsWriteAdr", &FrameSchreiben};
    ui::TextBox AbsWriteAdr{*this, "AbsWriteAdr", &FrameSchreiben};
    ui::Label LabelWriteDatenLow{*this, "LabelWriteDatenLow", &FrameSchreiben};
    ui::TextBox WriteDatenLow{*this, "WriteDatenLow", &FrameSchreiben};
    ui::Label LabelWriteDatenHigh{*this, "LabelWriteDatenHigh", &FrameSchreiben};
    ui::TextBox WriteDatenHigh{*this, "WriteDatenHigh", &FrameSchreiben};
    ui::Label LabelAnzWriteDaten{*this, "LabelAnzWriteDaten", &FrameSchreiben};
    ui::TextBox AnzWriteDaten{*this, "AnzWriteDaten", &FrameSchreiben};
    ui::CommandButton WriteStart{*this, "WriteStart", &FrameSchreiben};

    ui::Frame FrameParamode{*this, "FrameParamode"};
    ui::OptionButton ParamodeOn{*this, "ParamodeOn", &FrameParamode};
    ui::OptionButton ParamodeOff{*this, "ParamodeOff", &FrameParamode};

    ui::Frame FrameDauertest{*this, "FrameDauertest"};
    ui::ControlArray<ui::CheckBox> Parametergruppe{*this, "Parametergruppe"};
    ui::Label LabelZykluspause{*this, "LabelZykluspause", &FrameDauertest};
    ui::TextBox Zykluspause{*this, "Zykluspause", &FrameDauertest};
    ui::Label LabelZyklus{*this, "LabelZyklus", &FrameDauertest};
    ui::Label Zyklus{*this, "Zyklus", &FrameDauertest};
    ui::CommandButton Start{*this, "Start", &FrameDauertest};
    ui::CommandButton Pause{*this, "Pause", &FrameDauertest};

    void ZyklusOn_Click();
    void RandomZyklus_Click();
    void ReadStop_Click();
    void ReadStart_Click();
    void WriteStart_Click();
    void ParamodeOn_Click();
    void ParamodeOff_Click();
    void Start_Click();
    void Pause_Click();

    // Error-free endurance cycles since the window was loaded.
    std::int32_t FehlerfreieZyklen() const { return zyklen_; }

protected:
    void Design() override;
    void OnLoad() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void GruppenFreigeben(bool lesen, bool schreiben, bool modus, bool dauertest);
    bool Lesen(std::int32_t adresse, int anzahl, bool stoppbar);
    // No link stands for the parameter mode's write: "Keine Maschine verbunden!" was said.
    bool OhneMaschineGesagt();
    // Waits until Sekunden2 has changed `mal` times, or the window closes.
    void SekundenAbwarten(const std::function<int()>& mal);
    static void Dezimal(ui::TextBox& feld);

    shell::Anwendung& a_;
    bool offen_ = false;
    bool stopp_ = false;
    bool dauertestAktiv_ = false;  // Start's run has not returned yet
    bool gesperrt_ = false;  // the window sets its own fields
    std::int32_t zyklen_ = 0;
};

}  // namespace diagnostics
