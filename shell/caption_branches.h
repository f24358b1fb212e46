#pragma once
// The caption groups whose records a service folder applies itself. The language file's
// caption records go through the shell's tables (caption_tables.h), but a group whose
// numbering follows one folder's knowledge has no table in the shell: the folder registers a
// branch for it, as it registers its windows (window_registry.h). Group 11, the tester texts, is
// registered by tester/ (tester_windows.cpp), which alone knows each family's tester numbering.
//
// A group without a registered branch and without a table of the shell changes nothing: its
// records are ignored and no index of it counts as known. A registered branch replaces what the
// shell's table would do with the group.
#include <functional>
#include <map>
#include <string>

#include "shell/caption_tables.h"

namespace state {
struct Programm;
}

namespace shell {

struct Beschriftungszweig {
    // Applies one caption record of the group: Angewendet or Ignoriert (never Fehler: an index
    // the branch does not name is ignored).
    std::function<Beschriftungsergebnis(state::Programm& p, int index, const std::string& text)>
        anwenden;
    // Whether the branch names the index (for the check of shipped language files).
    std::function<bool(int index)> bekannt;
};

class Beschriftungszweige {
public:
    // Registers the branch of a group; a second registration of the group replaces the first.
    void ZweigEintragen(int gruppe, Beschriftungszweig zweig);
    // The branch of a group; nullptr when nobody registered one.
    const Beschriftungszweig* Zweig(int gruppe) const;

private:
    std::map<int, Beschriftungszweig> zweige_;
};

}  // namespace shell
