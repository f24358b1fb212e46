#pragma once
// Decoding of the combined error archive of the hybrid-module head and the STM32 head: fifteen
// records of module kind, code, extra value, minutes, hours low, hours high, in stored order.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "status/archive_cells.h"

namespace status {

inline constexpr std::uint16_t kKombiArchivAdresse = 500;
inline constexpr int kKombiArchivLaenge = 90;
inline constexpr int kKombiEintraege = 15;

struct KombiEintrag {
    int modulart = 0;
    int code = 0;        // 0: empty
    int zusatzwert = 0;  // seconds, or an MFM head's temperature
    int minuten = 0;
    int stunden = 0;
    bool operator==(const KombiEintrag&) const = default;
};

// Record r of the block in row r + 1; a short block leaves the missing records empty.
std::array<KombiEintrag, kKombiEintraege> KombiEintraege(std::span<const std::uint8_t> block);

// A complete row: cells the tables have no entry for are empty, so no row keeps an earlier
// read's text.
struct KombiZeile {
    Zelltext modul;
    std::string code;
    Zelltext bezeichnung;
    std::string zeitstempel;
    std::string zusatzwert;
    Zelltext fehlertext;
    bool operator==(const KombiZeile&) const = default;
};

KombiZeile HybridmodulZeile(const KombiEintrag& eintrag);

// What the STM32 head's decoding depends on besides the record.
struct Stm32KopfArt {
    int kopfUntertyp = 0;         // 1, 2 or 3
    bool typGruppeT24KL = false;  // head kind 2 reads the T24KL columns
    int antriebsvariante = 0;     // variant of the drive at bus address 3
    bool offline = false;         // simulated codes are not counted from 100
};

KombiZeile Stm32KopfZeile(const KombiEintrag& eintrag, const Stm32KopfArt& art);

}  // namespace status
