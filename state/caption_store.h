#pragma once
// The captions the language file gives the windows, kept by window, control and property.
//
// Every window exists once for the whole run, but its form object may not be created yet, and
// unloading a form sets it back to its design captions. So the caption tables write here, not
// into forms: the store keeps the text written last for each target and tells its listeners
// about every write, so an open window changes at once. A window takes all its stored captions
// when it is loaded (AnwendenAuf in its load handling).
//
// Texts are UTF-8 (the parser decodes them before they reach the store).
#include <functional>
#include <map>
#include <string>

namespace ui {
class App;
class Form;
}  // namespace ui

namespace state {

enum class Eigenschaft {
    Beschriftung,  // the caption of a control (label, button, check box, option, frame, menu)
    Tooltip,       // the tool tip of a control
    PanelTooltip,  // the tool tip of the status-bar panel with the key `schluessel`
    Fenstertitel,  // the caption of the window itself (steuerelement empty)
};

struct Beschriftungsziel {
    std::string fenster;        // window name, such as "frmService"
    std::string steuerelement;  // control name; empty for the window caption
    int index = -1;             // index in a control array; -1 for a single control
    Eigenschaft eigenschaft = Eigenschaft::Beschriftung;
    std::string schluessel;  // panel key for PanelTooltip, else empty

    // Window and control names compare without regard to case, as the system's names do
    // ("abbruch" and "Abbruch" name the same button).
    friend bool operator<(const Beschriftungsziel& a, const Beschriftungsziel& b);
    friend bool operator==(const Beschriftungsziel& a, const Beschriftungsziel& b);
};

// Builders for the common targets.
Beschriftungsziel Fenstertitel(std::string fenster);
Beschriftungsziel Caption(std::string fenster, std::string steuerelement, int index = -1);
Beschriftungsziel Tooltip(std::string fenster, std::string steuerelement, int index = -1);
Beschriftungsziel PanelTooltip(std::string fenster, std::string statusleiste,
                               std::string schluessel);

class Beschriftungsspeicher {
public:
    using Beobachter = std::function<void(const Beschriftungsziel&, const std::string& text)>;

    // Keeps the text for the target and calls every listener, also when the text is unchanged.
    void Setzen(const Beschriftungsziel& ziel, std::string text);
    // The text written last for the target, or nullptr when none was written.
    const std::string* Text(const Beschriftungsziel& ziel) const;
    // Every stored target of one window with its text, in key order.
    std::map<Beschriftungsziel, std::string> TexteVon(const std::string& fenster) const;
    std::size_t Anzahl() const { return texte_.size(); }

    // Listeners are called in the order they subscribed; the number unsubscribes.
    int Abonnieren(Beobachter beobachter);
    void Abbestellen(int nummer);

    // Writes every stored caption of the form's window (by Form::Name()) into the form.
    void AnwendenAuf(ui::Form& form) const;

private:
    std::map<Beschriftungsziel, std::string> texte_;
    std::map<int, Beobachter> beobachter_;
    int naechsteNummer_ = 1;
};

// Writes one text into a form (names compared without regard to case): the named control (or array
// element) by its kind, a panel tool tip of a status bar, or the window caption. A control the form
// does not have (yet) is skipped, as is a property its kind lacks; false then.
bool InFormularSchreiben(ui::Form& form, const Beschriftungsziel& ziel, const std::string& text);

// A listener that writes each text into the created form of that name, if there is one.
Beschriftungsspeicher::Beobachter FormularSchreiber(ui::App& app);

}  // namespace state
