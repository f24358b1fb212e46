#pragma once
// What the answer handlers and the mode routines need outside the shared state: the main
// window's poll-tick timer, byte channel, family label, menus and caption, and two routines of
// the detection and connect code, which is built on the engine and so is reached through an
// interface. The real program binds them to the main window and the detection; tests bind fakes
// that record the calls.
#include <cstdint>

namespace state {
struct Programm;
}

namespace comm {

class Fensterdienste {
public:
    virtual ~Fensterdienste() = default;

    // --- poll-tick timer (Timer2) ---
    virtual std::int32_t PollIntervall() const = 0;
    // Sets the interval; a running timer counts it from now, a stopped one stays stopped.
    virtual void PollIntervallSetzen(std::int32_t ms) = 0;
    // Switches the timer off and on again: it runs and counts its interval from now.
    virtual void PollTaktNeuStarten() = 0;

    // --- byte channel ---
    virtual void EingangLeeren() = 0;  // discard whatever the channel's input holds

    // --- family label, menus and caption ---
    // The label shows the name of Steuerungsfamilie and its frame is fitted to it.
    virtual void FamilienLabelZeigen() = 0;
    // Only the label's frame is fitted again; its text stays.
    virtual void FamilienLabelRahmenAnpassen() = 0;
    virtual void ServiceMenueFreigeben() = 0;    // the service-functions menu becomes enabled
    virtual void SeriennummerMenueZeigen() = 0;  // the serial-number menu becomes visible
    // Rebuilds the caption from its parts: text, "    Version: ", the software version and
    // the VersionsText of this moment.
    virtual void TitelNeuAufbauen() = 0;
};

// Routines of the connect and service-mode code of the single controllers.
class Verbindungsroutinen {
public:
    virtual ~Verbindungsroutinen() = default;
    virtual void HybridVerbinden() = 0;         // with the channel open: resets the link
    virtual void DravlonServiceModusAus() = 0;  // type 35 back to normal operation
};

// Everything an answer handler or mode routine works on.
struct Kommunikationsumgebung {
    state::Programm& programm;
    Fensterdienste& fenster;
    Verbindungsroutinen& routinen;
};

}  // namespace comm
