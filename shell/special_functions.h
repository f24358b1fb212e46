#pragma once
// The special service functions of the "Spezialfunktionen" menus: service-counter resets,
// EEPROM defaults and the RFID tag copy. Each is one routine without a window: a question, an
// info while the requests run, the requests through the mailbox, and a result text. A routine
// that needs a folder's own knowledge lives in that folder, built on the steps of this class
// (the standard family's EEPROM defaults archive the counters: status/eeprom_defaults.h), and
// is registered there through SpezialfunktionAusfuehren.
//
// Every wait also ends when its request vanished from the mailbox (going offline or a link
// reset empties it without setting KommAbbruch): the wait then sets error 107 and KommAbbruch,
// and the routine shows no result and writes nothing it had not read.
#include <cstdint>
#include <functional>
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
}

namespace shell {

class Anwendung;

// What the routines need beyond the mailbox: the message box, the mode switch-off, the channel
// state, the settings and the CAN library.
class Spezialdienste {
public:
    virtual ~Spezialdienste() = default;
    // A yes/no question; a closed box counts as no.
    virtual bool Frage(const std::string& text) = 0;
    // A light-green notice shown while the requests run; no wait.
    virtual void Info(const std::string& text) = 0;
    virtual void InfoAusblenden() = 0;
    // The result: shown without buttons, waits until the box is closed.
    virtual void Ergebnis(const std::string& text) = 0;
    // The not-connected message with its OK button; waits for it.
    virtual void NichtVerbunden(const std::string& text) = 0;
    // An error: a light-red box without buttons; waits until it is closed.
    virtual void Fehler(const std::string& text) = 0;
    // Leaves service mode (command 230 in the standard command set).
    virtual void ServiceModusAus() = 0;
    virtual bool KanalOffen() = 0;
    // The keys in one write, all or none (settings_write.h).
    virtual Einstellungsspeicherung EinstellungenSpeichern(
        std::span<const Einstellungswert> werte) = 0;
    virtual platform::vendor::DlnexLibrary& Dlnex() = 0;
};

class Spezialfunktionen {
public:
    Spezialfunktionen(state::Programm& p, ui::Loop& loop, Spezialdienste& dienste)
        : p_(p), loop_(loop), d_(dienste) {}

    void WartungszaehlerRuecksetzen();
    void HybridmodulWartungszaehlerRuecksetzen();
    void KopfStm32WartungszaehlerRuecksetzen();
    void DravlonWartungszaehlerRuecksetzen();
    void KopfStm32EepromStandard();
    void DravlonEepromStandard();
    void RfidTagKopieren();

protected:
    // Posts a write and waits for it; true when it was acknowledged (or simulated).
    bool Schreiben(std::uint8_t code, std::uint8_t modul, std::int32_t adresse,
                   std::span<const std::uint8_t> daten);
    // Posts a read and waits for it; true only when its answer arrived (LeseFertig -1).
    bool Lesen(std::uint8_t code, std::uint8_t modul, std::int32_t adresse, std::int16_t anzahl);
    bool Abgebrochen() const;
    const std::string& Text(int index, int gruppe) const;
    // Question, info, one write, result: the shape of most routines.
    void EinfacheSchreibfolge(const std::string& frage, const std::string& info, std::uint8_t code,
                              std::uint8_t modul, std::int32_t adresse,
                              std::span<const std::uint8_t> daten, const std::string& ergebnis);

    state::Programm& p_;
    ui::Loop& loop_;
    Spezialdienste& d_;
};

// Runs a special function with the services of the running program: the message box, the
// settings, the mode switch-off and the CAN library (shell_windows.cpp).
void SpezialfunktionAusfuehren(
    Anwendung& a, const std::function<void(state::Programm&, ui::Loop&, Spezialdienste&)>& rumpf);

}  // namespace shell
