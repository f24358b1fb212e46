#pragma once
// The command mailbox: the one request that a window hands to the protocol engine, its answer
// fields and done flags. One request at a time; windows fill the request fields, then set
// Kommando, and must not change the fields until the done flag or KommAbbruch ends the wait.
//
// Arrays keep the system's bounds: LeseDaten (0..264) has 265 entries.
#include <array>
#include <cstddef>
#include <cstdint>

#include "state/vb_types.h"

namespace ui {
class Form;
}

namespace state {

struct Kommandopostfach {
    // --- request and control ---
    std::uint8_t Kommando = 0;          // command code of the pending request; 0 = none
    std::uint8_t KommandoGesendet = 0;  // code of the request in flight; 0 = none
    VbBool KommandoFertig = kFalsch;    // the request in flight was completed by its answer
    VbBool Beschaeftigt = kFalsch;      // a window drives a sequence: no status poll, menus idle
    std::uint8_t KommFehler = 0;        // link error code (3, 101..112); 0 = none
    std::uint8_t KommAbbruch = 0;       // 1 = connection aborted, every wait ends (byte flag)
    std::uint8_t FehlerZaehler = 0;     // consecutive communication errors
    std::int16_t BusyZaehler = 0;       // busy answers to the current request

    // --- who uses the line (comm/mailbox_sharing.h); nullptr: no window's code ---
    const ui::Form* AnfrageVon = nullptr;       // posted the pending request
    const ui::Form* BeschaeftigtVon = nullptr;  // its sequence set Beschaeftigt
    const ui::Form* AbgewiesenVon = nullptr;    // its last post was refused ...
    VbBool AnfrageAbgewiesen = kFalsch;         // ... and that refusal still ends its wait
    std::size_t AbgewiesenTiefe = 0;             // ... run at this depth or deeper
    std::uint32_t Abweisungen = 0;               // refusals so far: a new one shows as a change
    std::uint32_t Verbindungsaufbauten = 0;      // connects so far: a wait begun before the last
                                                 // one waited on a link that has gone
    const ui::Form* WartendesFenster = nullptr;  // its handler waits on the machine now ...
    std::size_t WarteTiefe = 0;                  // ... at this depth of running window code

    // --- read request (7, 25, 5, 29; also the node of the mode request 3/4) ---
    std::uint8_t LeseModul = 0;                 // bus node to read from
    std::int32_t LeseAdresse = 0;               // start address (8-bit reads use the low byte)
    std::int16_t LeseAnzahl = 0;                // number of bytes to read
    std::array<std::uint8_t, 265> LeseDaten{};  // data of the last read answer, index 0 first
    VbBool LeseFertig = kFalsch;                // the read (or module status) answer arrived

    // --- write request (13, 27, 11, 31) ---
    std::uint8_t SchreibModul = 0;                 // bus node to write to
    std::int32_t SchreibAdresse = 0;               // start address (8-bit writes use the low byte)
    std::int16_t SchreibAnzahl = 0;                // number of data bytes
    std::array<std::uint8_t, 265> SchreibDaten{};  // data bytes, index 0 sent first
    VbBool SchreibFertig = kFalsch;                // the commit step was acknowledged

    // --- mode request of the single controllers (3, answered through 4) ---
    std::uint8_t ModusWertHigh = 0;    // high mode byte, always 0
    std::uint8_t ModusWert = 0;        // 0 normal, 2 firmware, 4 display text, 8 graphics/panel
    std::uint8_t ModulStatusLow = 0;   // answer byte 7 of 4; bit 4 = service mode
    std::uint8_t ModulStatusHigh = 0;  // answer byte 8 of 4; bit 0 not ready, 2 download, 3 text
    VbBool BusyAkzeptieren = kFalsch;  // one busy answer to 4 counts as done (cleared when used)

    // --- block transfer (200, 202..208, 210, 212..215) ---
    std::array<std::uint8_t, 66> BlockDaten{};  // block payload: two address/item bytes, 64 data
    std::int16_t BlockNr = 0;                   // number of the block being sent
    VbBool BlockQuittiert = kFalsch;            // the block was accepted
    VbBool BlockAbgelehnt = kFalsch;            // 212/213 refused with status 3
    VbBool BlockAufgegeben = kFalsch;           // a display-data block was given up after busy

    // --- answer fields of the testers (filled by read and value answers) ---
    std::uint8_t AntwortKommando = 0;  // code of the last 8-bit read or 151 answer
    std::int32_t AntwortKennung = 0;   // value code, or echoed / requested read address (16-bit
                                       // addresses above 32767 too, so 32 bits)
    std::uint8_t AntwortLowByte = 0;   // first data byte of the last read answer
    std::uint8_t AntwortHighByte = 0;  // second data byte of the last read answer
    std::int32_t AntwortAdresse = 0;   // 16-bit read address of the answer; 0 as 65535
    std::uint8_t AntwortModul = 0;     // node of the last 16-bit read answer
    std::array<std::uint8_t, 41> KopfDatenblock{};  // first 40 data bytes of a 16-bit read answer
    std::int16_t TesterObjektAdresse = 0;           // address of the pending tester read; 0 = none
    std::int32_t TesterRamAdresse = 0;  // RAM address of the pending hybrid read; 0 = none

    // --- bus monitor snapshot (21, 22, 23) ---
    std::array<std::uint8_t, 960> BusmonPuffer{};  // image of the head CPU's 720-byte ring
    std::int16_t BusmonPointer = 0;                // the ring's write index (answer to 21)
    std::int32_t BusmonDiffKomm = 0;               // bytes written to the ring since the last read
    VbBool BusmonSnapshotFertig = kFalsch;         // the answer to 23 has been stored

    // --- safety sensor (41) ---
    std::array<std::uint8_t, 6> SafetyStatus{};  // 0..4: collective status and sensors 1..4
    VbBool SafetyDatenNeu = kFalsch;             // a new answer to 41 arrived
};

}  // namespace state
