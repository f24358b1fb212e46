#pragma once
// The tool's message box: every question, notice and error text goes through `frmMeldung`.
//
// The box is modeless. A caller shows it with MeldungAnzeigen and, when it needs an answer,
// waits with one of the helpers below, which keep the message loop running (timers, the
// engine, other windows) while the box is open. No window writes its own wait loop.
//
// One box is on screen, but every call gets its own answer. The calls form a stack: the newest
// open call owns the box; when it is answered and hidden, an older call whose caller still
// waits gets its own box back (its text, its colour as it was shown, its buttons) and waits for
// its own answer. A notice that nobody waits for (button kind 0 shown while working) is
// dropped when a newer box replaces it and does not come back; one with a button goes with its
// button as with the title bar. A real unload of the box (the error path, a lost connection)
// ends every pending call as closed.
//
// A notice that must be read (HinweisBisOk) stays until its OK or its title bar, whatever comes
// after it: it keeps the box while newer calls wait behind it, MeldungAusblenden leaves it, and
// when a lost link unloads every window, or the error path does (a box shown over a modal
// window), it comes back once they are unloaded.
//
// The box belongs to the window it comes up above and stays in front of it; while a caller
// waits, or a notice stays until its OK, it stays in front of every window, also of one a
// person opens meanwhile.
//
// Button kinds: 0 none (a notice; only closing ends a wait on it), 1 OK, 2 yes and no; other
// values show no button. Colour kinds of the text background: 1 grey, 2 yellow, 3 light green,
// 4 light red; 0 and other values keep the colour the label has.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scheduler.h"
#include "state/message_box_state.h"
#include "ui/types.h"

namespace shell {

using state::Farbart;
using state::Knopfart;

class Anwendung;

namespace antwort {
inline constexpr int kKeine = 0;
inline constexpr int kOk = 1;
inline constexpr int kJa = 2;
inline constexpr int kNein = 3;
}  // namespace antwort

// What ended a wait: the call's own answer, the box being closed, or the caller's extra end
// condition.
struct Meldungsergebnis {
    int antwort = antwort::kKeine;
    bool geschlossen = false;
    bool durchBedingung = false;
    bool Ja() const { return antwort == antwort::kJa; }
};

// How the text is shown; the standard look unless a caller asks for another (the "not yet
// realized" notice shows a picture behind a transparent red text).
struct Meldungsdarstellung {
    std::string hintergrundBild;  // a picture file filling the box, "" for none
    bool textTransparent = false;
    ui::Color textFarbe = ui::Rgb(0, 0, 0);
    double schriftGroesse = 12;
};

class Meldungen {
public:
    using Endebedingung = std::function<bool()>;

    explicit Meldungen(Anwendung& anwendung);
    ~Meldungen();
    Meldungen(const Meldungen&) = delete;
    Meldungen& operator=(const Meldungen&) = delete;

    // Shows the box and returns at once; the result is always 0.
    int MeldungAnzeigen(Knopfart knopfArt, Farbart farbArt, const std::string& text);
    // Shows a notice with an OK button that stays until its OK (see above); returns at once.
    void HinweisBisOk(Farbart farbArt, const std::string& text);
    // Such a notice holds the box: a newer call waits behind it.
    bool HinweisHaeltDieBox() const;
    // Takes down the notices shown without a waiter; an older call still waiting gets its box
    // back, else the box is hidden. Errors are ignored. Whenever the box really goes off the
    // screen, AktivierungUnterdruecken is set first, so the window that gets the focus back does
    // not repeat its activation work.
    void MeldungAusblenden();

    // --- the caller protocols ---
    // Waits until OK is pressed or the box is closed (with button kind 0 only closing ends it),
    // or `ende` holds; then takes the box down.
    Meldungsergebnis AufOkWarten(Knopfart knopfArt, Farbart farbArt, const std::string& text,
                                 const Endebedingung& ende = {},
                                 const Meldungsdarstellung& darstellung = {});
    // Asks yes/no and waits; closing the box (or `ende`) counts as no. True on yes.
    Meldungsergebnis JaNeinFragen(Farbart farbArt, const std::string& text,
                                  const Endebedingung& ende = {});

    // --- events of frmMeldung ---
    void KnopfGeklickt(int index);
    // A close request; cancels it and takes the box down unless all windows are being unloaded.
    void SchliessenAngefordert(bool& abbrechen);
    // The box was really unloaded: every pending call ends as closed.
    void Entladen();

    // Calls on the stack (the box's own state, for tests).
    std::size_t OffeneAufrufe() const { return stapel_.size(); }

private:
    // Keine and BisOk: nobody waits (BisOk stays until its OK).
    enum class Warteart { Keine, Ok, JaNein, BisOk };
    struct Aufruf {
        Knopfart knopfArt = Knopfart::Keine;
        std::string text;
        Meldungsdarstellung darstellung;
        bool farbeGesetzt = false;  // colour kind 1..4
        ui::Color farbe = 0;        // the label's background as the call was shown
        Warteart warteart = Warteart::Keine;
        int antwort = antwort::kKeine;
        bool geschlossen = false;
    };
    using AufrufPtr = std::shared_ptr<Aufruf>;

    AufrufPtr Neu(Knopfart knopfArt, Farbart farbArt, const std::string& text, Warteart warteart,
                  const Meldungsdarstellung& darstellung);
    // Lays the box out for a call and shows it; `sprache`: apply the language (first showing).
    void Zeigen(const AufrufPtr& aufruf, bool sprache);
    void Auslegen(Aufruf& aufruf);
    // The newest open call owns the box; none: the box is hidden. True when it stays on screen.
    bool Auffrischen();
    static bool Offen(const Aufruf& a);
    static bool Wartet(const Aufruf& a) {
        return a.warteart == Warteart::Ok || a.warteart == Warteart::JaNein;
    }
    // The call that gets the box: an open notice that stays until its OK, else the newest open
    // call; null when none is open.
    AufrufPtr Besitzer() const;
    // After a real unload: the notices that stay until their OK come back once every window
    // is unloaded.
    void NachDemEntladenZeigen();
    // Ends every pending call as closed but the open notices that stay until their OK; true
    // when such a notice is left.
    bool NurBleibendeBehalten();
    Meldungsergebnis Warten(const AufrufPtr& aufruf, const Endebedingung& ende);
    void Entfernen(const AufrufPtr& aufruf);
    // While a caller waits, or a notice stays until its OK, the box stays in front of every
    // window, also of one opened after it; it then belongs to the window right below it.
    void BoxObenHalten();
    // From the first notice that stays until its OK on, the box is held in front in every turn
    // (no caller's wait does it for such a notice).
    void HinweisObenHalten();
    void BoxAusblenden();
    // Any failure while showing: unload every window but the main window, once per call.
    void Fehlerpfad();

    Anwendung& a_;
    std::vector<AufrufPtr> stapel_;  // oldest first
    AufrufPtr angezeigt_;            // the call whose layout the box shows
    platform::CallbackId wiederZeigen_ = 0;
    platform::CallbackId hinweisObenhalten_ = 0;
};

}  // namespace shell
