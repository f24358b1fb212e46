#pragma once
// The caption tables: what a caption record (kind "F") of the language file does with its text.
//
// Each group 1 and 3..17 has a table that maps the record's index to the window controls whose
// caption or tool tip receives the text (through the caption store of the Programm), or to a
// shared text of the text table. Some entries depend on the state when the file is applied (the
// main-window title, the family label in the simulation mode, the counter labels of the STM32
// compact family), so they follow that state at each application. Group 11, the tester texts,
// has no table here: the tester folder registers its branch (caption_branches.h).
#include <string>

namespace state {
struct Programm;
}

namespace shell {

using state::Programm;
class Beschriftungszweige;

enum class Beschriftungsergebnis {
    Angewendet,  // the table knew the index (possibly an entry that changes nothing)
    Ignoriert,   // unknown index in a group that ignores it (10..17), or no branch for group 11
    Fehler,      // a bad record: unknown index in groups 1 and 3..9, or a group without a table
};

// Applies one caption record; `text` is UTF-8. Groups 2 and 18..20 and anything outside 1..20
// have no table: Fehler. A group with a registered branch goes to the branch.
Beschriftungsergebnis BeschriftungAnwenden(Programm& p, const Beschriftungszweige& zweige,
                                           int gruppe, int index, const std::string& text);

// Whether a group has a caption table (1 and 3..17; group 11's is the tester folder's branch).
bool HatBeschriftungstabelle(int gruppe);

// Whether an index the group's table does not know is a bad record (groups 1 and 3..9).
bool UnbekannterIndexIstFehler(int gruppe);

// Whether the table of a group names the index (for the check of shipped language files); for
// a group with a registered branch, whether the branch names it.
bool IndexBekannt(const Beschriftungszweige& zweige, int gruppe, int index);

// The main window's caption from the title text of the language file: text & "    Version: " &
// "V8.2" & VersionsText.
std::string HauptfensterTitel(const std::string& text, const std::string& versionsText);

}  // namespace shell
