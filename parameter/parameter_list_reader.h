#pragma once
// The one reader of the parameter list files of every family.
//
// A list describes the rows of one parameter block, one record of 12 fields per line (14 in
// the CAN lists). What differs between the families is data: one rule row per kind of list
// (Listenregel) gives the field limits, the records to read, the end-of-file rule and what
// happens to fields 13 and 14. The reader fills a scratch copy of the target tables and takes
// it over only from a good list, so a bad list leaves the tables as they were.
//
// A list is an ANSI file in the code page of its language, as the language files are: the
// limits count its bytes (one byte, one character), and its texts (name, description, factor,
// unit) are stored decoded to UTF-8 with that code page, through the language files' decoder.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/code_page.h"
#include "shell/text_file_reader.h"

namespace state {
struct Programm;
struct Dateizustand;
}  // namespace state

namespace shell {
class Anwendung;
}

namespace parameter {

struct Parameterlisten;

enum class Listenart {
    Standard,          // standard family, one module of the bus (ParameterName[row][ModulTyp])
    Hybrid,            // hybrid controller (SingleParam...)
    Kompakt,           // compact controllers
    Dravlon,           // Dravlon controllers, plain or CAN list
    DravlonLademodul,  // Dravlon charger module of machine type 35 (module tables)
    Hybridmodul,       // hybrid-module family (module tables)
    KopfSTM32,         // STM32 head family (module tables)
    KompaktSTM32,      // STM32 compact controller, plain and CAN in one list
};

// Where a limit that depends on the call comes from.
enum class Bezug {
    Fest,             // the rule's own number
    Anzahl,           // ParameterAnzahl of the call
    AnzahlPlusEins,   // ParameterAnzahl + 1
    Bereich,          // the editor's highest row (compact: BereichsLaenge)
    BereichPlusEins,  // the editor's highest row + 1
    CrcAnzahl,        // the index of the block's checksum byte
};

// What the end of the file does to the reading.
enum class Dateiende {
    // A field cut off by the end of the file makes the list bad.
    Schlecht,
    // A field cut off by the end is not used; the list is bad when fewer than the minimum
    // records are complete.
    Verworfen,
    // As Verworfen, but with the minimum reached the cut-off field is still stored.
    Gespeichert,
    // Tested after every field: the file ending with a field while fewer than the minimum
    // records are complete (the field's own record not counted) makes the list bad; the end of
    // the file ends the reading.
    NachFeld,
};

// Fields after the 12th of a record.
enum class Zusatzfelder {
    Ueberspringen,        // skipped up to the line end
    DreizehnterSchlecht,  // a 13th field makes the list bad
    VierzehnterSchlecht,  // a 13th is read and ignored, a 14th makes the list bad
    Can,                  // 13 CAN index, 14 CAN sub-index while CAN is wanted (later fields
                          // ignored); without CAN every further field is taken as field 13
};

// After the reading: how many complete records a good list has at least.
enum class Nachpruefung {
    Keine,
    Mindest,           // the minimum
    MindestMinusEins,  // the minimum - 1
};

struct Grenze {
    std::int64_t min = 0;
    std::int64_t max = 0;
};

struct Listenregel {
    Listenart art;
    bool modulTabellen;        // module tables [row][ModulTyp], else the single tables
    Bezug saetze;              // records to read
    std::int32_t saetzeFest;   //   ... when fixed
    Bezug zeilenMax;           // highest row number in field 1
    std::int32_t zeileFest;    //   ... when fixed
    bool zeile999;             // 999 and every row from 264 on go into the spare row 265
    Dateiende ende;            // the end-of-file rule
    Bezug mindest;             // the minimum of complete records for Verworfen, Gespeichert,
    std::int32_t mindestFest;  //   NachFeld ... when fixed
    Nachpruefung nachLesen;    // the count of complete records after reading
    Zusatzfelder zusatz;
    std::uint32_t kleinsteDatei;  // a shorter file is a bad list (1: only an empty one)
    int nameMax;                  // characters, inclusive
    int beschreibungMax;
    int faktorMax;
    int einheitMax;
    Grenze typ;
    Grenze min;
    Grenze max;
    Grenze offset;
    bool klemmen;  // the standard family's max clamps
};

// The rule row of a kind of list.
const Listenregel& Regel(Listenart art);
// Every rule row, in the order of Listenart.
std::span<const Listenregel> Regeln();

// The standard family's clamps while reading the max field.
struct Klemmen {
    bool fahrVariante0 = false;   // drive module whose bus address 1 reports variant 0
    bool kopfAbVersion3 = false;  // head CPU with a software version byte of 48 or more
};

// What a call passes besides the rule.
struct Leseauftrag {
    Listenart art = Listenart::Standard;
    std::int32_t parameterAnzahl = 0;  // records the editor asks for (ParameterAnzahl)
    std::int32_t bereich = 0;          // the editor's highest row (compact: BereichsLaenge)
    std::int32_t crcAnzahl = 0;        // index of the block's checksum byte
    bool canGewuenscht = false;        // CanGewuenscht: the CAN fields are read
    std::uint8_t modulTyp = 0;         // the column of the module tables
    Klemmen klemmen;
    // The code page of the list's bytes; ListeLesen takes the one of the current language.
    shell::Codepage codepage = shell::Codepage::Windows1252;
};

struct Leseergebnis {
    bool ok = false;
    std::int32_t listenZeilen = 0;  // complete records read (ListenZeilen)
};

// Reads an opened list into `listen`. The field state `feld` is left as the last field read.
Leseergebnis Listenleser(shell::Textdatei& datei, const Leseauftrag& auftrag,
                         Parameterlisten& listen, state::Dateizustand& feld);

// The standard family's clamps for a module type, from the module tables of `p`.
Klemmen StandardKlemmen(const state::Programm& p, std::uint8_t modulTyp);

// ListenPfad: the list's system path: SprachPfad + SprachOrdner + "Parameterlisten\" + family
// folder (ending in "\") + list name + ".txt".
std::string ListenPfad(const state::Programm& p, std::string_view familienOrdner,
                       std::string_view listenName);

// Opens the list at a system path and reads it into the tables of the program, its texts
// decoded with the code page of the current language (SprachOrdner). A missing
// file, or one shorter than the rule's smallest file, is a bad list; nothing is created on
// disk. ListeOk is set to -1 for a good list and 0 for a bad one.
Leseergebnis ListeLesen(shell::Anwendung& anwendung, const std::string& systemPfad,
                        const Leseauftrag& auftrag);

// The standard family's lists by module type: family folder, list name and records.
struct Standardliste {
    std::string ordner;
    std::string name;
    std::int32_t saetze = 0;
};
// For ModulTyp 0..9 and 20; an empty name for a module type without a list. The head's list
// follows MaschinenTypAuswahl (0..3), the drive's the variant at bus address 1.
Standardliste StandardListe(const state::Programm& p, std::uint8_t modulTyp);

}  // namespace parameter
