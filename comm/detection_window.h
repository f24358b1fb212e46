#pragma once
// What machine detection and the single-controller connect routines need of the main window
// beyond the engine's view of it: the family scroll bar as a selector, the developer menu of the
// single controllers, the window's redraw, the machine picture and the offline test mode.
namespace comm {

class Erkennungsfenster {
public:
    virtual ~Erkennungsfenster() = default;
    // Moves the family scroll bar to `position` (0..4) and shows that family (label and layout)
    // without resetting the link: a connect routine that has just found its machine must not
    // drop the link it is making.
    virtual void FamilienwahlSetzen(int position) = 0;
    // The developer menu "Test Singlesteuerung" (mnusingle) becomes visible and enabled.
    virtual void EinzelsteuerungMenueZeigen() = 0;
    // Switches the main window's redraw off while a connect routine runs, and on again.
    virtual void NeuZeichnen(bool an) = 0;
    // The machine picture of the family just connected or disconnected.
    virtual void MaschinenbildAktualisieren() = 0;
    // The menu "Offline Testmode...": the developer's online simulation toggles the offline test
    // mode instead of connecting.
    virtual void OfflineTestmodusUmschalten() = 0;
};

}  // namespace comm
