#pragma once
// The service windows and routines by the names the system gives them. Each subsystem folder
// registers its own (one `<folder>_windows.cpp` each, called from main and from the tests that
// need them); the menus of the main window reach them only through these names, so the shell
// never includes a service window. Asking for a name nobody registered answers false: the
// caller shows the "not yet realized" notice. A window reached by name answers show modeless,
// show modal, "loaded and minimized" and its caption; a routine answers a call.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/types.h"

namespace ui {
class Form;
}

namespace shell {

class Fensterverzeichnis {
public:
    // A window: `holen` returns it, created on first use; `erstellt` tells whether it exists
    // without creating it.
    void FensterEintragen(std::string name, std::function<ui::Form&()> holen,
                          std::function<bool()> erstellt);
    // A routine, such as a special function of the service menu or a member of a window that the
    // menus call.
    void RoutineEintragen(std::string name, std::function<void()> routine);

    bool Registriert(std::string_view name) const;
    // Shows the window; false when no window has this name.
    bool Zeigen(std::string_view name, ui::ShowMode modus);
    // Runs the routine; false when no routine has this name.
    bool Aufrufen(std::string_view name);
    // The window exists, is loaded and minimized; false for a name nobody registered.
    bool GeladenUndMinimiert(std::string_view name) const;
    // Sets the window's caption (the converter window shows which image it converts); false
    // when no window has this name.
    bool Beschriften(std::string_view name, const std::string& titel);

    // Every registered name, in order.
    std::vector<std::string> Namen() const;

private:
    struct Eintrag {
        std::function<ui::Form&()> holen;
        std::function<bool()> erstellt;
        std::function<void()> routine;
    };
    const Eintrag* Finden(std::string_view name) const;
    void Eintragen(std::string name, Eintrag eintrag);

    std::map<std::string, Eintrag, std::less<>> eintraege_;
};

}  // namespace shell
