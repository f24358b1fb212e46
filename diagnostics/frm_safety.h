#pragma once
// The safety-sensor readout "frmSafety": a supervisor tool for the safety-sensor module that
// sits on the serial port in place of a machine. Each activation (not a flagged re-activation)
// opens the port if it is closed, posts 41 once (the engine repeats it after every answer) and
// shows every new answer until "Abbruch" or the window is closed: the collective status, the
// distance step, distance and status bits of the four sensors, the answers naming sensor 1 or 2,
// the errors (bit 6) of sensors 1 and 2, and running strips of the last 30 distances of sensors
// 1 and 2. "Stop" freezes the strips only.
//
// When the readout ends it takes 41 back from the mailbox and closes the port if it opened it
// (forgetting a 41 still on the line, whose answer would be awaited on a closed port), so no
// request goes out afterwards and no port error follows; then the window unloads. Counters stop at their largest
// value.
#include <cstdint>
#include <string>

#include "ui/controls.h"

namespace shell {
class Anwendung;
class Fensterumgebung;
}  // namespace shell

namespace diagnostics {

// One answer of the module shown as the window shows it.
struct Sicherheitsanzeige {
    std::string sammelstatus;        // "Sammelstatus:  1"
    std::string sensor[4];           // "Sensor1: 7 /  60cm"
    std::string status[4];           // "Status Sensor1:  40"
};
Sicherheitsanzeige SicherheitsanzeigeVon(const std::uint8_t (&bytes)[5]);

class frmSafety final : public ui::Form {
public:
    static constexpr int kStreifenZellen = 30;

    frmSafety(ui::App& app, shell::Anwendung& anwendung);

    ui::ControlArray<ui::Label> safety{*this, "safety"};
    ui::ControlArray<ui::Label> sens_stat{*this, "sens_stat"};
    ui::Label Sensorcounter{*this, "Sensorcounter"};
    ui::ControlArray<ui::Label> Sensorfehler{*this, "Sensorfehler"};
    ui::ControlArray<ui::Label> Sens1Arch{*this, "Sens1Arch"};
    ui::ControlArray<ui::Label> Sens2Arch{*this, "Sens2Arch"};
    ui::CommandButton Stop{*this, "Stop"};
    ui::CommandButton AbbruchButton{*this, "AbbruchButton"};

    void Stop_Click() { pause_ = !pause_; }
    void AbbruchButton_Click() { abbruch_ = true; }

    // The readout runs inside the activation.
    bool LeseLaeuft() const { return laeuft_; }
    std::uint32_t AntwortenSensor1() const { return antworten_[0]; }
    std::uint32_t AntwortenSensor2() const { return antworten_[1]; }
    std::uint16_t FehlerSensor1() const { return fehler_[0]; }
    std::uint16_t FehlerSensor2() const { return fehler_[1]; }

protected:
    void Design() override;
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void Auslegen();
    void Auslesen();
    void AntwortZeigen();

    shell::Fensterumgebung& umgebung_;
    bool offen_ = false;
    bool abbruch_ = false;
    bool pause_ = false;
    bool laeuft_ = false;
    std::uint32_t antworten_[2] = {0, 0};
    std::uint16_t fehler_[2] = {0, 0};
    int position_ = 0;
    int vorige_ = 0;
};

}  // namespace diagnostics
