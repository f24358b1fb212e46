#pragma once
// The STM32 add-on windows as data: one flow (stm32_addon_window.h) and, per window, what its
// rows switch, which table offers its batteries, what it writes and which parameter lists it
// hands to the libraries. The windows: M_KopfSTM32_Addons (types 100..116), _T350K (150, 151),
// _T24KL (160), _T470K (170, 171) and STM32_Kompakt_Addons (40).
#include <cstdint>
#include <span>
#include <vector>

namespace state {
struct Programm;
}

namespace addons {

// Bits of the head's add-on bytes at 16-bit addresses 5, 6, 7 (byte 0, 1, 2 here).
struct Bitmuster {
    std::uint8_t byte = 0;
    std::uint8_t bits = 0;
    bool nurBatteriemodell = false;  // set only on the battery models (TypGruppeZW_MediumBat)
};

// An equipment row: its caption, items and picture; the bits that decide its preselection and,
// per item, the bits a write sets (all other bits of the row are cleared).
struct Ausruestungszeile {
    int beschriftung = 0;
    std::vector<int> eintraege;
    const char* bild = "";
    Bitmuster erkennung;
    std::vector<std::vector<Bitmuster>> setzt;
};

// The item a row preselects from the head bytes of addresses 5, 6, 7 (-1: none).
int Vorwahl(const Ausruestungszeile& zeile, std::span<const std::uint8_t, 3> kopf);
// Sets the row's bits in the head bytes for item `eintrag`: its own bits set, the row's other
// bits cleared (any item without bits of its own clears them all).
void BitsSetzen(const Ausruestungszeile& zeile, int eintrag, bool batteriemodell,
                std::span<std::uint8_t, 3> kopf);

enum class Batterietabelle { Lademodul, Stm32Kompakt };
enum class Kopfschreiben { Immer, WennAngehakt, Nie };
enum class Batterieschreiben { Ladeblock, Typwort };
enum class Tabellenbedingung { Lademodul, Kopf, Stm32Kompakt, Batteriemodell };

// A list handed to the second library: head kind (0: any), module, folder and list name; a
// list name chosen by machine type where `nachTyp` is given.
struct Indexeintrag {
    int kopfart = 0;
    std::uint8_t modul = 0;
    const char* ordner = "";
    const char* liste = "";
    const char* (*nachTyp)(int typ) = nullptr;
};

struct Stm32Variante {
    std::vector<std::pair<int, int>> typen;  // the machine types the window acts on
    bool nurErsteAktivierung = false;  // reads once per showing (else at each activation)
    Batterietabelle tabelle = Batterietabelle::Lademodul;
    int mindestSaetze = 5;
    Tabellenbedingung tabelleWenn = Tabellenbedingung::Lademodul;
    int angebotSpalte = 31;  // the table column (1-based) whose flag offers a battery
    std::uint8_t lademodul = 7;
    bool ladeblockNurGueltig = false;  // the charger is read only after a valid table
    bool zeileBleibtBeiUngueltig = false;  // the battery row stays (list empty, unticked)
    bool freigabeAbGueltig = false;  // the start rule looks at rows from the first valid one
    bool batteriebildNachTyp = false;  // "BattDavLader_" pictures follow the choice
    bool revisionsabhaengig = false;   // the block is 31 bytes below library revision 4.4.1
    bool bilderGestreckt = false;      // the row pictures are stretched over their boxes
    bool schrumpft = true;             // the window loses the height of the rows it does not show
    Batterieschreiben schreiben = Batterieschreiben::Ladeblock;
    Kopfschreiben kopf = Kopfschreiben::Immer;
    std::int32_t typwortAdresse = 0;  // Typwort: 16-bit address of the type-code word
    bool kompakt = false;  // the STM32 compact controller (its own service mode, CAN list)
    bool wahlVerlangtHaken = false;  // a battery picked enables the write only with row 0 ticked
    std::vector<Ausruestungszeile> zeilen;  // below the battery row
    bool indexLoeschen = true;
    std::vector<Indexeintrag> index;
};

const Stm32Variante& VarianteZwMedium();
const Stm32Variante& VarianteT350K();
const Stm32Variante& VarianteT24KL();
const Stm32Variante& VarianteT470K();
const Stm32Variante& VarianteStm32Kompakt();

}  // namespace addons
