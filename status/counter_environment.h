#pragma once
// What the operating-hour counter windows use around them: the shared state and the loop, the
// main window's help file, the message box, the settings store, the channel state and the CAN
// library. The running program gives its own (counter_program_environment.h); a test gives a
// rig that records the boxes.
#include <string>
#include <string_view>

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}
namespace platform::vendor {
class DlnexLibrary;
}

namespace status {

class Zaehlerumgebung {
public:
    virtual ~Zaehlerumgebung() = default;
    virtual state::Programm& P() = 0;
    virtual ui::Loop& Loop() = 0;
    // Applies the current language again: the captions of group 13 name some rows by the
    // family of the machine now connected.
    virtual void SpracheLaden() = 0;
    // The main window's help points at this file, with help command 3.
    virtual void HilfeDateiSetzen(const std::string& datei) = 0;
    // A light-green notice without buttons, left open while the reads run; no wait.
    virtual void Hinweis(const std::string& text) = 0;
    virtual void HinweisAusblenden() = 0;
    // A box without buttons and colour; returns once the user has closed it.
    virtual void Zusammenfassung(const std::string& text) = 0;
    // A key of the section "Einstellungen"; a missing key reads as "".
    virtual std::string EinstellungLesen(std::string_view schluessel) = 0;
    virtual void EinstellungSpeichern(std::string_view schluessel, const std::string& wert) = 0;
    // getComOpen of the main window: the channel in use is open.
    virtual bool KanalOffen() = 0;
    virtual platform::vendor::DlnexLibrary& Dlnex() = 0;
};

}  // namespace status
