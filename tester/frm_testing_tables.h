/*
 * Holds as constants what the standard tester can poll, show and switch on its two screens. A
 * slot's code is requested, and the answer is matched to its slots by that code and decoded by the
 * entry's value type or by its shift and mask. Gilt compares an entry's condition with the
 * connected machine, and both the polling and the grid rows rely on it. The drive tables point
 * back to the value slots, from which TorVon finds the output that gates their statistics. A
 * position in a table is itself the slot or frame number, so moving an entry also shifts its
 * texts, grid row and gate.
 */
#pragma once
// The code and slot tables of the standard tester's two screens.
#include <array>
#include <cstdint>
#include <vector>

#include "state/programm.h"
#include "tester/slot_values.h"

namespace tester::standard {

// When a row of the screen exists for the connected machine.
enum class Wann { Immer, Variante2, OhneVariante2, Modul5, Modul3, Modul6, Typ0Oder3, Nie };

// A raw value is scaled by faktor over teiler: with 125 and 1000 a signed byte of -8 stands for
// -1. The code alone does not fix the meaning: 154 is slot 17 and signed in kAnalogA, but slot 4
// and unsigned in kAnalogB.
struct Analogslot {
    std::uint8_t code;
    Werttyp typ;
    std::int16_t faktor;
    std::int16_t teiler;
    Wann wann;
};

// The value types in short: byte or word, without or with sign.
inline constexpr Werttyp BO = Werttyp::ByteOhne;
inline constexpr Werttyp BM = Werttyp::ByteMit;
inline constexpr Werttyp WM = Werttyp::WortMit;
inline constexpr Werttyp WO = Werttyp::WortOhne;

// Types 0, 1 and 3; slots 34 and 35 are shown blank and never polled.
inline constexpr std::array<Analogslot, 36> kAnalogA{{
    {150, WO, 1, 1000, Wann::Immer},      {178, WO, 1, 10, Wann::Variante2},
    {179, WO, 1, 10, Wann::Variante2},    {166, BO, 1, 10, Wann::Immer},
    {180, WO, 1, 10, Wann::Variante2},    {181, WO, 1, 10, Wann::Variante2},
    {182, WM, 1, 100, Wann::Variante2},   {183, WM, 1, 100, Wann::Variante2},
    {184, WM, 1, 100, Wann::Variante2},   {187, WM, 1, 1000, Wann::Variante2},
    {151, WM, 1, 1, Wann::OhneVariante2}, {151, WM, 1, 1, Wann::Variante2},
    {185, WO, 1, 100, Wann::Variante2},   {152, BO, 1, 1, Wann::Immer},
    {168, BO, 1, 1, Wann::Immer},         {169, BO, 1, 1, Wann::Immer},
    {153, BO, 1, 1, Wann::Immer},         {154, BM, 125, 1000, Wann::Immer},
    {155, BM, 125, 1000, Wann::Immer},    {156, BM, 125, 1000, Wann::Modul5},
    {157, BO, 1, 1, Wann::Modul3},        {158, BO, 1, 1, Wann::Modul5},
    {159, BO, 1, 1, Wann::Modul3},        {160, BM, 1, 1, Wann::Immer},
    {186, WM, 1, 1, Wann::Variante2},     {161, BO, 1, 1, Wann::Immer},
    {162, BM, 1, 1, Wann::Immer},         {163, BM, 1, 1, Wann::Modul6},
    {164, BO, 1, 1, Wann::Modul3},        {165, BM, 1, 1, Wann::Modul5},
    {167, BO, 1, 1, Wann::Immer},         {176, BO, 1, 1, Wann::Variante2},
    {177, BO, 1, 1, Wann::Variante2},     {175, BO, 1, 1, Wann::Variante2},
    {173, BO, 1, 10, Wann::Nie},          {174, BO, 1, 10, Wann::Nie},
}};

// Kennung and Analogarten take these entries without looking at wann, so a condition other than
// Immer would change neither the polling nor the rows.
inline constexpr std::array<Analogslot, 11> kAnalogB{{
    {150, WO, 1, 1000, Wann::Immer},
    {151, WM, 1, 1, Wann::Immer},
    {152, BO, 1, 1, Wann::Immer},
    {153, BO, 1, 1, Wann::Immer},
    {154, BO, 1, 1, Wann::Immer},
    {155, BO, 1, 10, Wann::Immer},
    {160, BM, 1, 1, Wann::Immer},
    {161, BO, 1, 1, Wann::Immer},
    {163, BM, 1, 1, Wann::Immer},
    {166, BO, 1, 10, Wann::Immer},
    {167, BO, 1, 1, Wann::Immer},
}};

// A state word: a ZustandText index, the number itself, or the cell left as it is.
inline constexpr std::int16_t kZahl = -2;
// Both markers are negative so that they cannot be taken for a ZustandText index. Zustandstext
// looks for kZahl in the first place of the list alone, and returns no text for kBleibt.
inline constexpr std::int16_t kBleibt = -1;

// The state is the chosen byte shifted right by schieben and masked with maske, and it then picks
// a place in worte. For entry 1 of kDigitalA a high byte of 0x02 gives state 2 and with it text
// 15.
struct Digitalslot {
    std::uint8_t code;  // 170, 171 or 188
    bool hoch;          // high byte
    std::uint8_t schieben;
    std::uint8_t maske;
    std::array<std::int16_t, 4> worte;
    Wann wann;
};

inline constexpr std::array<std::int16_t, 4> kAusEin{12, 13, kBleibt, kBleibt};
// State 0 leads to text 12, which EndschalterStopp reads as no switch hit. States 1 and 2 can stop
// the lift; state 3 leaves the cell as it is.
inline constexpr std::array<std::int16_t, 4> kEndschalter{12, 10, 11, kBleibt};

// Entries 11 to 13 must stay the three end switches in lift order, as EndschalterStopp reaches
// them by fixed slot numbers from 61 on.
inline constexpr std::array<Digitalslot, 14> kDigitalA{{
    {170, false, 0, 0x0F, {kZahl, kZahl, kZahl, kZahl}, Wann::Immer},
    {170, true, 0, 0x03, {16, 14, 15, 19}, Wann::Immer},
    {188, false, 0, 0xFF, kAusEin, Wann::Variante2},
    {170, false, 4, 0x01, kAusEin, Wann::Immer},
    {171, false, 0, 0x01, kAusEin, Wann::Immer},
    {171, false, 1, 0x01, kAusEin, Wann::Typ0Oder3},
    {171, false, 3, 0x01, kAusEin, Wann::Immer},
    {171, false, 4, 0x01, kAusEin, Wann::Immer},
    {171, false, 2, 0x01, kAusEin, Wann::Typ0Oder3},
    {171, false, 5, 0x01, kAusEin, Wann::Immer},
    {171, false, 7, 0x01, kAusEin, Wann::Typ0Oder3},
    {170, true, 4, 0x03, kEndschalter, Wann::Immer},
    {170, true, 2, 0x03, kEndschalter, Wann::Immer},
    {170, true, 6, 0x03, kEndschalter, Wann::Modul5},
}};

// Must keep the length of kDigitalA, whose size bounds the loops and range checks for both tables.
inline constexpr std::array<Digitalslot, 14> kDigitalB{{
    {170, false, 0, 0x0F, {kZahl, kZahl, kZahl, kZahl}, Wann::Immer},
    {170, true, 0, 0x03, {16, 14, 15, 19}, Wann::Immer},
    {170, false, 4, 0x01, kAusEin, Wann::Immer},
    {171, false, 1, 0x01, kAusEin, Wann::Immer},
    {171, false, 0, 0x01, kAusEin, Wann::Immer},
    {171, true, 0, 0x01, kAusEin, Wann::Immer},
    {171, false, 3, 0x01, kAusEin, Wann::Immer},
    {171, false, 2, 0x01, kAusEin, Wann::Immer},
    {170, true, 5, 0x01, kAusEin, Wann::Immer},
    {171, false, 4, 0x03, {12, 6, 7, 19}, Wann::Immer},
    {171, false, 6, 0x03, {12, 17, 18, 19}, Wann::Immer},
    {170, true, 3, 0x01, kAusEin, Wann::Immer},
    {170, true, 2, 0x01, kAusEin, Wann::Immer},
    {170, true, 4, 0x01, kAusEin, Wann::Immer},
}};

// A drive frame: on and off code, the ZustandText of its two buttons, the slots it ticks.
struct Antrieb {
    std::int16_t ein;
    std::int16_t aus;
    std::uint8_t textEin;
    std::uint8_t textAus;
    // Statistics of these slots run while the drive's on button is selected; slots 13 to 15 of the
    // first screen, for instance, wait for frame 0.
    std::array<std::int8_t, 3> slots;  // -1 = none
    Wann wann;
};

inline constexpr std::array<std::int8_t, 3> kKeine{-1, -1, -1};

// The position is the frame number. kAbstandA holds one distance per entry, so the two arrays must
// change together.
inline constexpr std::array<Antrieb, 14> kAntriebeA{{
    {101, 102, 1, 0, {13, 14, 15}, Wann::Immer},
    {103, 104, 1, 0, {16, -1, -1}, Wann::Immer},
    {105, 106, 1, 0, kKeine, Wann::Immer},
    {111, 112, 1, 0, kKeine, Wann::Immer},
    {109, 110, 4, 5, kKeine, Wann::Immer},
    {107, 108, 1, 0, kKeine, Wann::Nie},
    {113, 114, 1, 0, {20, -1, -1}, Wann::Modul3},
    {115, 116, 1, 0, {21, -1, -1}, Wann::Modul5},
    {117, 118, 1, 0, {22, -1, -1}, Wann::Modul3},
    {119, 120, 1, 0, kKeine, Wann::Modul3},
    {121, 122, 1, 0, {13, -1, -1}, Wann::Nie},
    {123, 124, 1, 0, {30, -1, -1}, Wann::Immer},
    {125, 126, 2, 3, kKeine, Wann::Immer},
    {127, 128, 1, 0, kKeine, Wann::Immer},
}};
// Frame Tops of the first screen below OneOption(0) (frame 0: + 500, frame 6 + 500 below 4).
inline constexpr std::array<int, 14> kAbstandA{500, 300, 300, 300, 300, 0,   500,
                                               300, 300, 300, 300, 300, 300, 300};

// Frame 5 has no codes and is not shown, but its entry keeps the numbers of the frames after it,
// and the layout still leaves room for it.
inline constexpr std::array<Antrieb, 18> kAntriebeB{{
    {101, 102, 1, 0, {2, -1, -1}, Wann::Immer},
    {103, 104, 1, 0, {3, -1, -1}, Wann::Immer},
    {105, 106, 1, 0, {4, -1, -1}, Wann::Immer},
    {107, 108, 1, 0, {5, -1, -1}, Wann::Immer},
    {109, 110, 1, 0, kKeine, Wann::Immer},
    {0, 0, 4, 5, kKeine, Wann::Nie},
    {129, 130, 1, 0, {10, -1, -1}, Wann::Immer},
    {131, 132, 2, 3, kKeine, Wann::Immer},
    {133, 134, 1, 0, kKeine, Wann::Immer},
    {111, 112, 1, 0, kKeine, Wann::Immer},
    {113, 114, 2, 3, kKeine, Wann::Immer},
    {115, 116, 2, 3, kKeine, Wann::Immer},
    {117, 118, 2, 3, kKeine, Wann::Immer},
    {119, 120, 2, 3, kKeine, Wann::Immer},
    {121, 122, 2, 3, kKeine, Wann::Immer},
    {123, 124, 2, 3, kKeine, Wann::Immer},
    {125, 126, 2, 3, kKeine, Wann::Immer},
    {127, 128, 4, 5, kKeine, Wann::Immer},
}};

inline constexpr std::int16_t kAllesAus = 100;
inline constexpr std::int16_t kKalibrierungA = 129;
// The drive codes of table A end at 128 and leave 129 free. Table B uses 129 to 134 for frames 6
// to 8, so its calibration code differs.
inline constexpr std::int16_t kKalibrierungB = 135;
inline constexpr std::int16_t kHubBasis = 130;
inline constexpr std::uint8_t kOffset186 = 40;

// Output numbers of the queue: drive frames 0..19, lifts 20..22, the calibration 23.
inline constexpr int kAusgangHub = 20;
inline constexpr int kAusgangKalibrierung = 23;
inline constexpr int kAusgangAlle = 24;

// Reads the module and machine state afresh at each call. Kennung asks at polling time while the
// grid rows are set when the screen is built, so after a change of that state the screen must be
// built again for the two to agree.
inline bool Gilt(const state::Programm& p, Wann w) {
    const bool v2 = p.module.ModulVarianteNachAdresse[1] == 2;
    switch (w) {
        case Wann::Immer: return true;
        case Wann::Variante2: return v2;
        case Wann::OhneVariante2: return !v2;
        case Wann::Modul5: return state::Gesetzt(p.module.ModulVorhanden[5]);
        case Wann::Modul3: return state::Gesetzt(p.module.ModulVorhanden[3]);
        case Wann::Modul6: return state::Gesetzt(p.module.ModulVorhanden[6]);
        case Wann::Typ0Oder3: return p.maschine.Maschinentyp == 0 || p.maschine.Maschinentyp == 3;
        case Wann::Nie: return false;
    }
    return false;
}

// The output whose running gates the statistics of an analog slot: the drive that ticks the
// slot when switched on, or the lift whose current it is.
struct Tor {
    enum class Art { Keins, Antrieb, Hub };
    Art art = Art::Keins;
    // A frame number for Antrieb and a lift number from 0 to 2 for Hub; it has no meaning for
    // Keins.
    int index = 0;
};
Tor TorVon(bool typ2, int slot);

// How a grid row shows for the connected machine.
enum class Zeilenart { Benannt, Leer, Versteckt, Fueller };

// Both lists mark a table slot that the machine lacks as Versteckt and a row past the table's end
// as Fueller. Zeilen hides the first kind outright, the second once the grid has its least number
// of rows.
std::vector<Zeilenart> Analogarten(const state::Programm& p);
std::vector<Zeilenart> Digitalarten(const state::Programm& p);
// The not-in-use marks of all 75 slots.
std::vector<bool> Unbenutzt(const std::vector<Zeilenart>& analog,
                            const std::vector<Zeilenart>& digital);

}  // namespace tester::standard
