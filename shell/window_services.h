#pragma once
// What a service window needs of the program around it, and the only way it reaches the main
// window: the shared state and the loop, the two vendor libraries, the message box's questions
// and notices, the settings, the help file, the main window's frames, its timers and its
// channel. A window never touches the main window's members.
//
// The running program has one (application_window_services.h), owned by shell::Anwendung and
// handed out by Anwendung::Umgebung(); a window takes it from there, or through its constructor
// where a test gives the stand-in of tests/support/window_services_stand_in.h.
//
// The timers keep the classic semantics: writing an interval or switching a timer on restarts
// its interval, so a caller that only wants a change compares with PollIntervall() first.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/settings_write.h"

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}
namespace platform::vendor {
class DlnexLibrary;
class QtrvLibrary;
}  // namespace platform::vendor

namespace shell {

class Fensterumgebung {
public:
    virtual ~Fensterumgebung() = default;

    // --- the program ---
    virtual state::Programm& P() = 0;
    virtual ui::Loop& Loop() = 0;
    virtual platform::vendor::DlnexLibrary& Dlnex() = 0;
    virtual platform::vendor::QtrvLibrary& Qtrv() = 0;
    // Applies the current language again (captions that depend on the machine connected).
    virtual void SpracheLaden() = 0;

    // --- the message box ---
    // Asks yes/no without colour and waits; a box closed by its window counts as no.
    virtual bool JaNeinFragen(const std::string& text) = 0;
    // A light-green notice without buttons, left open while work runs; no wait.
    virtual void Hinweis(const std::string& text) = 0;
    // Takes down the notices nobody waits for.
    virtual void HinweisAusblenden() = 0;
    // A box without buttons and colour; returns once the user has closed it.
    virtual void Zusammenfassung(const std::string& text) = 0;
    // A box with OK and without colour; returns once the user has answered or closed it.
    virtual void OkMeldung(const std::string& text) = 0;
    // An error: a light-red box without buttons; returns once the user has closed it.
    virtual void Fehler(const std::string& text) = 0;

    // --- the settings: keys of the section "Einstellungen" ---
    // A missing key reads as "".
    virtual std::string EinstellungLesen(std::string_view schluessel) = 0;
    // Stores the keys in one write, all of them or none (settings_write.h); a failure is the
    // caller's to tell, and nothing is then kept.
    virtual Einstellungsspeicherung EinstellungenSpeichern(
        std::span<const Einstellungswert> werte) = 0;
    Einstellungsspeicherung EinstellungSpeichern(std::string_view schluessel,
                                                 std::string_view wert) {
        const Einstellungswert einer[] = {{schluessel, wert}};
        return EinstellungenSpeichern(einer);
    }

    // --- the main window ---
    // Its help points at this file, with help command 3.
    virtual void HilfeDateiSetzen(const std::string& datei) = 0;
    // Frame_on_offline and FrameToolbox: a full-screen window hides them and shows them again.
    virtual void RahmenZeigen() = 0;
    virtual void RahmenVerbergen() = 0;
    virtual bool RahmenSichtbar() = 0;
    // The menu "offline mode" as if clicked: the offline test mode toggles.
    virtual void OfflineModusUmschalten() = 0;
    // The family scroll bar takes clicks again (or no more).
    virtual void FamilienwahlFreigeben(bool an) = 0;
    // Its icon from this file (a system path); a missing file keeps the icon it has.
    virtual void SymbolLaden(const std::string& systemPfad) = 0;

    // --- the main window's timers ---
    // The poll tick (Timer2), in ms.
    virtual std::int64_t PollIntervall() = 0;
    virtual void PollIntervallSetzen(std::int64_t ms) = 0;
    virtual void PollTaktSchalten(bool an) = 0;
    // The answer watchdog (Timer1).
    virtual void AntwortWaechterSchalten(bool an) = 0;
    virtual void AntwortWaechterIntervallSetzen(std::int64_t ms) = 0;
    // The engine cycle (Timer3).
    virtual void EngineZyklusSchalten(bool an) = 0;

    // --- the channel in use (serial port or a library route) ---
    // getComOpen: the channel is open.
    virtual bool KanalOffen() = 0;
    // setComOpen.
    virtual void KanalOffenSetzen(bool offen) = 0;
    // Input and output buffers emptied (setComInBufferCount and setComOutBufferCount 0).
    virtual void KanalPufferLeeren() = 0;
};

}  // namespace shell
