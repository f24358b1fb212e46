#pragma once
// The 18 languages of the tool. The index is the index of the flag picture ImageFlagge and of
// its frame Frame_Language on the main window; the folder is used below the language root
// (SprachPfad) and below the help root (HilfePfad) alike.
#include <array>
#include <string>
#include <string_view>

#include "shell/code_page.h"

namespace shell {

struct Sprachzeile {
    int index;                 // 0..17
    std::string_view ordner;   // folder, such as "deutsch\"
    std::string_view kuerzel;  // file code: the language file is "formular." + kuerzel
    std::string_view flagge;   // flag picture in "Grafik\language\"
    Codepage codepage;         // code page of the language file's bytes
    std::string_view locale;   // locale name of the system's own dialogs, such as "de"
};

inline constexpr int kSprachenAnzahl = 18;

const std::array<Sprachzeile, kSprachenAnzahl>& Sprachtabelle();

// The row of a language index, or nullptr outside 0..17 (a hand-edited setting).
const Sprachzeile* SprachzeileVon(int index);

// The code page of the language whose folder (SprachOrdner, such as "deutsch\") is given: the
// bytes of every text file of that folder, the language file and the lists, are decoded with
// it. Windows-1252 for a folder the table does not know (none applied yet).
Codepage CodepageVonOrdner(std::string_view ordner);

// "formular." + the file code, such as "formular.dsch".
std::string FormularDateiName(const Sprachzeile& zeile);

}  // namespace shell
