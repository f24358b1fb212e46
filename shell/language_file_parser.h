#pragma once
// The parser of a language file ("formular.<code>").
//
// A record is four ";"-separated fields ended by a line feed: group (unquoted number 1..20),
// kind (quoted, at most one character: "M" message, "B" battery category, "F" caption), index
// (unquoted number 0..9999) and text (quoted, at most 100 bytes). Fields behind the fourth are
// ignored; a record of fewer fields counts and changes nothing. The first bad field or record
// stops the parse; what was applied before it stays. The file is valid with at least 8 records.
//
// Texts are decoded to UTF-8 with the code page of the language being loaded as each record is
// applied: kind "M" into Texte(index, group), "B" into BatterieKategorieText, "F" into the
// caption table of its group or the branch a folder registered for it (caption_branches.h).
#include "shell/code_page.h"
#include "shell/text_file_reader.h"

namespace state {
struct Programm;
}

namespace shell {

using state::Programm;
class Beschriftungszweige;

enum class Sprachdateiausgang {
    Gueltig,     // at least 8 records and no bad one
    Fehlerhaft,  // a bad field or record, a field of more than 255 characters, or fewer than 8
                 // records: SprachdateiFehler is set and the caller shows message (28,1)
};

// Parses the file from its start. Sets ListeOk (true only when valid) and, when Fehlerhaft,
// SprachdateiFehler := true; uses the shared field state of p.datei.
Sprachdateiausgang SprachdateiLesen(Programm& p, const Beschriftungszweige& zweige,
                                    Textdatei& datei, Codepage seite);

}  // namespace shell
