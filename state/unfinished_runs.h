#pragma once
// The runs that write into the machine piece by piece (a parameter block, a firmware image, a
// factory archive): the one on its way, and those the line cut before their end (or, for a
// download, the technician's Abbruch after its first block). Such a run has left the machine's
// block or flash incomplete; it is told again (an editor's next opening, the next connect) until
// a run of the same kind completes. Written by the shell's service (shell/unfinished_runs.h)
// alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace state {

enum class Schreiblaufart : std::uint8_t {
    Parameterblock,  // an editor's write: told again at that editor's next opening
    Download,        // a firmware, text or picture download: told again at the next connect
    Werkarchiv,      // a factory archive loaded back: told again at the next connect
};

// What a run's count counts, as the technician reads it.
// A library's own transfer tells only how far it is: its count is a percentage, from 0.
enum class Zaehlart : std::uint8_t { Teil, Block, Modul, Prozent };

struct Schreiblauf {
    Schreiblaufart art = Schreiblaufart::Parameterblock;
    std::string fenster;     // the window that runs it
    std::int16_t ziel = -1;  // the module an editor writes; -1 where the window has one target
    std::string was;         // what is written, as the technician reads it (a caption, a module)
    Zaehlart zaehlart = Zaehlart::Teil;
    std::int32_t teil = 0;   // the piece on its way, counted from 1; 0 before the first
    std::int32_t teile = 0;  // the pieces of the run
    bool abgebrochen = false;  // ended early in its window (Abbruch), not cut by the line

    bool GleicheArt(const Schreiblauf& o) const {
        return art == o.art && fenster == o.fenster && ziel == o.ziel;
    }
};

struct Schreiblaufbuch {
    std::optional<Schreiblauf> laufend;       // the run writing now
    std::vector<Schreiblauf> unvollstaendig;  // cut by the line, one per kind, oldest first
};

}  // namespace state
