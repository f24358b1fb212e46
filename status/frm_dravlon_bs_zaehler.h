#pragma once
// DravlonBsZaehler: the live operating-hour counters of a Dravlon compact controller (three) or
// an STM32 compact controller (four, machine type 40). Opening the window hands the machine
// type's parameter list to the CAN library and reads the counters; the technician changes hours,
// minutes and seconds of ticked rows, which are written back in the Dravlon service mode.
//
// Beyond the classic window: the written status comes only when every write was acknowledged
// (or the machine is simulated), else the failure text on light red, and the rows after a
// failed write are not sent; the values read become the rows' last accepted texts, so that an
// arrow key no longer wipes a value just read.
#include <array>
#include <memory>
#include <string>

#include "status/counter_window.h"

namespace shell {
class Anwendung;
}

namespace status {

class DravlonBsZaehler final : public Zaehlerfenster {
public:
    DravlonBsZaehler(ui::App& app, shell::Anwendung& anwendung);
    DravlonBsZaehler(ui::App& app, shell::Fensterumgebung& umgebung);

    static constexpr int kZeilen = 4;

    ui::ControlArray<ui::TextBox> TextBoxSekunden{*this, "TextBoxSekunden"};
    ui::ControlArray<ui::Label> LabelSec{*this, "LabelSec"};
    ui::ControlArray<ui::CheckBox> OptionBS{*this, "OptionBS", &FrameAuswahl};

    int ZaehlerAnzahl = 3;
    // Per row the last accepted texts, digits only.
    std::array<std::string, kZeilen> LetzteStunden{};
    std::array<std::string, kZeilen> LetzteMinuten{};
    std::array<std::string, kZeilen> LetzteSekunden{};
    // The parameter list of the machine type, handed to the CAN library.
    std::string ListenPfad;

    void BsObjektePositionieren();
    void ZaehlerstaendeLesen();
    void OptionBS_Click(int index);
    void TextBoxStunden_KeyUp(int index, int keyCode, int shift);
    void TextBoxMinuten_KeyUp(int index, int keyCode, int shift);
    void TextBoxSekunden_KeyUp(int index, int keyCode, int shift);
    void Restaurieren_Click();

protected:
    void Design() override;
    void VorBeschriftung() override;
    void Einrichten() override;
    bool LeseLaeuft() override;

private:
    // Writes one row; true when the machine acknowledged it (or the machine is simulated).
    bool ZeileSchreiben(int zeile);
    void Freigeben();

    bool schreibt_ = false;
};

}  // namespace status
