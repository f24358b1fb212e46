#pragma once
// The menus and toolbox icons of the main window and what each click does: per controller
// family the checks (the tester wait cleared, busy, connected, machine type), the actions and
// the window or routine it reaches by name through the window registry. The family differences
// are tables (menu_dispatch.cpp); one runner applies them.
//
// After a branch's checks, a target that nobody has registered yet shows the "not yet realized"
// notice and ends the branch; only a registered target gets the branch's actions (frames hidden,
// tester request, converter flags, caption) and is shown or called.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/message_box_state.h"

namespace state {
struct Programm;
}
namespace ui {
class Loop;
}

namespace shell {

class Fensterverzeichnis;

// What the dispatch uses of the main window and the message box.
class Verteilerdienste {
public:
    virtual ~Verteilerdienste() = default;
    // Shows a message, waits until it is answered or closed, and takes it down.
    virtual void MeldungAbwarten(state::Knopfart knopfArt, state::Farbart farbArt,
                                 const std::string& text) = 0;
    virtual void NochNichtRealisiert() = 0;
    // The main window's Frame_on_offline and FrameToolbox are hidden (the bus-configuration
    // windows show them again when they close).
    virtual void RahmenAusblenden() = 0;
    // Toolbox icon 2 (the tester) enabled or disabled.
    virtual void TesterSymbolFreigeben(bool an) = 0;
    // A running port search ends as a connect ends it: its probe, its port, nothing stored.
    virtual void PortsucheBeenden() = 0;
};

class Menueverteiler {
public:
    Menueverteiler(state::Programm& p, ui::Loop& loop, Fensterverzeichnis& verzeichnis,
                   Verteilerdienste& dienste);

    // The click on a menu item, by its control name; false when the item has no handler here.
    bool Klick(std::string_view menue);
    // The click on toolbox icon `index` (0..7 run a dispatcher; the others have no action).
    void WerkzeugKlick(int index);

    // The machine's test mode for the tester windows. In the offline test mode it is granted at
    // once; otherwise, unless it is already on, 235 is posted once the machine runs normally or
    // its configuration is known, and the request waits for the status answers to report test
    // mode. A dispatcher that clears the wait, a lost link (KommAbbruch, Online 0) end it not
    // granted.
    bool TestmodusAnfordern();

    // Every menu control name that has a handler here, the family items included.
    static std::vector<std::string> Menuenamen();
    // Every window or routine name the tables reach.
    static std::vector<std::string> Ziele();
    // The names of Ziele() that nobody has registered yet.
    static std::vector<std::string> OffeneZiele(const Fensterverzeichnis& verzeichnis);

private:
    state::Programm& p_;
    ui::Loop& loop_;
    Fensterverzeichnis& verzeichnis_;
    Verteilerdienste& dienste_;
};

}  // namespace shell
