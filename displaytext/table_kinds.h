#pragma once
// The kinds of display text table the PC keeps for the machines' displays, as one table.
//
// A table file has no header, length field or checksum: it is a row of fixed-length line
// records, record r = message × lines per message + line, character k of it at
// r × record length + k. The first three kinds carry placeholder fields (placeholders.h); the
// hybrid module's table is sent as it stands and never interpreted; a Dravlon table holds one
// message per record, as many as the file's whole records.
#include <cstddef>

namespace displaytext {

enum class Tabellenart {
    Standardkopf,   // standard head (PIC), types 0..3: "display.<code>"
    Textdisplay,    // STM32 head, ZW Mediumrange types 100..115: "texte_2_16.<code>"
    Grafikdisplay,  // STM32 head with graphic display, T350K, T24KL, T470K: "texte.<code>"
    Hybridmodul,    // hybrid module, type 50: "display.<code>", 2048 bytes not interpreted
    Dravlon17,      // Dravlon T13N, T13F, T17F, T19K: group file + ".hex"
    Dravlon21,      // Dravlon T21F, T310F: group file + ".t_hex"
};

struct Tabellenform {
    Tabellenart art;
    const char* name;        // file name before ".<code>"; empty for the Dravlon group files
    const char* endung;      // the Dravlon tables' fixed extension; empty: the language code
    int meldungen;           // messages of a whole table; 0: by the file length (Dravlon) or none
    int zeilenProMeldung;    // lines per message (0: not interpreted)
    int zeichen;             // characters per line
    int satzlaenge;          // bytes per record: the characters, plus a closing 0x00 if any
    std::size_t laenge;      // file length of the kind; 0: as delivered (Dravlon)
    bool platzhalter;        // the texts hold placeholder fields
    bool dravlon;            // one message per record, the list ending at the first empty one
};

const Tabellenform& FormVon(Tabellenart art);

// Bytes of the Standardkopf table that follow its last record and are always 0x00.
inline constexpr std::size_t kStandardkopfFuellerAb = 8160;
// What the editors hold: messages 0..256 of at most two lines of 20 characters.
inline constexpr int kMeldungenImSpeicher = 257;

}  // namespace displaytext
