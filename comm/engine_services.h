#pragma once
// What the protocol engine uses outside the shared state: the byte channel of the main window,
// the main window's timers, status bar, labels, menus and layout, and the message box. The real
// program binds them to frmService and the shell's message box; tests bind small fakes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comm/answer_services.h"
#include "state/message_box_state.h"
#include "ui/types.h"

namespace ui {
class Form;
}

namespace comm {

// The byte channel: one set of members for the engine and the link routines, routed to the
// second library while its route is active, else to the CAN library while its route is active,
// else to the serial component. The members never fail: an error gives an empty result, 0, or
// is ignored; the serial component's error number of the last member call stays readable in
// ComFehler, which the engine tests after the calls it runs under its port-error handling.
class Bytekanal {
public:
    virtual ~Bytekanal() = default;

    virtual bool getComOpen() = 0;
    virtual void setComOpen(bool offen) = 0;
    // Every waiting byte (a library route: at most 257 per call, the rest is drained).
    virtual std::vector<std::uint8_t> getComInput() = 0;
    // Sends bytes 0 .. hoechsterIndex (the frame length - 1).
    virtual void setComOutput(int hoechsterIndex, std::span<const std::uint8_t> bytes) = 0;
    // Waiting input as a byte: a count above 255 reads 0.
    virtual std::uint8_t getComInBufferCount() = 0;
    virtual void setComInBufferCount(std::int16_t wert) = 0;  // 0 discards the input
    virtual std::uint8_t getComOutBufferCount() = 0;
    virtual void setComOutBufferCount(std::int16_t wert) = 0;  // 0 discards pending output

    // Whether any byte waits, however many: the engine asks before it reads stray input, so an
    // idle cycle costs one query and no read.
    virtual bool EingangWartet() = 0;
    // Before the engine sleeps: input that arrives from now on must end its sleep. `melden`
    // runs once, in a loop turn, when bytes arrive (a channel whose input arrives as loop work
    // may leave it unused, since the engine looks after any loop work). False when the channel
    // cannot promise that or input already waits; the engine then looks every few ms itself.
    virtual bool EingangMelden(std::function<void()> melden) = 0;
    // Error number of the serial component in the last member call (0: none or a library).
    virtual int ComFehler() const = 0;
    // The serial component's port number; it names the port for the libraries.
    virtual int ComPortNummer() const = 0;
};

// The keyed panels of the main window's status bar.
enum class Statuspanel {
    Status,
    Mode,
    StatB0,
    StatB1,
    StatB2,
    StatB3,
    StatB4,
    AnzKommWied,
    Message
};
inline constexpr std::size_t StatuspanelAnzahl = static_cast<std::size_t>(Statuspanel::Message) + 1;

// The main-window menus that the engine enables and shows in families 0 and 4.
enum class Hauptmenue {
    LoadSoftware,
    Buskonfiguration,
    Busmon,
    displayedit,
    LoadDisplaytexte,
    Service,
    EraseEeprom,
    Debug
};
inline constexpr Hauptmenue AlleHauptmenues[] = {
    Hauptmenue::LoadSoftware,     Hauptmenue::Buskonfiguration,
    Hauptmenue::Busmon,           Hauptmenue::displayedit,
    Hauptmenue::LoadDisplaytexte, Hauptmenue::Service,
    Hauptmenue::EraseEeprom,      Hauptmenue::Debug};

// The main window as the engine sees it. Writes of texts, colours and menu states take effect
// only when they change what the control shows, so the engine may write them every cycle.
class Hauptfensterdienste : public Fensterdienste {
public:
    // --- timers ---
    virtual void AntwortTimerSchalten(bool an) = 0;  // Timer1; switching on restarts it
    virtual void AntwortIntervallSetzen(std::int32_t ms) = 0;
    virtual void PollTaktAnhalten() = 0;            // Timer2 off
    virtual void ZyklusTimerSchalten(bool an) = 0;  // Timer3
    // Timer3's interval; a running timer counts it from now.
    virtual void ZyklusIntervallSetzen(std::int32_t ms) = 0;
    virtual std::int32_t ZyklusIntervall() const = 0;
    // A running Timer3 fires at once (in the next loop turn), then keeps its interval.
    virtual void ZyklusSofort() = 0;

    // --- status bar and labels ---
    virtual void PanelText(Statuspanel panel, std::string_view text) = 0;
    // Changes with every change of the status bar (a panel's text, the panels laid out anew).
    virtual std::uint64_t StatusleisteStand() const = 0;
    // The on/off label Label_on_offline.
    virtual void ZustandText(std::string_view text) = 0;
    virtual void ZustandFarbe(ui::Color farbe) = 0;
    virtual void ZustandSchriftgroesse(double punkte) = 0;
    // The family label Steuerung shows a text of its own; its frame is fitted to it.
    virtual void FamilienLabelText(std::string_view text) = 0;

    // --- menus ---
    virtual void MenueFreigeben(Hauptmenue menue, bool an) = 0;
    virtual void MenueZeigen(Hauptmenue menue, bool an) = 0;
    // Changes with every change of these menus (enabled, visible), whoever made it.
    virtual std::uint64_t MenueStand() const = 0;

    // --- layout and pictures ---
    virtual void HauptfensterAufbauen() = 0;                      // laid out for Steuerungsfamilie
    virtual void FensterNeuAuslegen() = 0;                        // the window's resize handling
    virtual void ComputerbildZeichnen() = 0;                      // "on" or "off" by the link state
    virtual void FamilienwahlFreigeben(bool an) = 0;              // the family scroll bar VScroll
    virtual int FamilienwahlPosition() const = 0;                 // its position 0..4
    virtual void SymbolLaden(const std::string& systemPfad) = 0;  // the window's icon

    // --- the program ---
    virtual ui::Form& Formular() = 0;  // the main window itself (the other windows are unloaded)
    virtual void ProgrammBeenden() = 0;
};

// The shared message box as the engine uses it.
class Meldungsdienste {
public:
    virtual ~Meldungsdienste() = default;
    // Shows the box (button kind, colour kind, text) and waits, yielding, until OK is pressed,
    // the box is closed or `ende` holds; then takes it down. With button kind 0 only closing (or
    // `ende`) ends the wait.
    virtual void AufOkWarten(state::Knopfart knopfArt, state::Farbart farbArt,
                             const std::string& text, const std::function<bool()>& ende) = 0;
    // A notice that stays until its OK holds the box; a message shown meanwhile waits behind it.
    virtual bool HinweisHaeltDieBox() const = 0;
    // The link dropped: a write into the machine on its way (a parameter block, a download, an
    // archive) is told as cut, in a notice that stays until its OK, before the windows go.
    virtual void SchreiblaufGeschnitten() = 0;
};

}  // namespace comm
