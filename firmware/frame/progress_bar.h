#pragma once
// The progress bar of every download: 50 characters, character k (1..50) the character 127 when
// the percentage exceeds 2 k, else a blank; in the status panel it is followed by the whole
// percentage (with the leading blank of a number 0 or more), " %  " and a closing word.
#include <string>

namespace firmware {

// Sets `balken` (50 characters) to `prozent` and returns the panel text.
std::string BalkenText(std::string& balken, double prozent, const std::string& nachsatz);

}  // namespace firmware
