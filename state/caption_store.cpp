/*
 * Keeps caption texts in a map ordered by window, control, index, property and panel key, and
 * passes each write on to the subscribed listeners. Texts reach a form in two ways:
 * FormularSchreiber makes a listener that writes a new text at once into forms of that name, and
 * AnwendenAuf writes the stored texts into one form. Both end in InFormularSchreiben, which finds
 * the control and picks the setter by property and control kind.
 */
#include "state/caption_store.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "ui/app.h"
#include "ui/basic_controls.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/status_bar.h"

namespace state {

namespace {

// ASCII letters without regard to case; the names are ASCII but for one menu ("...sätze"),
// whose other bytes then compare exactly.
constexpr unsigned char Klein(char c) {
    // Unsigned, so that bytes above 127 sort after the ASCII letters whether or not char is
    // signed.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

int VergleicheOhneGrossKlein(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Klein(a[i]);
        const unsigned char y = Klein(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    // Equal up to the shorter length: the shorter name sorts first.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Both operators rest on this one order, so the map and == agree on which targets are the same.
// The panel key, unlike the names, compares with regard to case.
int Vergleiche(const Beschriftungsziel& a, const Beschriftungsziel& b) {
    if (int c = VergleicheOhneGrossKlein(a.fenster, b.fenster)) return c;
    if (int c = VergleicheOhneGrossKlein(a.steuerelement, b.steuerelement)) return c;
    if (a.index != b.index) return a.index < b.index ? -1 : 1;
    if (a.eigenschaft != b.eigenschaft) return a.eigenschaft < b.eigenschaft ? -1 : 1;
    return a.schluessel.compare(b.schluessel);
}

bool GleicherName(std::string_view a, std::string_view b) {
    return VergleicheOhneGrossKlein(a, b) == 0;
}

}  // namespace

bool operator<(const Beschriftungsziel& a, const Beschriftungsziel& b) {
    return Vergleiche(a, b) < 0;
}

bool operator==(const Beschriftungsziel& a, const Beschriftungsziel& b) {
    return Vergleiche(a, b) == 0;
}

Beschriftungsziel Fenstertitel(std::string fenster) {
    return {std::move(fenster), "", -1, Eigenschaft::Fenstertitel, ""};
}

Beschriftungsziel Caption(std::string fenster, std::string steuerelement, int index) {
    return {std::move(fenster), std::move(steuerelement), index, Eigenschaft::Beschriftung, ""};
}

Beschriftungsziel Tooltip(std::string fenster, std::string steuerelement, int index) {
    return {std::move(fenster), std::move(steuerelement), index, Eigenschaft::Tooltip, ""};
}

Beschriftungsziel PanelTooltip(std::string fenster, std::string statusleiste,
                               std::string schluessel) {
    return {std::move(fenster), std::move(statusleiste), -1, Eigenschaft::PanelTooltip,
            std::move(schluessel)};
}

void Beschriftungsspeicher::Setzen(const Beschriftungsziel& ziel, std::string text) {
    // A target that differs only in the case of its names finds the existing entry: the text is
    // replaced, but the key keeps its first spelling. Listeners get the spelling of this call.
    auto& gespeichert = texte_[ziel];
    gespeichert = std::move(text);
    // A listener may subscribe or unsubscribe while it runs: call through a copy.
    const auto beobachter = beobachter_;
    // A listener unsubscribed during this loop is still called for this text, and a new one starts
    // with the next write. The text is a reference into the map, so a listener that sets the same
    // target again changes what the remaining listeners receive.
    for (const auto& [nummer, rufen] : beobachter) rufen(ziel, gespeichert);
}

// The pointer leads into the map, so a later Setzen for the same target changes the text behind
// it.
const std::string* Beschriftungsspeicher::Text(const Beschriftungsziel& ziel) const {
    const auto it = texte_.find(ziel);
    return it == texte_.end() ? nullptr : &it->second;
}

std::map<Beschriftungsziel, std::string> Beschriftungsspeicher::TexteVon(
    const std::string& fenster) const {
    std::map<Beschriftungsziel, std::string> auswahl;
    for (const auto& [ziel, text] : texte_) {
        if (GleicherName(ziel.fenster, fenster)) auswahl.emplace(ziel, text);
    }
    return auswahl;
}

int Beschriftungsspeicher::Abonnieren(Beobachter beobachter) {
    // Numbers only rise and the map is ordered by them, which gives the calling order; an erased
    // number is not handed out again.
    const int nummer = naechsteNummer_++;
    beobachter_.emplace(nummer, std::move(beobachter));
    return nummer;
}

void Beschriftungsspeicher::Abbestellen(int nummer) { beobachter_.erase(nummer); }

void Beschriftungsspeicher::AnwendenAuf(ui::Form& form) const {
    for (const auto& [ziel, text] : texte_) {
        // The result is ignored: a text whose control is not found stays stored and is tried again
        // at the next call.
        if (GleicherName(ziel.fenster, form.Name())) InFormularSchreiben(form, ziel, text);
    }
}

namespace {

// The kind decides the cast, so each case must name the class that belongs to it.
bool CaptionSchreiben(ui::Control& c, const std::string& text) {
    switch (c.Kind()) {
        case ui::ControlKind::Label: static_cast<ui::Label&>(c).SetCaption(text); return true;
        case ui::ControlKind::Frame: static_cast<ui::Frame&>(c).SetCaption(text); return true;
        case ui::ControlKind::CommandButton:
            static_cast<ui::CommandButton&>(c).SetCaption(text);
            return true;
        case ui::ControlKind::CheckBox: static_cast<ui::CheckBox&>(c).SetCaption(text); return true;
        case ui::ControlKind::OptionButton:
            static_cast<ui::OptionButton&>(c).SetCaption(text);
            return true;
        case ui::ControlKind::Menu: static_cast<ui::Menu&>(c).SetCaption(text); return true;
        default: return false;
    }
}

}  // namespace

bool InFormularSchreiben(ui::Form& form, const Beschriftungsziel& ziel, const std::string& text) {
    // Handled before the search, because a window caption names no control.
    if (ziel.eigenschaft == Eigenschaft::Fenstertitel) {
        form.SetCaption(text);
        return true;
    }
    ui::Control* control = nullptr;
    for (ui::Control* c : form.Controls()) {
        // The elements of a control array share one name, so the index must match as well.
        if (c->Index() == ziel.index && GleicherName(c->Name(), ziel.steuerelement)) {
            control = c;
            break;
        }
    }
    if (control == nullptr) return false;
    switch (ziel.eigenschaft) {
        case Eigenschaft::Beschriftung: return CaptionSchreiben(*control, text);
        case Eigenschaft::Tooltip: control->SetToolTipText(text); return true;
        case Eigenschaft::PanelTooltip: {
            // Checked before the cast, which is valid only for a status bar.
            if (control->Kind() != ui::ControlKind::StatusBar) return false;
            ui::StatusPanel* panel =
                static_cast<ui::StatusBar*>(control)->FindPanel(ziel.schluessel);
            if (panel == nullptr) return false;
            panel->SetToolTipText(text);
            return true;
        }
        // Already returned above; listed so that the switch names every property.
        case Eigenschaft::Fenstertitel: break;
    }
    return false;
}

Beschriftungsspeicher::Beobachter FormularSchreiber(ui::App& app) {
    // Holds the app by reference, so the app must outlive the subscription. The forms are asked
    // for at each write, so one created after subscribing is reached too.
    return [&app](const Beschriftungsziel& ziel, const std::string& text) {
        for (ui::Form* form : app.Forms()) {
            if (GleicherName(form->Name(), ziel.fenster)) InFormularSchreiben(*form, ziel, text);
        }
    };
}

}  // namespace state
