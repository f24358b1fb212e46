#pragma once
// The way the program tells a file error: a text that ends in "(Fehler " in the language of the
// moment, the classic error number and ")", as in "Das Verzeichnis kann nicht erzeugt werden
// (Fehler 75)".
#include <string>

#include "platform/file_error.h"

namespace shell {

inline std::string MitFehlernummer(const std::string& text, platform::FileError fehler) {
    return text + std::to_string(fehler.number) + ")";
}

}  // namespace shell
