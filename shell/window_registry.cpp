/*
 * Keeps one map from a name to a set of callbacks: a window fills holen and erstellt, a routine
 * fills only routine. The calls that act on an entry fetch it through Finden and tell the two
 * kinds apart by which callback is empty. A routine's name given to Zeigen, or a window's name
 * given to Aufrufen, therefore answers false like an unknown name.
 */
#include "shell/window_registry.h"

#include <stdexcept>

#include "ui/form.h"

namespace shell {

void Fensterverzeichnis::Eintragen(std::string name, Eintrag eintrag) {
    // Two owners for one name would make the menus reach whichever registered last.
    if (eintraege_.contains(name))
        throw std::logic_error("window or routine registered twice: " + name);
    eintraege_.emplace(std::move(name), std::move(eintrag));
}

void Fensterverzeichnis::FensterEintragen(std::string name, std::function<ui::Form&()> holen,
                                          std::function<bool()> erstellt) {
    Eintragen(std::move(name), {std::move(holen), std::move(erstellt), {}});
}

void Fensterverzeichnis::RoutineEintragen(std::string name, std::function<void()> routine) {
    Eintragen(std::move(name), {{}, {}, std::move(routine)});
}

const Fensterverzeichnis::Eintrag* Fensterverzeichnis::Finden(std::string_view name) const {
    // The map's std::less<> lets it compare a string_view with its keys directly, so no temporary
    // string is built.
    const auto it = eintraege_.find(name);
    // The pointer leads into the map's node, which stays put when further names are added.
    return it == eintraege_.end() ? nullptr : &it->second;
}

bool Fensterverzeichnis::Registriert(std::string_view name) const {
    return Finden(name) != nullptr;
}

bool Fensterverzeichnis::Zeigen(std::string_view name, ui::ShowMode modus) {
    const Eintrag* e = Finden(name);
    if (e == nullptr || !e->holen) return false;
    e->holen().Show(modus);
    return true;
}

bool Fensterverzeichnis::Aufrufen(std::string_view name) {
    const Eintrag* e = Finden(name);
    if (e == nullptr || !e->routine) return false;
    auto routine = e->routine;  // the routine may register further names while it runs
    routine();
    return true;
}

bool Fensterverzeichnis::GeladenUndMinimiert(std::string_view name) const {
    const Eintrag* e = Finden(name);
    // Asks erstellt before holen, because holen would create the window just to report its state.
    if (e == nullptr || !e->holen || !e->erstellt()) return false;
    const ui::Form& f = e->holen();
    return f.Loaded() && f.State() == ui::WindowState::Minimized;
}

bool Fensterverzeichnis::Beschriften(std::string_view name, const std::string& titel) {
    const Eintrag* e = Finden(name);
    if (e == nullptr || !e->holen) return false;
    e->holen().SetCaption(titel);
    return true;
}

std::vector<std::string> Fensterverzeichnis::Namen() const {
    std::vector<std::string> namen;
    namen.reserve(eintraege_.size());
    for (const auto& [name, eintrag] : eintraege_) namen.push_back(name);
    return namen;
}

}  // namespace shell
