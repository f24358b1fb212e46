#pragma once
// What the machine reported about its modules: the bus configuration (by answer slot and by bus
// address 0..20), the identification table of the single controllers (entries 0..4) and the
// per-module status tables of the STM32 head family.
#include <array>
#include <cstdint>

#include "state/vb_types.h"

namespace state {

struct Modultabelle {
    // --- bus configuration, by answer slot 0..20 ---
    std::array<std::uint8_t, 21> ModulAdresse{};   // bus address of the module in each slot
    std::array<std::uint8_t, 21> ModulVariante{};  // variant of the module in each slot
    std::array<std::uint8_t, 21> ModulVersion{};   // software version of the module in each slot

    // --- bus configuration, by bus address 0..20 (0 = head CPU) ---
    std::array<VbBool, 21> ModulVorhanden{};                  // -1 = a module answered here
    std::array<std::uint8_t, 21> ModulVarianteNachAdresse{};  // variant of the module here
    std::array<std::uint8_t, 21> ModulVersionNachAdresse{};   // software version (family 5)

    std::uint8_t ModulAnzahl = 0;          // number of modules reported
    VbBool BuskonfigGueltig = kFalsch;     // a configuration with 1..19 modules was read
    std::uint8_t KopfCpuVersion = 0;       // software version of the head CPU
    std::uint8_t Cleanmodul1Version = 0;   // software version of clean module 1; 0 = absent
    std::uint8_t Cleanmodul2Version = 0;   // software version of clean module 2; 0 = absent
    std::uint8_t ServicemodulVersion = 0;  // software version of the service module; 0 = unseen

    // --- identification of the single controllers (answer to 251), entries 0..4 ---
    std::array<std::uint8_t, 5> SingleModulKennung{};      // 128 per head entry (hybrid only)
    std::array<std::uint8_t, 5> SingleModulAdresse{};      // node address
    std::array<std::uint8_t, 5> SingleModulTyp{};          // module type
    std::array<std::uint8_t, 5> SingleMaschinenKennung{};  // machine code within the family
    std::array<std::uint8_t, 5> SingleModulVersion{};      // software version byte; entry 0 = head
    std::uint8_t IdentModulAnzahl = 0;  // entries taken from the identification answer
    std::uint8_t KopfAdresse = 0;       // node address of the single controller's head

    // --- STM32 head family: status tables assembled from the status poll ---
    std::array<std::uint8_t, 4> ModulStatusKomm{};     // communication bits, one nibble per answer
    std::array<std::uint8_t, 4> ModulStatusKonfig{};   // configuration bits, one nibble per answer
    std::array<std::uint8_t, 4> ModulFehlerAktiv{};    // active-error bits, one nibble per answer
    std::array<std::uint8_t, 21> ModulFehlerNummer{};  // current error number by module address
    std::int16_t StatusAntwortZaehler = 0;             // status answers since the program started
    VbBool FehlerNummernKomplett = kFalsch;            // 50 status answers seen; never cleared
};

}  // namespace state
