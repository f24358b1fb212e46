#include "comm/window_unloading.h"

#include <vector>

#include "ui/app.h"
#include "ui/form.h"

namespace comm {

namespace {

constexpr std::int16_t HoechstensVersuche = 101;

// The loaded windows other than the main window, in load order.
std::vector<ui::Form*> AndereGeladene(const ui::App& app, const ui::Form& hauptfenster) {
    std::vector<ui::Form*> andere;
    for (ui::Form* f : app.LoadedForms()) {
        if (f != &hauptfenster) andere.push_back(f);
    }
    return andere;
}

}  // namespace

bool AndereFensterEntladen(ui::App& app, const ui::Form& hauptfenster, std::int16_t& zaehler) {
    zaehler = 0;
    std::size_t uebersprungen = 0;  // windows at the front of the list that refused
    for (;;) {
        const std::vector<ui::Form*> andere = AndereGeladene(app, hauptfenster);
        if (uebersprungen >= andere.size()) return true;
        ui::Form& fenster = *andere[uebersprungen];
        fenster.ZOrder(0);
        if (!fenster.Unload()) ++uebersprungen;
        if (++zaehler >= HoechstensVersuche) return false;
    }
}

}  // namespace comm
