#pragma once
// The cut runs as one settings value, so that the next start still tells what the machine's
// block or flash lacks: one line per run, its fields separated by tabs (kind, window, target,
// what the count counts, the piece on its way, the pieces, ended by Abbruch, and last what was
// written as the technician read it). A line that does not read back (a hand-edited file) is
// left out; the others stay.
#include <string>
#include <string_view>
#include <vector>

#include "state/unfinished_runs.h"

namespace shell {

std::string SchreiblaeufeAlsEinstellung(const std::vector<state::Schreiblauf>& laeufe);
std::vector<state::Schreiblauf> SchreiblaeufeAusEinstellung(std::string_view wert);

}  // namespace shell
