#pragma once
// The machine types that detection and the connect routines read off an identification: the
// machine code of a compact-protocol controller (compact, Dravlon, STM32 compact) and the type
// byte of a hybrid controller.
#include <cstdint>
#include <optional>
#include <string_view>

namespace comm {

struct Einzeltyp {
    int position;           // position of the family scroll bar (2 compact, 3 Dravlon, 4 STM32)
    std::int16_t typ;       // Maschinentyp
    std::string_view name;  // MaschinentypName
};

// Positions of the family scroll bar.
inline constexpr int PositionHybrid = 1;
inline constexpr int PositionKompakt = 2;
inline constexpr int PositionDravlon = 3;
inline constexpr int PositionStm32Kompakt = 4;

// Module types in the identification of a compact-protocol controller.
inline constexpr std::uint8_t ModultypSteuerung = 10;
inline constexpr std::uint8_t ModultypStm32Kompakt = 13;
inline constexpr std::uint8_t KopfAdresseKompakt = 1;
inline constexpr std::uint8_t KopfAdresseHybrid = 128;

// Machine codes of a controller of module type 10: 0, 1 compact; 8..13 Dravlon (10 and 13 are
// both the T17F, 13 its variant L; 12 is the T310F with its charger module).
inline constexpr std::uint8_t KennungT17FVarianteL = 13;
inline constexpr std::uint8_t KennungT13F = 9;
inline constexpr std::int16_t TypT310F = 35;
std::optional<Einzeltyp> TypDerSteuerung(std::uint8_t maschinenKennung);

// Machine code 1 of module type 13 is the only STM32 compact machine.
std::optional<Einzeltyp> TypDerStm32Kompakt(std::uint8_t maschinenKennung);

// The hybrid controller's byte at address 49: high nibble 0 or 1 T23K, 2 ZW23/17, 3 the
// ZW23/17KQa ezt; any other value names no type.
std::optional<Einzeltyp> TypDesHybrids(std::uint8_t typByte);
inline constexpr std::uint8_t HybridTypAdresse = 49;
inline constexpr std::int16_t TypZW23_17KQaezt = 12;

}  // namespace comm
