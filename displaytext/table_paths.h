#pragma once
// The one path builder of the display text tables: which table (kind, model, language or group
// position) lies in which file below MaschinendatenPfad, and which table is its reference.
//
// The standard models 0 and 3 keep their tables in a drive subfolder: "dozodoz\" when the drive
// module at bus address 1 is asynchronous (ModulVarianteNachAdresse(1) = 2), "pmtrac\" otherwise.
// It is read when the path is built, so a later detection changes the next path built.
#include <string>

#include "displaytext/display_languages.h"
#include "displaytext/table_kinds.h"

namespace state {
struct Programm;
}

namespace displaytext {

struct Tabellenwahl {
    Tabellenart art = Tabellenart::Standardkopf;
    // Standardkopf: model 0..3 (types 0..3); Grafikdisplay: 0 T350K, 1 T24KL, 2 T470K;
    // Dravlon: 0..5 (types 30..35); the other kinds have one model.
    int modell = 0;
    Sprachgruppe gruppe = Sprachgruppe::A;  // Dravlon only
    // The Sprachindex 0..17, or for a Dravlon table the position 0..14 in its group.
    int sprache = 0;
};

// The model's folder below MaschinendatenPfad as the windows keep it in ModellOrdner
// ("Modul_PIC18\T330K\", "Modul_STM32\T350K\display\", "dravlon\t21f\" …).
std::string ModellOrdnerVon(const Tabellenwahl& wahl);
// The folder of the table, a program path ending in "\".
std::string TabellenOrdner(const state::Programm& p, const Tabellenwahl& wahl);
// The file name with its extension ("display.franz", "13_B_SLO.t_hex").
std::string TabellenDateiname(const Tabellenwahl& wahl);
// Folder + file name.
std::string TabellenPfad(const state::Programm& p, const Tabellenwahl& wahl);
// The reference table shown beside it: English (Dravlon position 0) when the program language
// Sprache is not German, German (position 1) when it is.
Tabellenwahl Referenz(const state::Programm& p, Tabellenwahl wahl);

}  // namespace displaytext
