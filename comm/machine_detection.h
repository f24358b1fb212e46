#pragma once
// Finding the machine on the cable: the click on the computer picture, the automatic detection
// AutoAdressierungSteuerung and the connect routines of the single controllers. Each is a toggle:
// with the channel open it disconnects.
//
// The routines wait by testing a condition and letting the message loop run once between tests,
// so the engine cycle exchanges the telegrams they post. They must not run inside an engine
// cycle (the cycle keeps its own timer off, their waits would never see an answer); the one
// call from inside a cycle, HybridVerbinden on the answer to 254, finds the channel open and
// only resets the link.
#include <cstdint>

#include "comm/detection_window.h"
#include "comm/engine.h"
#include "comm/engine_services.h"

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}

namespace comm {

struct Erkennungsanschluesse {
    state::Programm& programm;
    Protokollengine& engine;
    Bytekanal& kanal;
    Hauptfensterdienste& fenster;
    Erkennungsfenster& erkennungsfenster;
    ui::Loop& loop;
};

class Maschinenerkennung {
public:
    explicit Maschinenerkennung(const Erkennungsanschluesse& a) : a_(a) {}
    Maschinenerkennung(const Maschinenerkennung&) = delete;
    Maschinenerkennung& operator=(const Maschinenerkennung&) = delete;

    // The Click event of DisplayComputer: by the family selected, detection or the family's
    // connect routine; in the developer's online simulation the offline test mode toggles
    // instead. A port search that runs ends first.
    void DisplayComputerKlick();

    // Detection over the standard and then the single-controller command set, 30 s at most.
    void AutoAdressierungSteuerung();

    void HybridVerbinden();
    void KompaktVerbinden();
    void DravlonVerbinden();
    void Stm32KompaktVerbinden();

    // The steps of detection, for the window and the tests.
    std::uint8_t ErkennungsSchritt = 0;
    std::uint8_t ErkennungsNeustartSchritt = 0;

private:
    // Detection.
    void Durchlauf();
    void SchrittAusfuehren();
    void KanalNeuOeffnen();       // step 10
    void EinzelHelloPosten();     // step 11
    void Klassifizieren();        // step 13
    void HybridTypUebernehmen();  // step 14
    void OnlineGehen();           // step 200
    void Aufgeben();              // step 212

    // The connect routines.
    enum class Identifikation { Erhalten, Abgebrochen, Zeitende };
    bool HelloUndKennung();  // steps 1 to 6 of the hybrid and compact routines
    void EinzelOnline();     // Online, ModusNormal, label (5, 1), the "on" picture
    // Tests the condition and lets the message loop run once between tests.
    template <class Bedingung>
    void Warten(Bedingung bedingung) {
        while (!bedingung()) LoopEinmal();
    }
    void LoopEinmal();

    Erkennungsanschluesse a_;
};

}  // namespace comm
