#pragma once
// Machine detection and the single-controller connect and service-mode routines bound to the
// running program: the click on the computer picture, the engine's hooks HybridVerbinden and
// DravlonServiceModusAus, and the main window's family scroll bar as the detection's selector.
// Create it after Kommunikation (it uses the engine) and let it go before.
#include <memory>

#include "comm/detection_window.h"
#include "comm/machine_detection.h"
#include "shell/engine_binding.h"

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

private:
    Anwendung& a_;
};

class Erkennungsanbindung {
public:
    explicit Erkennungsanbindung(Anwendung& anwendung);
    ~Erkennungsanbindung();
    Erkennungsanbindung(const Erkennungsanbindung&) = delete;
    Erkennungsanbindung& operator=(const Erkennungsanbindung&) = delete;

    comm::Maschinenerkennung& Erkennung() { return *erkennung_; }

private:
    Anwendung& a_;
    Kommunikation& kommunikation_;
    EngineFensterdienste fenster_;
    ErkennungFensterdienste erkennungsfenster_;
    std::unique_ptr<comm::Maschinenerkennung> erkennung_;
};

}  // namespace shell
