/*
 * Turns two battery text files into records and packs charger records into the charger's 32-byte
 * block. Each table has a rule set that describes its columns to the shared reader;
 * Stm32TabelleLesen opens the file, applies the rules and copies the lines into records, or
 * returns nullopt. LadeblockBauen places a record's columns in the block through kLadeblockFelder,
 * and LadeblockPasst compares by building the same block. File column c sits at index c - 1
 * throughout.
 */
#include "addons/stm32_battery_tables.h"

#include "addons/battery_tables.h"
#include "shell/application.h"
#include "shell/text_file_reader.h"
#include "state/programm.h"

namespace addons {

namespace {

enum class Ladefeldbreite { Byte, Wort, Merker };

// Column c of the charger table (index c - 1): its width. Column 2 is the name.
constexpr Ladefeldbreite kLadespalten[kLadetabelleSpalten] = {
    Ladefeldbreite::Wort,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,
    Ladefeldbreite::Byte,   Ladefeldbreite::Wort,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,
    Ladefeldbreite::Byte,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,   Ladefeldbreite::Wort,
    Ladefeldbreite::Byte,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,
    Ladefeldbreite::Wort,   Ladefeldbreite::Wort,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,
    Ladefeldbreite::Byte,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,
    Ladefeldbreite::Byte,   Ladefeldbreite::Byte,   Ladefeldbreite::Byte,   Ladefeldbreite::Merker,
    Ladefeldbreite::Merker, Ladefeldbreite::Merker, Ladefeldbreite::Merker, Ladefeldbreite::Merker,
};
constexpr int kNamensspalte = 2;

// Where a column goes in the charger's block: a byte, or a word low byte first.
struct Blockfeld {
    int blockByte;
    int spalte;
    bool wort;
};
// A word takes blockByte and the byte after it: {3, 6, true} fills bytes 3 and 4, so the next
// entry starts at 5. The flags must agree with kLadespalten, since a word column entered here as a
// byte would lose its upper half. Column 27 and the flags 28 to 32 do not go into the block.
constexpr Blockfeld kLadeblockFelder[] = {
    {0, 3, false},   {1, 4, false},   {2, 5, false},   {3, 6, true},    {5, 7, false},
    {6, 8, false},   {7, 9, false},   {8, 10, false},  {9, 11, false},  {10, 12, true},
    {12, 13, false}, {13, 14, false}, {14, 15, false}, {15, 16, false}, {16, 17, true},
    {18, 18, true},  {20, 19, false}, {21, 20, false}, {22, 21, false}, {23, 22, false},
    {25, 1, true},   {27, 23, false}, {28, 24, false}, {29, 25, false}, {30, 26, false},
};
// These are the two gaps in kLadeblockFelder; both lists together cover all 32 bytes. A field
// added at either position would overwrite the value kept from the machine.
constexpr std::size_t kLaderEigeneBytes[] = {24, 31};

// The upper bound follows the width, so a value that passed the rules fits its one or two block
// bytes, and column 1 fits the 16-bit typ.
Spalte Stm32Zahlspalte(Ladefeldbreite b, int ziel) {
    const std::int64_t groesster = b == Ladefeldbreite::Wort ? 65535 : b == Ladefeldbreite::Byte ? 255 : 1;
    return {Feldart::Zahl, 0, groesster, 0, ziel};
}

Tabellenregeln LadeRegelnBauen(int mindestSaetze) {
    Tabellenregeln r;
    for (int c = 1; c <= kLadetabelleSpalten; ++c)
        r.spalten.push_back(c == kNamensspalte
                                ? Spalte{Feldart::Text, 0, 0, 16, -1}
                                : Stm32Zahlspalte(kLadespalten[c - 1], c - 1));
    r.ueberzaehligeIgnorieren = true;
    r.behalteneZeilen = kStm32Batteriezeilen;
    r.mindestSaetze = mindestSaetze;
    r.textAuffuellen = 16;
    r.zahlenJeZeile = kLadetabelleSpalten;
    return r;
}

Tabellenregeln KompaktRegelnBauen() {
    Tabellenregeln r;
    r.spalten = {Stm32Zahlspalte(Ladefeldbreite::Wort, 0), {Feldart::Text, 0, 0, 30, -1}};
    for (int c = 3; c <= kKompakttabelleSpalten; ++c)
        r.spalten.push_back(Stm32Zahlspalte(Ladefeldbreite::Merker, c - 1));
    r.ueberzaehligeIgnorieren = true;
    r.behalteneZeilen = kStm32Batteriezeilen;
    r.mindestSaetze = 1;
    r.textAuffuellen = 30;
    r.zahlenJeZeile = kKompakttabelleSpalten;
    return r;
}

std::optional<std::vector<Stm32Batterie>> Stm32TabelleLesen(shell::Anwendung& a,
                                                             const std::string& pfad,
                                                             const Tabellenregeln& regeln) {
    shell::Textdatei datei;
    if (!BatterietabelleOeffnen(a, pfad, datei)) return std::nullopt;
    const Tabellenlesung l = TabelleLesen(datei, regeln, a.P().datei);
    if (!l.gueltig) return std::nullopt;
    std::vector<Stm32Batterie> saetze;
    for (const Tabellenzeile& z : l.zeilen)
        saetze.push_back({static_cast<std::uint16_t>(z.zahlen[0]), z.text, z.zahlen});
    return saetze;
}

}  // namespace

const Tabellenregeln& LadetabelleRegeln(int mindestSaetze) {
    // Both sets are built once, on the first call, and the returned reference stays valid
    // afterwards. There are only two minimums: a request for 3 gets the set that demands 5.
    static const Tabellenregeln fuenf = LadeRegelnBauen(5);
    static const Tabellenregeln eins = LadeRegelnBauen(1);
    return mindestSaetze <= 1 ? eins : fuenf;
}

const Tabellenregeln& Stm32KompaktRegeln() {
    static const Tabellenregeln regeln = KompaktRegelnBauen();
    return regeln;
}

std::optional<std::vector<Stm32Batterie>> BatterielisteLademodulLesen(shell::Anwendung& anwendung,
                                                                      int mindestSaetze) {
    return Stm32TabelleLesen(
        anwendung,
        anwendung.P().pfade.MaschinendatenPfad + "Modul_STM32\\BatterieLademodulDAV_Parameter.txt",
        LadetabelleRegeln(mindestSaetze));
}

std::optional<std::vector<Stm32Batterie>> BatterielisteStm32KompaktLesen(
    shell::Anwendung& anwendung) {
    return Stm32TabelleLesen(
        anwendung, anwendung.P().pfade.MaschinendatenPfad + "Kompakt_STM32\\BatterieSTM32Kompakt.txt",
        Stm32KompaktRegeln());
}

// The record must come from the charger table: the fields read up to column 26, while a compact
// record has only 12.
Ladeblock LadeblockBauen(const Stm32Batterie& satz, const Ladeblock& gelesen) {
    Ladeblock b{};
    for (std::size_t i : kLaderEigeneBytes) b[i] = gelesen[i];
    for (const Blockfeld& f : kLadeblockFelder) {
        // For example, 1000 in column 6 is 0x03E8, so byte 3 becomes 232 and byte 4 becomes 3.
        const auto wert = static_cast<std::uint32_t>(satz.spalten[static_cast<std::size_t>(f.spalte - 1)]);
        b[static_cast<std::size_t>(f.blockByte)] = static_cast<std::uint8_t>(wert & 0xFF);
        if (f.wort) b[static_cast<std::size_t>(f.blockByte + 1)] = static_cast<std::uint8_t>(wert >> 8);
    }
    return b;
}

bool LadeblockPasst(const Stm32Batterie& satz, const Ladeblock& block) {
    // The candidate takes bytes 24 and 31 from the block itself, so those two are equal by
    // construction and only table-fed bytes can decide the result.
    return LadeblockBauen(satz, block) == block;
}

}  // namespace addons
