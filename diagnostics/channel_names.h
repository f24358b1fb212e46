#pragma once
// Channel names of the measured-value evaluation: which measured value a record code stands for.
// The record file carries only numeric codes and a code means different values on different
// models, so the name follows a model key in the file name (without folder) and the code.
//
// KanalnameNachDatei: the first key found in the file name, letter case ignored, wins:
// "tv260470" and "dorvanix" pick table A, "zw310350" table B, "t13", "t17" or "t21" table C; a
// name without a key picks a table only when it is one of the four model names itself
// ("mwdateidravlon.txt" ...). A code the table lacks, or any code without a table, is named
// "Messwertindex" and the code with its sign blank ("Messwertindex 130"). Pure, no state.
#include <cstdint>
#include <string>

namespace diagnostics {

std::string KanalnameNachDatei(const std::string& dateiname, std::int32_t code);

}  // namespace diagnostics
