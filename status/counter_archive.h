#pragma once
// The operating-hour counter archive: the counter records are read from the machine, their
// archive texts stored in the settings store and shown in a summary. The routines
// `BsZaehlerRead` of frmBsZaehler and M_KopfSTM32_BsZaehler run this with their records.
//
// A read that does not end with its answer ends the routine: the answer buffer then holds only
// what an earlier read left there, so nothing is stored (an archive from before stays good),
// the notice goes and no summary comes; the engine reports the lost link. In offline test mode
// nothing is read or stored and the summary shows " 0h 0m".
//
// The keys are stored in one write, both or neither. A write that fails (a full disk) keeps the
// archive there was and is told instead of the summary: a light-red box with the values read,
// each marked as not archived (9, 16), and the store's error.
#include <cstdint>
#include <span>
#include <string_view>

namespace shell {
class Fensterumgebung;
}

namespace status {

// One counter record to archive.
struct Zaehlerlesung {
    std::uint8_t modul;
    std::int32_t adresse;
    std::uint8_t kommando;        // 5 (16-bit address) or 7 (8-bit address)
    std::string_view schluessel;  // the settings key; it also picks the label in the summary
};

// The standard machine's head CPU counter and its Cleanmodul copy; the STM32 head's counter.
extern const Zaehlerlesung kStandardArchiv[2];
extern const Zaehlerlesung kStm32Archiv[1];

// Reads the records in order and, when every read was answered, stores the keys and shows the
// summary; `schlusszeile` adds the closing line (5, 13) to it.
void ZaehlerArchivieren(shell::Fensterumgebung& u, std::span<const Zaehlerlesung> lesungen,
                        bool schlusszeile);

}  // namespace status
