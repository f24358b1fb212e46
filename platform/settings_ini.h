#pragma once
// The text format of a settings file (UTF-8, meant to be read and edited by a person):
//
//   ; Settings of the service tool. Values in double quotes use backslash escapes.
//   [Einstellungen]
//   Software-Version=V8.2
//   COM-Anschluß=3
//   BS-KopfCpu=" 12h 5m"
//
// A section name, key or value is written bare when it reads back unchanged: no leading or
// trailing blank, no control character, none of the characters " \ ; # and, for section names
// and keys, none of = [ ] and not empty. Anything else goes in double quotes with the escapes
// \\ \" \n \r \t and \xHH (other control characters). On reading, blanks around bare text are
// trimmed, lines starting with ';' or '#' are comments, a "\r" before the line end and a leading
// byte-order mark are ignored, and lines that do not parse (or keys before the first section)
// are skipped, so a hand-edited file with a typo loses that line only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;  // in file order
};
using IniDocument = std::vector<IniSection>;

IniDocument ParseIni(std::string_view text);
std::string FormatIni(const IniDocument& document);

}  // namespace platform
