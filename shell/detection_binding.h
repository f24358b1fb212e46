#pragma once
// Machine detection and the single-controller connect and service-mode routines bound to the
// running program: the main window's family scroll bar as the detection's selector, its redraw,
// its machine picture and the offline test mode. Anwendung creates it on first use, on the
// engine, and lets it go before the engine.
#include <memory>

#include "comm/detection_window.h"
#include "comm/machine_detection.h"

namespace shell {

class Anwendung;

// The main window as detection uses it.
class ErkennungFensterdienste final : public comm::Erkennungsfenster {
public:
    explicit ErkennungFensterdienste(Anwendung& anwendung) : a_(anwendung) {}
    void FamilienwahlSetzen(int position) override;
    void EinzelsteuerungMenueZeigen() override;
    void NeuZeichnen(bool an) override;
    void MaschinenbildAktualisieren() override;
    void OfflineTestmodusUmschalten() override;

private:
    Anwendung& a_;
};

class Erkennungsanbindung {
public:
    explicit Erkennungsanbindung(Anwendung& anwendung);
    Erkennungsanbindung(const Erkennungsanbindung&) = delete;
    Erkennungsanbindung& operator=(const Erkennungsanbindung&) = delete;

    comm::Maschinenerkennung& Erkennung() { return *erkennung_; }

private:
    ErkennungFensterdienste erkennungsfenster_;
    std::unique_ptr<comm::Maschinenerkennung> erkennung_;
};

}  // namespace shell
