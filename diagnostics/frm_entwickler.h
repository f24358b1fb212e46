#pragma once
// The developer test inputs "Entwickler - Testeingaben": the service-interval reset value, the
// extended drive-module reading and the 7-bit framing switches, the settings of the 128 x 128
// graphic display (cells 54 contrast, 55 bias, 56 regulator resistor of module 0, written as soon
// as they change), and for family 5 (STM32 head) and family 1 (hybrid) reads and writes of one
// word at an absolute address.
//
// The display cells exist only on a head of the standard set: while the single-controller
// command set is in force the display settings are shown disabled and write nothing.
//
// Every request is posted only while a machine is online (Online 1) and waited for with
// comm::KommandoAbwarten, which the closing of the window ends too. A value field is filled only
// from a read that ended done; otherwise it stays empty. The remembered display values and the
// service-interval value are kept for the run and shown again at the next opening.
//
// Family 5: the activation reads the three display cells of module 0; "Start Lesen" reads the
// word from the module chosen in `Modul` (1, 3, 4, 5). "Start Schreiben" and the cyclic read do
// nothing there. Family 1: write, read and cyclic read through the head's 16-bit access.
#include <cstdint>
#include <initializer_list>

#include "ui/controls.h"

namespace shell {
class Anwendung;
}

namespace diagnostics {

class frmEntwickler final : public ui::Form {
public:
    frmEntwickler(ui::App& app, shell::Anwendung& anwendung);

    ui::Frame FrameWartung{*this, "FrameWartung"};
    ui::Label LabelWartung{*this, "LabelWartung", &FrameWartung};
    ui::TextBox Std{*this, "Std", &FrameWartung};
    ui::Label LabelStrich{*this, "LabelStrich", &FrameWartung};
    ui::TextBox Min{*this, "Min", &FrameWartung};
    ui::CommandButton ok1{*this, "ok1", &FrameWartung};

    ui::Frame FrameAktivierung{*this, "FrameAktivierung"};
    ui::ControlArray<ui::CommandButton> Aktivierung{*this, "Aktivierung"};
    ui::CheckBox Ostasia{*this, "Ostasia", &FrameAktivierung};
    ui::Label LabelGrafik{*this, "LabelGrafik", &FrameAktivierung};
    ui::Frame FrameBias{*this, "FrameBias", &FrameAktivierung};
    ui::ControlArray<ui::OptionButton> Bias{*this, "Bias"};
    ui::Frame FrameResistor{*this, "FrameResistor", &FrameAktivierung};
    ui::ControlArray<ui::OptionButton> Resistor{*this, "Resistor"};
    ui::Label LabelKontrast{*this, "LabelKontrast", &FrameAktivierung};
    ui::Slider Kontrastregler{*this, "Kontrastregler", &FrameAktivierung};
    ui::Label KontrastValue{*this, "KontrastValue", &FrameAktivierung};
    ui::CommandButton Standarddisplay{*this, "Standarddisplay", &FrameAktivierung};

    ui::Frame FrameReadAbsolut{*this, "FrameReadAbsolut"};
    ui::Frame FrameModul{*this, "FrameModul", &FrameReadAbsolut};
    ui::ControlArray<ui::OptionButton> Modul{*this, "Modul"};
    ui::Label LabelReadAbsolut{*this, "LabelReadAbsolut", &FrameReadAbsolut};
    ui::TextBox TextReadAbsolut{*this, "TextReadAbsolut", &FrameReadAbsolut};
    ui::Label LabelSchreibDaten{*this, "LabelSchreibDaten", &FrameReadAbsolut};
    ui::TextBox WriteDaten{*this, "WriteDaten", &FrameReadAbsolut};
    ui::Label Label6{*this, "Label6", &FrameReadAbsolut};
    ui::Label Label7{*this, "Label7", &FrameReadAbsolut};
    ui::ControlArray<ui::TextBox> WertReadAbsolut{*this, "WertReadAbsolut"};
    ui::Label Label8{*this, "Label8", &FrameReadAbsolut};
    ui::ControlArray<ui::OptionButton> Start{*this, "Start"};

    void ok1_Click();
    void Aktivierung_Click(int index);
    void Ostasia_Click();
    void Bias_Click(int index);
    void Resistor_Click(int index);
    void Kontrastregler_Scroll();
    void Kontrastregler_KeyDown();
    void Kontrastregler_MouseUp();
    void Standarddisplay_Click();
    void Start_Click(int index);

    // The service-interval value in minutes, kept for the run.
    std::int16_t Wartungswert() const { return wartungswert_; }

protected:
    void Design() override;
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    enum class Lesung { Fertig, Nichts, FalscheEingabe };

    void AbsolutZeigen(bool alle);
    // Publishes the kept service-interval value and shows it in hours and minutes.
    void WartungswertZeigen();
    void DisplayLesen();
    void DisplaySchreiben(std::uint8_t zelle, std::initializer_list<std::uint8_t> bytes);
    // The display cells can be reached: not on a single controller, which has no module 0.
    bool DisplayAmBus() const;
    // The display settings offered (enabled) only where their cells can be reached.
    void DisplayAnbieten();
    bool DisplayGesperrt() const;
    void KontrastUebernehmen();
    void Waehlen(ui::ControlArray<ui::OptionButton>& gruppe, int index);
    Lesung WortLesen();
    Lesung WortSchreiben();
    void FalscheEingabe();

    shell::Anwendung& a_;
    bool offen_ = false;
    bool zyklisch_ = false;
    bool klickSperre_ = false;
    bool aktionLaeuft_ = false;
    std::int16_t wartungswert_ = 0;
    int kontrast_ = -1;
    int bias_ = -1;
    int resistor_ = -1;
};

}  // namespace diagnostics
